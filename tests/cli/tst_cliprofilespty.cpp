// diff, write --verify and --backup as a user runs them: the taviron-cli
// executable against taviron-sim over its pseudo-terminal, the simulator
// started to acknowledge writes of Speed without keeping them.
#include "SimProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Baud = QStringLiteral("115200");

struct Run
{
    int status = -1;
    QString out;
    QString err; // without the link's frame trace
    QList<quint8> sent; // the request codes, from the trace
};
} // namespace

class tst_CliProfilesPty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void valueNotKeptFoundByVerifyAndDiff();
    void backupThenWriteAndCompareEqual();

private:
    Run cli(const QStringList &args);
    QString file(const QString &name, const QByteArray &content);

    SimProcess m_sim;
    QTemporaryDir m_dir;
};

void tst_CliProfilesPty::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_sim.start({ "--baud", Baud, "--forget", "Speed" }));
}

void tst_CliProfilesPty::cleanupTestCase()
{
    QVERIFY(m_sim.stop());
}

Run tst_CliProfilesPty::cli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "taviron.link.debug=true");
    env.insert("QT_MESSAGE_PATTERN", "%{category}: %{message}");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVIRON_CLI),
        QStringList { "--settings", m_dir.filePath("tvConfigC.xml"), "--port", m_sim.ptyPath(), "--baud", Baud } + args);
    Run r;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tx(QStringLiteral("^taviron\\.link: tx 0d 0a 2a 3e ([0-9a-f]{2})"));
    for (const QString &line : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = tx.match(line);
        if (m.hasMatch())
            r.sent << quint8(m.captured(1).toUInt(nullptr, 16));
        else if (!line.startsWith(QStringLiteral("taviron.link: ")))
            r.err += line + QLatin1Char('\n');
    }
    return r;
}

QString tst_CliProfilesPty::file(const QString &name, const QByteArray &content)
{
    QFile f(m_dir.filePath(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return f.fileName();
}

void tst_CliProfilesPty::valueNotKeptFoundByVerifyAndDiff()
{
    const QString profile = file("speed.json", R"({"Speed": 90, "APN": "x"})");
    const Run write = cli({ "write", profile, "--verify" });
    QCOMPARE(write.status, 1);
    QVERIFY2(
        write.err.contains("taviron-cli: the terminal did not keep Speed: written 90, read back 110\n"), qPrintable(write.err));
    QVERIFY2(!write.err.contains("APN"), qPrintable(write.err));
    // Two writes, then the whole reading back.
    QCOMPARE(write.sent.size(), 2 + 44);
    QCOMPARE(write.sent.mid(0, 2), QList<quint8>({ 0x88, 0x98 }));

    const Run diff = cli({ "diff", profile });
    QCOMPARE(diff.status, 3);
    QCOMPARE(diff.out, QStringLiteral("{\n  \"Speed\": {\"terminal\":110,\"file\":90}\n}\n"));
    QVERIFY2(diff.err.isEmpty(), qPrintable(diff.err));
    QCOMPARE(diff.sent.size(), 44);
    QVERIFY(std::all_of(diff.sent.begin(), diff.sent.end(), [](quint8 code) { return code < 0x80; }));
}

void tst_CliProfilesPty::backupThenWriteAndCompareEqual()
{
    const QString dir = m_dir.filePath("backups");
    const QString profile = file("apn.json", R"({"APN": "internet.mts.ru", "Speed": 110})");
    const Run write = cli({ "write", profile, "--backup", dir, "--verify" });
    QCOMPARE(write.status, 0);
    QVERIFY2(write.err.startsWith("taviron-cli: backup " + dir + "/861230045678903/"), qPrintable(write.err));
    QCOMPARE(write.sent.size(), 44 + 2 + 44);

    const Run listed = cli({ "backups", "--dir", dir });
    QCOMPARE(listed.status, 0);
    QVERIFY(listed.sent.isEmpty());
    const QJsonObject entry = QJsonDocument::fromJson(listed.out.toUtf8()).object();
    QCOMPARE(entry["IMEI"].toString(), QStringLiteral("861230045678903"));
    // The backup holds what the terminal had before: the APN the first test wrote.
    QFile backup(entry["file"].toString());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(backup.readAll()).object()["APN"].toString(), QStringLiteral("x"));

    const Run diff = cli({ "diff", profile });
    QCOMPARE(diff.status, 0);
    QCOMPARE(diff.out, QStringLiteral("{}\n"));
    const Run fromBackup = cli({ "diff", backup.fileName() });
    QCOMPARE(fromBackup.status, 3);
    QCOMPARE(QJsonDocument::fromJson(fromBackup.out.toUtf8()).object().keys(), QStringList { "APN" });
}

QTEST_GUILESS_MAIN(tst_CliProfilesPty)
#include "tst_cliprofilespty.moc"
