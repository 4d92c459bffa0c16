/*
 * Builds the configuration grid's row table once and answers lookups into it by row name and
 * editor index. Small helpers each fill an EditorDef or RowDef of one kind, and build() chains
 * them in display order. Each editor's bind ties it to a parameter declaration and, where that
 * declaration is limited, copies its minimum and maximum into the editor. rows() keeps the table
 * in a function-local static built on the first call, so every later find and editor hands out
 * pointers into that one unchanging list.
 */
#include "ConfigRows.h"

namespace ConfigRows {

// The editors' own patterns, with the digit and space classes spelled out in
// ASCII: two digits of days, hours 0 to 23, minutes and seconds 00 to 59.
const QString IntervalMask = QStringLiteral("[0-9]{2}/(0?[0-9]|1[0-9]|2[0-3])/[0-5][0-9]/[0-5][0-9]");
// One capital letter, two digits and six digits, with single spaces between them, for example "A
// 12 345678".
const QString SerialNumberMask = QStringLiteral("[A-Z] [0-9]{2} [0-9]{6}");

namespace {

// The base every editor helper starts from; the others then set only what their kind adds, such as
// a mask, decimals or a width.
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
// Starts at a qint64 zero; minimum and maximum stay 0 unless bind later finds a limited
// declaration.
EditorDef intSpin(const QString &caption)
{
    return def(caption, EditorKind::IntSpin, QVariant(qint64(0)));
}
// decimals is how many digits the editor accepts; trimZeros shows the value without trailing
// zeros, up to three decimals.
EditorDef floatSpin(const QString &caption, double initial, int decimals, bool trimZeros)
{
    EditorDef e = def(caption, EditorKind::FloatSpin, QVariant(initial));
    e.decimals = decimals;
    e.trimZeros = trimZeros;
    return e;
}
// A width of 0 shares the row evenly; the owner's SMS flag passes 60 to fix its width.
EditorDef check(const QString &caption, int width = 0)
{
    EditorDef e = def(caption, EditorKind::Check, QVariant(false));
    e.width = width;
    return e;
}
EditorDef radio(const QString &caption)
{
    return def(caption, EditorKind::Radio, QVariant()); // unknown until read or loaded
}

// Categories carry a caption and no editors, so ConfigTable finds no parameter in them; every
// nested category here passes expandable false.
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
// Keeps the default RowKind::Editor and holds exactly one editor; multiRow marks a row MultiEditor
// even with a single editor, as simCcid and serialNumber do.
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

// The one table of the configuration page: every row of the grid, and for
// each value cell the parameter behind it. What a parameter is and where it
// goes in a reading and a writing is its declaration's.
QList<RowDef> build()
{
    using P = ParamId;
    // These names are the parent keys of the rows below; a child's parent must equal its
    // category's name exactly, since find compares names by equality.
    const QString general = QStringLiteral("general");
    const QString connection = QStringLiteral("connection");
    const QString parameters = QStringLiteral("eventParameters");
    const QString perimeter = QStringLiteral("perimeter");
    const QString events = QStringLiteral("events");
    const QString sensors = QStringLiteral("sensors");
    const QString digital = QStringLiteral("digitalInputs");

    // Built apart so that ownStep is set before the row copies the editor; the copy in the table
    // is the one ConfigTable reads.
    EditorDef firmware = label(QStringLiteral("Версия программного обеспечения")).bind(P::FirmwareVersion);
    firmware.ownStep = false; // asked right after the hardware version, in its step

    // The order rows are appended in is the display order, and ConfigTable::fields() follows it,
    // so moving a row moves its parameters in that list too.
    QList<RowDef> rows;
    rows << category(general, QStringLiteral("Общие"))
         << editorRow(QStringLiteral("hardwareVersion"), general,
                text(QStringLiteral("Версия аппаратной платформы")).bind(P::HardwareVersion))
         << editorRow(QStringLiteral("firmwareVersion"), general, firmware)
         << multiRow(QStringLiteral("simCcid"), general, { label(QStringLiteral("SIM-card CCID")).bind(P::SimCcid) })
         << editorRow(QStringLiteral("imei"), general, label(QStringLiteral("IMEI терминала"), QVariant()).bind(P::Imei))
         << multiRow(
                QStringLiteral("adcFactor"), general, { label(QStringLiteral("Коэффициент калибровки АЦП")).bind(P::AdcFactor) })
         << multiRow(QStringLiteral("serialNumber"), general,
                { masked(QStringLiteral("Серийный номер"), SerialNumberMask, QVariant()).bind(P::SerialNumber) });

    rows << category(connection, QStringLiteral("Связь"))
         << multiRow(QStringLiteral("base"), connection,
                { text(QStringLiteral("Телефон базы")).bind(P::BasePhone),
                    text(QStringLiteral("Пароль базы")).bind(P::BasePassword) })
         << multiRow(QStringLiteral("owner"), connection,
                { text(QStringLiteral("Телефон владельца")).bind(P::OwnerPhone),
                    text(QStringLiteral("Пароль владельца")).bind(P::OwnerPassword) })
         << multiRow(QStringLiteral("dialing"), connection, { text(QStringLiteral("Телефон дозвона")).bind(P::DialingPhone) })
         << multiRow(QStringLiteral("server"), connection,
                { text(QStringLiteral("IP адрес")).bind(P::IpAddress),
                    // A plain text cell; the terminal keeps the port in 16 bits.
                    text(QStringLiteral("Порт"), QStringLiteral("0")).bind(P::IpPort) })
         << multiRow(QStringLiteral("apn"), connection,
                { text(QStringLiteral("APN")).bind(P::Apn), text(QStringLiteral("Login")).bind(P::ApnLogin),
                    text(QStringLiteral("Password")).bind(P::ApnPassword) });

    rows << category(parameters, QStringLiteral("Параметры событий"))
         << multiRow(QStringLiteral("timer"), parameters,
                { masked(QStringLiteral("Таймер (Дни/часы/минуты/секунды)"), IntervalMask).bind(P::Timer) })
         << multiRow(QStringLiteral("distance"), parameters, { intSpin(QStringLiteral("Дистанция (метры)")).bind(P::Distance) })
         << category(perimeter, QStringLiteral("Периметр"), parameters, false)
         << multiRow(QStringLiteral("perimeterZone"), perimeter,
                { floatSpin(QStringLiteral("Широта (гр)"), 0, 6, false).bind(P::PerimeterLatitude),
                    floatSpin(QStringLiteral("Долгота (гр)"), 0, 6, false).bind(P::PerimeterLongitude),
                    intSpin(QStringLiteral("Радиус (м)")).bind(P::PerimeterRadius) })
         << multiRow(QStringLiteral("speed"), parameters, { intSpin(QStringLiteral("Скорость (км/ч)")).bind(P::Speed) })
         << multiRow(QStringLiteral("voltageMax"), parameters,
                { floatSpin(QStringLiteral("Максимальное напряжение (В)"), 12, 3, true).bind(P::VoltageMax) })
         << multiRow(QStringLiteral("voltageMin"), parameters,
                { floatSpin(QStringLiteral("Минимальное напряжение (В)"), 6, 3, true).bind(P::VoltageMin) })
         << multiRow(QStringLiteral("parkingTime"), parameters,
                { masked(QStringLiteral("Стоянка (Дни/часы/минуты/секунды)"), IntervalMask).bind(P::ParkingTime) });

    // A hidden top-level category with no rows under it in this table.
    RowDef autoTransfer = category(QStringLiteral("autoTransfer"), QStringLiteral("Автопередача"));
    autoTransfer.hidden = true;
    rows << autoTransfer;

    rows << category(events, QStringLiteral("События"));
    // Each entry yields two rows: a category named name + "Event" under events, for example
    // "activationEvent", and under it a row named name + "Flags" holding three checks.
    const struct
    {
        const char *name; // the category is name + "Event", its row name + "Flags"
        QString caption;
        ParamId param;
    } eventRows[] = {
        { "activation", QStringLiteral("Включение"), P::ActivationFlags },
        { "reload", QStringLiteral("Перезагрузка"), P::ReloadFlags },
        { "timer", QStringLiteral("Таймер"), P::TimerFlags },
        { "distance", QStringLiteral("Дистанция"), P::DistanceFlags },
        { "inputs", QStringLiteral("Датчики"), P::DigitalInputsFlags },
        { "voltageMax", QStringLiteral("Напряжение выше максимального"), P::VoltageMaxFlags },
        { "voltageMin", QStringLiteral("Напряжение ниже минимального"), P::VoltageMinFlags },
        { "speed", QStringLiteral("Скорость"), P::SpeedFlags },
        { "perimeterIn", QStringLiteral("Периметр (вход в зону)"), P::PerimeterInFlags },
        { "perimeterOut", QStringLiteral("Периметр (выход из зоны)"), P::PerimeterOutFlags },
        { "parking", QStringLiteral("Стоянка"), P::ParkingFlags },
        { "alarm", QStringLiteral("Тревога"), P::AlarmFlags },
    };
    for (const auto &e : eventRows) {
        const QString name = QString::fromLatin1(e.name);
        const QString cat = name + QStringLiteral("Event");
        QList<EditorDef> flags
            = { check(QStringLiteral("SMS")), check(QStringLiteral("GPRS")), check(QStringLiteral("SMS владельцу"), 60) };
        // All three checks bind the same parameter, so ConfigTable merges them into one field with
        // cellCount 3 whose cell is the first check.
        for (EditorDef &flag : flags)
            flag.bind(e.param);
        rows << category(cat, e.caption, events, false) << multiRow(name + QStringLiteral("Flags"), cat, flags);
    }

    rows << category(sensors, QStringLiteral("Датчики"))
         << category(digital, QStringLiteral("Конфигурация цифровых датчиков"), sensors, false);
    // Four radio cells all bound to DigitalInputs become one field of four cells in the row
    // "inputs"; that name differs from the event row "inputsFlags".
    QList<EditorDef> inputs;
    for (int i = 1; i <= 4; ++i)
        inputs << radio(QStringLiteral("Датчик %1").arg(i)).bind(P::DigitalInputs);
    rows << multiRow(QStringLiteral("inputs"), digital, inputs);
    return rows;
}

} // namespace

const QList<RowDef> &rows()
{
    // Initialised once, on the first call, in a thread-safe way as C++ guarantees for local
    // statics; the list is never changed afterwards, so references and pointers into it stay
    // valid.
    static const QList<RowDef> table = build();
    return table;
}

// A linear scan that returns the first match; an unknown name, including the empty parent of a
// top-level row, gives nullptr.
const RowDef *find(const QString &name)
{
    for (const RowDef &r : rows())
        if (r.name == name)
            return &r;
    return nullptr;
}

// Gives nullptr for an unknown row and for any index outside the row's editors, negative ones
// included.
const EditorDef *editor(const QString &row, int editor)
{
    const RowDef *r = find(row);
    return r && editor >= 0 && editor < r->editors.size() ? &r->editors.at(editor) : nullptr;
}

} // namespace ConfigRows
