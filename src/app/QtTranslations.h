#pragma once

class QCoreApplication;
class QLocale;

// Qt's own texts (standard buttons, file dialogs, context menus) in the
// user's language, from the translations Qt installs beside itself.
namespace QtTranslations {

// Loads Qt's translation for locale and installs it in app; false when Qt
// has none for that language (English needs none).
bool install(QCoreApplication &app, const QLocale &locale);

} // namespace QtTranslations
