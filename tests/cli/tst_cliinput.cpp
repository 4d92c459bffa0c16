// What the tool takes in and gives back exactly: JSON files with a key twice,
// texts the terminal cannot take (a NUL, an enormous value), and a terminal
// text with control characters kept through the settings file.
#include "CliBench.h"
#include "CliScratch.h"

#include "config/CellMap.h"
#include "config/ParamsFile.h"
#include "config/TerminalParams.h"
#include "settings/XmlStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class tst_CliInput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void writeFiles_data();
    void writeFiles();
    void hugeTextRefusedAtOnce();
    void controlCharactersKeptThroughTheSettingsFile();

private:
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliInput::init()
{
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("config.json"));
}

void tst_CliInput::writeFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray flags = R"({"sms": true, "gprs": false, "sms_owner": false})";
    QTest::newRow("key twice") << QByteArray("{\"Speed\": 90,\n \"Speed\": 80}") << 2
                               << "config.json:2:2: the key \"Speed\" appears twice";
    QTest::newRow("key twice, spelled with an escape")
        << QByteArray(R"({"APN": "a", "\u0041PN": "b"})") << 2 << "the key \"APN\" appears twice";
    QTest::newRow("key twice inside an object")
        << QByteArray(R"({"SpeedProp": {"sms": true, "gprs": true, "sms_owner": false, "sms": false}})") << 2
        << "the key \"sms\" appears twice";
    QTest::newRow("key twice inside an array")
        << QByteArray(R"({"x": [{"a": 1}, {"b": 1, "b": 2}]})") << 2 << "the key \"b\" appears twice";
    QTest::newRow("key-like text is not a key") << QByteArray(R"({"APN": "Speed", "Speed": 90})") << 0 << QString();
    QTest::newRow("same key in two objects")
        << QByteArray("{\"SpeedProp\": " + flags + ", \"TimerProp\": " + flags + "}") << 0 << QString();
    QTest::newRow("NUL in a text") << QByteArray(R"({"APN": "inter\u0000net"})") << 2 << "APN: «APN»: символ с кодом 0 (NUL)";
    QTest::newRow("NUL in the version") << QByteArray(R"({"ProgrammVersion": "TAV\u0000"})") << 2 << "ProgrammVersion";
    QTest::newRow("control character other than NUL") << QByteArray(R"({"APN": "inter\u0001net"})") << 0 << QString();
}

void tst_CliInput::writeFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(QString, message);
    CliBench b;
    QCOMPARE(b.run(m_scratch->args({ "write", m_scratch->file(content) })), status);
    QVERIFY2(b.err.contains(message), qPrintable(b.err));
    // A refused file costs no traffic.
    QCOMPARE(b.written.isEmpty(), status != 0);
}

void tst_CliInput::hugeTextRefusedAtOnce()
{
    // The length is checked before any of the text is converted; the text
    // fills a profile file up to its limit.
    const QByteArray huge = "{\"APN\": \"" + QByteArray(1000 * 1000, 'x') + "\"}";
    const QString file = m_scratch->file(huge);
    QVERIFY(!file.isEmpty());
    CliBench b;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(b.run(m_scratch->args({ "write", file })), 2);
    const qint64 ms = timer.elapsed();
    QVERIFY2(b.err.contains(QStringLiteral("APN: «APN»: текст длиной 1000000 символов, допустимо не более 255")),
        qPrintable(b.err.left(300)));
    QVERIFY(b.written.isEmpty());
    qInfo("1 MB value refused in %lld ms", ms);
    // Under a sanitizer too.
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

void tst_CliInput::controlCharactersKeptThroughTheSettingsFile()
{
    // The terminal sends a version text with bytes 00 and 01.
    const QByteArray version = QByteArrayLiteral("TAV\x00\x01 2.1");
    CliBench b;
    b.sim.parameters().setValue(1, version);
    QCOMPARE(b.run(m_scratch->args({ "save" })), 0);
    const QString json = QJsonDocument::fromJson(b.out.toUtf8()).object().value(QStringLiteral("ProgrammVersion")).toString();
    QCOMPARE(json, QString::fromLatin1(version));

    QFile file(m_scratch->settings());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().contains(R"(<ProgrammVersion value="TAV\u0000\u0001 2.1" escaped="1"/>)"), "kept escaped");

    // Loaded from the file, the parameter holds the very bytes the terminal sent.
    XmlStore store(m_scratch->settings());
    TerminalParams params(&store);
    CellMap cells;
    QVERIFY(ParamsFile::load(params, cells).ok());
    QCOMPARE(params.at<ParamId::HardwareVersion>().value(), version);

    // Written back to a terminal, the NUL is refused by name, not sent cut.
    b.sim.parameters().setValue(1, "other");
    QCOMPARE(b.run(m_scratch->args({ "write", m_scratch->file(b.out.toUtf8()) })), 2);
    QVERIFY2(b.err.contains(QStringLiteral("ProgrammVersion: «")), qPrintable(b.err));
    QVERIFY(b.written.isEmpty());
    QCOMPARE(b.sim.parameters().value(1), QByteArray("other"));
}

QTEST_GUILESS_MAIN(tst_CliInput)
#include "tst_cliinput.moc"
