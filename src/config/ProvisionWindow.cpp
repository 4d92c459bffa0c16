/*
 * Drives one ProvisionBatch at a time and shows its journal. showProfile loads and lists a
 * profile, which enables Start. start opens a new journal, then runs the batch to its end within
 * the call, turning the batch's callbacks into table rows, counts and the large status line. While
 * m_running is set, Stop is the only enabled button, and closing or rejecting the dialog only sets
 * the m_stop flag, which the batch polls through stopRequested. openJournal replaces the table and
 * the counts with a journal read from disk.
 */
#include "ProvisionWindow.h"

#include "CompareDialog.h"
#include "ConfigDiff.h"
#include "PortPoller.h"
#include "ProvisionJournal.h"
#include "link/Link.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The column titles follow the order of ProvisionRecord::columns(), because rows are filled from
// fields().
const QStringList JournalHeaders
    = { QStringLiteral("Время"), QStringLiteral("Порт"), QStringLiteral("IMEI"), QStringLiteral("Серийный номер"),
          QStringLiteral("Версия прошивки"), QStringLiteral("Результат"), QStringLiteral("Резервная копия") };

// An unlisted stage gives empty text.
QString stageText(TerminalProvisioning::Stage stage)
{
    switch (stage) {
    case TerminalProvisioning::Stage::Reading:
        return QStringLiteral("чтение");
    case TerminalProvisioning::Stage::Writing:
        return QStringLiteral("запись");
    case TerminalProvisioning::Stage::Checking:
        return QStringLiteral("проверка записи");
    }
    return {};
}

// Both tables of this window are read-only, select whole rows and stretch their last column to the
// width.
QTableWidget *readOnlyTable(const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    return table;
}

void appendRow(QTableWidget *table, const QStringList &texts)
{
    const int row = table->rowCount();
    table->insertRow(row);
    for (int c = 0; c < texts.size(); ++c)
        table->setItem(row, c, new QTableWidgetItem(texts.at(c)));
    // An IMEI or a time cut short tells the user nothing.
    table->resizeColumnsToContents();
}
} // namespace

// m_poller is declared before m_waiter, so the poller exists when m_waiter takes its address.
// setWaiter later replaces only the pointer, and the owned poller stays alive.
ProvisionWindow::ProvisionWindow(Link &link, const QString &backupFolder, QWidget *parent)
    : QDialog(parent)
    , m_link(link)
    , m_backupFolder(backupFolder)
    , m_poller(std::make_unique<PortPoller>(link))
    , m_waiter(m_poller.get())
    , m_profileLabel(new QLabel(QStringLiteral("Профиль не выбран"), this))
    , m_profileValues(readOnlyTable({ QStringLiteral("Значение"), QStringLiteral("В профиле") }, this))
    , m_statusLabel(new QLabel(this))
    , m_journalTable(readOnlyTable(JournalHeaders, this))
    , m_countsLabel(new QLabel(this))
    , m_journalLabel(new QLabel(this))
    , m_profileButton(new QPushButton(QStringLiteral("Профиль…"), this))
    , m_startButton(new QPushButton(QStringLiteral("Начать"), this))
    , m_stopButton(new QPushButton(QStringLiteral("Стоп"), this))
    , m_openJournalButton(new QPushButton(QStringLiteral("Открыть журнал…"), this))
    , m_closeButton(new QPushButton(QStringLiteral("Закрыть"), this))
{
    // Fixed object names let the widgets be found by name with findChild.
    setObjectName(QStringLiteral("provisionWindow"));
    setWindowTitle(QStringLiteral("Серийная настройка"));
    resize(900, 640);
    m_profileLabel->setObjectName(QStringLiteral("profileLabel"));
    m_profileValues->setObjectName(QStringLiteral("profileValues"));
    m_profileValues->setAccessibleName(QStringLiteral("Значения профиля"));
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_journalTable->setObjectName(QStringLiteral("journalTable"));
    m_journalTable->setAccessibleName(QStringLiteral("Журнал"));
    m_countsLabel->setObjectName(QStringLiteral("countsLabel"));
    m_journalLabel->setObjectName(QStringLiteral("journalLabel"));
    m_profileButton->setObjectName(QStringLiteral("profileButton"));
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_openJournalButton->setObjectName(QStringLiteral("openJournalButton"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));

    // Read from across the bench: the line that says what to do next.
    QFont big = m_statusLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_statusLabel->setFont(big);
    m_statusLabel->setWordWrap(true);
    // Reserves two lines of the enlarged font for the status text.
    m_statusLabel->setMinimumHeight(m_statusLabel->fontMetrics().lineSpacing() * 2);
    m_profileLabel->setWordWrap(true);
    m_journalLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_profileValues->setMaximumHeight(180);

    auto *profileLine = new QHBoxLayout;
    profileLine->addWidget(m_profileLabel, 1);
    profileLine->addWidget(m_profileButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_stopButton);
    buttons->addStretch(1);
    buttons->addWidget(m_openJournalButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(profileLine);
    layout->addWidget(m_profileValues);
    layout->addLayout(buttons);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_countsLabel);
    // Only the journal table has stretch, so extra height goes to it.
    layout->addWidget(m_journalTable, 1);
    layout->addWidget(m_journalLabel);

    // The default file dialogs. Each of these members can be replaced before use, and journalPath
    // as well.
    chooseProfileFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Профиль"), QDir::homePath(), QStringLiteral("Профиль конфигурации (*.json);;Все файлы (*)"));
    };
    chooseJournalFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Журнал"), ProvisionJournal::defaultFolder(), QStringLiteral("Журнал (*.csv);;Все файлы (*)"));
    };
    // Called on every start, so each batch gets a new timestamped path.
    journalPath = [] { return ProvisionJournal::defaultPath(); };
    connect(m_profileButton, &QPushButton::clicked, this, &ProvisionWindow::chooseProfile);
    connect(m_startButton, &QPushButton::clicked, this, &ProvisionWindow::start);
    connect(m_stopButton, &QPushButton::clicked, this, &ProvisionWindow::stop);
    connect(m_openJournalButton, &QPushButton::clicked, this, &ProvisionWindow::openJournal);
    connect(m_closeButton, &QPushButton::clicked, this, &ProvisionWindow::reject);
    // No profile is loaded yet, so updateButtons leaves Start disabled.
    say(QStringLiteral("Выберите профиль: файл «Экспорт…» или taviron-cli read"));
    showCounts();
    updateButtons();
}

