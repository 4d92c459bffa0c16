/*
 * Builds the sensors page: line edits for the digital input names, and a calibration group where a
 * QStandardItemModel with number, ADC and litres columns is edited in a table view above a chart,
 * with a toolbar and a live reading row. The toolbar actions and the buttons call into the
 * FuelTable member, which talks to the terminal over the shared Link; each terminal exchange runs
 * while a Link::Operation is held for its scope. Saving names writes into the
 * DigitalInputsParameter passed to showSensorNames, so saving does nothing until that call has
 * happened. updateActions recomputes which actions are enabled from the row count, the writing
 * flag and whether the port is free, and runs after any model row change and any port change.
 */
#include "SensorsPage.h"

#include "AdcCellDelegate.h"
#include "FuelCellDelegate.h"
#include "FuelChart.h"

#include "config/DigitalInputsParameter.h"
#include "link/Link.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Side of each toolbar icon in pixels; the glyph font is 4 pixels smaller so the glyph fits inside
// it.
constexpr int IconSize = 24;

// Draws the glyph bold, antialiased and centred in color on a transparent IconSize square, and
// wraps the pixmap as an icon.
QIcon glyphIcon(const QString &glyph, const QColor &color)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(IconSize - 4);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The hint serves as the action's text, tooltip and status tip; parent owns the action.
QAction *makeAction(QObject *parent, const QString &hint, const QString &glyph, const QColor &color)
{
    auto *action = new QAction(glyphIcon(glyph, color), hint, parent);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}
} // namespace

SensorsPage::SensorsPage(Link &link, QWidget *parent)
    : QWidget(parent)
    , m_link(link)
    , m_table(link)
{
    // Message boxes are parented to the page and titled with the page's name.
    showError = [this](const QString &text) { QMessageBox::warning(this, QStringLiteral("Датчики"), text); };

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createNamesGroup());
    layout->addWidget(createTableGroup(), 1);
    // Runs only after both groups exist, because it touches every toolbar action and the refresh
    // button created in createTableGroup.
    updateActions();
}

QWidget *SensorsPage::createNamesGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" Названия цифровых датчиков "), this);
    auto *layout = new QGridLayout(group);
    // One caption and edit per input, on grid rows 0 to InputCount-1; the save button goes on row
    // 4, which is below them only while InputCount is at most four.
    for (int k = 0; k < DigitalInputsParameter::InputCount; ++k) {
        // Until the page is first entered the fields show these placeholder texts.
        auto *edit = new QLineEdit(QStringLiteral("eDT%1").arg(k + 1), group);
        edit->setObjectName(QStringLiteral("sensorNameEdit%1").arg(k + 1));
        m_nameEdits << edit;
        auto *caption = new QLabel(QStringLiteral("Датчик %1").arg(k + 1), group);
        caption->setBuddy(edit);
        layout->addWidget(caption, k, 0);
        layout->addWidget(edit, k, 1);
    }
    auto *saveButton = new QPushButton(QStringLiteral("Сохранить"), group);
    saveButton->setObjectName(QStringLiteral("saveNamesButton"));
    layout->addWidget(saveButton, 4, 1, Qt::AlignRight);
    connect(saveButton, &QPushButton::clicked, this, &SensorsPage::saveSensorNames);
    return group;
}

// Keeps a pointer to names, not a copy: saveSensorNames later writes into this same object, so it
// must stay alive while the page can save.
void SensorsPage::showSensorNames(DigitalInputsParameter &names)
{
    for (int k = 0; k < DigitalInputsParameter::InputCount; ++k)
        m_nameEdits[k]->setText(names.name(k));
    m_sensorNames = &names;
}

void SensorsPage::saveSensorNames()
{
    // Before showSensorNames has run there is nothing to write into, so no name is stored and no
    // signal is emitted.
    if (!m_sensorNames)
        return;
    // Each edit's text is stored into the parameter and also collected in input order for the
    // signal.
    QStringList names;
    for (int k = 0; k < DigitalInputsParameter::InputCount; ++k) {
        m_sensorNames->setName(k, m_nameEdits[k]->text());
        names << m_nameEdits[k]->text();
    }
    emit sensorNamesSaved(names);
}

