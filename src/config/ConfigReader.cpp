#include "ConfigReader.h"

#include "CellNumbers.h"
#include "ConfigBinding.h"
#include "ConfigCells.h"
#include "ConfigProgress.h"
#include "IdentityText.h"
#include "TerminalParams.h"
#include "Win1251.h"

namespace {

void readAll(TerminalParams &p, ConfigCells &cells, ConfigProgress &progress)
{
    auto text = [](WireParameter &param) { return Win1251::decode(param.readFromTerminal()); };
    auto show = [&](const QString &row, int editor, const QVariant &v) {
        cells.setValue({ row, editor }, v);
        progress.step();
    };
    using namespace ConfigBinding;

    show(QStringLiteral("erVersion"), 0, text(p.hardwareVersion));
    // The firmware version shares the step of the hardware version.
    cells.setValue({ QStringLiteral("erFirmvareVersion"), 0 }, text(p.firmwareVersion));
    show(QStringLiteral("erSIMCCID"), 0, decodeCcid(text(p.simCcid)));
    show(QStringLiteral("erIMEI"), 0, text(p.imei));
    show(QStringLiteral("erADCCalibrationFactor"), 0, CellNumbers::roundTo3(p.adcFactor.readFloat()));
    show(QStringLiteral("erSerialNumber"), 0, convertSerialNumber(SerialDirection::FromTerminal, text(p.serialNumber)));
    for (const TextCell &c : contactCells())
        show(c.cell.row, c.cell.editor, text(p.*c.param));
    show(QStringLiteral("erIP"), 0, text(p.ipAddress));
    show(QStringLiteral("erIP"), 1, QString::number(p.ipPort.readWord()));
    for (const TextCell &c : apnCells())
        show(c.cell.row, c.cell.editor, text(p.*c.param));
    show(QStringLiteral("erTimer"), 0, text(p.timerInterval));
    show(QStringLiteral("erDistance"), 0, qint64(p.distance.readDWord()));
    show(QStringLiteral("erPerimetr"), 0, CellNumbers::cutTo3(p.perimeterLatitude.readFloat()));
    show(QStringLiteral("erPerimetr"), 1, CellNumbers::cutTo3(p.perimeterLongitude.readFloat()));
    show(QStringLiteral("erPerimetr"), 2, qint64(p.perimeterRadius.readWord()));
    show(QStringLiteral("erSpeed"), 0, qint64(p.speed.readWord()));
    show(QStringLiteral("erVoltageMAX"), 0, CellNumbers::millivoltsToVolts(p.voltageMax.readWord()));
    show(QStringLiteral("erVoltageMIN"), 0, CellNumbers::millivoltsToVolts(p.voltageMin.readWord()));
    show(QStringLiteral("erParkingTime"), 0, text(p.parkingTime));
    for (const EventRow &e : eventsReadOrder()) {
        EventFlagsParameter &prop = p.*e.param;
        prop.readFromTerminal();
        show(e.row, 0, prop.sms());
        show(e.row, 1, prop.gprs());
        show(e.row, 2, prop.smsOwner());
    }
    p.digitalInputs.readFromTerminal();
    for (int i = 0; i < DigitalInputsParameter::InputCount; ++i)
        show(DigitalSensorsRow, i, p.digitalInputs.state(i));
}

} // namespace

ConfigResult ConfigReader::run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress)
{
    cells.commitEdits();
    progress.start();
    ConfigResult result;
    try {
        readAll(params, cells, progress);
    } catch (const ConfigStopped &) {
        result.outcome = ConfigResult::Stopped;
    }
    progress.finish();
    return result;
}
