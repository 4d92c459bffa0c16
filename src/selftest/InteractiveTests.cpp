/*
 * Runs the tests the operator must judge once the terminal has finished its own. These are audio
 * path and outgoing call, the two relays, and ADC calibration, each picked by its bit in the mask.
 * Each test asks through Operator dialogs or talks to the terminal through Link. It then writes
 * one verdict line to TestOutput. A completed run ends with the end line and runFinished.
 * m_running blocks a second run while dialogs are open.
 */
#include "InteractiveTests.h"

#include "Operator.h"
#include "ResultLine.h"
#include "SelfTestLog.h"
#include "TestItems.h"
#include "TestOutput.h"

#include "link/Commands.h"
#include "link/Link.h"

#include <QScopedValueRollback>

namespace {
QString mode(const QString &name)
{
    // Builds the dialog caption for one test mode from its name.
    return QStringLiteral("Режим \"%1\"").arg(name);
}

const QString AudioCaption = mode(QStringLiteral("Проверка аудиотракта"));
const QString CallCaption = mode(QStringLiteral("Исходящий голосовой звонок"));
const QString RelayCaption = mode(QStringLiteral("Тестирование реле"));

const QString A1 = QStringLiteral("Нажмите кнопку ОК и позвоните на терминал!\r\n"
                                  "Как услышите входящий звонок нажмите кнопку для снятия трубки");
const QString A2 = QStringLiteral("Трубка снята, связь установлена, голосовой канал работает?");
const QString C1 = QStringLiteral("Нажмите и удерживайте кнопку гарнитуры в течении 5 секунд.\r\n"
                                  "Терминал позвонит на телефон дозвона.");
const QString C2 = QStringLiteral("Вызов на телефоне дозвона есть, голосовой канал работает?");
const QString R1 = QStringLiteral("Оба реле включились?");
const QString R2 = QStringLiteral("Оба реле выключились?");

const QString AudioLabel = QStringLiteral("[Аудиотракт] ");
const QString CallLabel = QStringLiteral("[Исходящий звонок] ");
const QString RelaysLabel = QStringLiteral("[Реле] ");

constexpr quint8 BothRelays = 0x03;
constexpr quint8 NoRelays = 0x00;
} // namespace

InteractiveTests::InteractiveTests(Link &link, Operator &op, TestOutput &output)
    : m_link(link)
    , m_operator(op)
    , m_output(output)
{
}

bool InteractiveTests::ask(const QString &text, const QString &caption, int style)
{
    // A question passes only on Yes and an instruction only on Ok. Any other answer, such as
    // Cancel or closing the box, counts as a failure.
    const int pass = style == Operator::Question ? Operator::IdYes : Operator::IdOk;
    return m_operator.AskOperator(text, caption, style) == pass;
}

void InteractiveTests::showVerdict(const QString &label, TestVerdict::Item item, bool passed)
{
    m_output.appendLine(
        ResultLine(label).add(passed ? QStringLiteral("Тест пройден!") : QStringLiteral("Тест не пройден!"), { item, passed }));
}

void InteractiveTests::run(quint8 mask)
{
    if (m_running) {
        qCDebug(lcSelfTest) << "end of tests reported again while the operator is busy; ignored";
        return;
    }
    // The rollback clears m_running on every return, including the early return after a silent
    // relay test.
    QScopedValueRollback busy(m_running, true);
    if (mask & TestItems::Audio)
        testAudio();
    // A relay test that returns false ends the run here. The ADC test, the end line and
    // runFinished are then all skipped.
    if ((mask & TestItems::Relays) && !testRelays())
        return;
    if (mask & TestItems::Adc)
        testAdc();
    m_output.appendLine(ResultLine(LongTimeText(now()) + QStringLiteral(" Тестирование окончено!")));
    m_output.runFinished();
}

void InteractiveTests::testAudio()
{
    using Item = TestVerdict::Item;
    // The question is asked only after the instruction is accepted. Cancelling either one fails
    // the audio test, and the outgoing call is then not tried at all.
    if (!ask(A1, AudioCaption, Operator::Instruction) || !ask(A2, AudioCaption, Operator::Question)) {
        showVerdict(AudioLabel, Item::Audio, false);
        return;
    }
    showVerdict(AudioLabel, Item::Audio, true);
    // The call test runs only after a passed audio test.
    if (!ask(C1, CallCaption, Operator::Instruction)) {
        showVerdict(CallLabel, Item::OutgoingCall, false);
        return;
    }
    showVerdict(CallLabel, Item::OutgoingCall, ask(C2, CallCaption, Operator::Question));
}

bool InteractiveTests::testRelays()
{
    // An empty reply means the terminal did not answer, and that ends the whole run.
    if (m_link.Transact(Commands::setRelays(BothRelays)).isEmpty())
        return false;
    // The first byte of the reply is taken as the relay state bits; both bits set means both
    // relays are on.
    const QByteArray state = m_link.Transact(Commands::readRelays());
    if (state.isEmpty())
        return false;
    // The terminal did not switch them: there is nothing for the operator to judge.
    if (static_cast<quint8>(state.at(0)) != BothRelays)
        return true;
    if (!ask(R1, RelayCaption, Operator::Question)) {
        showVerdict(RelaysLabel, TestVerdict::Item::Relays, false);
        return true;
    }
    // The first byte of the reply to the switch-off command is read as the new relay state.
    const QByteArray off = m_link.Transact(Commands::setRelays(NoRelays));
    if (off.isEmpty())
        return false;
    if (static_cast<quint8>(off.at(0)) != NoRelays)
        return true;
    showVerdict(RelaysLabel, TestVerdict::Item::Relays, ask(R2, RelayCaption, Operator::Question));
    return true;
}

void InteractiveTests::testAdc()
{
    // With calibrateAdc unset, calibration counts as not done and the failure is recorded.
    const bool calibrated = calibrateAdc && calibrateAdc();
    m_output.appendLine(ResultLine(QStringLiteral("[АЦП] "))
                            .add(calibrated ? QStringLiteral("Калибровка выполнена") : QStringLiteral("Калибровка не выполнена"),
                                { TestVerdict::Item::AdcCalibration, calibrated }));
}

void InteractiveTests::switchRelaysOff()
{
    // The reply is not checked.
    m_link.Transact(Commands::setRelays(NoRelays));
}
