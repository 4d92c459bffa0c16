/*
 * Lists the differences between the page and a profile or backup, with two free functions to name
 * and show each one. The dialog gets the differences from the compare callback when it is built,
 * and again after a terminal read. Each time, refresh rebuilds the list and the summary and sets
 * whether taking is possible. readTerminal calls the read callback and then refreshes, with the
 * second column headed by the terminal, or by the page if the read was incomplete. Taking emits
 * takeRequested with the current differences and accepts; the dialog itself sends nothing to the
 * terminal.
 */
#include "CompareDialog.h"

#include "ConfigRows.h"
#include "ConfigTable.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QString differenceCaption(const ConfigDifference &d)
{
    // With no field at the cell, the key stands alone, or as "key.member" when a member is set.
    const ConfigField *field = ConfigTable::fieldAt(d.cell);
    if (!field)
        return d.member.isEmpty() ? d.key : d.key + QLatin1Char('.') + d.member;
    const QString title = ConfigTable::title(*field);
    // A difference of a whole row, or of a field with a single cell, is named by the row title
    // alone; otherwise the cell caption follows after a colon.
    if (d.member.isEmpty() || field->cellCount == 1)
        return title;
    const EditorDef *cell = ConfigRows::editor(d.cell.row, d.cell.editor);
    return cell ? QStringLiteral("%1: %2").arg(title, cell->caption) : title;
}

QString differenceText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("нет");
    case QJsonValue::Double:
        // Numbers are shown with up to ten significant digits.
        return QString::number(value.toDouble(), 'g', 10);
    case QJsonValue::String:
        return value.toString();
    // Null, undefined, arrays and objects all show as a dash.
    default:
        return QStringLiteral("—");
    }
}

CompareDialog::CompareDialog(const QString &fileName, std::function<QList<ConfigDifference>()> compare,
    std::function<ConfigResult()> read, QWidget *parent)
    : QDialog(parent)
    , m_compare(std::move(compare))
    , m_read(std::move(read))
    , m_summary(new QLabel(this))
    , m_list(new QTreeWidget(this))
    , m_readButton(new QPushButton(QStringLiteral("Прочитать терминал"), this))
    , m_takeButton(new QPushButton(QStringLiteral("Взять значения из файла"), this))
{
    setObjectName(QStringLiteral("compareDialog"));
    setWindowTitle(QStringLiteral("Сравнение с файлом %1").arg(QFileInfo(fileName).fileName()));
    m_summary->setObjectName(QStringLiteral("compareSummary"));
    m_summary->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("differenceList"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_readButton->setObjectName(QStringLiteral("readTerminalButton"));
    m_readButton->setToolTip(QStringLiteral("Прочитать конфигурацию из терминала на страницу и сравнить заново"));
    m_takeButton->setObjectName(QStringLiteral("takeButton"));
    m_takeButton->setToolTip(
        QStringLiteral("Значения файла встанут на страницу как изменённые; в терминал ничего не отправляется"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_readButton, QDialogButtonBox::ActionRole);
    // AcceptRole only places the button in the box. The take handler below does the accepting
    // after emitting the signal.
    buttons->addButton(m_takeButton, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter closes: both other buttons replace what the page holds.
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    m_readButton->setAutoDefault(false);
    m_takeButton->setAutoDefault(false);
    m_list->setAccessibleName(QStringLiteral("Различия"));
    connect(m_readButton, &QPushButton::clicked, this, &CompareDialog::readTerminal);
    connect(m_takeButton, &QPushButton::clicked, this, [this] {
        // The list emitted is the one refresh last built, so it matches the rows on screen.
        emit takeRequested(m_differences);
        accept();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(640, 420);
    // The first comparison is made against what the page holds.
    refresh(QStringLiteral("Страница"));
}

void CompareDialog::refresh(const QString &heldSide)
{
    // The differences are fetched afresh each time, and the list is rebuilt from empty.
    m_differences = m_compare();
    m_list->clear();
    // heldSide only heads the second column; the third column is always the file.
    m_list->setHeaderLabels({ QStringLiteral("Параметр"), heldSide, QStringLiteral("Файл") });
    for (const ConfigDifference &d : std::as_const(m_differences))
        m_list->addTopLevelItem(new QTreeWidgetItem({ differenceCaption(d), differenceText(d.held), differenceText(d.profile) }));
    m_summary->setText(m_differences.isEmpty() ? QStringLiteral("Различий нет.")
                                               : QStringLiteral("Различаются значения: %1.").arg(m_differences.size()));
    // With no differences there is nothing to take.
    m_takeButton->setEnabled(!m_differences.isEmpty());
}

void CompareDialog::readTerminal()
{
    // The read button is off for the span of the read and back on afterwards, whatever the
    // outcome.
    m_readButton->setEnabled(false);
    const ConfigResult result = m_read();
    m_readButton->setEnabled(true);
    // Declined, or another run under way: the page and the list stay as they were.
    if (result.outcome == ConfigResult::Cancelled)
        return;
    // Only a read that returns ok heads the column with the terminal.
    const bool complete = result.ok();
    // A reading cut short leaves the page partly the terminal's: it is
    // compared as the page, and said so.
    refresh(complete ? QStringLiteral("Терминал") : QStringLiteral("Страница"));
    // The incomplete-read note goes in front of the count that refresh just wrote.
    if (!complete)
        m_summary->setText(QStringLiteral("Терминал прочитан не полностью. ") + m_summary->text());
}
