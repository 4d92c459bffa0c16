#include "ConfigRows.h"

namespace ConfigRows {

// The editors' own patterns, with the digit and space classes spelled out in
// ASCII: two digits of days, hours 0 to 23, minutes and seconds 00 to 59.
const QString IntervalMask = QStringLiteral("[0-9]{2}/(0?[0-9]|1[0-9]|2[0-3])/[0-5][0-9]/[0-5][0-9]");
const QString SerialNumberMask = QStringLiteral("[A-Z] [0-9]{2} [0-9]{6}");

namespace {

EditorDef def(const QString &caption, EditorKind kind, QVariant initial)
{
    EditorDef e;
    e.caption = caption;
    e.kind = kind;
    e.initial = std::move(initial);
    return e;
}
EditorDef text(const QString &caption, QVariant initial = QString())
{
    return def(caption, EditorKind::Text, std::move(initial));
}
EditorDef label(const QString &caption, QVariant initial = QString())
{
    return def(caption, EditorKind::Label, std::move(initial));
}
EditorDef masked(const QString &caption, const QString &mask, QVariant initial = QString())
{
    EditorDef e = def(caption, EditorKind::Masked, std::move(initial));
    e.mask = mask;
    return e;
}
EditorDef intSpin(const QString &caption, double minimum, double maximum)
{
    EditorDef e = def(caption, EditorKind::IntSpin, QVariant(qint64(0)));
    e.minimum = minimum;
    e.maximum = maximum;
    return e;
}
EditorDef floatSpin(const QString &caption, double initial, double minimum, double maximum, int decimals, bool trimZeros)
{
    EditorDef e = def(caption, EditorKind::FloatSpin, QVariant(initial));
    e.minimum = minimum;
    e.maximum = maximum;
    e.decimals = decimals;
    e.trimZeros = trimZeros;
    return e;
}
EditorDef check(const QString &caption, int width = 0)
{
    EditorDef e = def(caption, EditorKind::Check, QVariant(false));
    e.width = width;
    return e;
}
EditorDef radio(const QString &caption)
{
    return def(caption, EditorKind::Radio, QVariant(false));
}

RowDef category(const QString &name, const QString &caption, const QString &parent = {}, bool expandable = true)
{
    RowDef r;
    r.name = name;
    r.kind = RowKind::Category;
    r.caption = caption;
    r.parent = parent;
    r.expandable = expandable;
    return r;
}
RowDef editorRow(const QString &name, const QString &parent, EditorDef e)
{
    RowDef r;
    r.name = name;
    r.parent = parent;
    r.editors = { std::move(e) };
    return r;
}
RowDef multiRow(const QString &name, const QString &parent, QList<EditorDef> editors)
{
    RowDef r;
    r.name = name;
    r.kind = RowKind::MultiEditor;
    r.parent = parent;
    r.editors = std::move(editors);
    return r;
}

// The one table of the configuration: every row of the grid, and for each
// value cell the parameter behind it, its conversion, its limits and its
// place in a reading and in a writing.
QList<RowDef> build()
{
    using C = Conversion;
    const QString general = QStringLiteral("crGeneral");
    const QString connection = QStringLiteral("crConnection");
    const QString parameters = QStringLiteral("crParameters");
    const QString perimetr = QStringLiteral("crPerimetr");
    const QString events = QStringLiteral("crEvents");
    const QString sensors = QStringLiteral("crSensors");
    const QString digital = QStringLiteral("crDigitalSensors");
    constexpr quint32 MaxDWord = 0xFFFFFFFFu;

    EditorDef firmware = label(QStringLiteral("Версия программного обеспечения")).bind("FirmwareVersion", C::Text, 1);
    firmware.ownStep = false; // asked right after the hardware version, in its step

    QList<RowDef> rows;
    rows << category(general, QStringLiteral("Общие"))
         << editorRow(QStringLiteral("erVersion"), general,
                text(QStringLiteral("Версия аппаратной платформы")).bind("ProgrammVersion", C::Text, 0, 0))
         << editorRow(QStringLiteral("erFirmvareVersion"), general, firmware)
         << multiRow(QStringLiteral("erSIMCCID"), general, { label(QStringLiteral("SIM-card CCID")).bind("SIMCCID", C::Ccid, 2) })
         << editorRow(
                QStringLiteral("erIMEI"), general, label(QStringLiteral("IMEI терминала"), QVariant()).bind("IMEI", C::Text, 3))
         << multiRow(QStringLiteral("erADCCalibrationFactor"), general,
                { label(QStringLiteral("Коэффициент калибровки АЦП"), QVariant(0.0)).bind("ADCFactor", C::AdcFactor, 4) })
         << multiRow(QStringLiteral("erSerialNumber"), general,
                { masked(QStringLiteral("Серийный номер"), SerialNumberMask, QVariant())
                        .bind("SerialNumber", C::SerialNumber, 5, 1) });

    rows << category(connection, QStringLiteral("Связь"))
         << multiRow(QStringLiteral("erBase"), connection,
                { text(QStringLiteral("Телефон базы")).bind("BasePhone", C::Text, 6, 2),
                    text(QStringLiteral("Пароль базы")).bind("BasePassword", C::Text, 7, 3) })
         << multiRow(QStringLiteral("erOwner"), connection,
                { text(QStringLiteral("Телефон владельца")).bind("OwnerPhone", C::Text, 8, 4),
                    text(QStringLiteral("Пароль владельца")).bind("OwnerPassword", C::Text, 9, 5) })
         << multiRow(QStringLiteral("erDialing"), connection,
                { text(QStringLiteral("Телефон дозвона")).bind("DialingPhone", C::Text, 10, 6) })
         << multiRow(QStringLiteral("erIP"), connection,
                { text(QStringLiteral("IP адрес")).bind("IPAddr", C::IpAddress, 11, 7),
                    // A plain text cell; the terminal keeps the port in 16 bits.
                    text(QStringLiteral("Порт"), QStringLiteral("0")).bind("IPPort", C::Port, 12, 8).limits(0, 0xFFFF) })
         << multiRow(QStringLiteral("erAPN"), connection,
                { text(QStringLiteral("APN")).bind("APN", C::Text, 13, 9),
                    text(QStringLiteral("Login")).bind("APN_Login", C::Text, 14, 10),
                    text(QStringLiteral("Password")).bind("APN_Password", C::Text, 15, 11) });

    rows << category(parameters, QStringLiteral("Параметры событий"))
         << multiRow(QStringLiteral("erTimer"), parameters,
                { masked(QStringLiteral("Таймер (Дни/часы/минуты/секунды)"), IntervalMask).bind("Timer", C::Interval, 16, 12) })
         << multiRow(QStringLiteral("erDistance"), parameters,
                { intSpin(QStringLiteral("Дистанция (метры)"), 100, MaxDWord).bind("Distance", C::DWord, 17, 13) })
         << category(perimetr, QStringLiteral("Периметр"), parameters, false)
         << multiRow(QStringLiteral("erPerimetr"), perimetr,
                { floatSpin(QStringLiteral("Широта (гр)"), 0, -90, 90, 6, false).bind("PerimeterLatitude", C::Coordinate, 18, 14),
                    floatSpin(QStringLiteral("Долгота (гр)"), 0, -180, 180, 6, false)
                        .bind("PerimeterLongitude", C::Coordinate, 19, 15),
                    intSpin(QStringLiteral("Радиус (м)"), 1, 0xFFFF).bind("PerimeterRadius", C::Word, 20, 16) })
         << multiRow(QStringLiteral("erSpeed"), parameters,
                { intSpin(QStringLiteral("Скорость (км/ч)"), 0, 300).bind("Speed", C::Word, 21, 17) })
         << multiRow(QStringLiteral("erVoltageMAX"), parameters,
                { floatSpin(QStringLiteral("Максимальное напряжение (В)"), 12, 6, 50, 3, true)
                        .bind("VoltageMAX", C::Volts, 22, 18) })
         << multiRow(QStringLiteral("erVoltageMIN"), parameters,
                { floatSpin(QStringLiteral("Минимальное напряжение (В)"), 6, 6, 50, 3, true)
                        .bind("VoltageMIN", C::Volts, 23, 19) })
         << multiRow(QStringLiteral("erParkingTime"), parameters,
                { masked(QStringLiteral("Стоянка (Дни/часы/минуты/секунды)"), IntervalMask)
                        .bind("ParkingTime", C::Interval, 24, 20) });

    RowDef autoTransfer = category(QStringLiteral("crAutoTransfer"), QStringLiteral("Автопередача"));
    autoTransfer.hidden = true;
    rows << autoTransfer;

    rows << category(events, QStringLiteral("События"));
    // The terminal's timer flags come first when reading.
    const struct
    {
        const char *category;
        const char *row;
        QString caption;
        const char *param;
        int read;
        int write;
    } eventRows[] = {
        { "crActivation", "erActivationEvent", QStringLiteral("Включение"), "ActivationProp", 26, 21 },
        { "crReload", "erReloadEvent", QStringLiteral("Перезагрузка"), "ReloadProp", 27, 22 },
        { "crTimer", "erTimerEvent", QStringLiteral("Таймер"), "TimerProp", 25, 23 },
        { "crDistanceEvent", "erDistanceEvent", QStringLiteral("Дистанция"), "DistanceProp", 28, 24 },
        { "crDSensorsEvent", "erDSensorsEvent", QStringLiteral("Датчики"), "DSensorsProp", 36, 32 },
        { "crVoltageMaxEvent", "erVoltageMaxEvent", QStringLiteral("Напряжение выше максимального"), "VoltageMaxProp", 29, 25 },
        { "crVoltageMinEvent", "erVoltageMinEvent", QStringLiteral("Напряжение ниже минимального"), "VoltageMinProp", 30, 26 },
        { "crSpeedEvent", "erSpeedEvent", QStringLiteral("Скорость"), "SpeedProp", 31, 27 },
        { "crPerimetrINEvent", "erPerimetrINEvent", QStringLiteral("Периметр (вход в зону)"), "PerimetrINProp", 32, 28 },
        { "crPerimetrOUTEvent", "erPerimetrOUTEvent", QStringLiteral("Периметр (выход из зоны)"), "PerimetrOUTProp", 33, 29 },
        { "crParkingEvent", "erParkingEvent", QStringLiteral("Стоянка"), "ParkingProp", 34, 30 },
        { "crAlarmProp", "erAlarmProp", QStringLiteral("Тревога"), "AlarmProp", 35, 31 },
    };
    for (const auto &e : eventRows) {
        const QString cat = QString::fromLatin1(e.category);
        QList<EditorDef> flags
            = { check(QStringLiteral("SMS")), check(QStringLiteral("GPRS")), check(QStringLiteral("SMS владельцу"), 60) };
        for (EditorDef &flag : flags)
            flag.bind(e.param, C::EventFlags, e.read, e.write);
        rows << category(cat, e.caption, events, false) << multiRow(QString::fromLatin1(e.row), cat, flags);
    }

    rows << category(sensors, QStringLiteral("Датчики"))
         << category(digital, QStringLiteral("Конфигурация цифровых датчиков"), sensors, false);
    QList<EditorDef> inputs;
    for (int i = 1; i <= 4; ++i)
        inputs << radio(QStringLiteral("Датчик %1").arg(i)).bind("DSensor", C::Inputs, 37, 33);
    rows << multiRow(QStringLiteral("erDigitalSensors"), digital, inputs);
    return rows;
}

} // namespace

const QList<RowDef> &rows()
{
    static const QList<RowDef> table = build();
    return table;
}

const RowDef *find(const QString &name)
{
    for (const RowDef &r : rows())
        if (r.name == name)
            return &r;
    return nullptr;
}

const EditorDef *editor(const QString &row, int editor)
{
    const RowDef *r = find(row);
    return r && editor >= 0 && editor < r->editors.size() ? &r->editors.at(editor) : nullptr;
}

} // namespace ConfigRows
