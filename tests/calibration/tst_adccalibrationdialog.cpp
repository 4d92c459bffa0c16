// The ADC calibration dialog against the simulated terminal.
#include "ConnectLink.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"

#include "calibration/AdcCalibrationDialog.h"
#include "calibration/SingleSpinBox.h"
#include "config/TerminalParams.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QtEndian>

namespace {
// Command codes as they appear at byte 4 of each written frame. sent() filters frames on them, and
// setTerminalFactor stores the simulated factor under the read code.
constexpr quint8 ReadAdcValue = 0x24;
constexpr quint8 ReadAdcFactor = 0x25;
constexpr quint8 WriteAdcFactor = 0xA4;

// Encodes a float as the four little-endian bytes that the tests compare against write bodies and
// load into the simulator. 11.25f therefore gives the same bytes on any host byte order.
QByteArray singleBytes(float x)
{
    QByteArray b(4, 0);
    qToLittleEndian(x, b.data());
    return b;
}

// Members are built in declaration order. The pump must exist before link, port and host take it,
// and params must exist before the dialog takes two of its entries. Reordering them would hand out
// references to objects not yet built.
struct Bench
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    SimTerminal sim { 3 };
    ScriptedSim host { pump, port, sim };
    // As the program hands it over: no answer is no reply at all.
    TerminalParams params { nullptr, [this](const QByteArray &request) { return link.exchange(request); } };
    AdcCalibrationDialog dialog { params.at<ParamId::AdcValue>(), params.at<ParamId::AdcFactor>() };
    QStringList errors;

    Bench()
    {
        // The link must be wired to the scripted port before any click, or every exchange would go
        // unanswered.
        connectLink(link, port);
        // Errors are collected rather than shown, so tests can count them and no modal box blocks
        // the run.
        dialog.showError = [this](const QString &text) { errors << text; };
    }

    // Fields are looked up by object name on every call, so a renamed widget shows up here as a
    // null pointer.
    QSpinBox *adc() const { return dialog.findChild<QSpinBox *>("adcSpin"); }
    QDoubleSpinBox *voltage() const { return dialog.findChild<QDoubleSpinBox *>("voltageSpin"); }
    SingleSpinBox *factor() const { return dialog.findChild<SingleSpinBox *>("factorSpin"); }
    void click(const char *button) { dialog.findChild<QPushButton *>(button)->click(); }

    // Request bodies the program wrote with this code.
    QList<QByteArray> sent(quint8 code) const
    {
        // Keeps frames whose byte 4 equals the code and takes from byte 4 up to, but not
        // including, the last byte. A factor write thus yields the code, the length 4 and the four
        // float bytes.
        QList<QByteArray> bodies;
        for (const QByteArray &frame : port.written)
            if (static_cast<quint8>(frame.at(4)) == code)
                bodies << frame.mid(4, frame.size() - 5);
        return bodies;
    }
    // Changes only the simulator's stored factor. The parameter cache and the dialog keep what
    // they had until something reads the terminal.
    void setTerminalFactor(float x) { sim.parameters().setValue(ReadAdcFactor, singleBytes(x)); }
};
} // namespace

// Each slot builds a fresh Bench, so no state carries over between rows.
class tst_AdcCalibrationDialog : public QObject
{
    Q_OBJECT
private slots:
    void calculate_data();
    void calculate();
    void calculateWithAdcZero();
    void refreshReadsTheTerminal();
    void refreshWithoutAnswer();
    void saveFollowsTheWriteRule_data();
    void saveFollowsTheWriteRule();
    void saveTakesTypedText();
    void enterKeepsTypedInput_data();
    void enterKeepsTypedInput();
    void calibratedFlag_data();
    void calibratedFlag();
    void opensWithTheTerminalFactor_data();
    void opensWithTheTerminalFactor();
};

