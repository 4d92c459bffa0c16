#pragma once

#include "ConfigProfile.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ConfigActions;
class ConfigGrid;
class OrderedJson;
class QDialog;
class TerminalParams;

// The configuration page's profiles: exporting the page as JSON (the
// console's read format), importing one, comparing the page or the terminal
// with a file, and the backups kept after every complete reading. Whatever
// comes from a file lands on the page as edited values; only "Сохранить"
// sends anything.
class ProfileActions : public QObject
{
    Q_OBJECT
public:
    ProfileActions(TerminalParams &params, ConfigGrid &grid, ConfigActions &config, QObject *parent = nullptr);

    void exportProfile();
    void importProfile();
    void compareWithFile();
    void showBackups();
    // Stores the page just read as a backup of its terminal; what the status
    // bar adds to the reading's outcome (empty when the backup was there already).
    QString backUpReading();

    QString backupFolder; // the user's data folder unless replaced
    // The file dialogs and the running of a dialog; tests answer them.
    std::function<QString(const QString &caption, const QString &folder)> chooseOpenFile;
    std::function<QString(const QString &caption, const QString &suggested)> chooseSaveFile;
    std::function<void(QDialog &dialog)> runDialog;
    // How a failure's details reach the user: a message box unless replaced.
    std::function<void(const QString &text)> showError;

signals:
    // How an action ended, for the status bar.
    void finished(const QString &summary, bool succeeded);

private:
    // The file the user chose, its folder remembered; empty when they changed their mind.
    QString chooseProfile(const QString &caption);
    // The profile in the file, or nothing when the file cannot be read as one
    // (told, with failure's "%1" the file's name).
    std::optional<ConfigProfile> loadProfile(const QString &path, const QString &failure);
    // The status text after values were put on the page.
    static QString takenSummary(const QString &taken);
    // action: what the question before dropping changed values names.
    void takeProfile(const QString &path, const QString &action);
    void compareWith(const QString &path);
    OrderedJson pageJson() const;

    TerminalParams &m_params;
    ConfigGrid &m_grid;
    ConfigActions &m_config;
    QString m_folder; // where the last profile was chosen
};
