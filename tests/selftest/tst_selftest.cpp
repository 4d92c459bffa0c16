/*
 * Drives SelfTest through a Link on a scripted port in virtual time, with a scripted operator
 * answering its dialogs and a LineLog collecting what it writes. The port answers each request
 * whose body is listed in Replies and ignores the rest, so an unlisted request is sent
 * Link::MaxFrames times in all. The tests cover the start request and its reply, the operator's
 * audio, call, relay and ADC checks chosen by mask bits, the exact dialog texts, and end-of-run
 * events that are served from the event queue and never nest.
 */
#include "ConnectLink.h"
#include "LineLog.h"
#include "ScriptedOperator.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "link/Commands.h"
#include "link/Link.h"
#include "selftest/SelfTest.h"
#include "selftest/TestFinishedEvent.h"

#include <QCoreApplication>
#include <QTest>

namespace {
// Every result line is stamped with this time through setTimeSource, which lets EndLine and the
// start line be compared literally.
const QTime FixedTime(7, 5, 9);
const QString EndLine = QStringLiteral("07:05:09 Тестирование окончено!");

using O = Operator;

// What the terminal answers, by request body; a body not listed stays unanswered.
using Replies = QMap<QByteArray, QByteArray>;

// One SelfTest wired to a scripted terminal and a scripted operator. Each test sets replies,
// answers and calibrated before the run starts.
struct Rig
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    ScriptedOperator op;
    LineLog log;
    // Declared after link, op and log because members are built in declaration order, so the
    // references it takes point to objects that already exist.
    SelfTest selfTest { link, op, log };
    Replies replies;
    QStringList events; // questions and the ADC dialog, in the order they came
    // Returned by the ADC dialog hook. The rows treat false as a cancelled calibration and true as
    // a saved one.
    bool calibrated = false;

    Rig()
    {
        connectLink(link, port);
        // Test report frames that the link receives are handed to SelfTest here; the end-of-run
        // tests inject such frames.
        link.onTestFrame = [this] { selfTest.handleTestFrame(); };
        port.device = [this](const QByteArray &frame) {
            // The request body is the frame without its first four bytes and its last byte.
            // Answers are keyed by that body and sent back in a terminal frame under the body's
            // first byte.
            const QByteArray body = frame.mid(4, frame.size() - 5);
            if (replies.contains(body))
                port.reply(terminalFrame(quint8(body.at(0)), replies.value(body)));
        };
        selfTest.setTimeSource([] { return FixedTime; });
        selfTest.interactive().calibrateAdc = [this] {
            events << QStringLiteral("ADC");
            return calibrated;
        };
        // Records the first 12 characters of each question as it is asked, which is why A1 to R2
        // are 12-character prefixes.
        op.whileAsking = [this] { events << op.asked.last().text.left(12); };
    }

    // The request bodies the program sent, in order.
    QList<QByteArray> requests() const
    {
        QList<QByteArray> bodies;
        // Uses the same slicing as the device hook, so the result compares directly against
        // Commands requests.
        for (const QByteArray &frame : port.written)
            bodies << frame.mid(4, frame.size() - 5);
        return bodies;
    }
};

QByteArray one(quint8 b)
{
    return QByteArray(1, char(b));
}

const QByteArray RelaysOn = Commands::setRelays(3);
const QByteArray RelaysQuery = Commands::readRelays();
const QByteArray RelaysOffRequest = Commands::setRelays(0);

// A terminal that switches both relays on and off as asked.
Replies workingRelays()
{
    // A query answered 3 passes as both relays on, and an off request answered 0 as both off. Rows
    // below change one of these answers to 1 or 2 to break that.
    return { { RelaysOn, one(3) }, { RelaysQuery, one(3) }, { RelaysOffRequest, one(0) } };
}

// Each of these is the prefix that whileAsking records for one dialog; Adc is the entry the ADC
// hook adds.
const QString A1 = QStringLiteral("Нажмите кноп");
const QString A2 = QStringLiteral("Трубка снята");
const QString C1 = QStringLiteral("Нажмите и уд");
const QString C2 = QStringLiteral("Вызов на тел");
const QString R1 = QStringLiteral("Оба реле вкл");
const QString R2 = QStringLiteral("Оба реле вык");
const QString Adc = QStringLiteral("ADC");

