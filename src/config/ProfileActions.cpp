/*
 * Turns the page's file actions into calls on ConfigProfile, ConfigJson and ConfigBackups and
 * reports each outcome through finished. File choice, dialog running and error display go through
 * replaceable function members set in the constructor, so tests can answer them without windows.
 * Values from a file are applied only after ConfigActions agrees to drop unsent changes. The last
 * chosen folder is kept for the next dialog.
 */
#include "ProfileActions.h"

#include "BackupsDialog.h"
#include "CompareDialog.h"
#include "ConfigActions.h"
#include "ConfigBackups.h"
#include "ConfigGrid.h"
#include "ConfigJson.h"
#include "ConfigProfile.h"
#include "JsonFile.h"
#include "TerminalParams.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
const QString Filter = QStringLiteral("Профиль конфигурации (*.json);;Все файлы (*)");
}

ProfileActions::ProfileActions(TerminalParams &params, ConfigGrid &grid, ConfigActions &config, QObject *parent)
    : QObject(parent)
    , backupFolder(ConfigBackups::defaultFolder())
    , m_params(params)
    , m_grid(grid)
    , m_config(config)
    , m_folder(QDir::homePath())
{
    // The defaults open the platform file dialogs over the grid with the profile filter. Tests
    // overwrite these members after construction.
    chooseOpenFile = [this](const QString &caption, const QString &folder) {
        return QFileDialog::getOpenFileName(&m_grid, caption, folder, Filter);
    };
    chooseSaveFile = [this](const QString &caption, const QString &suggested) {
        return QFileDialog::getSaveFileName(&m_grid, caption, suggested, Filter);
    };
    runDialog = [](QDialog &dialog) { dialog.exec(); };
    showError = [this](const QString &text) { QMessageBox::warning(&m_grid, QStringLiteral("Профиль конфигурации"), text); };
}

OrderedJson ProfileActions::pageJson() const
{
    // The edit still open in a cell is committed first, so the exported or compared JSON includes
    // what the user is typing.
    m_grid.commitEdits();
    return ConfigJson::fromConfig(m_params, m_grid);
}

void ProfileActions::exportProfile()
{
    const QString imei = m_grid.value(ConfigTable::cell(ParamId::Imei)).toString();
    // For IMEI 123 this suggests "<folder>/123.json", and without an IMEI "profile.json".
    const QString suggested
        = QDir(m_folder).filePath(imei.isEmpty() ? QStringLiteral("profile.json") : imei + QStringLiteral(".json"));
    QString path = chooseSaveFile(QStringLiteral("Экспорт профиля"), suggested);
    if (path.isEmpty())
        return; // the user changed their mind: nothing to say
    // Only a name without any suffix gets ".json" added: "conf" becomes "conf.json", while
    // "conf.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    // The folder is remembered before writing, so it is kept even when the write fails.
    m_folder = QFileInfo(path).absolutePath();
    QString error;
    if (!JsonFile::write(path, pageJson(), &error)) {
        showError(error);
        emit finished(QStringLiteral("Профиль не сохранён: %1").arg(error), false);
        return;
    }
    emit finished(QStringLiteral("Профиль сохранён: %1").arg(QDir::toNativeSeparators(path)), true);
}

QString ProfileActions::chooseProfile(const QString &caption)
{
    const QString path = chooseOpenFile(caption, m_folder);
    if (!path.isEmpty())
        m_folder = QFileInfo(path).absolutePath();
    return path;
}

std::optional<ConfigProfile> ProfileActions::loadProfile(const QString &path, const QString &failure)
{
    ConfigProfile profile = ConfigProfile::load(path, ProfileKeys::Settings);
    // An empty fileError means the file was read as a profile. Per-key problems are kept in the
    // profile and handled by the caller.
    if (profile.fileError.isEmpty())
        return profile;
    showError(profile.fileError);
    emit finished(failure.arg(QFileInfo(path).fileName()), false);
    return std::nullopt;
}

QString ProfileActions::takenSummary(const QString &taken)
{
    return taken + QStringLiteral(". В терминал они попадут по кнопке «Сохранить»");
}

void ProfileActions::importProfile()
{
    // The user changing their mind needs no word.
    if (const QString path = chooseProfile(QStringLiteral("Импорт профиля")); !path.isEmpty())
        takeProfile(path, QStringLiteral("Загрузить значения из файла %1 и заменить их").arg(QFileInfo(path).fileName()));
}

