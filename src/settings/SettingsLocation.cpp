#include "SettingsLocation.h"

#include "XmlStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace SettingsLocation {

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// CMake leaves its cache at the top of every build tree.
bool insideBuildTree(const QString &folder)
{
    for (QDir dir(folder);;) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return true;
        if (!dir.cdUp())
            return false;
    }
}

// Only a regular file of settings size is worth taking over.
bool settingsFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() <= XmlStore::MaxFileBytes;
}

} // namespace

bool besideProgram(const Folders &folders)
{
    // The install folder may still hold a file an earlier version kept there;
    // that one is taken over, not a reason to stay.
    if (sameFolder(folders.program, folders.installed))
        return false;
    const QDir program(folders.program);
    return program.exists(FileName) || program.exists(PortableMarker) || insideBuildTree(folders.program);
}

Choice choose(const Folders &folders)
{
    if (besideProgram(folders))
        return { QDir(folders.program).filePath(FileName), {} };
    const QString own = QDir(folders.user).filePath(FileName);
    // The store writes the file, not the folders above it.
    QDir().mkpath(folders.user);
    if (QFileInfo::exists(own) || QFileInfo(own).isSymLink())
        return { own, {} };
    for (const QString &folder : folders.earlier) {
        const QString earlier = QDir(folder).filePath(FileName);
        if (!settingsFile(earlier))
            continue;
        if (QFile::copy(earlier, own)) {
            // The copy takes the earlier file's permissions, which may be
            // another user's read-only ones.
            QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return { own, earlier };
        }
        break;
    }
    return { own, {} };
}

Folders ofThisProgram()
{
    // The window's folder (the console tool runs under a name of its own),
    // where QStandardPaths::AppConfigLocation puts the window's files.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString program = QCoreApplication::applicationDirPath();
    return {
        program,
        QStringLiteral(TAVIRON_INSTALL_BINDIR),
        QDir(config).filePath(QStringLiteral("taviron")),
        // Beside the executable, and the console tool's own folder.
        { program, QDir(config).filePath(QStringLiteral("taviron-cli")) },
    };
}

} // namespace SettingsLocation
