/*
 * Drives the self-test page through a virtual pump and a scripted port, and checks what the page
 * shows and sends. It covers the seven test checkboxes and the buttons, the frame that Start
 * writes for the ticked tests, and the four digital-input indicators after a read. It also covers
 * the relays-off command and the colours the result view gives each line. Rig builds its objects
 * in member order, so each one is constructed after the ones it takes. Its port answers only two
 * requests: a read of parameter 45 and start-tests. Colour checks read the format ranges laid on
 * each block of the memo's document, so they see what the view painted rather than what the text
 * says.
 */
#include "ConnectLink.h"
#include "ScriptedOperator.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "config/DigitalInputsParameter.h"
#include "config/ParameterRegistry.h"
#include "link/Commands.h"
#include "link/Link.h"
#include "selftest/DigitalInputsGroup.h"
#include "selftest/ResultLine.h"
#include "selftest/SelfTest.h"
#include "selftest/SensorRadioGroup.h"
#include "selftest/TestItems.h"
#include "selftest/TestMemo.h"
#include "selftest/TestPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// Lets ResultLine travel in a QTest data column, which coloursFollowTheVerdicts_data needs.
Q_DECLARE_METATYPE(ResultLine)

namespace {
// Members are initialised in declaration order, and that order is kept here: link needs pump,
// registry's request function calls link, inputsState needs registry, and page needs link, op and
// inputsState.
struct Rig
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    // Every parameter request goes out through link.Transact, so a registry read becomes a frame
    // the scripted port sees.
    ParameterRegistry registry { [this](const QByteArray &request) { return link.Transact(request); } };
    // Parameter 45 is the one the port's device answers with inputs, and the one readInputsButton
    // is expected to request.
    DigitalInputsParameter inputsState { registry, 0, 45 };
    ScriptedOperator op;
    TestPage page { link, op, inputsState };
    // The answer to the next inputs read; empty: the terminal stays silent.
    QByteArray inputs;

    Rig()
    {
        // Joined in the constructor, so the frames the page sends from its first click reach the
        // port and its device callback.
        connectLink(link, port);
        port.device = [this](const QByteArray &frame) {
            // Drops the first four bytes and the last one of the frame, leaving the body that is
            // compared with Commands; a frame of five bytes or fewer yields an empty body.
            const QByteArray body = frame.mid(4, frame.size() - 5);
            // Reads of parameter 45 are answered only while inputs holds bytes; with inputs empty
            // the port stays silent, which the silent rows of digitalInputs rely on.
            if (body == Commands::readParam(45) && !inputs.isEmpty())
                port.reply(terminalFrame(45, inputs));
            // Any body beginning with the start-tests command byte gets the same one-byte reply,
            // whatever tests it names.
            if (body.startsWith(char(Commands::cmdStartTests)))
                port.reply(terminalFrame(Commands::cmdStartTests, QByteArray(1, char(0xF1))));
        };
    }

    // The test checkboxes are the QCheckBox children of the group named testGroup; layout compares
    // them by index with its captions.
    QList<QCheckBox *> items() const
    {
        return page.findChild<QGroupBox *>(QStringLiteral("testGroup"))->findChildren<QCheckBox *>();
    }
    QPushButton *button(const QString &name) const { return page.findChild<QPushButton *>(name); }

    // The texts of input indicators 0 to 3, as the page shows them now.
    QStringList shownInputs() const
    {
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            shown << page.inputs()->inputState(i)->shownText();
        return shown;
    }
};

// Indicator texts; Closed is what every input shows before any read.
const QString Closed = QStringLiteral("Замкнут");
const QString Open = QStringLiteral("Разомкнут");

// The format the result view gave the first character of word in line n.
QTextCharFormat formatAt(const TestMemo &memo, int n, const QString &word)
{
    const QTextBlock block = memo.document()->findBlockByNumber(n);
    // Only the first occurrence of word is looked up, so a test word must not appear earlier in
    // the line under another colour.
    const int pos = int(block.text().indexOf(word));
    if (pos < 0)
        return {};
    // Searches the block layout's own format ranges, not the character formats stored in the text,
    // so only colours laid on through the layout are found. A position outside every range gives a
    // default format with no foreground.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (pos >= range.start && pos < range.start + range.length)
            return range.format;
    }
    return {};
}

// Checks the colour of word in line n; an invalid colour: no format at all.
void checkFormat(const TestMemo &memo, int n, const QString &word, const QColor &colour, bool bold)
{
    const QString line = memo.document()->findBlockByNumber(n).text();
    // Fails early, showing the whole line, when the word is absent; formatAt would then return an
    // empty format and the colour check would mislead.
    QVERIFY2(line.contains(word), qPrintable(line));
    const QTextCharFormat format = formatAt(memo, n, word);
    if (!colour.isValid()) {
        QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        return;
    }
    QCOMPARE(format.foreground().color(), colour);
    // A coloured word must also have a white background, and must be bold exactly when asked.
    QCOMPARE(format.background().color(), QColor(Qt::white));
    QCOMPARE(format.fontWeight() == QFont::Bold, bold);
}