QWidget *SensorsPage::createToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(IconSize, IconSize));
    // Creates an action parented to the page, gives it its object name, puts it on the bar and
    // connects its triggered signal to slot.
    const auto add = [this, bar](const char *name, const QString &hint, const QString &glyph, const QColor &color,
                         void (SensorsPage::*slot)()) {
        QAction *action = makeAction(this, hint, glyph, color);
        action->setObjectName(QLatin1String(name));
        bar->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_insertPointAction = add(
        "insertPointAction", QStringLiteral("Добавить точку"), QStringLiteral("+"), QColor(0, 128, 0), &SensorsPage::insertPoint);
    m_removePointAction = add(
        "removePointAction", QStringLiteral("Удалить точку"), QStringLiteral("−"), QColor(192, 0, 0), &SensorsPage::removePoint);
    m_readTableAction = add(
        "readTableAction", QStringLiteral("Прочитать таблицу"), QStringLiteral("↓"), QColor(0, 64, 192), &SensorsPage::readTable);
    m_writeTableAction = add("writeTableAction", QStringLiteral("Записать таблицу"), QStringLiteral("↑"), QColor(0, 64, 192),
        &SensorsPage::writeTable);
    m_clearTableAction = add("clearTableAction", QStringLiteral("Очистить таблицу"), QStringLiteral("×"), QColor(192, 0, 0),
        &SensorsPage::clearFuelTable);
    // The clear action's tool button gets an object name of its own, separate from the action's.
    bar->widgetForAction(m_clearTableAction)->setObjectName(QStringLiteral("clearTableButton"));
    return bar;
}

QWidget *SensorsPage::createTableGroup()
{
    auto *group = new QGroupBox(QStringLiteral(" Калибровка аналогового датчика "), this);

    // The model starts with no rows; rows are added only through appendRow.
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels(
        { QStringLiteral("№ п/п"), QStringLiteral("Значение АЦП (дискрет)"), QStringLiteral("Уровень топлива (л.)") });
    m_tableView = new QTableView(group);
    m_tableView->setObjectName(QStringLiteral("fuelTableView"));
    m_tableView->setAccessibleName(QStringLiteral("Таблица калибровки датчика топлива"));
    m_tableView->setModel(m_model);
    // With sorting off, the model's row order is the order rows() hands to the write, and the
    // number column stays in sequence.
    m_tableView->setSortingEnabled(false);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableView->horizontalHeader()->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);
    // A refresh click in the ADC delegate fills the focused row from the sensor's live value.
    auto *adcDelegate = new AdcCellDelegate(m_tableView);
    m_tableView->setItemDelegateForColumn(AdcColumn, adcDelegate);
    m_tableView->setItemDelegateForColumn(LitresColumn, new FuelCellDelegate(m_tableView));
    connect(adcDelegate, &AdcCellDelegate::refreshClicked, this, &SensorsPage::fillAdcFromSensor);
    // The actions follow the row count whatever changed it.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &SensorsPage::updateActions);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &SensorsPage::updateActions);

    // The pane has no parent until it is added to the splitter, which then owns it.
    auto *tablePane = new QWidget;
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_tableView, 1);
    auto *reading = new QHBoxLayout;
    m_fuelLabel = new QLabel(QStringLiteral("0"));
    m_fuelLabel->setObjectName(QStringLiteral("fuelLabel"));
    m_adcLabel = new QLabel(QStringLiteral("0"));
    m_adcLabel->setObjectName(QStringLiteral("adcLabel"));
    auto *refreshButton = new QPushButton(QStringLiteral("Обновить"));
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton = refreshButton;
    reading->addWidget(new QLabel(QStringLiteral("Топливо (л.)")));
    reading->addWidget(m_fuelLabel);
    reading->addSpacing(24);
    reading->addWidget(new QLabel(QStringLiteral("Значение АЦП")));
    reading->addWidget(m_adcLabel);
    reading->addStretch(1);
    reading->addWidget(refreshButton);
    tableLayout->addLayout(reading);
    connect(refreshButton, &QPushButton::clicked, this, &SensorsPage::refreshReading);

    m_fuelChart = new FuelChart;
    m_fuelChart->setObjectName(QStringLiteral("fuelChart"));
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(tablePane);
    splitter->addWidget(m_fuelChart);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    m_fuelChart->setMinimumHeight(200);
    // Equal stretch factors and sizes split the height evenly; neither pane can collapse, and the
    // chart keeps at least 200 pixels.
    splitter->setSizes({ 1, 1 }); // half each to start with

    auto *layout = new QVBoxLayout(group);
    layout->addWidget(createToolBar());
    layout->addWidget(splitter, 1);
    return group;
}

