// The first contact with the terminal, the choice of port while the program
// runs, and the status bar's word on how each long operation ended.
#include "MainWindow.h"

#include "MainStatusBar.h"
#include "WorkModeRouter.h"
#include "calibration/SensorsPage.h"
#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ConfigTable.h"
#include "config/ProfileActions.h"
#include "link/Link.h"
#include "settings/XmlStore.h"

#include <QAction>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>

namespace {
// A terminal that answers at once is never kept waiting behind a dialog.
constexpr int ConnectingNoticeMs = 600;

using Outcome = MainStatusBar::Outcome;

struct Said
{
    QString text;
    Outcome outcome = Outcome::Done;
};

// "прочитано 17 из 38 значений"
QString share(const char *verb, const ConfigResult &result)
{
    return QStringLiteral("%1 %2 из %3 значений").arg(QString::fromUtf8(verb)).arg(result.done).arg(result.total);
}

// "2 значения не подходят", "5 значений не подходят".
QString badValuesText(int n)
{
    const int tens = n % 100;
    const int ones = n % 10;
    const char *word = (tens >= 11 && tens <= 14) ? "значений не подходят"
        : ones == 1                               ? "значение не подходит"
        : (ones >= 2 && ones <= 4)                ? "значения не подходят"
                                                  : "значений не подходят";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// Who stopped the run: a silent terminal, or one that refused the request
// every time it was sent.
QString unansweredSubject(const Link::TransactionReport &last)
{
    if (last.refused())
        return QStringLiteral("Терминал отказал %1 раз").arg(last.negative);
    return QStringLiteral("Терминал не ответил");
}

// A complete writing, and how reading back what it sent ended.
Said checkOutcome(const ConfigResult &result, const Link::TransactionReport &last)
{
    const ConfigResult::Check &check = *result.check;
    switch (check.outcome) {
    case ConfigResult::Done:
        return { QStringLiteral("Конфигурация записана и проверена") };
    case ConfigResult::Failed:
        return { result.error, Outcome::Failed };
    case ConfigResult::Stopped:
        return {
            QStringLiteral("Запись выполнена, проверка остановлена: проверено %1 из %2 значений").arg(check.done).arg(check.total)
        };
    default:
        break;
    }
    QString subject = unansweredSubject(last);
    subject[0] = subject[0].toLower();
    return { QStringLiteral("Запись выполнена, проверка не удалась: ") + subject, Outcome::Failed };
}

Said configOutcome(ConfigActions::Operation operation, const ConfigResult &result, const Link::TransactionReport &last)
{
    using Op = ConfigActions::Operation;
    if (operation == Op::Write && result.outcome == ConfigResult::Done && result.check)
        return checkOutcome(result, last);
    if (result.outcome == ConfigResult::Failed) {
        const QString what = operation == Op::Read ? QStringLiteral("Ошибка чтения: ")
            : operation == Op::Write               ? QStringLiteral("Ошибка записи: ")
            : operation == Op::Load                ? QStringLiteral("Ошибка чтения файла настроек: ")
                                    : QStringLiteral("Ошибка сохранения в файл настроек: ");
        // The first line says it; the box shown with it has the rest. A
        // writing names every bad value there; the bar counts them.
        const int bad = static_cast<int>(result.error.count(QLatin1Char('\n'))) + 1;
        if (operation == Op::Write && bad > 1)
            return { what + badValuesText(bad) + QStringLiteral(": ") + result.error.section(QLatin1Char('\n'), 0, 0),
                Outcome::Failed };
        return { what + result.error.section(QLatin1Char('\n'), 0, 0), Outcome::Failed };
    }
    const bool reading = operation == Op::Read;
    const char *verb = reading ? "прочитано" : "записано";
    switch (result.outcome) {
    case ConfigResult::Stopped:
        return { (reading ? QStringLiteral("Чтение конфигурации остановлено: ")
                          : QStringLiteral("Запись конфигурации остановлена: "))
            + share(verb, result) };
    case ConfigResult::Unanswered:
        if (result.done == 0)
            return { unansweredSubject(last)
                    + (reading ? QStringLiteral(": конфигурация не прочитана") : QStringLiteral(": конфигурация не записана")),
                Outcome::Failed };
        return { unansweredSubject(last) + QStringLiteral(": ") + share(verb, result), Outcome::Failed };
    case ConfigResult::Cancelled:
        return { QStringLiteral("Запись конфигурации отменена: ничего не отправлено") };
    case ConfigResult::NothingToSend:
        return { QStringLiteral("Нечего записывать: ни одно значение не прочитано, не загружено и не введено"), Outcome::Failed };
    default:
        break;
    }
    switch (operation) {
    case Op::Read:
        return { QStringLiteral("Конфигурация прочитана") };
    case Op::Write:
        return { QStringLiteral("Конфигурация записана") };
    case Op::Load:
        return { QStringLiteral("Конфигурация прочитана из файла настроек") };
    case Op::Save:
        return { QStringLiteral("Конфигурация сохранена в файл настроек") };
    }
    return {};
}
} // namespace

void MainWindow::onPortChanged(Port *port)
{
    m_modes->setPort(port);
    m_statusBar->watch(port);
}

void MainWindow::onPortLost(const QString &portName, const QString &reason)
{
    // The terminal read on this port may turn up on a port that appears later.
    m_ports->watcher().setTerminal(m_configGrid->value(ConfigTable::cell(ParamId::Imei)).toString());
    m_statusBar->showPortLost(portName, reason);
    m_statusBar->showOutcome(QStringLiteral("Связь потеряна: нажмите «Порт…»"), Outcome::Failed);
}

void MainWindow::onPortReturned(const QString &portName)
{
    m_statusBar->showPortReturned(portName);
    m_statusBar->showOutcome(QStringLiteral("Терминал снова на связи: %1").arg(portName));
}

void MainWindow::reportConfigOutcomes()
{
    connect(
        m_configActions, &ConfigActions::finished, this, [this](ConfigActions::Operation operation, const ConfigResult &result) {
            // A run stops at its first unanswered request: the link's last one.
            Said said = configOutcome(operation, result, m_link.lastTransaction());
            // What a complete reading found is kept, to undo a later mistake.
            if (operation == ConfigActions::Operation::Read && result.ok())
                if (const QString backup = m_profileActions->backUpReading(); !backup.isEmpty())
                    said.text += QStringLiteral("; ") + backup;
            m_statusBar->showOutcome(said.text, said.outcome);
        });
    connect(m_profileActions, &ProfileActions::finished, this, [this](const QString &summary, bool succeeded) {
        m_statusBar->showOutcome(summary, succeeded ? Outcome::Done : Outcome::Failed);
    });
    connect(m_configActions, &ConfigActions::changedCountChanged, m_statusBar, &MainStatusBar::showChangedCount);
    m_statusBar->showChangedCount(m_configActions->changedCount());
    connect(m_sensorsPage, &SensorsPage::tableOperationEnded, this, [this](const QString &summary, bool succeeded) {
        m_statusBar->showOutcome(summary, succeeded ? Outcome::Done : Outcome::Failed);
    });
}

void MainWindow::connectToTerminal()
{
    if (!m_ports->isOpen())
        return;
    const QString name = port()->settings().name;
    QProgressDialog connecting(
        QStringLiteral("Подключение к терминалу на порту %1…").arg(name), QStringLiteral("Отмена"), 0, 0, this);
    connecting.setObjectName(QStringLiteral("connectingDialog"));
    connecting.setWindowTitle(Title);
    connecting.setWindowModality(Qt::WindowModal);
    connecting.setMinimumDuration(ConnectingNoticeMs);
    bool cancelled = false;
    // Every wait of the exchange ends once nothing may be sent.
    connect(&connecting, &QProgressDialog::canceled, this, [this, &cancelled] {
        cancelled = true;
        m_link.PortConnected = false;
    });
    connecting.setValue(0);
    const Link::Operation running(m_link, QStringLiteral("Подключение к терминалу"));
    // The first page and the frame receiver are in place already: only the
    // terminal needs telling.
    const bool confirmed = m_modes->sendMode(WorkMode::Main);
    connecting.reset();
    m_link.PortConnected = m_ports->isOpen();
    // A user who stops waiting gives the port up: it closes, and "Порт…"
    // opens it again.
    if (cancelled) {
        m_ports->close();
        m_link.PortConnected = false;
        m_statusBar->showPortOpen(false);
        m_statusBar->showOutcome(QStringLiteral("Подключение отменено: порт %1 закрыт").arg(name), Outcome::Failed);
        return;
    }
    // A silent port may be the wrong one: the search is offered beside "Порт…".
    m_statusBar->offerFind(!confirmed);
    if (confirmed)
        m_statusBar->showOutcome(QStringLiteral("Терминал на связи, порт %1").arg(name));
    else
        m_statusBar->showOutcome(QStringLiteral("Терминал не ответил на порту %1").arg(name), Outcome::Failed);
}

void MainWindow::findTerminal()
{
    m_findOnShow = true;
    choosePort();
    m_findOnShow = false;
}

bool MainWindow::portChoiceAllowed() const
{
    // A transaction waits in a nested event loop; the port is in use until
    // it returns. Reading or writing the configuration and a firmware
    // session hold it between their transactions too.
    const bool waiting = QThread::currentThread()->loopLevel() > 1;
    return !waiting && !m_link.busy() && !(m_configActions && m_configActions->busy()) && !m_link.BootloaderMode;
}

void MainWindow::choosePort()
{
    if (!portChoiceAllowed()) {
        m_statusBar->showOutcome(QStringLiteral("Порт занят: дождитесь конца операции"), Outcome::Failed);
        return;
    }
    m_xml.open();
    const bool opened = m_ports->choosePort(m_xml);
    // A store that cannot be written costs the stored choice, not the port.
    m_xml.close();
    if (!opened) {
        if (m_ports->isOpen())
            m_statusBar->showOutcome(QStringLiteral("Порт не изменён: %1").arg(port()->settings().name));
        else
            m_statusBar->showOutcome(QStringLiteral("Порт не открыт: нажмите «Порт…»"), Outcome::Failed);
        return;
    }
    const QString name = port()->settings().name;
    m_link.PortConnected = true;
    m_statusBar->showPortOpen(true, name);
    // What the page shows came from the terminal on the old port.
    m_configActions->forgetTerminal();
    // On the configuration page the terminal is contacted as at start-up;
    // on another page it hears that page's mode, and the port goes to
    // whoever the mode calls for.
    if (WorkModeRouter::modeForPage(m_pages->currentIndex()) == WorkMode::Main) {
        connectToTerminal();
        return;
    }
    m_statusBar->showOutcome(QStringLiteral("Открыт порт %1").arg(name));
    m_modes->selectPage(m_pages->currentIndex());
}
