/*
 * Installs Qt's own qtbase catalogue for a locale, taken from Qt's translations directory, into
 * the application.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslations {

bool install(QCoreApplication &app, const QLocale &locale)
{
    // qtbase_ru.qm and its kind: Debian ships them in qt6-translations-l10n.
    auto *translator = new QTranslator(&app);
    if (!translator->load(
            locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that found no file is deleted rather than left as an idle child of app.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace QtTranslations