void tst_AdcCalibrationDialog::calculate_data()
{
    QTest::addColumn<double>("voltage");
    QTest::addColumn<int>("adc");
    QTest::addColumn<float>("factor");

    // Worked: (12385 − 385) / 1000 = 12. The factor is the voltage less 385 mV, divided by the ADC
    // reading.
    QTest::newRow("12385 mV over 1000 mV") << 12385.0 << 1000 << 12.0f;
    QTest::newRow("385 mV gives 0") << 385.0 << 1000 << 0.0f;
    // (300 − 385) / 1000 = −0.085: the result is not clamped at zero.
    QTest::newRow("below 385 mV is negative") << 300.0 << 1000 << -0.085f;
    // The expected value is computed in double and then cast, so the dialog must reach the same
    // single-precision result bit for bit.
    QTest::newRow("rounded to single") << 12600.5 << 1234 << static_cast<float>((12600.5 - 385.0) / 1234.0);
}

void tst_AdcCalibrationDialog::calculate()
{
    QFETCH(double, voltage);
    QFETCH(int, adc);
    QFETCH(float, factor);
    Bench b;
    b.voltage()->setValue(voltage);
    b.adc()->setValue(adc);

    b.click("calculateButton");

    QCOMPARE(b.factor()->floatValue(), factor);
    // Calculating is local and must not talk to the terminal.
    QVERIFY(b.port.written.isEmpty());
}

void tst_AdcCalibrationDialog::calculateWithAdcZero()
{
    Bench b;
    b.voltage()->setValue(12385);
    b.adc()->setValue(0);
    // A factor already in the field must survive a refused calculation.
    b.factor()->setFloat(7.5f);

    b.click("calculateButton");

    // A zero reading is refused with exactly one error, and the field is left alone.
    QCOMPARE(b.errors.size(), 1);
    QVERIFY(b.errors.first().contains("Значение с АЦП равно 0"));
    QCOMPARE(b.factor()->floatValue(), 7.5f);
}

void tst_AdcCalibrationDialog::refreshReadsTheTerminal()
{
    Bench b;
    b.setTerminalFactor(12.345678f);
    b.sim.setSupplyMillivolts(12600);

    b.click("refreshButton");

    // The ADC field takes the simulator's reading for the supply set above, and 12600 mV must give
    // a nonzero value.
    QCOMPARE(b.adc()->value(), int(b.sim.adcMillivolts()));
    QVERIFY(b.adc()->value() > 0);
    QCOMPARE(b.factor()->floatValue(), 12.345678f);
    // The text must show all eight significant digits of the single value, not a shortened
    // rounding.
    QCOMPARE(b.factor()->text(), QString("12.345678"));
    QCOMPARE(b.sent(ReadAdcValue).size(), 2); // the second reading counts
    QCOMPARE(b.sent(ReadAdcFactor).size(), 1);
}

void tst_AdcCalibrationDialog::refreshWithoutAnswer()
{
    Bench b;
    b.adc()->setValue(1000);
    b.factor()->setFloat(12.0f);
    // With the port marked disconnected every exchange fails. Refresh then zeroes both fields
    // rather than keeping the 1000 and 12.0.
    b.link.PortConnected = false;

    b.click("refreshButton");

    QCOMPARE(b.adc()->value(), 0);
    QCOMPARE(b.factor()->floatValue(), 0.0f);
}

void tst_AdcCalibrationDialog::saveFollowsTheWriteRule_data()
{
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<bool>("loadAfterRead");
    QTest::addColumn<float>("saved");
    QTest::addColumn<bool>("written");

    // Across the rows, after a read a factor with the same bytes is not sent, while any other
    // value, negative included, is sent. Without a read, the value is always sent.
    QTest::newRow("value just read: nothing sent") << true << false << 9.5f << false;
    QTest::newRow("new value after a read") << true << false << 11.25f << true;
    QTest::newRow("negative value after a read") << true << false << -0.085f << true;
    QTest::newRow("never read: always sent") << false << false << 9.5f << true;
    // Reloading from the store and setting the same 9.5 must not count as a new value, since its
    // bytes match what was read.
    QTest::newRow("loaded after the read, the same bytes: nothing sent") << true << true << 9.5f << false;
}