ProvisionWindow::~ProvisionWindow() = default;

void ProvisionWindow::say(const QString &text, bool failed)
{
    m_statusLabel->setText(text);
    m_statusLabel->setStyleSheet(failed ? QStringLiteral("color: #b00020;") : QString());
}

void ProvisionWindow::updateButtons()
{
    m_profileButton->setEnabled(!m_running);
    // Start also needs a loaded profile.
    m_startButton->setEnabled(!m_running && m_profile.has_value());
    m_stopButton->setEnabled(m_running);
    m_openJournalButton->setEnabled(!m_running);
    m_closeButton->setEnabled(!m_running);
}

void ProvisionWindow::chooseProfile()
{
    // An empty path is a cancelled dialog, and the current profile is kept.
    if (const QString path = chooseProfileFile(); !path.isEmpty())
        showProfile(path);
}

void ProvisionWindow::showProfile(const QString &path)
{
    ConfigProfile profile = ConfigProfile::load(path, ProfileKeys::Settings);
    m_profileValues->setRowCount(0);
    const QString name = QFileInfo(path).fileName();
    // A profile that fails to load or gives no values drops the profile chosen earlier, so Start
    // turns off. The reason shown is the file error first, then the profile's problems, then a
    // note that the profile holds no values.
    if (!profile.ok() || profile.parameters.isEmpty()) {
        m_profile.reset();
        const QString why = !profile.fileError.isEmpty() ? profile.fileError
            : !profile.problems.isEmpty()                ? profile.windowLines().join(QLatin1Char('\n'))
                                          : QStringLiteral("в нём нет значений для записи");
        m_profileLabel->setText(QStringLiteral("Профиль %1 не подходит:\n%2").arg(name, why));
        say(QStringLiteral("Выберите другой профиль"), true);
        updateButtons();
        return;
    }
    // Every value the profile gives, as the comparison names it.
    for (const ConfigDifference &d : ConfigDiff::compare(QJsonObject(), profile.json))
        appendRow(m_profileValues, { differenceCaption(d), differenceText(d.profile) });
    // Comparing against an empty object makes every profile value a difference, which is how the
    // loop lists them all. The first column is then fitted to its captions.
    m_profileValues->resizeColumnToContents(0);
    m_profileLabel->setText(QStringLiteral("Профиль: %1").arg(QDir::toNativeSeparators(path)));
    // m_profile is set only after loading succeeded and the values are listed.
    m_profile = std::move(profile);
    say(QStringLiteral("Нажмите «Начать» и подключите первый терминал"));
    updateButtons();
}

