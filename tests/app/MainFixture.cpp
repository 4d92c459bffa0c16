/*
 * Builds a main window over the fixture's pump, link and settings store, and installs hooks so
 * that ports, the setup dialog, the quit box, error texts and confirmations are answered from
 * fields the test sets beforehand. start must run before part, type or port, because they look
 * things up through main or in ports. writeSetting goes through the store the window is given.
 * readSetting opens a second store on the same file. Each port the window makes is kept in ports
 * and answers mode and firmware requests according to answerModes and firmware.
 */
#include "MainFixture.h"

#include "config/ConfigActions.h"
#include "config/ConfigGrid.h"
#include "config/ProfileActions.h"
#include "link/Commands.h"

MainFixture::MainFixture() = default;

MainFixture::~MainFixture()
{
    // Destroys the window here, before any member goes, so hooks capturing this never reach ports,
    // answer lists or callbacks already destroyed; by declaration order alone main would outlive
    // them.
    main.reset();
}

void MainFixture::writeSetting(const QString &section, const QString &key, const QString &value)
{
    xml.open();
    xml.writeString(section, key, value);
    xml.close();
}

void MainFixture::type(const CellRef &cell, const QVariant &value)
{
    ConfigGrid &grid = part<ConfigGrid>();
    grid.setValue(cell, value);
    emit grid.cellEdited(cell.row, cell.editor);
}

QString MainFixture::readSetting(const QString &section, const QString &key)
{
    // A separate store on the same file reads what was saved there, whatever state the window's
    // own store is in.
    XmlStore fresh(settingsFile());
    fresh.open();
    // The "<absent>" default lets a test tell a missing key from an empty value.
    const QString value = fresh.readString(section, key, QStringLiteral("<absent>"));
    fresh.close();
    return value;
}

QList<WorkMode> MainFixture::modeCommands() const
{
    QList<WorkMode> modes;
    // Null entries are ports the window replaced and are skipped.
    for (const ScriptedPort *p : ports) {
        if (!p)
            continue;
        for (const QByteArray &frame : p->written) {
            // Only 8-byte frames with the set-mode code at byte 4 count, and byte 6 is taken as
            // the mode; frames of any other length are ignored.
            if (frame.size() == 8 && static_cast<quint8>(frame[4]) == Commands::cmdSetMode)
                modes << static_cast<WorkMode>(frame[6]);
        }
    }
    return modes;
}

MainWindow &MainFixture::start(bool contact)
{
    // Every hook below is set before main->start(), since start-up may already make a port and ask
    // questions.
    main = std::make_unique<MainWindow>(link, xml);
    main->setPortOverride(portOverride);
    // The system lister is replaced only when the test supplied one.
    if (listPorts)
        part<PortWatcher>().listPorts = listPorts;
    part<PortWatcher>().deviceExists = [this](const QString &path) { return devices.contains(path); };
    MainWindow::Hooks &hooks = main->hooks();
    // Each new port takes the failOpen and openError values current at the moment it is made.
    hooks.makePort = [this](const QString &) {
        auto port = std::make_unique<ScriptedPort>(pump);
        port->failOpen = failOpen;
        if (!openError.isEmpty())
            port->openError = openError;
        ScriptedPort *p = port.get();
        // Frames shorter than 6 bytes get no reply. A set-mode command echoes its mode byte back
        // only while answerModes holds, a firmware read is answered only when firmware is
        // non-empty, and every other code goes unanswered.
        p->device = [this, p](const QByteArray &frame) {
            if (frame.size() < 6)
                return;
            const auto code = static_cast<quint8>(frame[4]);
            if (code == Commands::cmdSetMode && answerModes)
                p->reply(terminalFrame(code, frame.mid(6, 1)));
            else if (code == Commands::cmdReadFirmware && !firmware.isEmpty())
                p->reply(terminalFrame(code, firmware));
        };
        // Appended before it is returned, so port() gives the newest one.
        ports << p;
        return port;
    };
    hooks.setupDialog = [this](Port::Settings &settings, const QString &problem) {
        dialogShown << settings;
        dialogProblems << problem;
        // With no dialogAnswer the dialog counts as cancelled.
        if (!dialogAnswer)
            return false;
        // The showing number starts at 1, because dialogShown already holds the current showing.
        const bool ok = dialogAnswer(settings, static_cast<int>(dialogShown.size()));
        // What the failing port will do when opened after this answer.
        for (ScriptedPort *p : ports) {
            if (p)
                p->failOpen = failOpen;
        }
        return ok;
    };
    hooks.askQuit = [this](const QString &problem) {
        ++quitAsked;
        quitProblems << problem;
        // Answers are used in order; once they run out, every further question gets Yes.
        return quitAnswers.isEmpty() ? true : quitAnswers.takeFirst();
    };
    hooks.showError = [this](const QString &text) { errorsShown << text; };
    main->start();
    // Backups of what the tests read stay with the test.
    part<ProfileActions>().backupFolder = dir.filePath(QStringLiteral("backups"));
    part<ConfigActions>().confirm = [this](const QString &question) {
        questions << question;
        return answer;
    };
    // With contact false, the window stays at start-up without the first exchange.
    if (contact)
        main->connectToTerminal();
    return *main;
}