void tst_AdcCalibrationDialog::saveFollowsTheWriteRule()
{
    QFETCH(bool, readFirst);
    QFETCH(bool, loadAfterRead);
    QFETCH(float, saved);
    QFETCH(bool, written);
    Bench b;
    b.setTerminalFactor(9.5f);
    // The cached factor matches the terminal before any read, so the never-read row checks the
    // missing read rather than a mismatch.
    b.params.at<ParamId::AdcFactor>().setFloatValue(9.5f);
    if (readFirst)
        b.click("refreshButton");
    if (loadAfterRead) {
        b.params.at<ParamId::AdcFactor>().loadFromStore(); // as the parameter file does
        b.params.at<ParamId::AdcFactor>().setFloatValue(9.5f);
    }
    b.factor()->setFloat(saved);

    b.click("saveButton");

    const QList<QByteArray> writes = b.sent(WriteAdcFactor);
    QCOMPARE(writes.size(), written ? 1 : 0);
    if (written) {
        // The body is the code, the length 4, then the float's little-endian bytes, and the
        // simulator must end up holding the saved value.
        QCOMPARE(writes.first(), QByteArray("\xA4\x04") + singleBytes(saved));
        QCOMPARE(b.sim.parameters().adcFactor(), saved);
    }
    // Save accepts the dialog and sets calibrated whether or not anything was written.
    QVERIFY(b.dialog.calibrated());
    QCOMPARE(b.dialog.result(), int(QDialog::Accepted));

    // Saving the value just written again sends nothing while it is in step with the terminal.
    if (readFirst && !loadAfterRead) {
        b.click("saveButton");
        QCOMPARE(b.sent(WriteAdcFactor).size(), writes.size());
    }
}

void tst_AdcCalibrationDialog::saveTakesTypedText()
{
    Bench b;
    b.dialog.show();
    // The spin box's inner line edit takes the keystrokes, as it would for a user typing.
    QLineEdit *edit = b.factor()->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "11.25"); // no Enter: the text alone must count

    b.click("saveButton");

    // value(0) gives an empty array when nothing was sent, so the compare fails instead of
    // crashing.
    QCOMPARE(b.sent(WriteAdcFactor).value(0), QByteArray("\xA4\x04") + singleBytes(11.25f));
}

void tst_AdcCalibrationDialog::enterKeepsTypedInput_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("key");
    QTest::newRow("factor, Return") << QByteArray("factorSpin") << int(Qt::Key_Return);
    QTest::newRow("factor, keypad Enter") << QByteArray("factorSpin") << int(Qt::Key_Enter);
    QTest::newRow("voltage, Return") << QByteArray("voltageSpin") << int(Qt::Key_Return);
}

void tst_AdcCalibrationDialog::enterKeepsTypedInput()
{
    QFETCH(QByteArray, field);
    QFETCH(int, key);
    Bench b;
    b.setTerminalFactor(9.5f);
    b.dialog.show();
    // Key events reach the focused spin box only once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&b.dialog));
    b.click("refreshButton");
    const bool typingFactor = field == "factorSpin";
    // The count includes the refresh's reads, so anything the key sends afterwards shows up as a
    // difference.
    const qsizetype sentBefore = b.port.written.size();

    auto *spin = b.dialog.findChild<QAbstractSpinBox *>(QString::fromLatin1(field));
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, typingFactor ? "11.25" : "12385");
    // Return and keypad Enter are both tried, since either could trigger a default button.
    QTest::keyClick(spin, Qt::Key(key));

    // No button took the key: nothing was read over the text, nothing sent,
    // and the dialog is still open with what was typed.
    QCOMPARE(b.port.written.size(), sentBefore);
    QVERIFY(b.dialog.isVisible());
    if (typingFactor)
        QCOMPARE(b.factor()->floatValue(), 11.25f);
    else
        QCOMPARE(b.voltage()->value(), 12385.0);

    b.click("saveButton");
    // Only a typed factor leads to a write. A typed voltage leaves the factor at the 9.5 just
    // read, and the write rule then skips it.
    QCOMPARE(b.sent(WriteAdcFactor).size(), typingFactor ? 1 : 0);
    if (typingFactor)
        QCOMPARE(b.sent(WriteAdcFactor).first(), QByteArray("\xA4\x04") + singleBytes(11.25f));
}

