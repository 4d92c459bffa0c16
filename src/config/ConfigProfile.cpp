/*
 * Reads a JSON profile into a scratch set of cells, checking each key against the parameter table
 * and the terminal's encodings, and later applies the accepted cells to the page. load and
 * fromJson fill a ConfigProfile through Taker, which records problems and keeps a key only when
 * that key caused none. applyTo writes the kept value and name cells into the target, takes them
 * into TerminalParams field by field, and marks their origin as Profile. lines and windowLines
 * turn the recorded problems into messages.
 */
#include "ConfigProfile.h"

#include "ConfigJson.h"
#include "JsonFile.h"
#include "PageValue.h"
#include "ParameterError.h"
#include "TerminalParams.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

QString shortest(double x)
{
    // Gives the fewest digits that read back as the same double, e.g. 0.1 rather than
    // 0.1000000000000000055.
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// The value as the file has it, for messages.
QString describe(const QJsonValue &v)
{
    if (v.isString())
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (v.isDouble())
        return shortest(v.toDouble());
    // QJsonDocument holds only an array or an object, so the value is serialized inside a
    // one-element array and the brackets are cut off. For example, true gives "[true]" and then
    // "true".
    return QString::fromUtf8(QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Takes one profile's keys, collecting what is wrong with them.
class Taker
{
public:
    Taker(ConfigProfile &profile, ProfileKeys keys)
        : m_profile(profile)
        , m_keys(keys)
    {
    }

    void take(const ConfigField &f, const QJsonValue &v)
    {
        if (!counts(f, v))
            return;
        // Problems are counted before and after. A key that raised any problem, even in one
        // member, is dropped whole, and none of its cells reach the profile.
        const qsizetype problemsBefore = m_profile.problems.size();
        // Values go into this local map first, so a rejected key leaves profile.cells untouched.
        CellMap taken;
        QList<CellRef> values;
        QList<CellRef> names;
        if (ConfigJson::hasMembers(f))
            members(f, v, taken, values, names);
        else if (scalar(f, v, taken))
            values << f.cell;
        if (m_profile.problems.size() != problemsBefore)
            return;
        for (const CellRef &c : std::as_const(values))
            m_profile.cells.setValue(c, taken.value(c));
        for (const CellRef &c : std::as_const(names))
            m_profile.cells.setCaption(c, taken.caption(c));
        m_profile.valueCells << values;
        m_profile.nameCells << names;
        m_profile.parameters.insert(f.name());
    }

    void problem(ProfileProblem::Kind kind, const QString &key, const QString &value, const QString &caption = {},
        ProfileProblem::Expected expected = ProfileProblem::Expected::Nothing, const QString &allowed = {})
    {
        m_profile.problems.append({ kind, key, value, expected, allowed, caption });
    }

private:
    bool counts(const ConfigField &f, const QJsonValue &v) const { return ConfigProfile::takes(f, v, m_keys); }

    // A value the user could not type (beyond the editor's limits or
    // pattern) is taken as long as the terminal can hold it: a backup of a
    // terminal goes back to it whole.
    bool scalar(const ConfigField &f, const QJsonValue &v, CellMap &cells)
    {
        const QString key = f.name();
        const ValueKind::Json form = ValueKind::of(f).json();
        if (form == ValueKind::Json::Text) {
            if (!v.isString()) {
                problem(ProfileProblem::WrongType, key, describe(v), ConfigTable::title(f), ProfileProblem::Expected::Text);
                return false;
            }
            cells.setValue(f.cell, v.toString());
            return encodable(f, v, cells);
        }
        if (!v.isDouble()) {
            problem(ProfileProblem::WrongType, key, describe(v), ConfigTable::title(f), ProfileProblem::Expected::Number);
            return false;
        }
        const double x = v.toDouble();
        const bool whole = form == ValueKind::Json::Integer;
        // Checks for a whole number: for example, 90.0 passes as 90, while 90.5 is refused with
        // Expected::WholeNumber.
        if (whole && x != std::floor(x)) {
            problem(ProfileProblem::WrongType, key, describe(v), ConfigTable::title(f), ProfileProblem::Expected::WholeNumber);
            return false;
        }
        // A text editor gets the decimal string; any other editor gets a qint64.
        if (whole)
            cells.setValue(
                f.cell, f.editor->kind == EditorKind::Text ? QVariant(QString::number(qint64(x))) : QVariant(qint64(x)));
        else
            cells.setValue(f.cell, x);
        return encodable(f, v, cells);
    }

    // Takes the key's cells as a writing of the file would, with no terminal
    // behind it: a value the terminal cannot hold (a number beyond its wire
    // type, a character outside Windows-1251, a text over 255 bytes, a bad
    // address) is refused here, before anything is sent.
    bool encodable(const ConfigField &f, const QJsonValue &v, const CellMap &cells)
    {
        TerminalParams dry(nullptr);
        try {
            // The take's result is dropped. Only a ParameterError matters, and its text becomes
            // the problem's allowed field.
            ValueKind::of(f).take(dry, f, cells, Use::Travel);
        } catch (const ParameterError &e) {
            problem(ProfileProblem::NotEncodable, f.name(), describe(v), ConfigTable::title(f), ProfileProblem::Expected::Nothing,
                e.text());
            return false;
        }
        return true;
    }

    // An object of booleans, one per cell, and for the inputs optional names.
    void members(const ConfigField &f, const QJsonValue &v, CellMap &cells, QList<CellRef> &values, QList<CellRef> &names)
    {
        const bool inputs = f.type() == ValueType::Inputs;
        QStringList flags;
        QStringList texts;
        // Builds the member keys by cell index: DS1.. and DS1Name.. for inputs, or sms, gprs and
        // sms_owner for events. An event field's cellCount must therefore not exceed these three
        // flags.
        for (int i = 0; i < f.cellCount; ++i) {
            flags << (inputs ? ConfigJson::inputKey(i) : ConfigJson::eventFlags().at(i));
            if (inputs)
                texts << ConfigJson::inputNameKey(i);
        }
        if (!v.isObject()) {
            // A value that is not an object is refused, with the allowed member keys listed, e.g.
            // "sms, gprs, sms_owner" for a three-cell event object.
            problem(ProfileProblem::WrongType, f.name(), describe(v), ConfigTable::title(f), ProfileProblem::Expected::Members,
                flags.join(QStringLiteral(", ")));
            return;
        }
        const QJsonObject o = v.toObject();
        const QString prefix = f.name() + QLatin1Char('.');
        // A member is named as its cell: "Скорость: SMS", "Датчик 2".
        const auto memberCaption = [&f, inputs](int i) {
            const QString cell = ConfigRows::editor(f.cell.row, f.cellAt(i).editor)->caption;
            return inputs ? cell : ConfigTable::title(f) + QStringLiteral(": ") + cell;
        };
        for (const QString &member : o.keys()) {
            const QJsonValue m = o.value(member);
            if (const qsizetype i = flags.indexOf(member); i >= 0) {
                // A member of the wrong type is still put into the cells (toBool of a non-boolean
                // gives false), but the recorded problem makes take drop the whole key.
                if (!m.isBool())
                    problem(ProfileProblem::WrongType, prefix + member, describe(m), memberCaption(int(i)),
                        ProfileProblem::Expected::Boolean);
                cells.setValue(f.cellAt(int(i)), m.toBool());
                values << f.cellAt(int(i));
            } else if (const qsizetype n = texts.indexOf(member); n >= 0) {
                if (!m.isString())
                    problem(ProfileProblem::WrongType, prefix + member, describe(m), memberCaption(int(n)),
                        ProfileProblem::Expected::Text);
                cells.setCaption(f.cellAt(int(n)), m.toString());
                names << f.cellAt(int(n));
            } else {
                // A member that no cell stands for is reported under its dotted key, e.g.
                // "SpeedProp.x".
                problem(ProfileProblem::UnknownKey, prefix + member, describe(m));
            }
        }
        // The terminal takes all flags of an object in one byte: a missing
        // one would be sent as false.
        if (m_keys == ProfileKeys::Writable)
            for (int i = 0; i < flags.size(); ++i)
                if (!o.contains(flags.at(i)))
                    problem(ProfileProblem::Missing, prefix + flags.at(i), {}, memberCaption(i));
        // QJsonObject::keys comes back in alphabetical order, so the cells are put back into
        // editor order.
        std::sort(values.begin(), values.end(), [](const CellRef &a, const CellRef &b) { return a.editor < b.editor; });
        std::sort(names.begin(), names.end(), [](const CellRef &a, const CellRef &b) { return a.editor < b.editor; });
    }

    ConfigProfile &m_profile;
    ProfileKeys m_keys;
};

} // namespace

bool ConfigProfile::takes(const ConfigField &field, const QJsonValue &value, ProfileKeys keys)
{
    // Settings skips the identity values. Any other key set takes only the fields a writing sends,
    // and passes over a SerialNumber given as empty text.
    if (keys == ProfileKeys::Settings)
        return !field.identity();
    return field.inWriting() && !(field.type() == ValueType::SerialNumber && value.isString() && value.toString().isEmpty());
}

ConfigProfile ConfigProfile::fromJson(const QJsonObject &object, ProfileKeys keys)
{
    ConfigProfile profile;
    profile.json = object;
    Taker taker(profile, keys);
    // Known keys are taken in keyOrder. Those that takes refuses are passed over silently, and
    // keys naming no field are reported as UnknownKey after them.
    for (const ConfigField &f : ConfigJson::keyOrder())
        if (object.contains(f.name()))
            taker.take(f, object.value(f.name()));
    for (const QString &key : object.keys())
        if (!ConfigTable::field(key))
            taker.problem(ProfileProblem::UnknownKey, key, describe(object.value(key)));
    return profile;
}

ConfigProfile ConfigProfile::load(const QString &fileName, ProfileKeys keys)
{
    const JsonFile::Result file = JsonFile::read(fileName, MaxFileBytes);
    ConfigProfile profile;
    // A file that cannot be read, or is not an object, gives a profile with only fileError set and
    // no cells.
    if (!file.ok())
        profile.fileError = file.error;
    else if (!file.value.isObject())
        profile.fileError = QStringLiteral("%1: expected a JSON object, as read prints").arg(fileName);
    else
        profile = fromJson(file.value.toObject(), keys);
    return profile;
}

int ConfigProfile::applyTo(TerminalParams &params, ConfigCells &target, const QList<CellRef> &only) const
{
    // An empty only selects every value and name cell. A non-empty one selects value cells only,
    // and the names are then left as they are.
    const auto chosen = [&only](const CellRef &c) { return only.isEmpty() || only.contains(c); };
    // Uses a set, so a field with several chosen cells is taken once.
    QSet<const ConfigField *> fields;
    for (const CellRef &c : valueCells)
        if (chosen(c)) {
            target.setValue(c, cells.value(c));
            fields.insert(ConfigTable::fieldAt(c));
        }
    for (const CellRef &c : nameCells)
        if (only.isEmpty()) {
            target.setCaption(c, cells.caption(c));
            fields.insert(ConfigTable::fieldAt(c));
        }
    // In the page's order, so that a failure could never leave half a page.
    int taken = 0;
    for (const ConfigField &f : ConfigTable::fields()) {
        if (!fields.contains(&f))
            continue;
        const ValueKind &kind = ValueKind::of(f);
        // Checked when the profile was loaded; members it lacks keep the page's.
        kind.keep(params, f, kind.take(params, f, target, Use::Travel));
        params.param(f.id()).setOrigin(ValueOrigin::Profile);
        kind.show(params, f, target, ShowCaptions::Yes);
        ++taken;
    }
    // Returns the count of fields taken, not of cells.
    return taken;
}

QStringList ConfigProfile::lines(const QString &fileName) const
{
    // A file error stands alone, since there were no keys to check.
    if (!fileError.isEmpty())
        return { fileError };
    QStringList list;
    for (const ProfileProblem &p : problems)
        list << QStringLiteral("%1: %2").arg(fileName, p.text());
    return list;
}

QStringList ConfigProfile::windowLines() const
{
    QStringList list;
    // Uses the window's wording, without the file name; fileError is not among these lines.
    for (const ProfileProblem &p : problems)
        list << p.text(ProfileProblem::Reader::Window);
    return list;
}
