#include "VersionInfo.h"

#include <QHash>

namespace VersionInfo {

QString entry(const QString &name)
{
    static const QHash<QString, QString> entries {
        { QStringLiteral("CompanyName"), QStringLiteral("Тавирон") },
        { QStringLiteral("FileDescription"), QStringLiteral("Тавирон Конфигуратор") },
        { QStringLiteral("FileVersion"), QStringLiteral(TAVIRON_VERSION) },
        { QStringLiteral("InternalName"), QStringLiteral("taviron-config") },
        { QStringLiteral("OriginalFileName"), QStringLiteral("taviron-config") },
        { QStringLiteral("ProductName"), QStringLiteral("Тавирон Конфигуратор") },
        { QStringLiteral("ProductVersion"), QStringLiteral("1.0.0.0") },
    };
    return entries.value(name);
}

} // namespace VersionInfo
