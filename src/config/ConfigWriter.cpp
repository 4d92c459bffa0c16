#include "ConfigWriter.h"

#include "CellValue.h"
#include "ConfigBinding.h"
#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "IdentityText.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "Win1251.h"

namespace {

class Writer
{
public:
    Writer(TerminalParams &p, ConfigCells &cells, ConfigProgress &progress)
        : p(p)
        , cells(cells)
        , progress(progress)
    {
    }

    void run();

private:
    void text(WireParameter &param, const CellRef &cell, const QString &nullText = {})
    {
        const QByteArray value = CellValue::bytes(cells, cell, nullText);
        CellValue::guarded(cells, cell, [&] { param.writeToTerminal(value); });
        progress.step();
    }
    void word(WordParameter &param, const CellRef &cell)
    {
        param.writeWord(CellValue::word(cells, cell));
        progress.step();
    }
    void single(FloatParameter &param, const CellRef &cell)
    {
        param.writeFloat(CellValue::single(cells, cell));
        progress.step();
    }
    void volts(WordParameter &param, const CellRef &cell)
    {
        param.writeWord(CellValue::millivolts(cells, cell));
        progress.step();
    }
    bool flag(const CellRef &cell) const { return CellValue::boolean(cells, cell); }

    TerminalParams &p;
    ConfigCells &cells;
    ConfigProgress &progress;
};

void Writer::run()
{
    using namespace ConfigBinding;
    const QString perimetr = QStringLiteral("erPerimetr");

    text(p.hardwareVersion, { QStringLiteral("erVersion"), 0 });
    const CellRef serial { QStringLiteral("erSerialNumber"), 0 };
    if (cells.value(serial).isValid()) {
        const QString number = convertSerialNumber(SerialDirection::ToTerminal, CellValue::text(cells, serial));
        CellValue::guarded(cells, serial, [&] { p.serialNumber.writeToTerminal(Win1251::encode(number)); });
    }
    progress.step();
    for (const TextCell &c : contactCells())
        text(p.*c.param, c.cell);
    text(p.ipAddress, { QStringLiteral("erIP"), 0 }, QStringLiteral("0.0.0.0"));
    word(p.ipPort, { QStringLiteral("erIP"), 1 });
    for (const TextCell &c : apnCells())
        text(p.*c.param, c.cell);
    text(p.timerInterval, { QStringLiteral("erTimer"), 0 });
    const CellRef distance { QStringLiteral("erDistance"), 0 };
    p.distance.writeDWord(CellValue::dword(cells, distance));
    progress.step();
    single(p.perimeterLatitude, { perimetr, 0 });
    single(p.perimeterLongitude, { perimetr, 1 });
    word(p.perimeterRadius, { perimetr, 2 });
    word(p.speed, { QStringLiteral("erSpeed"), 0 });
    volts(p.voltageMax, { QStringLiteral("erVoltageMAX"), 0 });
    volts(p.voltageMin, { QStringLiteral("erVoltageMIN"), 0 });
    text(p.parkingTime, { QStringLiteral("erParkingTime"), 0 });
    for (const EventRow &e : eventsWriteOrder()) {
        EventFlagsParameter &prop = p.*e.param;
        prop.setSms(flag({ e.row, 0 }));
        progress.step();
        prop.setGprs(flag({ e.row, 1 }));
        progress.step();
        prop.setSmsOwner(flag({ e.row, 2 }));
        progress.step();
        prop.writeToTerminal();
    }
    for (int i = 0; i < DigitalInputsParameter::InputCount; ++i) {
        p.digitalInputs.setState(i, flag({ DigitalSensorsRow, i }));
        progress.step();
    }
    p.digitalInputs.writeToTerminal();
}

} // namespace

ConfigResult ConfigWriter::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress)
{
    cells.commitEdits();
    progress.start();
    ConfigResult result;
    try {
        Writer(params, cells, progress).run();
    } catch (const ConfigStopped &) {
        result.outcome = ConfigResult::Stopped;
    } catch (const ParameterError &e) {
        // The bar keeps its place: it shows how far the writing got.
        return { ConfigResult::Failed, e.text() };
    }
    progress.finish();
    return result;
}
