/*
 * Reads back the fields a writing sent and compares them with what was sent. run gathers the sent
 * fields in reading order and snapshots their JSON values before any read replaces them. It then
 * reads the fields one by one until a silence or a stop, and compares only the fields actually
 * read. Fields found kept are shown from the terminal; fields not kept stay as edits, so a later
 * writing sends them again.
 */
#include "WriteCheck.h"

#include "ConfigCells.h"
#include "ConfigJson.h"
#include "ConfigProgress.h"
#include "ConfigReader.h"
#include "TerminalParams.h"
#include "ValueKind.h"

#include <QSet>

namespace WriteCheck {

QJsonObject valuesOf(TerminalParams &params, const ConfigCells &cells, const QStringList &names)
{
    // The whole configuration is turned into JSON once and the names are picked from it; a name
    // absent from that JSON is left out without notice.
    const QJsonObject all = ConfigJson::fromConfig(params, cells).toObject();
    QJsonObject some;
    for (const QString &name : names)
        if (all.contains(name))
            some.insert(name, all.value(name));
    return some;
}

QList<ConfigDifference> notKept(const QJsonObject &sent, const QJsonObject &readBack)
{
    // The arguments go in swapped: readBack is the held side and sent is the profile side, and
    // only writable keys are compared.
    return ConfigDiff::compare(readBack, sent, ProfileKeys::Writable);
}

QList<ConfigDifference> run(TerminalParams &params, ConfigCells &cells, ConfigProgress &progress, ConfigResult &written)
{
    // Pointers into the table's own entries, in readOrder; a sent name with no field in the table
    // is never read back.
    QList<const ConfigField *> fields;
    for (const ConfigField &field : ConfigTable::readOrder())
        if (written.sent.contains(field.name()))
            fields << &field;
    ConfigResult::Check check;
    check.total = static_cast<int>(fields.size());
    // What the objects hold now is what the terminal acknowledged.
    const QJsonObject sent = valuesOf(params, cells, written.sent);
    QStringList read;
    progress.start();
    for (const ConfigField *field : std::as_const(fields)) {
        const ConfigReader::Turn turn = ConfigReader::readOne(params, *field, progress, nullptr);
        // An object left unanswered still holds what was sent: nothing to compare.
        if (turn == ConfigReader::Turn::Unanswered) {
            check.outcome = ConfigResult::Unanswered;
            break;
        }
        read << field->name();
        // done counts answered reads, including one that answered and then stopped. With five
        // fields and the third unanswered, done is 2 and read holds two names.
        ++check.done;
        progress.counted(check.done, check.total);
        if (turn == ConfigReader::Turn::AnsweredThenStop) {
            check.outcome = ConfigResult::Stopped;
            break;
        }
    }
    progress.finish();
    QJsonObject sentRead;
    // Only names actually read are compared, so a field left unanswered or never reached is not
    // reported as not kept.
    for (const QString &name : std::as_const(read))
        sentRead.insert(name, sent.value(name));
    const QList<ConfigDifference> lost = notKept(sentRead, valuesOf(params, cells, read));
    QSet<QString> lostKeys;
    for (const ConfigDifference &d : lost)
        lostKeys.insert(d.key);
    // Fields past done keep their origin and cells as they were.
    for (const ConfigField *field : std::as_const(fields).first(check.done)) {
        Parameter &param = params.param(field->id());
        if (lostKeys.contains(field->name())) {
            // The cells still show what was sent; taken from them again.
            param.setOrigin(ValueOrigin::Edited);
        } else {
            ValueKind::of(*field).show(params, *field, cells, ShowCaptions::No);
            param.setOrigin(ValueOrigin::Terminal);
        }
    }
    // A value found not kept is told even when the rest went unchecked.
    if (!lost.isEmpty())
        check.outcome = ConfigResult::Failed;
    written.check = check;
    return lost;
}

} // namespace WriteCheck
