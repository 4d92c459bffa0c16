// The program's command line answers without a display: --help and
// --version are read before the window system is touched.
#include <QProcess>
#include <QtTest>

class tst_ProgramOptions : public QObject
{
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void tst_ProgramOptions::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("said");

    QTest::newRow("help") << "--help"
                          << "--port <NAME>";
    QTest::newRow("version") << "--version"
                             << "taviron " TAVIRON_VERSION;
}

void tst_ProgramOptions::answersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, said);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A window system that is not there: creating the GUI would abort.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVIRON_CONFIG), { option });
    QVERIFY(program.waitForFinished(10000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(out.contains(said), qPrintable(out));
}

QTEST_GUILESS_MAIN(tst_ProgramOptions)
#include "tst_programoptions.moc"
