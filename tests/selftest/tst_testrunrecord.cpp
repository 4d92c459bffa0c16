// The command-line tool ends a self-test by what the run reported: whether
// it finished, and the verdict on the relays (which it switches off unless
// they passed). The wording of the lines plays no part in either.
#include "LineLog.h"

#include "selftest/ResultLine.h"
#include "selftest/TestRunRecord.h"

#include <QTest>

// Lets QList<ResultLine> serve as a QTest data column in decisions_data.
Q_DECLARE_METATYPE(ResultLine)

namespace {
using Item = TestVerdict::Item;

// The usual end line; its words alone never mark a run finished, as the "end line without the end"
// row shows.
const QString EndLine = QStringLiteral("07:05:09 Тестирование окончено!");

// A relays line whose words carry the given verdict, so the wording and the verdict can be set
// independently.
ResultLine relays(const QString &words, bool passed)
{
    return ResultLine(QStringLiteral("[Реле] ")).add(words, { Item::Relays, passed });
}
} // namespace

class tst_TestRunRecord : public QObject
{
    Q_OBJECT
private slots:
    void decisions_data();
    void decisions();
    void newRunStartsAnEmptyRecord();
};

void tst_TestRunRecord::decisions_data()
{
    // ended says whether runFinished is called after the lines; relaysPassed and finished are what
    // the record must then report.
    QTest::addColumn<QList<ResultLine>>("lines");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("relaysPassed");
    QTest::addColumn<bool>("finished");

    const ResultLine end(EndLine);
    const QString passedText = QStringLiteral("Тест пройден!");
    QTest::newRow("passed, as worded") << QList<ResultLine> { relays(passedText, true), end } << true << true << true;
    QTest::newRow("passed, reworded") << QList<ResultLine> { relays(QStringLiteral("Оба реле исправны"), true), end } << true
                                      << true << true;
    QTest::newRow("failed, worded like a pass") << QList<ResultLine> { relays(passedText, false), end } << true << false << true;
    QTest::newRow("the words alone are no verdict")
        << QList<ResultLine> { ResultLine(QStringLiteral("[Реле] Тест пройден!")), end } << true << false << true;
    // A single failed relays verdict outweighs any number of passes.
    QTest::newRow("one failure among passes")
        << QList<ResultLine> { relays(passedText, true), relays(QStringLiteral("сбой"), false), end } << true << false << true;
    QTest::newRow("other tests do not count")
        << QList<ResultLine> { ResultLine(QStringLiteral("[Аудиотракт] ")).add(passedText, { Item::Audio, true }), end } << true
        << false << true;
    QTest::newRow("end line without the end") << QList<ResultLine> { relays(passedText, true), end } << false << true << false;
    // runFinished alone finishes the run, whatever the last line says.
    QTest::newRow("end without an end line")
        << QList<ResultLine> { relays(passedText, true), ResultLine(QStringLiteral("Конец")) } << true << true << true;
}

void tst_TestRunRecord::decisions()
{
    QFETCH(QList<ResultLine>, lines);
    QFETCH(bool, ended);
    QFETCH(bool, relaysPassed);
    QFETCH(bool, finished);
    LineLog shown;
    TestRunRecord record(shown);
    // Cleared first, as a new run does, so the record starts empty.
    record.clearLines();
    for (const ResultLine &line : lines)
        record.appendLine(line);
    if (ended)
        record.runFinished();

    QCOMPARE(record.passed(Item::Relays), relaysPassed);
    QCOMPARE(record.finished(), finished);
    // Everything reaches the output that shows it, unchanged.
    QCOMPARE(shown.lines.size(), lines.size());
    QCOMPARE(shown.lines.last(), lines.last().text());
    QCOMPARE(shown.verdicts, record.verdicts());
    // finishes counts the runFinished calls passed on: one when ended, none otherwise.
    QCOMPARE(shown.finishes, ended ? 1 : 0);
}

void tst_TestRunRecord::newRunStartsAnEmptyRecord()
{
    LineLog shown;
    TestRunRecord record(shown);
    record.appendLine(relays(QStringLiteral("Тест пройден!"), true));
    record.runFinished();
    QVERIFY(record.passed(Item::Relays));

    // Starting a new run drops the earlier verdicts and the finish, and is passed on to the output
    // exactly once.
    record.clearLines();

    QVERIFY(!record.passed(Item::Relays));
    QVERIFY(!record.finished());
    QVERIFY(record.verdicts().isEmpty());
    QCOMPARE(shown.clears, 1);
}

QTEST_GUILESS_MAIN(tst_TestRunRecord)
#include "tst_testrunrecord.moc"