// Plain is a default QColor, which is invalid, and it selects the no-foreground branch of
// checkFormat.
const QColor Blue(0, 0, 255), Green(0, 128, 0), Red(255, 0, 0), Plain;
// Verdicts on the relays item, attached to pieces of text with ResultLine::add.
const TestVerdict RelaysPassed { TestVerdict::Item::Relays, true };
const TestVerdict RelaysFailed { TestVerdict::Item::Relays, false };
} // namespace

class tst_TestPage : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void startSendsTickedTerminalTests_data();
    void startSendsTickedTerminalTests();
    void digitalInputs_data();
    void digitalInputs();
    void relaysOffButton();
    void coloursFollowTheVerdicts_data();
    void coloursFollowTheVerdicts();
    void runLinesColoured_data();
    void runLinesColoured();
};

void tst_TestPage::layout()
{
    Rig rig;
    const QList<QCheckBox *> items = rig.items();
    const QStringList captions { QStringLiteral("Проверка ГЛОНАСС/GPS"), QStringLiteral("Проверка GSM CCID"),
        QStringLiteral("Проверка GSM IMEI"), QStringLiteral("Аудиотракт"), QStringLiteral("Проверка FLASH памяти"),
        QStringLiteral("Проверка управления реле"), QStringLiteral("Калибровка АЦП") };
    // Counted first so the loop below cannot index past either list.
    QCOMPARE(items.size(), captions.size());
    auto *grid = qobject_cast<QGridLayout *>(rig.page.findChild<QGroupBox *>(QStringLiteral("testGroup"))->layout());
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), 2);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i)->text(), captions.at(i));
        QVERIFY(!items.at(i)->isChecked());
    }
    QCOMPARE(rig.button(QStringLiteral("startButton"))->text(), QStringLiteral("Старт"));
    // Hidden from the start; relaysOffButton still presses it while it is hidden.
    QVERIFY(rig.button(QStringLiteral("relaysOffButton"))->isHidden());
    QCOMPARE(rig.button(QStringLiteral("readInputsButton"))->text(), QStringLiteral("Прочитать"));
    QCOMPARE(rig.page.inputs()->title(), QStringLiteral(" Тест цифровых входов "));
    QCOMPARE(rig.shownInputs(), QStringList(4, Closed));
    QVERIFY(rig.page.memo()->isReadOnly());
    QVERIFY(QFontInfo(rig.page.memo()->font()).fixedPitch());
}

void tst_TestPage::startSendsTickedTerminalTests_data()
{
    // Each row gives the checkbox indices ticked, the byte passed to Commands::startTests, and the
    // mask SelfTest keeps afterwards. The two can differ: audio alone sends 0x00 yet keeps mask
    // 0x08.
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("mask");
    QTest::newRow("all seven") << QList<int> { 0, 1, 2, 3, 4, 5, 6 } << 0x17 << 0xDF;
    QTest::newRow("only audio") << QList<int> { 3 } << 0x00 << 0x08;
    QTest::newRow("gsm imei and relays") << QList<int> { 2, 5 } << 0x04 << 0x44;
    // Nothing to run: refused with a word, nothing sent.
    QTest::newRow("nothing ticked") << QList<int> {} << -1 << 0;
}

void tst_TestPage::startSendsTickedTerminalTests()
{
    QFETCH(QList<int>, ticked);
    QFETCH(int, sent);
    QFETCH(int, mask);
    Rig rig;
    // An earlier line in the memo. The single line left after Start shows that the page cleared
    // the old results before writing.
    rig.page.memo()->appendLine(ResultLine(QStringLiteral("old result")));
    for (int i : ticked)
        rig.items().at(i)->setChecked(true);
    QTest::mouseClick(rig.button(QStringLiteral("startButton")), Qt::LeftButton);
    const QStringList shown = rig.page.memo()->toPlainText().split(u'\n');
    QCOMPARE(shown.size(), 1);
    // A sent value of -1 marks the refusal row: no frame may be written, and the one line is the
    // prompt to tick tests.
    if (sent < 0) {
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(shown.first(), QStringLiteral("Не выбран ни один тест: отметьте тесты и нажмите «Старт»"));
        return;
    }
    // Exactly one frame is written: the start command for this row's byte.
    QCOMPARE(rig.port.written, QList<QByteArray> { programFrame(Commands::startTests(quint8(sent))) });
    QCOMPARE(int(rig.page.selfTest().testMask()), mask);
    // Only the end is compared; the start of the line is left unchecked.
    QVERIFY2(shown.first().endsWith(QStringLiteral(" Процесс самотестирования запущен")), qPrintable(shown.first()));
}