void tst_AdcCalibrationDialog::calibratedFlag_data()
{
    QTest::addColumn<QString>("steps"); // s: Сохранить, c: Отмена, x: close box, e: Esc
    QTest::addColumn<bool>("calibrated");

    // Save sets the flag, while Cancel and Esc clear it. The close box leaves it as it was.
    QTest::newRow("nothing yet") << "" << false;
    QTest::newRow("save") << "s" << true;
    QTest::newRow("cancel") << "c" << false;
    QTest::newRow("close box first") << "x" << false;
    QTest::newRow("save then cancel") << "sc" << false;
    QTest::newRow("save then close box") << "sx" << true;
    QTest::newRow("cancel then close box") << "cx" << false;
    QTest::newRow("Esc") << "e" << false;
    QTest::newRow("save then Esc") << "se" << false;
}

void tst_AdcCalibrationDialog::calibratedFlag()
{
    QFETCH(QString, steps);
    QFETCH(bool, calibrated);
    Bench b;
    b.voltage()->setValue(12385);
    b.adc()->setValue(1000);

    for (QChar step : steps) {
        // The dialog is shown again before each step, so every step acts on an open dialog and
        // must close it.
        b.dialog.show();
        if (step == 's')
            b.click("saveButton");
        else if (step == 'c')
            b.click("cancelButton");
        else if (step == 'e')
            QTest::keyClick(&b.dialog, Qt::Key_Escape);
        else
            b.dialog.close();
        QVERIFY(!b.dialog.isVisible());
    }

    QCOMPARE(b.dialog.calibrated(), calibrated);
    // The fields keep what the last use left.
    QCOMPARE(b.voltage()->value(), 12385.0);
    QCOMPARE(b.adc()->value(), 1000);
}

void tst_AdcCalibrationDialog::opensWithTheTerminalFactor_data()
{
    QTest::addColumn<bool>("readBefore"); // the factor was read (with the configuration) before opening
    QTest::addColumn<bool>("answers"); // the terminal answers the factor request
    QTest::addColumn<float>("shown");
    QTest::addColumn<int>("requests"); // factor requests on opening

    // The terminal holds 9.5; it held 7.25 when the configuration was read.
    QTest::newRow("never read: read on opening") << false << true << 9.5f << 1;
    // With an earlier read, the dialog shows the cached 7.25 and sends no request, even though the
    // terminal now holds 9.5.
    QTest::newRow("read before: shown as read") << true << true << 7.25f << 0;
    // With the read code silenced, the link sends the request Link::MaxFrames times before giving
    // up, and the field keeps 3.5.
    QTest::newRow("never read, no answer: field kept") << false << false << 3.5f << Link::MaxFrames;
}

void tst_AdcCalibrationDialog::opensWithTheTerminalFactor()
{
    QFETCH(bool, readBefore);
    QFETCH(bool, answers);
    QFETCH(float, shown);
    QFETCH(int, requests);
    Bench b;
    b.factor()->setFloat(3.5f); // what an earlier use left
    // 7.25 is what the earlier read caches, and 9.5 is what the terminal holds when the dialog
    // opens.
    b.setTerminalFactor(7.25f);
    if (readBefore)
        b.params.at<ParamId::AdcFactor>().readFloat();
    b.setTerminalFactor(9.5f);
    if (!answers)
        b.sim.faults().silentCodes.insert(ReadAdcFactor);
    // Requests made by the earlier readFloat are left out of the count.
    const qsizetype before = b.sent(ReadAdcFactor).size();

    b.dialog.show();

    QCOMPARE(b.factor()->floatValue(), shown);
    QCOMPARE(b.sent(ReadAdcFactor).size() - before, requests);
    // Saving at once keeps the terminal's factor: nothing is written over it.
    b.click("saveButton");
    if (answers)
        QVERIFY(b.sent(WriteAdcFactor).isEmpty());
    // When answered, the save sends nothing and the terminal keeps 9.5. When never answered, the
    // factor was never read, so the save writes the kept 3.5.
    QCOMPARE(b.sim.parameters().adcFactor(), answers ? (readBefore ? 9.5f : shown) : 3.5f);
}

QTEST_MAIN(tst_AdcCalibrationDialog)
#include "tst_adccalibrationdialog.moc"