const QString AudioPassed = QStringLiteral("[Аудиотракт] Тест пройден!");
const QString AudioFailed = QStringLiteral("[Аудиотракт] Тест не пройден!");
const QString CallPassed = QStringLiteral("[Исходящий звонок] Тест пройден!");
const QString CallFailed = QStringLiteral("[Исходящий звонок] Тест не пройден!");
const QString RelaysPassed = QStringLiteral("[Реле] Тест пройден!");
const QString RelaysFailed = QStringLiteral("[Реле] Тест не пройден!");
const QString Calibrated = QStringLiteral("[АЦП] Калибровка выполнена");
const QString NotCalibrated = QStringLiteral("[АЦП] Калибровка не выполнена");
} // namespace

// Lets Replies serve as a data column in sequence_data.
Q_DECLARE_METATYPE(Replies)

class tst_SelfTest : public QObject
{
    Q_OBJECT
private slots:
    void startRequest_data();
    void startRequest();
    void startReply_data();
    void startReply();
    void sequence_data();
    void sequence();
    void dialogs();
    void endOfRunRunsFromTheQueue();
    void nestedEndOfRunIgnored();
    void relaysOffButtonRequest();
};

void tst_SelfTest::startRequest_data()
{
    // selected is the mask handed to start; sent is the mask byte expected in the request.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("sent");
    // The operator's bits are cleared from what goes to the terminal: 0xDF without 0xC8 gives
    // 0x17, and a mask of only 0x08 or 0xC8 sends 0x00.
    QTest::newRow("all seven") << 0xDF << 0x17;
    QTest::newRow("only audio") << 0x08 << 0x00;
    QTest::newRow("only operator tests") << 0xC8 << 0x00;
    QTest::newRow("gps and flash") << 0x11 << 0x11;
    QTest::newRow("nothing") << 0x00 << 0x00;
}

void tst_SelfTest::startRequest()
{
    QFETCH(int, selected);
    QFETCH(int, sent);
    Rig rig;
    // Only the request that carries the stripped mask is answered with 0xF1, so start returns true
    // only if that exact body was sent.
    rig.replies[Commands::startTests(quint8(sent))] = one(0xF1);
    QVERIFY(rig.selfTest.start(quint8(selected)));
    // One request and no resends, because the listed reply answers the first frame.
    QCOMPARE(rig.requests(), QList<QByteArray> { QByteArray::fromHex("7b01") + char(sent) });
    // The operator's bits stay in the mask for the end of the run.
    QCOMPARE(int(rig.selfTest.testMask()), selected);
}

void tst_SelfTest::startReply_data()
{
    // Only a first payload byte of 0xF1 counts as started, with or without more bytes. A refusal,
    // an empty payload or no reply leaves start false and writes nothing.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("lines");
    const QStringList started { QStringLiteral("07:05:09 Процесс самотестирования запущен") };
    QTest::newRow("started") << true << one(0xF1) << started;
    QTest::newRow("started with more bytes") << true << QByteArray("\xF1\x00", 2) << started;
    QTest::newRow("refused") << true << one(0x00) << QStringList();
    QTest::newRow("empty payload") << true << QByteArray() << QStringList();
    QTest::newRow("silent") << false << QByteArray() << QStringList();
}

void tst_SelfTest::startReply()
{
    QFETCH(bool, answered);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, lines);
    Rig rig;
    // A stale line shows that start clears the log exactly once, whatever the reply, before it
    // writes anything.
    rig.log.lines = QStringList { QStringLiteral("old result") };
    if (answered)
        rig.replies[Commands::startTests(0x01)] = reply;
    QCOMPARE(rig.selfTest.start(0x01), !lines.isEmpty());
    QCOMPARE(rig.log.clears, 1);
    QCOMPARE(rig.log.lines, lines);
    QVERIFY(rig.op.asked.isEmpty());
}