int SensorsPage::pointCount() const
{
    return m_model->rowCount();
}

void SensorsPage::refreshReading()
{
    const Link::Operation running(m_link, QStringLiteral("Чтение датчика топлива"));
    // The result is ignored: a failed read leaves the previous values, so the labels keep the last
    // good reading, or 0 at start. CurrentFuel is in hundredths, e.g. 1234 is shown as "12.34".
    m_table.readCurrentValues();
    m_fuelLabel->setText(QString::number(m_table.CurrentFuel / 100.0, 'f', 2));
    m_adcLabel->setText(QString::number(m_table.CurrentAdc));
}

void SensorsPage::fillAdcFromSensor()
{
    // The reading is taken even with no rows or no focused cell; those cases only skip the model
    // update.
    const Link::Operation running(m_link, QStringLiteral("Чтение датчика топлива"));
    m_table.readCurrentValues();
    if (pointCount() == 0)
        return;
    const QModelIndex focused = m_tableView->currentIndex();
    if (!focused.isValid())
        return;
    // An editor open on the cell shows the new value at once.
    m_model->setData(m_model->index(focused.row(), AdcColumn), int(m_table.CurrentAdc));
}

// Rows are always appended at the end: with three rows the new one has index 3 and number 4. The
// number cell is read-only; an invalid QVariant leaves a cell empty, as insertPoint does.
void SensorsPage::appendRow(const QVariant &adc, const QVariant &litres)
{
    const int row = pointCount();
    auto *number = new QStandardItem;
    number->setData(row + 1, Qt::EditRole);
    number->setEditable(false);
    auto *adcItem = new QStandardItem;
    adcItem->setData(adc, Qt::EditRole);
    auto *fuelItem = new QStandardItem;
    fuelItem->setData(litres, Qt::EditRole);
    m_model->insertRow(row, { number, adcItem, fuelItem });
}

void SensorsPage::insertPoint()
{
    // Checked here as well as by the disabled action, so the model never grows past MaxPoints
    // rows.
    if (pointCount() >= FuelTable::MaxPoints)
        return;
    appendRow(QVariant(), QVariant());
}

void SensorsPage::removePoint()
{
    // Acts on the current index, so the row with focus is removed even if it is not the selected
    // one.
    const QModelIndex focused = m_tableView->currentIndex();
    if (!focused.isValid())
        return;
    const int row = focused.row();
    int number = m_model->index(row, NumberColumn).data().toInt();
    m_model->removeRow(row);
    // Rows below the removed one are renumbered from the removed row's number, e.g. removing
    // number 2 of 4 leaves 1, 2, 3.
    for (int r = row; r < m_model->rowCount(); ++r)
        m_model->setData(m_model->index(r, NumberColumn), number++);
}

void SensorsPage::readTable()
{
    const Link::Operation running(m_link, QStringLiteral("Чтение таблицы топлива"));
    // Disabling and then processing events shows the action greyed out before the blocking read;
    // the guard enables it again on every return path.
    m_readTableAction->setEnabled(false);
    QApplication::processEvents();
    const auto enable = qScopeGuard([this] {
        m_readTableAction->setEnabled(true);
        QApplication::processEvents();
    });

    // A table with a point missing would look whole: the rows stay as they were.
    if (!m_table.readPoints()) {
        showError(m_table.readError());
        return;
    }

    // The old rows and chart are dropped only after a successful read; removing rows also triggers
    // updateActions.
    m_model->removeRows(0, m_model->rowCount());
    m_fuelChart->clear();
    // tablePoints stops at the first empty entry or after an entry marked last.
    const QList<FuelPoint> points = m_table.tablePoints();
    for (const FuelPoint &p : points) {
        // Hundredths to litres, e.g. 2550 becomes 25.5.
        const double litres = p.litresHundredths / 100.0;
        appendRow(int(p.adc), litres);
        m_fuelChart->addPoint(p.adc, litres);
    }
    emit tableOperationEnded(QStringLiteral("Таблица топлива прочитана, точек: %1").arg(points.size()), true);
}

