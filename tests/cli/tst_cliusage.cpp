// The command line itself: help, bad usage (exit 2 before any port is
// opened), the settings file's defaults, a port that will not open, and the
// list of ports.
#include "CliBench.h"
#include "cli/Cli.h"
#include "cli/CliCommand.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test runs the tool inside a CliBench and checks its exit code together with the bench's
// out, err, portOpened and written members; failOpen makes the bench refuse to open a port.
class tst_CliUsage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void badUsage_data();
    void badUsage();
    void toolHelpListsEveryCommand();
    void commandHelp_data();
    void commandHelp();
    void portFromSettingsFile();
    void portThatWillNotOpen();
    void portsListTheSimulatedTerminal();

private:
    // Replaced in init() before every test function, which destroys the previous QTemporaryDir and
    // its files, so m_settings never exists when a test starts. The tests rely on this when they
    // check that the tool created no settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settings;
};

void tst_CliUsage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The settings path is only a name inside the empty folder. Passing it with --settings keeps
    // the tool away from any real settings file.
    m_settings = m_dir->filePath(QStringLiteral("tvConfigC.xml"));
}

void tst_CliUsage::badUsage_data()
{
    // Each row holds the arguments that follow "--settings FILE" and a piece of text that the
    // error output must contain, so the wording around it may change.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("no command") << QStringList {} << "no command";
    QTest::newRow("unknown command") << QStringList { "frobnicate" } << "unknown command 'frobnicate'";
    // An unknown option placed before the command is a tool option; the check only needs its name
    // to appear in the error.
    QTest::newRow("unknown tool option") << QStringList { "--colour", "read" } << "colour";
    QTest::newRow("port without value") << QStringList { "--port" } << "port";
    // The "ports" command never opens a port, but an empty --port value is still refused as a
    // usage error.
    QTest::newRow("empty port") << QStringList { "--port", "", "ports" } << "port name is empty";
    QTest::newRow("baud not a number") << QStringList { "--baud", "fast", "ports" } << "'fast' is not a bit rate";
    QTest::newRow("baud zero") << QStringList { "--baud", "0", "ports" } << "'0' is not a bit rate";
    // Zero and negative rates are refused like text; for the negative case only the common tail of
    // the message is checked.
    QTest::newRow("baud negative") << QStringList { "--baud", "-9600", "ports" } << "is not a bit rate";
    QTest::newRow("unknown command option") << QStringList { "ports", "--fast" } << "fast";
    QTest::newRow("extra argument") << QStringList { "ports", "all" } << "expected no arguments";
}

void tst_CliUsage::badUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    CliBench b;
    // Exit code 2 marks bad usage. The checks that follow prove it was caught before any output,
    // port opening, writing or settings file.
    QCOMPARE(b.run(QStringList { "--settings", m_settings } + args), 2);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    QVERIFY(b.out.isEmpty());
    QVERIFY(!b.portOpened);
    QVERIFY(b.written.isEmpty());
    QVERIFY(!QFile::exists(m_settings));
}

void tst_CliUsage::toolHelpListsEveryCommand()
{
    CliBench b;
    QCOMPARE(b.run({ "--help" }), 0);
    // The usage line lists the four tool options and then COMMAND; each option must also appear
    // with its value name in angle brackets.
    QVERIFY(b.out.startsWith("Usage: taviron-cli [--port NAME] [--baud RATE] [--messages FILE] [--settings FILE] COMMAND"));
    for (const QString option : { "--port <NAME>", "--baud <RATE>", "--messages <FILE>", "--settings <FILE>" })
        QVERIFY2(b.out.contains(option), qPrintable(option));
    // The list comes from Cli::commands(), so a command that is added without a help line fails
    // here. Two spaces on each side of the synopsis mark it as a row of the command table.
    for (const CliCommand &c : Cli::commands())
        QVERIFY2(b.out.contains("  " + c.synopsis + "  "), qPrintable(c.synopsis));
    QVERIFY(b.err.isEmpty());
    QVERIFY(!b.portOpened);
}

void tst_CliUsage::commandHelp_data()
{
    QTest::addColumn<QString>("command");
    // One row per command, named after it, so a failure names the command whose help is wrong.
    for (const CliCommand &c : Cli::commands())
        QTest::newRow(qPrintable(c.name)) << c.name;
}

void tst_CliUsage::commandHelp()
{
    QFETCH(QString, command);
    const CliCommand *c = nullptr;
    for (const CliCommand &candidate : Cli::commands())
        if (candidate.name == command)
            c = &candidate;
    // Guards the dereference of c below. When two commands share a name, the loop keeps the last
    // one.
    QVERIFY(c);
    // Both spellings: after the command, and the tool's --help before it.
    for (const QStringList &args : { QStringList { command, "--help" }, QStringList { "--help", command } }) {
        CliBench b;
        QCOMPARE(b.run(args), 0);
        // Command help uses "[OPTIONS]" in place of the tool's option list, then a blank line and
        // the command's description.
        QVERIFY2(b.out.startsWith("Usage: taviron-cli [OPTIONS] " + c->synopsis + "\n\n" + c->description), qPrintable(b.out));
        for (const QCommandLineOption &o : c->options)
            QVERIFY2(b.out.contains("--" + o.names().constLast()), qPrintable(o.names().constLast()));
        QVERIFY(!b.portOpened);
    }
}

void tst_CliUsage::portFromSettingsFile()
{
    QFile f(m_settings);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The settings file chooses the port, and its BaudRate is not a number. Because the run ends
    // with exit 1 (the port failed) and not 2, a bad rate in the file is not treated as a usage
    // error.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FORMS>\n<Setup>\n<Com value=\"/dev/ttyS7\"/>\n"
            "<BaudRate value=\"abc\"/>\n</Setup>\n</FORMS>\n");
    f.close();
    CliBench b;
    b.failOpen = true;
    // The failure message names the port the settings file chose.
    QCOMPARE(b.run({ "--settings", m_settings, "mode", "1" }), 1);
    QVERIFY2(b.err.contains("cannot open port /dev/ttyS7: Access denied"), qPrintable(b.err));
}

void tst_CliUsage::portThatWillNotOpen()
{
    CliBench b;
    b.failOpen = true;
    // Exit code 1 marks a port that would not open, unlike 2 for usage. Even then nothing is
    // printed to standard output, nothing is written and no settings file is created.
    QCOMPARE(b.run({ "--settings", m_settings, "--port", "/dev/ttyUSB9", "mode", "1" }), 1);
    QVERIFY2(b.err.contains("cannot open port /dev/ttyUSB9"), qPrintable(b.err));
    QVERIFY(b.out.isEmpty());
    QVERIFY(b.written.isEmpty());
    QVERIFY(!QFile::exists(m_settings));
}

void tst_CliUsage::portsListTheSimulatedTerminal()
{
    CliBench b;
    QCOMPARE(b.run({ "--settings", m_settings, "ports" }), 0);
    // The list of the window's setup dialog, which ends with the terminal
    // built into the tool.
    QVERIFY2(b.out.endsWith(QStringLiteral("sim\tВстроенный имитатор терминала\n")), qPrintable(b.out));
    QVERIFY(b.err.isEmpty());
    QVERIFY(!b.portOpened);
    QVERIFY(!QFile::exists(m_settings));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(tst_CliUsage)
#include "tst_cliusage.moc"