void tst_SelfTest::sequence_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<Replies>("replies");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("verdicts");

    const QList<QByteArray> none;
    // The full relay exchange: switch on, query the state, switch off.
    const QList<QByteArray> fullRelays { RelaysOn, RelaysQuery, RelaysOffRequest };

    // With no operator bit set there is no dialog and no request, only the end line; 0x17 behaves
    // the same because it has none of 0x08, 0x40 or 0x80.
    QTest::newRow("nothing selected") << 0x00 << QList<int> {} << Replies {} << false << QStringList {} << none
                                      << QStringList { EndLine } << "";
    QTest::newRow("terminal tests only") << 0x17 << QList<int> {} << Replies {} << false << QStringList {} << none
                                         << QStringList { EndLine } << "";

    // Bit 0x08 runs audio and then call. Each test gives an instruction, answered with OK, and
    // then a question, answered with Yes.
    QTest::newRow("audio and call pass") << 0x08 << QList<int> { O::IdOk, O::IdYes, O::IdOk, O::IdYes } << Replies {} << false
                                         << QStringList { A1, A2, C1, C2 } << none
                                         << QStringList { AudioPassed, CallPassed, EndLine } << "audio+ call+";
    // Cancel at the first instruction fails audio and skips the call test entirely.
    QTest::newRow("audio cancelled at A1") << 0x08 << QList<int> { O::IdCancel } << Replies {} << false << QStringList { A1 }
                                           << none << QStringList { AudioFailed, EndLine } << "audio-";
    QTest::newRow("audio No at A2") << 0x08 << QList<int> { O::IdOk, O::IdNo } << Replies {} << false << QStringList { A1, A2 }
                                    << none << QStringList { AudioFailed, EndLine } << "audio-";
    QTest::newRow("call cancelled at C1") << 0x08 << QList<int> { O::IdOk, O::IdYes, O::IdCancel } << Replies {} << false
                                          << QStringList { A1, A2, C1 } << none
                                          << QStringList { AudioPassed, CallFailed, EndLine } << "audio+ call-";
    QTest::newRow("call No at C2") << 0x08 << QList<int> { O::IdOk, O::IdYes, O::IdOk, O::IdNo } << Replies {} << false
                                   << QStringList { A1, A2, C1, C2 } << none << QStringList { AudioPassed, CallFailed, EndLine }
                                   << "audio+ call-";
    // An instruction wants OK; Yes there counts as a failure, just as Cancel does.
    QTest::newRow("Yes is no answer to an instruction")
        << 0x08 << QList<int> { O::IdYes } << Replies {} << false << QStringList { A1 } << none
        << QStringList { AudioFailed, EndLine } << "audio-";

    QTest::newRow("relays pass") << 0x40 << QList<int> { O::IdYes, O::IdYes } << workingRelays() << false
                                 << QStringList { R1, R2 } << fullRelays << QStringList { RelaysPassed, EndLine } << "relays+";
    // A No to the first question ends the relay test before the off request, so the relays are
    // left switched on.
    QTest::newRow("relays No at R1 leaves them on")
        << 0x40 << QList<int> { O::IdNo } << workingRelays() << false << QStringList { R1 }
        << QList<QByteArray> { RelaysOn, RelaysQuery } << QStringList { RelaysFailed, EndLine } << "relays-";
    QTest::newRow("relays No at R2") << 0x40 << QList<int> { O::IdYes, O::IdNo } << workingRelays() << false
                                     << QStringList { R1, R2 } << fullRelays << QStringList { RelaysFailed, EndLine }
                                     << "relays-";
    // Likewise, a question wants Yes, and OK there fails it.
    QTest::newRow("relays OK is no answer to a question")
        << 0x40 << QList<int> { O::IdOk } << workingRelays() << false << QStringList { R1 }
        << QList<QByteArray> { RelaysOn, RelaysQuery } << QStringList { RelaysFailed, EndLine } << "relays-";

    Replies oneRelay = workingRelays();
    oneRelay[RelaysQuery] = one(1);
    // With the query answered 1, the operator is never asked and no verdict is written, yet the
    // run still ends with its end line.
    QTest::newRow("relays not both on: no verdict")
        << 0x40 << QList<int> {} << oneRelay << false << QStringList {} << QList<QByteArray> { RelaysOn, RelaysQuery }
        << QStringList { EndLine } << "";
    Replies stuck = workingRelays();
    stuck[RelaysOffRequest] = one(2);
    // With the off request answered 2, the second question is skipped and again no verdict is
    // given.
    QTest::newRow("relays not off: no verdict")
        << 0x40 << QList<int> { O::IdYes } << stuck << false << QStringList { R1 } << fullRelays << QStringList { EndLine } << "";

    // Eleven frames of each unanswered request, then the run ends without a word.
    const auto tries = [](const QByteArray &r) { return QList<QByteArray>(Link::MaxFrames, r); };
    // A request left unanswered stops the whole run: no later request, no result line and no end
    // line, so finishes stays 0.
    QTest::newRow("relays silent terminal writes nothing")
        << 0x40 << QList<int> {} << Replies {} << false << QStringList {} << tries(RelaysOn) << QStringList {} << "";
    Replies noState = workingRelays();
    noState.remove(RelaysQuery);
    // 0xC0 adds ADC with calibration on, yet the ADC hook is never reached once the relay query
    // goes unanswered.
    QTest::newRow("relays state unanswered") << 0xC0 << QList<int> {} << noState << true << QStringList {}
                                             << QList<QByteArray> { RelaysOn } + tries(RelaysQuery) << QStringList {} << "";
    Replies noOff = workingRelays();
    noOff.remove(RelaysOffRequest);
    // Even after the operator's Yes, an unanswered off request ends the run without writing any
    // line.
    QTest::newRow("relays off unanswered") << 0xC0 << QList<int> { O::IdYes } << noOff << true << QStringList { R1 }
                                           << QList<QByteArray> { RelaysOn, RelaysQuery } + tries(RelaysOffRequest)
                                           << QStringList {} << "";

    // ADC sends no terminal request; its line depends only on the hook's return value.
    QTest::newRow("adc cancelled") << 0x80 << QList<int> {} << Replies {} << false << QStringList { Adc } << none
                                   << QStringList { NotCalibrated, EndLine } << "adc-";
    QTest::newRow("adc saved") << 0x80 << QList<int> {} << Replies {} << true << QStringList { Adc } << none
                               << QStringList { Calibrated, EndLine } << "adc+";

    // The order is fixed: audio, call, relays, then ADC, each before the end line.
    QTest::newRow("audio, relays, adc in order")
        << 0xC8 << QList<int> { O::IdOk, O::IdYes, O::IdOk, O::IdYes, O::IdYes, O::IdYes } << workingRelays() << true
        << QStringList { A1, A2, C1, C2, R1, R2, Adc } << fullRelays
        << QStringList { AudioPassed, CallPassed, RelaysPassed, Calibrated, EndLine } << "audio+ call+ relays+ adc+";
    // The audio line is written before the relay request, so it survives when the silent relay
    // test cuts the run short.
    QTest::newRow("audio fails, relays silent: audio line only")
        << 0xC8 << QList<int> { O::IdCancel } << Replies {} << true << QStringList { A1 } << tries(RelaysOn)
        << QStringList { AudioFailed } << "audio-";
}