void ProfileActions::takeProfile(const QString &path, const QString &action)
{
    const QString name = QFileInfo(path).fileName();
    // The file is loaded before the question, so a file that cannot be read asks nothing about
    // dropping changes.
    const std::optional<ConfigProfile> loaded = loadProfile(path, QStringLiteral("Файл %1 не загружен"));
    // A file that cannot be taken needs no question; declining needs no word.
    if (!loaded || !m_config.mayDropChanges(action))
        return;
    const ConfigProfile &profile = *loaded;
    m_grid.commitEdits();
    // applyTo returns how many values it put on the grid. Keys listed in problems are skipped, and
    // their rows keep their values.
    const int taken = profile.applyTo(m_params, m_grid);
    m_config.showOrigins();
    // With problems the outcome is a failure, although the other values were already applied.
    if (!profile.problems.isEmpty()) {
        showError(QStringLiteral("Эти значения из %1 не загружены, в строках оставлены прежние:\n%2")
                      .arg(name, profile.windowLines().join(QLatin1Char('\n'))));
        emit finished(
            QStringLiteral("Из %1 загружено значений: %2, не загружено: %3").arg(name).arg(taken).arg(profile.problems.size()),
            false);
        return;
    }
    emit finished(takenSummary(QStringLiteral("Из %1 загружено значений: %2").arg(name).arg(taken)), true);
}

void ProfileActions::compareWithFile()
{
    if (const QString path = chooseProfile(QStringLiteral("Сравнить с файлом")); !path.isEmpty())
        compareWith(path);
}

void ProfileActions::compareWith(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const std::optional<ConfigProfile> loaded = loadProfile(path, QStringLiteral("Файл %1 не сравнён"));
    if (!loaded)
        return;
    const ConfigProfile &profile = *loaded;
    if (!profile.problems.isEmpty())
        showError(
            QStringLiteral("Эти значения из %1 не сравниваются:\n%2").arg(name, profile.windowLines().join(QLatin1Char('\n'))));
    // The JSON is copied into the compare function, so it does not depend on the loaded profile
    // outliving the dialog.
    const QJsonObject json = profile.json;
    CompareDialog dialog(
        path, [this, json] { return ConfigDiff::compare(pageJson().toObject(), json); },
        [this] {
            // Reading the terminal would replace unsent changes, so the user is asked first.
            // Declining gives a Cancelled result instead of a read.
            if (!m_config.mayDropChanges(ConfigActions::ReadOverChanges)) {
                ConfigResult declined;
                declined.outcome = ConfigResult::Cancelled;
                return declined;
            }
            return m_config.readConfig();
        },
        &m_grid);
    // It stays -1 unless the dialog asked to take values. This separates taking none (0) from not
    // taking at all.
    int taken = -1;
    // Capturing by reference works because runDialog is called and returns within this function,
    // before profile and taken go out of scope.
    connect(&dialog, &CompareDialog::takeRequested, this, [&](const QList<ConfigDifference> &differences) {
        QList<CellRef> cells;
        // A value the file holds wrongly was listed above and is not taken.
        for (const ConfigDifference &d : differences)
            if (profile.valueCells.contains(d.cell))
                cells << d.cell;
        m_grid.commitEdits();
        if (!cells.isEmpty())
            profile.applyTo(m_params, m_grid, cells);
        m_config.showOrigins();
        // The count is of the cells applied, so a take with only wrong values reports 0.
        taken = static_cast<int>(cells.size());
    });
    runDialog(dialog);
    if (taken >= 0)
        emit finished(takenSummary(QStringLiteral("Из %1 взято значений: %2").arg(name).arg(taken)), true);
    else
        emit finished(dialog.differences().isEmpty()
                ? QStringLiteral("Различий с %1 нет").arg(name)
                : QStringLiteral("С %1 различаются значения: %2").arg(name).arg(dialog.differences().size()),
            true);
}

void ProfileActions::showBackups()
{
    QStringList warnings;
    BackupsDialog dialog(ConfigBackups::list(backupFolder, {}, &warnings), warnings, &m_grid);
    runDialog(dialog);
    const QString path = dialog.chosenPath();
    // Only Open and Compare lead anywhere. Any other choice, such as closing the dialog, does
    // nothing.
    if (dialog.choice() == BackupsDialog::Choice::Open)
        takeProfile(path, QStringLiteral("Открыть резервную копию и заменить их"));
    else if (dialog.choice() == BackupsDialog::Choice::Compare)
        compareWith(path);
}

QString ProfileActions::backUpReading()
{
    const BackupResult r = ConfigBackups::store(backupFolder, pageJson());
    switch (r.outcome) {
    case BackupResult::Stored:
        return QStringLiteral("резервная копия сохранена");
    // An identical backup already exists, so the status bar adds nothing.
    case BackupResult::Unchanged:
        return {};
    case BackupResult::Failed:
        break;
    }
    return QStringLiteral("резервная копия не сохранена: %1").arg(r.error);
}
