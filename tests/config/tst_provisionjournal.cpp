// The batch journal's CSV: quoting as RFC 4180 has it, a header once, and
// reading a journal back.
#include "config/ProvisionJournal.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds one record with fixed fields; only result and detail vary, so the tests can compare a
// written record with what is read back.
ProvisionRecord record(ProvisionRecord::Result result, const QString &detail)
{
    ProvisionRecord r;
    r.time = QDateTime(QDate(2026, 12, 13), QTime(9, 45, 1), Qt::UTC);
    r.port = QStringLiteral("/dev/ttyUSB0");
    r.imei = QStringLiteral("861230045670016");
    r.serialNumber = QStringLiteral("A 12 100001");
    r.firmwareVersion = QStringLiteral("TAV-FW 3.4.17 (12.03.2026)");
    r.result = result;
    r.detail = detail;
    r.backup = QStringLiteral("861230045670016/20261213T094500.120Z.json");
    return r;
}

// Raw file bytes; a file that cannot be opened gives an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class tst_ProvisionJournal : public QObject
{
    Q_OBJECT
private slots:
    void quoting_data();
    void quoting();
    void linesReadBack_data();
    void linesReadBack();
    void headerOnceWhenReopened();
    void notAJournal_data();
    void notAJournal();
    void folderMadeAndFolderRefused();
};

// A comma, a quote or a line break makes a field quoted, quotes inside are doubled, and each line
// ends with CR LF.
void tst_ProvisionJournal::quoting_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << QStringList { "a", "b c", "written" } << QByteArray("a,b c,written\r\n");
    QTest::newRow("comma") << QStringList { "not kept: Speed, APN", "x" } << QByteArray("\"not kept: Speed, APN\",x\r\n");
    // TAV "FW" becomes "TAV ""FW""": each inner quote is doubled and the whole field is wrapped in
    // quotes.
    QTest::newRow("quote doubled") << QStringList { "TAV \"FW\"" } << QByteArray("\"TAV \"\"FW\"\"\"\r\n");
    // Both CR LF and a lone LF inside a field are kept as they are, within quotes.
    QTest::newRow("line break") << QStringList { "a\r\nb", "c\nd" } << QByteArray("\"a\r\nb\",\"c\nd\"\r\n");
    // Three empty fields give just the two separators and the line end.
    QTest::newRow("empty fields") << QStringList { "", "", "" } << QByteArray(",,\r\n");
    QTest::newRow("Cyrillic as UTF-8") << QStringList { "Датчик" } << QStringLiteral("Датчик\r\n").toUtf8();
}

void tst_ProvisionJournal::quoting()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, line);
    QCOMPARE(ProvisionJournal::csvLine(fields), line);
}

void tst_ProvisionJournal::linesReadBack_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("detail");
    QTest::newRow("written") << int(ProvisionRecord::Result::Written) << QString();
    QTest::newRow("already set") << int(ProvisionRecord::Result::AlreadySet) << QString();
    QTest::newRow("not kept, two keys") << int(ProvisionRecord::Result::NotKept) << QStringLiteral("Speed, TimerProp.sms");
    // A detail with a quote and a line break must survive quoting on write and unquoting on read.
    QTest::newRow("failed, with quotes and a line break")
        << int(ProvisionRecord::Result::Failed) << QStringLiteral("no backup: \"x\"\ncannot write; nothing written");
}

void tst_ProvisionJournal::linesReadBack()
{
    QFETCH(int, result);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.csv"));
    const ProvisionRecord written = record(ProvisionRecord::Result(result), detail);
    {
        ProvisionJournal journal;
        QVERIFY2(journal.open(path), qPrintable(journal.errorString()));
        QVERIFY(journal.append(written));
        // On the disk before the journal is closed.
        QCOMPARE(
            fileBytes(path), ProvisionJournal::csvLine(ProvisionRecord::columns()) + ProvisionJournal::csvLine(written.fields()));
    }
    const ProvisionJournal::Contents read = ProvisionJournal::read(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.records.size(), 1);
    const ProvisionRecord &r = read.records.first();
    QCOMPARE(r.fields(), written.fields());
    QCOMPARE(int(r.result), result);
    QCOMPARE(r.detail, detail);
    // The time parses back to the same instant as written.
    QCOMPARE(r.time, written.time);
}

// Opening an existing journal must not add a second header: two sessions give one header and two
// identical lines.
void tst_ProvisionJournal::headerOnceWhenReopened()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.csv"));
    for (int i = 0; i < 2; ++i) {
        ProvisionJournal journal;
        QVERIFY(journal.open(path));
        QVERIFY(journal.append(record(ProvisionRecord::Result::Written, {})));
    }
    const QByteArray line = ProvisionJournal::csvLine(record(ProvisionRecord::Result::Written, {}).fields());
    QCOMPARE(fileBytes(path), ProvisionJournal::csvLine(ProvisionRecord::columns()) + line + line);
    QCOMPARE(ProvisionJournal::read(path).records.size(), 2);
}

// Files that are not journals: empty, a CSV with another header, or records that are not a
// terminal's.
void tst_ProvisionJournal::notAJournal_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("records");
    const QByteArray header = ProvisionJournal::csvLine(ProvisionRecord::columns());
    QTest::newRow("empty") << QByteArray() << QStringLiteral("is not a journal") << 0;
    QTest::newRow("another CSV") << QByteArray("a,b\r\n1,2\r\n") << QStringLiteral("is not a journal") << 0;
    QTest::newRow("a result of no kind") << header + "2026-12-13T09:45:01Z,sim,1,A 12 1,FW,done,b\r\n"
            + ProvisionJournal::csvLine(record(ProvisionRecord::Result::Written, {}).fields())
                                         << QStringLiteral("records 2 are not a terminal's") << 1;
    // Too few fields for a record, so nothing is read.
    QTest::newRow("too few fields") << header + "2026-12-13T09:45:01Z,sim,written\r\n"
                                    << QStringLiteral("records 2 are not a terminal's") << 0;
}

// Writes the content verbatim, then reads it as a journal; the error must contain the row's
// fragment, and the valid records still count.
void tst_ProvisionJournal::notAJournal()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(int, records);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const ProvisionJournal::Contents read = ProvisionJournal::read(path);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    QCOMPARE(read.records.size(), records);
}

// open creates the missing a/b folders for the journal, but a path that is itself a folder is
// refused with a message naming it.
void tst_ProvisionJournal::folderMadeAndFolderRefused()
{
    QTemporaryDir dir;
    ProvisionJournal journal;
    QVERIFY(journal.open(dir.filePath(QStringLiteral("a/b/j.csv"))));
    ProvisionJournal onFolder;
    QVERIFY(!onFolder.open(dir.filePath(QStringLiteral("a"))));
    QCOMPARE(onFolder.errorString(), dir.filePath(QStringLiteral("a")) + QStringLiteral(" is a folder"));
}

QTEST_GUILESS_MAIN(tst_ProvisionJournal)
#include "tst_provisionjournal.moc"
