/*
 * Converts a record to and from the fields of its journal line. resultText and fromFields both
 * walk the Words table, so the text written for a result is the text that is read back: a detailed
 * result adds ": " and the detail, while the others stand alone.
 */
#include "ProvisionRecord.h"

#include <array>

namespace {
struct Wording
{
    ProvisionRecord::Result result;
    const char *text;
    bool detailed; // followed by ": " and the detail
};
// fromFields tries these entries in order and stops at the first match, so a result text matching
// none gives no record.
constexpr std::array<Wording, 4> Words = { {
    { ProvisionRecord::Result::Written, "written", false },
    { ProvisionRecord::Result::AlreadySet, "already set", false },
    { ProvisionRecord::Result::NotKept, "not kept", true },
    { ProvisionRecord::Result::Failed, "failed", true },
} };
} // namespace

QString ProvisionRecord::resultText() const
{
    for (const Wording &w : Words)
        if (w.result == result)
            return w.detailed ? QString::fromLatin1(w.text) + QStringLiteral(": ") + detail : QString::fromLatin1(w.text);
    // Reached only for a Result value that is not in the table.
    return {};
}

const QStringList &ProvisionRecord::columns()
{
    static const QStringList names = { QStringLiteral("time"), QStringLiteral("port"), QStringLiteral("IMEI"),
        QStringLiteral("serial number"), QStringLiteral("firmware version"), QStringLiteral("result"), QStringLiteral("backup") };
    return names;
}

QStringList ProvisionRecord::fields() const
{
    // The time is written in UTC to the second, e.g. 2026-12-13T09:45:01Z.
    return { time.toUTC().toString(Qt::ISODate), port, imei, serialNumber, firmwareVersion, resultText(), backup };
}

std::optional<ProvisionRecord> ProvisionRecord::fromFields(const QStringList &fields)
{
    if (fields.size() != columns().size())
        return std::nullopt;
    ProvisionRecord r;
    // A time that does not parse as ISO makes the whole line invalid.
    r.time = QDateTime::fromString(fields.at(0), Qt::ISODate);
    if (!r.time.isValid())
        return std::nullopt;
    r.port = fields.at(1);
    r.imei = fields.at(2);
    r.serialNumber = fields.at(3);
    r.firmwareVersion = fields.at(4);
    r.backup = fields.at(6);
    const QString &result = fields.at(5);
    for (const Wording &w : Words) {
        const QString word = QString::fromLatin1(w.text);
        // An undetailed word must match the whole field exactly.
        if (!w.detailed && result == word) {
            r.result = w.result;
            return r;
        }
        // A detailed word needs its ": " prefix, and the rest of the field is the detail. "not
        // kept: Speed, APN" skips 8 + 2 = 10 characters and leaves "Speed, APN".
        if (w.detailed && result.startsWith(word + QStringLiteral(": "))) {
            r.result = w.result;
            r.detail = result.mid(word.size() + 2);
            return r;
        }
    }
    return std::nullopt;
}