void tst_TestPage::digitalInputs_data()
{
    // If earlier is set, a first read answers it; reply answers the second read. Bits 0 to 3 map
    // to inputs 0 to 3, and a set bit shows Open: 0x05 sets bits 0 and 2, so inputs 0 and 2 are
    // Open. Of 0xF2's low four bits only bit 1 is set.
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("0x05") << QByteArray() << QByteArray("\x05") << QStringList { Open, Closed, Open, Closed };
    QTest::newRow("upper bits ignored") << QByteArray() << QByteArray("\xF2") << QStringList { Closed, Open, Closed, Closed };
    QTest::newRow("0x00 after 0x0F") << QByteArray("\x0F") << QByteArray(1, '\0') << QStringList(4, Closed);
    // A silent terminal leaves the last shown state: after 0x0F all four stay Open, and from the
    // start all stay Closed.
    QTest::newRow("silent after 0x0F") << QByteArray("\x0F") << QByteArray() << QStringList(4, Open);
    QTest::newRow("silent from the start") << QByteArray() << QByteArray() << QStringList(4, Closed);
}

void tst_TestPage::digitalInputs()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, shown);
    Rig rig;
    QPushButton *read = rig.button(QStringLiteral("readInputsButton"));
    if (!earlier.isEmpty()) {
        rig.inputs = earlier;
        QTest::mouseClick(read, Qt::LeftButton);
    }
    rig.inputs = reply;
    // Cleared so that first() below is the request of the second click alone.
    rig.port.written.clear();
    QTest::mouseClick(read, Qt::LeftButton);
    // Each click sends a read of parameter 45, even when the terminal will not answer.
    QCOMPARE(rig.port.written.first(), programFrame(Commands::readParam(45)));
    QCOMPARE(rig.shownInputs(), shown);
}

void tst_TestPage::relaysOffButton()
{
    Rig rig;
    rig.button(QStringLiteral("relaysOffButton"))->click();
    // value(0) gives an empty frame when nothing was written, so the comparison fails instead of
    // indexing an empty list.
    QCOMPARE(rig.port.written.value(0), programFrame(Commands::setRelays(0)));
}

// The colours come from the verdicts a line carries, never from its words.
void tst_TestPage::coloursFollowTheVerdicts_data()
{
    QTest::addColumn<ResultLine>("line");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");

    const ResultLine latitude(QStringLiteral("[GPS] Широта:56.3"));
    // A bracketed label turns the label and everything after it blue, not bold.
    QTest::newRow("label") << latitude << QStringLiteral("GPS") << Blue << false;
    QTest::newRow("text after the label") << latitude << QStringLiteral("56.3") << Blue << false;
    // Text before the first bracket keeps no colour.
    QTest::newRow("before the bracket") << ResultLine(QStringLiteral("12:00 [x] y")) << QStringLiteral("12") << Plain << false;
    QTest::newRow("no bracket, no colour") << ResultLine(QStringLiteral("07:05:09 Тестирование окончено!"))
                                           << QStringLiteral("Тестирование") << Plain << false;

    // Pieces added with a verdict are bold, green when passed and red when failed, whatever they
    // say: the same words go red under RelaysFailed.
    QTest::newRow("passed") << ResultLine(QStringLiteral("[Реле] ")).add(QStringLiteral("Тест пройден!"), RelaysPassed)
                            << QStringLiteral("пройден") << Green << true;
    QTest::newRow("failed") << ResultLine(QStringLiteral("[Реле] ")).add(QStringLiteral("Тест не пройден!"), RelaysFailed)
                            << QStringLiteral("пройден") << Red << true;
    QTest::newRow("reworded pass") << ResultLine(QStringLiteral("[Relays] ")).add(QStringLiteral("switched fine"), RelaysPassed)
                                   << QStringLiteral("fine") << Green << true;
    QTest::newRow("reworded failure")
        << ResultLine(QStringLiteral("[Relays] ")).add(QStringLiteral("switched fine"), RelaysFailed) << QStringLiteral("fine")
        << Red << true;
    // Verdict-like words typed into the text without add stay in the label's blue.
    QTest::newRow("verdict words without a verdict")
        << ResultLine(QStringLiteral("[Реле] Тест пройден! OK Ошибка")) << QStringLiteral("Тест") << Blue << false;
    // A verdict covers only its own piece; the piece added after it without a verdict is blue.
    QTest::newRow("only the marked words") << ResultLine(QStringLiteral("[FLASH] "))
                                                  .add(QStringLiteral("Ошибка"), { TestVerdict::Item::Flash, false })
                                                  .add(QStringLiteral(" памяти."))
                                           << QStringLiteral("памяти") << Blue << false;
    // Each piece keeps its own verdict, so the failed piece before the passed one does not turn it
    // red.
    QTest::newRow("two verdicts on one line") << ResultLine(QStringLiteral("[GSM] "))
                                                     .add(QStringLiteral("Ошибка"), { TestVerdict::Item::Imei, false })
                                                     .add(QStringLiteral(" "))
                                                     .add(QStringLiteral("ОК"), { TestVerdict::Item::Imei, true })
                                              << QStringLiteral("ОК") << Green << true;
}

