/*
 * Looks up version-block entries by name in a table built from compile-time macros; a name the
 * table lacks gives an empty string.
 */
#include "VersionInfo.h"

#include "VersionBlock.h"

#include <QHash>

namespace VersionInfo {

QString entry(const QString &name)
{
    // A static local, built once on the first call and reused afterwards.
    static const QHash<QString, QString> entries {
        { QStringLiteral("CompanyName"), QStringLiteral(TAVIRON_COMPANY_NAME) },
        { QStringLiteral("FileDescription"), QStringLiteral(TAVIRON_FILE_DESCRIPTION) },
        { QStringLiteral("FileVersion"), QStringLiteral(TAVIRON_FILE_VERSION) },
        { QStringLiteral("InternalName"), QStringLiteral(TAVIRON_INTERNAL_NAME) },
        { QStringLiteral("LegalCopyright"), QStringLiteral(TAVIRON_LEGAL_COPYRIGHT) },
        { QStringLiteral("OriginalFileName"), QStringLiteral(TAVIRON_ORIGINAL_FILE_NAME) },
        { QStringLiteral("ProductName"), QStringLiteral(TAVIRON_PRODUCT_NAME) },
        { QStringLiteral("ProductVersion"), QStringLiteral(TAVIRON_PRODUCT_VERSION) },
    };
    // QHash::value returns a default QString for a missing key, so entry("Comments") is empty.
    return entries.value(name);
}

} // namespace VersionInfo