void tst_SelfTest::sequence()
{
    QFETCH(int, mask);
    QFETCH(QList<int>, answers);
    QFETCH(Replies, replies);
    QFETCH(bool, calibrated);
    QFETCH(QStringList, events);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QStringList, lines);
    QFETCH(QString, verdicts);
    Rig rig;
    rig.op.answers = answers;
    rig.replies = replies;
    rig.calibrated = calibrated;
    // run completes the whole sequence before it returns, since nothing else is pumped between it
    // and the checks below.
    rig.selfTest.interactive().run(quint8(mask));
    QCOMPARE(rig.events, events);
    QCOMPARE(rig.requests(), requests);
    QCOMPARE(rig.log.lines, lines);
    QCOMPARE(rig.log.verdictText(), verdicts);
    // The run finishes exactly when its end line is written.
    QCOMPARE(rig.log.finishes, lines.contains(EndLine) ? 1 : 0);
    // However the run ended, it must not be left marked as running.
    QVERIFY(!rig.selfTest.interactive().running());
}

// Every question exactly as the operator sees it.
void tst_SelfTest::dialogs()
{
    Rig rig;
    rig.op.answers = { O::IdOk, O::IdYes, O::IdOk, O::IdYes, O::IdYes, O::IdYes };
    rig.replies = workingRelays();
    // 0x48 is audio with call (0x08) plus relays (0x40), which gives six dialogs.
    rig.selfTest.interactive().run(0x48);

    const QString audio = QStringLiteral("Режим \"Проверка аудиотракта\"");
    const QString call = QStringLiteral("Режим \"Исходящий голосовой звонок\"");
    const QString relay = QStringLiteral("Режим \"Тестирование реле\"");
    // Each entry holds text, caption and flags; the instructions carry 0x41 and the questions
    // 0x24, compared as numbers.
    const QList<ScriptedOperator::Question> expected {
        { QStringLiteral("Нажмите кнопку ОК и позвоните на терминал!\r\n"
                         "Как услышите входящий звонок нажмите кнопку для снятия трубки"),
            audio, 0x41 },
        { QStringLiteral("Трубка снята, связь установлена, голосовой канал работает?"), audio, 0x24 },
        { QStringLiteral("Нажмите и удерживайте кнопку гарнитуры в течении 5 секунд.\r\n"
                         "Терминал позвонит на телефон дозвона."),
            call, 0x41 },
        { QStringLiteral("Вызов на телефоне дозвона есть, голосовой канал работает?"), call, 0x24 },
        { QStringLiteral("Оба реле включились?"), relay, 0x24 },
        { QStringLiteral("Оба реле выключились?"), relay, 0x24 },
    };
    QCOMPARE(rig.op.asked.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(rig.op.asked.at(i).text, expected.at(i).text);
        QCOMPARE(rig.op.asked.at(i).caption, expected.at(i).caption);
        QCOMPARE(rig.op.asked.at(i).flags, expected.at(i).flags);
    }
}