void tst_TestPage::coloursFollowTheVerdicts()
{
    QFETCH(ResultLine, line);
    QFETCH(QString, at);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    TestMemo memo;
    // The checked line is the second in the memo, block 1, so the colouring is shown to apply past
    // the first block.
    memo.appendLine(ResultLine(QStringLiteral("[x] an earlier line")));
    memo.appendLine(line);
    checkFormat(memo, 1, at, colour, bold);
}

// The lines a run writes keep the colours they have always had.
void tst_TestPage::runLinesColoured_data()
{
    // payload is a test frame handed straight to the frame handler, line is the block number the
    // word is looked for in, and bold is expected exactly when the colour is not blue.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QColor>("colour");

    QByteArray gps(31, '\0');
    gps[0] = 1;
    gps[2] = char(0xD9); // 2009
    gps[3] = 0x07;
    gps[9] = 'A';
    QByteArray oldGps = gps;
    oldGps[3] = 0x06;
    QTest::newRow("gps status ok") << gps << 0 << QStringLiteral("ОК") << Green;
    QTest::newRow("gps data valid") << gps << 8 << QStringLiteral("Данные верны.") << Green;
    QTest::newRow("gps data not valid") << oldGps << 8 << QStringLiteral("Данные не верны.") << Red;
    QTest::newRow("gps status error") << QByteArray("\x01\x03", 2) << 0 << QStringLiteral("Ошибка") << Red;
    QTest::newRow("gps information") << QByteArray("\x01\x01", 2) << 0 << QStringLiteral("Информация") << Blue;
    QTest::newRow("ccid error flag") << QByteArray("\x02\x05\x01", 3) << 0 << QStringLiteral("ОШИБКА") << Red;
    QTest::newRow("ccid status word") << QByteArray("\x02\x05\x01", 3) << 0 << QStringLiteral("CCID") << Blue;
    QTest::newRow("imei ok") << QByteArray("\x04\x06\x00"
                                           "356",
        6) << 0 << QStringLiteral("ОК")
                             << Green;
    QTest::newRow("imei text") << QByteArray("\x04\x06\x00"
                                             "356",
        6) << 1 << QStringLiteral("356")
                               << Blue;
    QTest::newRow("flash memory error") << QByteArray("\x10\x00\x08", 3) << 1 << QStringLiteral("Ошибка") << Red;
    QTest::newRow("flash works") << QByteArray("\x10\x00\x04", 3) << 1 << QStringLiteral("Память") << Blue;
    QTest::newRow("sram bank ok") << QByteArray("\x20\x00\x01", 3) << 0 << QStringLiteral("ОК") << Green;
    QTest::newRow("sram bank error") << QByteArray("\x20\x00\x08", 3) << 0 << QStringLiteral("ошибка") << Red;
    QTest::newRow("sram status") << QByteArray("\x20\x03\x00", 3) << 0 << QStringLiteral("Ошибка") << Red;
    // No payload: the operator's ADC step, saved and not saved.
    QTest::newRow("calibrated") << QByteArray() << 0 << QStringLiteral("Калибровка выполнена") << Green;
    QTest::newRow("not calibrated") << QByteArray() << 1 << QStringLiteral("Калибровка не выполнена") << Red;
}

void tst_TestPage::runLinesColoured()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, line);
    QFETCH(QString, at);
    QFETCH(QColor, colour);
    Rig rig;
    SelfTest &test = rig.page.selfTest();
    if (payload.isEmpty()) {
        bool saved = true;
        // calibrateAdc reads saved through a reference, so the second run sees false without the
        // callback being replaced.
        test.interactive().calibrateAdc = [&saved] { return saved; };
        // The first run saves and the second does not; both write into the same memo, one after
        // the other.
        test.interactive().run(TestItems::Adc);
        saved = false;
        test.interactive().run(TestItems::Adc);
        line *= 2; // each run ends with its end line
    } else {
        // A non-empty payload skips the operator step and feeds a single frame, so its lines start
        // at block 0.
        test.frames().handleTestFrame(payload);
    }
    // colour != Blue because verdict colours are bold and the label colour is not.
    checkFormat(*rig.page.memo(), line, at, colour, colour != Blue);
}

QTEST_MAIN(tst_TestPage)
#include "tst_testpage.moc"
