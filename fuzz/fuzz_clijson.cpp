// The command-line tool's input files: arbitrary bytes as the file of
// "write" and "diff" (a configuration profile) and of "fuel write" (a
// table). The whole file check must accept or refuse with named problems,
// never crash; what it accepts must be a request that can be sent.
#include "calibration/FuelTable.h"
#include "cli/CliError.h"
#include "cli/FuelJson.h"
#include "config/ConfigProfile.h"
#include "config/JsonFile.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    [[maybe_unused]] static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("taviron.*=false"));
        return true;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString name = QStringLiteral("input.json");
    const JsonFile::Result file = JsonFile::parse(bytes, name);
    if (!file.ok())
        return 0;
    const QJsonValue doc = file.value;
    if (doc.isObject()) {
        for (const ProfileKeys keys : { ProfileKeys::Writable, ProfileKeys::Settings }) {
            const ConfigProfile profile = ConfigProfile::fromJson(doc.toObject(), keys);
            // Only keys of the file become requests, and every refusal is named.
            if (profile.parameters.size() > doc.toObject().size())
                __builtin_trap();
            for (const ProfileProblem &p : profile.problems)
                if (!p.text().startsWith(p.key.isEmpty() ? QStringLiteral("\"\"") : p.key))
                    __builtin_trap();
        }
    }
    try {
        for (const FuelRow &row : FuelJson::rows(doc, name)) {
            // An accepted point fits the terminal's table.
            if (!row.adc || *row.adc < 0 || *row.adc > 0xFFFF || !row.litres || !FuelTable::volumeToHundredths(*row.litres))
                __builtin_trap();
        }
    } catch (const CliError &e) {
        if (e.code() != ExitBadInput || e.message().isEmpty())
            __builtin_trap();
    }
    return 0;
}
