#include "ParamsFile.h"

#include "CellNumbers.h"
#include "CellValue.h"
#include "ConfigBinding.h"
#include "ConfigCells.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "Win1251.h"
#include "settings/XmlStore.h"

namespace {
const QString Version = QStringLiteral("erVersion");
const QString IP = QStringLiteral("erIP");
const QString Timer = QStringLiteral("erTimer");
const QString Distance = QStringLiteral("erDistance");
const QString Perimetr = QStringLiteral("erPerimetr");
const QString Speed = QStringLiteral("erSpeed");
const QString VoltageMAX = QStringLiteral("erVoltageMAX");
const QString VoltageMIN = QStringLiteral("erVoltageMIN");
const QString ParkingTime = QStringLiteral("erParkingTime");
} // namespace

void ParamsFile::copyToCells(const TerminalParams &p, ConfigCells &cells)
{
    using namespace ConfigBinding;
    auto text = [](const WireParameter &param) { return Win1251::decode(param.value()); };

    cells.setValue({ Version, 0 }, text(p.hardwareVersion));
    for (const TextCell &c : contactCells())
        cells.setValue(c.cell, text(p.*c.param));
    cells.setValue({ IP, 0 }, text(p.ipAddress));
    cells.setValue({ IP, 1 }, QString::number(p.ipPort.word()));
    for (const TextCell &c : apnCells())
        cells.setValue(c.cell, text(p.*c.param));
    cells.setValue({ Timer, 0 }, text(p.timerInterval));
    cells.setValue({ Distance, 0 }, qint64(p.distance.dword()));
    cells.setValue({ Perimetr, 0 }, CellNumbers::cutTo3(p.perimeterLatitude.floatValue()));
    cells.setValue({ Perimetr, 1 }, CellNumbers::cutTo3(p.perimeterLongitude.floatValue()));
    cells.setValue({ Perimetr, 2 }, qint64(p.perimeterRadius.word()));
    cells.setValue({ Speed, 0 }, qint64(p.speed.word()));
    cells.setValue({ VoltageMAX, 0 }, CellNumbers::millivoltsToVolts(p.voltageMax.word()));
    cells.setValue({ VoltageMIN, 0 }, CellNumbers::millivoltsToVolts(p.voltageMin.word()));
    cells.setValue({ ParkingTime, 0 }, text(p.parkingTime));
    for (const EventRow &e : eventsReadOrder()) {
        const EventFlagsParameter &prop = p.*e.param;
        cells.setValue({ e.row, 0 }, prop.sms());
        cells.setValue({ e.row, 1 }, prop.gprs());
        cells.setValue({ e.row, 2 }, prop.smsOwner());
    }
    for (int i = 0; i < DigitalInputsParameter::InputCount; ++i)
        cells.setCaption({ DigitalSensorsRow, i }, p.digitalInputs.name(i));
    for (int i = 0; i < DigitalInputsParameter::InputCount; ++i)
        cells.setValue({ DigitalSensorsRow, i }, p.digitalInputs.state(i));
}

void ParamsFile::copyFromCells(TerminalParams &p, ConfigCells &cells)
{
    using namespace ConfigBinding;
    cells.commitEdits();
    p.hardwareVersion.setValue(CellValue::bytes(cells, { Version, 0 }));
    for (const TextCell &c : contactCells())
        (p.*c.param).setValue(CellValue::bytes(cells, c.cell));
    p.ipAddress.setValue(CellValue::bytes(cells, { IP, 0 }));
    p.ipPort.setWord(CellValue::word(cells, { IP, 1 }));
    for (const TextCell &c : apnCells())
        (p.*c.param).setValue(CellValue::bytes(cells, c.cell));
    p.timerInterval.setValue(CellValue::bytes(cells, { Timer, 0 }));
    p.distance.setDWord(CellValue::dword(cells, { Distance, 0 }));
    p.perimeterLatitude.setFloatValue(CellValue::single(cells, { Perimetr, 0 }));
    p.perimeterLongitude.setFloatValue(CellValue::single(cells, { Perimetr, 1 }));
    p.perimeterRadius.setWord(CellValue::word(cells, { Perimetr, 2 }));
    p.speed.setWord(CellValue::word(cells, { Speed, 0 }));
    p.voltageMax.setWord(CellValue::millivolts(cells, { VoltageMAX, 0 }));
    p.voltageMin.setWord(CellValue::millivolts(cells, { VoltageMIN, 0 }));
    p.parkingTime.setValue(CellValue::bytes(cells, { ParkingTime, 0 }));
    for (const EventRow &e : eventsWriteOrder()) {
        EventFlagsParameter &prop = p.*e.param;
        prop.setSms(CellValue::boolean(cells, { e.row, 0 }));
        prop.setGprs(CellValue::boolean(cells, { e.row, 1 }));
        prop.setSmsOwner(CellValue::boolean(cells, { e.row, 2 }));
    }
    for (int i = 0; i < DigitalInputsParameter::InputCount; ++i)
        p.digitalInputs.setName(i, cells.caption({ DigitalSensorsRow, i }));
    for (int i = 0; i < DigitalInputsParameter::InputCount; ++i)
        p.digitalInputs.setState(i, CellValue::boolean(cells, { DigitalSensorsRow, i }));
}

ConfigResult ParamsFile::load(TerminalParams &params, ConfigCells &cells)
{
    if (XmlStore *store = params.store())
        store->open();
    for (Parameter *param : params.parameters())
        param->loadFromStore();
    if (XmlStore *store = params.store())
        store->close();
    cells.commitEdits();
    copyToCells(params, cells);
    return {};
}

ConfigResult ParamsFile::save(TerminalParams &params, ConfigCells &cells)
{
    try {
        copyFromCells(params, cells);
    } catch (const ParameterError &e) {
        return { ConfigResult::Failed, e.text() };
    }
    XmlStore *store = params.store();
    if (!store)
        return {};
    store->open();
    for (Parameter *param : params.parameters())
        param->saveToStore();
    if (!store->close())
        return { ConfigResult::Failed, QStringLiteral("Не удалось сохранить файл настроек: %1").arg(store->errorString()) };
    return {};
}