QList<FuelRow> SensorsPage::rows() const
{
    QList<FuelRow> out;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // An empty cell gives an invalid QVariant, which leaves that field of the row unset;
        // writePoints passes over such rows.
        const QVariant adc = m_model->index(r, AdcColumn).data(Qt::EditRole);
        const QVariant litres = m_model->index(r, LitresColumn).data(Qt::EditRole);
        FuelRow row;
        if (adc.isValid())
            row.adc = adc.toLongLong();
        if (litres.isValid())
            row.litres = litres.toDouble();
        out.append(row);
    }
    return out;
}

// Hands the current cell's widget to its delegate so the typed value reaches the model before
// rows() reads it.
void SensorsPage::commitOpenEditor()
{
    const QModelIndex current = m_tableView->currentIndex();
    QWidget *editor = current.isValid() ? m_tableView->indexWidget(current) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate *delegate = m_tableView->itemDelegateForIndex(current);
    // Commit comes before close: once the editor is closed its value can no longer be taken.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
}

void SensorsPage::writeTable()
{
    // Guards against re-entry, which the processEvents calls below would otherwise allow; while
    // set it also keeps the write action disabled through updateActions.
    if (m_writing)
        return;
    m_writing = true;
    const Link::Operation running(m_link, QStringLiteral("Запись таблицы топлива"));
    m_writeTableAction->setEnabled(false);
    QApplication::processEvents();
    // On every return path the flag is cleared and the actions are recomputed from the current row
    // count and port state.
    const auto enable = qScopeGuard([this] {
        m_writing = false;
        updateActions();
        QApplication::processEvents();
    });

    // A value still being typed belongs to the table the user means to write.
    commitOpenEditor();
    const QList<FuelRow> table = rows();
    const QString error = m_table.writePoints(table);
    if (!error.isEmpty()) {
        showError(error);
        emit tableOperationEnded(
            QStringLiteral("Ошибка записи таблицы топлива: ") + error.section(QLatin1Char('\n'), 0, 0), false);
        return;
    }
    // Counts the rows with both cells filled, the ones writePoints sends, rather than the points
    // read back.
    const auto written = std::count_if(table.begin(), table.end(), [](const FuelRow &r) { return r.adc && r.litres; });
    emit tableOperationEnded(QStringLiteral("Таблица топлива записана, точек: %1").arg(written), true);
}

void SensorsPage::clearFuelTable()
{
    const Link::Operation running(m_link, QStringLiteral("Очистка таблицы топлива"));
    // The rows are emptied at once; since the terminal's answer is not examined, the page shows an
    // empty table even if the terminal kept its own.
    m_model->removeRows(0, m_model->rowCount());
    m_table.clear();
}

void SensorsPage::updateActions()
{
    const int count = pointCount();
    m_insertPointAction->setEnabled(count < FuelTable::MaxPoints);
    m_removePointAction->setEnabled(count >= 1);
    // A write needs at least two rows, is blocked while one is running, and waits while another
    // operation holds the port.
    m_writeTableAction->setEnabled(count >= 2 && !m_writing && m_portFree);
    m_readTableAction->setEnabled(m_portFree);
    m_refreshButton->setEnabled(m_portFree);
    m_clearTableAction->setEnabled(m_portFree);
}

void SensorsPage::setPortFree(bool free)
{
    // An unchanged state does nothing, so repeated calls cost no action updates.
    if (free == m_portFree)
        return;
    m_portFree = free;
    updateActions();
}