void ProvisionWindow::start()
{
    // Does nothing while a batch runs or without a profile.
    if (m_running || !m_profile)
        return;
    ProvisionJournal journal;
    // The journal is opened before anything else changes, so a failed open leaves the table, the
    // counts and the buttons as they were.
    if (!journal.open(journalPath())) {
        say(QStringLiteral("Журнал не открыт: %1").arg(journal.errorString()), true);
        return;
    }
    m_journalTable->setRowCount(0);
    m_counts = {};
    showCounts();
    m_journalLabel->setText(QStringLiteral("Журнал: %1").arg(QDir::toNativeSeparators(journal.path())));
    m_running = true;
    // m_stop is cleared only here, so a Stop pressed while idle does not end this batch.
    m_stop = false;
    updateButtons();
    // This local lives until start returns, so it spans the whole batch.
    const Link::Operation running(m_link, QStringLiteral("Серийная настройка"));
    // The batch refers to the local journal, and both live only for this call. run() returns only
    // when the batch has ended.
    ProvisionBatch batch(m_link, *m_waiter, *m_profile, m_backupFolder, journal);
    batch.stopRequested = [this] { return m_stop; };
    batch.onWaitingForTerminal = [this] {
        // What the last terminal ended with stays until the next one answers.
        if (m_counts.total() == 0)
            say(QStringLiteral("Подключите терминал"));
    };
    batch.onTerminal = [this](const QString &port) {
        // Set when any batch reaches a terminal and never cleared; handledTerminals reports it.
        m_handled = true;
        say(QStringLiteral("Терминал на связи (%1): чтение").arg(port));
    };
    batch.onProgress = [this](TerminalProvisioning::Stage stage, int done, int total) {
        say(QStringLiteral("Терминал на связи: %1, %2 из %3").arg(stageText(stage)).arg(done).arg(total));
    };
    batch.onRecord = [this](const ProvisionRecord &r) { addRecord(r); };
    // The counts shown are the window's own, built by addRecord from each record, not
    // batch.counts().
    const ProvisionBatch::End end = batch.run();
    m_running = false;
    updateButtons();
    // Any end other than a journal failure, Done included, is reported with the number of
    // terminals in the counts.
    if (end == ProvisionBatch::End::JournalFailed)
        say(QStringLiteral("Журнал не записан: %1. Серийная настройка остановлена").arg(batch.journalError()), true);
    else
        say(QStringLiteral("Серийная настройка остановлена: терминалов %1").arg(m_counts.total()));
}

void ProvisionWindow::addRecord(const ProvisionRecord &r)
{
    // The row comes from fields(), so the time column shows the journal's UTC text.
    appendRow(m_journalTable, r.fields());
    m_journalTable->scrollToBottom();
    m_counts.add(r.result);
    // NotKept and Failed are shown in the failure colour. A failed record with an empty IMEI names
    // the IMEI as not read instead.
    switch (r.result) {
    case ProvisionRecord::Result::Written:
        say(QStringLiteral("Готово: %1 — подключите следующий терминал").arg(r.imei));
        break;
    case ProvisionRecord::Result::AlreadySet:
        say(QStringLiteral("Уже настроен: %1 — подключите следующий терминал").arg(r.imei));
        break;
    case ProvisionRecord::Result::NotKept:
        say(QStringLiteral("Не сохранил: %1 (%2) — отложите его, подключите следующий терминал").arg(r.imei, r.detail), true);
        break;
    case ProvisionRecord::Result::Failed:
        say(QStringLiteral("Не настроен: %1 (%2) — отложите его, подключите следующий терминал")
                .arg(r.imei.isEmpty() ? QStringLiteral("IMEI не прочитан") : r.imei, r.detail),
            true);
        break;
    }
    showCounts();
}

void ProvisionWindow::showCounts()
{
    // The third figure counts NotKept and Failed together, as Counts::add does.
    m_countsLabel->setText(QStringLiteral("Записано: %1    Уже настроено: %2    С ошибкой: %3")
                               .arg(m_counts.written)
                               .arg(m_counts.alreadySet)
                               .arg(m_counts.failed));
}

void ProvisionWindow::stop()
{
    // Only raises the flag, which the batch reads through stopRequested. Pressed while idle, it
    // stays set until start clears it.
    m_stop = true;
    if (m_running)
        say(QStringLiteral("Остановка после текущего запроса…"));
}

void ProvisionWindow::openJournal()
{
    const QString path = chooseJournalFile();
    if (path.isEmpty())
        return;
    // The records that were read are shown even when error is set, and they replace the earlier
    // table and counts.
    const ProvisionJournal::Contents contents = ProvisionJournal::read(path);
    m_journalTable->setRowCount(0);
    m_counts = {};
    for (const ProvisionRecord &r : contents.records) {
        appendRow(m_journalTable, r.fields());
        m_counts.add(r.result);
    }
    showCounts();
    m_journalLabel->setText(QStringLiteral("Журнал: %1").arg(QDir::toNativeSeparators(path)));
    if (contents.error.isEmpty())
        say(QStringLiteral("Журнал открыт: терминалов %1").arg(contents.records.size()));
    else
        say(QStringLiteral("Журнал прочитан не весь: %1").arg(contents.error), true);
}

void ProvisionWindow::closeEvent(QCloseEvent *event)
{
    // A batch under way ends first; the window closes once it has.
    if (m_running) {
        stop();
        // The event is ignored, so the window stays open while the batch ends.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ProvisionWindow::reject()
{
    // The Close button and Escape both go through reject. While a batch runs they only request a
    // stop.
    if (m_running) {
        stop();
        return;
    }
    QDialog::reject();
}