// The receiver only posts; the operator is asked once the queue is served,
// and with the mask of the last start.
void tst_SelfTest::endOfRunRunsFromTheQueue()
{
    Rig rig;
    // start(0x08) sends a mask of 0x00 once the operator bit is stripped, so that is the request
    // that gets answered.
    rig.replies[Commands::startTests(0x00)] = one(0xF1);
    rig.selfTest.start(0x08);
    rig.op.answers = { O::IdCancel };
    // The report frame reaches handleTestFrame, which only posts WM_TEST_FINISHED; nothing is
    // asked until the posted event is delivered.
    rig.port.inject(terminalFrame(Commands::cmdTestReport, QByteArray("\x00\xF2", 2)));
    QVERIFY(rig.op.asked.isEmpty());
    QCOMPARE(rig.log.lines.size(), 1);

    // Delivering the event runs the sequence with the mask kept from start: audio is cancelled and
    // the run ends.
    QCoreApplication::sendPostedEvents(&rig.selfTest, WM_TEST_FINISHED);
    QCOMPARE(rig.log.lines, (QStringList { QStringLiteral("07:05:09 Процесс самотестирования запущен"), AudioFailed, EndLine }));

    // A second end of run repeats the sequence with the same mask.
    QCoreApplication::postEvent(&rig.selfTest, new QEvent(WM_TEST_FINISHED));
    // The second run asks the audio instruction again, for two questions in all, and writes a
    // second failure and end line.
    QCoreApplication::sendPostedEvents(&rig.selfTest, WM_TEST_FINISHED);
    QCOMPARE(rig.op.asked.size(), 2);
    QCOMPARE(rig.log.lines.mid(3), (QStringList { AudioFailed, EndLine }));
}

// A modal question keeps the event loop running; an end of run reported
// meanwhile must not start a second sequence inside the first.
void tst_SelfTest::nestedEndOfRunIgnored()
{
    Rig rig;
    rig.selfTest.start(0x08); // unanswered: only the mask is set
    rig.op.answers = { O::IdOk, O::IdYes, O::IdOk, O::IdYes };
    // During every question a report arrives and its posted event is delivered at once, inside the
    // running sequence.
    rig.op.whileAsking = [&rig] {
        rig.port.inject(terminalFrame(Commands::cmdTestReport, QByteArray("\x00\xF2", 2)));
        QCoreApplication::sendPostedEvents(&rig.selfTest, WM_TEST_FINISHED);
    };
    QCoreApplication::postEvent(&rig.selfTest, new QEvent(WM_TEST_FINISHED));
    QCoreApplication::sendPostedEvents(&rig.selfTest, WM_TEST_FINISHED);
    // Four questions and a single end line show that none of those nested events started another
    // sequence.
    QCOMPARE(rig.op.asked.size(), 4);
    QCOMPARE(rig.log.lines, (QStringList { AudioPassed, CallPassed, EndLine }));
}

void tst_SelfTest::relaysOffButtonRequest()
{
    Rig rig;
    // switchRelaysOff sends the off request on its own, outside any run.
    rig.selfTest.interactive().switchRelaysOff();
    // Unanswered: repeated like any request, and nothing is shown.
    QCOMPARE(rig.requests(), QList<QByteArray>(Link::MaxFrames, RelaysOffRequest));
    QVERIFY(rig.log.lines.isEmpty());
}

QTEST_GUILESS_MAIN(tst_SelfTest)
#include "tst_selftest.moc"
