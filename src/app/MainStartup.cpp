// Start-up of the main window: settings, the port loop, the first work mode.
#include "MainWindow.h"

#include "BaudRates.h"
#include "PortCatalog.h"
#include "PortProblem.h"
#include "PortSetupDialog.h"
#include "link/Link.h"
#include "settings/FormState.h"
#include "settings/XmlStore.h"
#include "sim/PortFactory.h"

#include <QLocale>
#include <QMessageBox>

namespace {
// Section names in the settings store: Setup holds the port name, baud rate and messages path, and
// MainForm holds the window's place.
const QString SetupSection = QStringLiteral("Setup");
const QString MainFormSection = QStringLiteral("MainForm");
} // namespace

void MainWindow::installDefaultHooks()
{
    // The default hooks build real ports and dialogs. setupDialog returns false on cancel, leaving
    // the caller's settings untouched, and on accept copies the dialog's settings into them.
    hooks.makePort = [](const QString &name) { return createPort(name); };
    hooks.setupDialog = [](Port::Settings &settings, const QString &problem) {
        PortSetupDialog dialog(settings, problem);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.settings();
        return true;
    };
    // Yes means give up. portLoop then sets m_terminate and stops retrying.
    hooks.askQuit = [] {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"),
            QStringLiteral("Выбранный ком-порт занят другой программой!\r\nЗакрыть программу?"),
            QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    hooks.showError = [this](const QString &text) { QMessageBox::critical(this, QStringLiteral("Ошибка"), text); };
}

void MainWindow::FormCreate()
{
    // The locale goes first, so every number read or written afterwards uses "." as the separator.
    setDecimalSeparator();
    readVersionInfo(VersionInfo);
    showVersionInTitle();
    // A damaged settings file is kept aside; the user hears of it once, here.
    m_xml.onWarning = [this](const QString &text) { hooks.showError(text); };
    // Opened before the port settings are read and closed only after the parameters and test page
    // are made. OpenPort's writes fall in between.
    m_xml.open();
    applyStoredPortSettings();
    // The steps below run even when the loop ended with the user quitting. Com may then be closed,
    // and PortConnected shows that.
    portLoop();
    // Without the catalogue the log stays empty; the rest of the program works.
    if (!Messages.LoadMessages(MessagesPath))
        hooks.showError(Messages.errorString());
    else if (Messages.MessageCount == 0 && Com)
        Messages.LoadText(bundledMessageHeader(Com->settings().name));
    m_link.TransactProc = [this](const QByteArray &request) { return m_link.Transact(request); };
    CreateParams();
    CreateTestPage();
    // A store that cannot be written costs this run's settings, not the start;
    // the user hears of it.
    if (!m_xml.close())
        showSettingsNotSaved();
    // The transfer error counters start this run at zero.
    m_link.NakCount = 0;
    m_link.CrcErrorCount = 0;
    ParamsToGrid();
    m_link.PortConnected = Com && Com->isOpen();
    restorePosition();
    SetWorkMode(1);
}

void MainWindow::showSettingsNotSaved()
{
    hooks.showError(QStringLiteral("Не удалось сохранить файл настроек: %1").arg(m_xml.errorString()));
}

void MainWindow::setDecimalSeparator()
{
    // The grid, the settings file and the calibration values all write "."
    QLocale c = QLocale::c();
    // The C locale's decimal point is "."; without group separators 1000 is written "1000", not
    // "1,000".
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
}

void MainWindow::showVersionInTitle()
{
    // The title is DesignTitle followed by the file version in parentheses, with no space between.
    setWindowTitle(DesignTitle + QLatin1Char('(') + VersionInfo[vtFileVersion] + QLatin1Char(')'));
}

void MainWindow::applyStoredPortSettings()
{
    Port::Settings settings;
    settings.name = m_xml.readString(SetupSection, QStringLiteral("Com"), PortCatalog::defaultPortName());
    if (!portOverride.isEmpty())
        settings.name = portOverride;
    MessagesPath = m_xml.readString(SetupSection, QStringLiteral("MessagesPath"));
    // An absent key reads as -1 and a stored 0 means BaudRates::Default. A rate whose index is not
    // above 0 leaves the baud rate Port::Settings starts with.
    const int stored = m_xml.readInteger(SetupSection, QStringLiteral("BaudRate"), -1);
    const qint32 rate = stored == 0 ? BaudRates::Default : stored;
    if (BaudRates::index(rate) > 0)
        settings.baudRate = rate;
    adoptPort(hooks.makePort(settings.name));
    Com->setSettings(settings);
}

// Each failed opening brings the dialog back with the reason from the last attempt. Only a
// successful opening or the user's choice to quit ends the loop.
void MainWindow::portLoop()
{
    while (!OpenPort()) {
        if (hooks.askQuit()) {
            m_terminate = true;
            break;
        }
    }
}

bool MainWindow::OpenPort()
{
    Port::Settings settings = Com->settings();
    // A cancelled dialog still leads to another attempt with the current settings. The first
    // dialog shows an empty problem text.
    if (hooks.setupDialog(settings, m_portProblem)) {
        // "sim" and a serial port are different kinds of port.
        if (settings.name != Com->settings().name)
            adoptPort(hooks.makePort(settings.name));
        Com->setSettings(settings);
    }
    if (!Com->open()) {
        m_portProblem = PortProblem::explain(Com->settings().name, Com->errorString());
        return false;
    }
    m_portProblem.clear();
    portWatcher.watch(Com->settings().name);
    m_xml.writeString(SetupSection, QStringLiteral("Com"), Com->settings().name);
    // The table index is 1-based and 0 means the rate is not in it. Index 3 writes table()[2].
    if (const int index = BaudRates::index(Com->settings().baudRate))
        m_xml.writeInteger(SetupSection, QStringLiteral("BaudRate"), BaudRates::table()[static_cast<size_t>(index - 1)]);
    return true;
}

void MainWindow::restorePosition()
{
    // The window's place is read back from the MainForm section.
    FormState(m_xml, MainFormSection).restore(*this, false);
}
