/*
 * Shows the given backups in a list, one row per entry in the order given, with the entry's path
 * as the tooltip of the first column. The caller reads the result back after exec. choose records
 * Open or Compare and accepts the dialog, while Close rejects it and leaves the choice at None.
 * chosenPath maps the current row back to m_backups by index. That mapping holds because rows are
 * added in exactly the order of m_backups.
 */
#include "BackupsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

BackupsDialog::BackupsDialog(const QList<BackupEntry> &backups, const QStringList &warnings, QWidget *parent)
    : QDialog(parent)
    , m_backups(backups)
    , m_list(new QTreeWidget(this))
    , m_openButton(new QPushButton(QStringLiteral("Открыть"), this))
    , m_compareButton(new QPushButton(QStringLiteral("Сравнить…"), this))
{
    setObjectName(QStringLiteral("backupsDialog"));
    setWindowTitle(QStringLiteral("Резервные копии"));
    m_list->setObjectName(QStringLiteral("backupList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { QStringLiteral("Дата"), QStringLiteral("IMEI"), QStringLiteral("Серийный номер"), QStringLiteral("Версия ПО") });
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Row i of the list is entry i of m_backups; chosenPath relies on this.
    for (const BackupEntry &b : std::as_const(m_backups)) {
        auto *item = new QTreeWidgetItem(
            { b.taken.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), b.imei, b.serialNumber, b.firmwareVersion });
        item->setToolTip(0, b.path);
        m_list->addTopLevelItem(item);
    }
    m_openButton->setObjectName(QStringLiteral("openBackupButton"));
    m_openButton->setToolTip(
        QStringLiteral("Значения копии встанут на страницу как изменённые; в терминал ничего не отправляется"));
    m_compareButton->setObjectName(QStringLiteral("compareBackupButton"));
    // The action buttons are on only while a row is current. With an empty list nothing is made
    // current below, so both stay disabled.
    const auto updateButtons = [this] {
        const bool chosen = m_list->currentItem() != nullptr;
        m_openButton->setEnabled(chosen);
        m_compareButton->setEnabled(chosen);
    };
    connect(m_list, &QTreeWidget::currentItemChanged, this, updateButtons);
    // A double-click acts as the Open button.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { choose(Choice::Open); });
    connect(m_openButton, &QPushButton::clicked, this, [this] { choose(Choice::Open); });
    connect(m_compareButton, &QPushButton::clicked, this, [this] { choose(Choice::Compare); });
    // Making the first row current lets the buttons start enabled whenever any backup exists.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_openButton, QDialogButtonBox::ActionRole);
    buttons->addButton(m_compareButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter closes: opening a copy replaces what the page holds.
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    // Without this, an action button that had focus would take Enter away from Close.
    m_openButton->setAutoDefault(false);
    m_compareButton->setAutoDefault(false);
    m_list->setAccessibleName(QStringLiteral("Резервные копии"));
    auto *layout = new QVBoxLayout(this);
    // The empty-list note is added in place of nothing; the empty list itself is still shown below
    // it.
    if (m_backups.isEmpty())
        layout->addWidget(
            new QLabel(QStringLiteral("Резервных копий пока нет: они сохраняются после каждого полного чтения."), this));
    // Entries that could not be read come as warnings, joined with "; " into one wrapped label
    // above the list.
    if (!warnings.isEmpty()) {
        auto *skipped = new QLabel(QStringLiteral("Не прочитаны: %1").arg(warnings.join(QStringLiteral("; "))), this);
        skipped->setWordWrap(true);
        layout->addWidget(skipped);
    }
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(640, 420);
}

QString BackupsDialog::chosenPath() const
{
    // No current item gives row -1, which the range check turns into an empty path.
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    return row >= 0 && row < m_backups.size() ? m_backups.at(row).path : QString();
}

void BackupsDialog::choose(Choice choice)
{
    m_choice = choice;
    accept();
}
