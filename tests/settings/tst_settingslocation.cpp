/*
 * Checks how SettingsLocation picks the settings file and takes over an earlier one. Each test
 * builds a fake tree inside a fresh temporary folder made by init, with a program folder, usr/bin,
 * the user folder home/.config/taviron and the console tool's folder home/.config/taviron-cli.
 * place checks that the files present decide whether the settings live beside the program or in
 * the user folder. takeOver and the tests after it check that a file found in an earlier place is
 * copied into the user folder once and unchanged. They also check that oversized files, and
 * folders bearing the file's name, are passed over.
 */
#include "settings/SettingsLocation.h"
#include "settings/XmlStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace SettingsLocation;

namespace {

// A missing or unreadable file reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so a file can be put anywhere in the fake tree.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Where each file of a case is put.
enum Place { ProgramFolder, CliFolder, UserFolder };

} // namespace

class tst_SettingsLocation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void place_data();
    void place();
    void takeOver_data();
    void takeOver();
    void takenOverOnce();
    void oversizedFileNotTakenOver();

private:
    // Every path is inside this test's temporary folder.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    Folders folders(const QString &program) const;
    QString folderOf(Place place) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SettingsLocation::init()
{
    // A new folder before each test function, so files from one case never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

Folders tst_SettingsLocation::folders(const QString &program) const
{
    // The places taken over from come last, in order: the program folder, then the console tool's
    // folder. With program usr/bin the first of them is ProgramFolder, which is why it wins when
    // both hold a file.
    return { path(program), path(QStringLiteral("usr/bin")), path(QStringLiteral("home/.config/taviron")),
        { path(program), path(QStringLiteral("home/.config/taviron-cli")) } };
}

QString tst_SettingsLocation::folderOf(Place place) const
{
    switch (place) {
    case ProgramFolder:
        return path(QStringLiteral("usr/bin"));
    case CliFolder:
        return path(QStringLiteral("home/.config/taviron-cli"));
    case UserFolder:
        return path(QStringLiteral("home/.config/taviron"));
    }
    return {};
}

void tst_SettingsLocation::place_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("beside");

    // A build tree is recognised by CMakeCache.txt in a folder at or above the program, so both
    // build/src/app and build count.
    const QString cache = QStringLiteral("build/CMakeCache.txt");
    QTest::newRow("build tree") << "build/src/app" << QStringList { cache } << true;
    QTest::newRow("top of the build tree") << "build" << QStringList { cache } << true;
    QTest::newRow("portable folder with the file") << "portable" << QStringList { "portable/tvConfigC.xml" } << true;
    QTest::newRow("portable folder with the marker") << "portable" << QStringList { "portable/taviron.portable" } << true;
    QTest::newRow("installed") << "usr/bin" << QStringList {} << false;
    QTest::newRow("installed, an earlier file beside") << "usr/bin" << QStringList { "usr/bin/tvConfigC.xml" } << false;
    // In usr/bin neither an earlier file nor the marker puts the settings beside the program.
    QTest::newRow("installed, marker beside") << "usr/bin" << QStringList { "usr/bin/taviron.portable" } << false;
    QTest::newRow("installed into another prefix") << "opt/taviron/bin" << QStringList {} << false;
    // The marker counts only in the program's own folder, not in a parent, unlike the build cache.
    QTest::newRow("marker in a parent only") << "portable/bin" << QStringList { "portable/taviron.portable" } << false;
}

void tst_SettingsLocation::place()
{
    QFETCH(QString, program);
    QFETCH(QStringList, files);
    QFETCH(bool, beside);
    QVERIFY(QDir().mkpath(path(program)));
    // usr/bin must always exist, since folders() names it whatever the program is.
    QVERIFY(QDir().mkpath(path(QStringLiteral("usr/bin"))));
    for (const QString &file : files)
        writeAll(path(file), {});

    const Folders where = folders(program);
    QCOMPARE(besideProgram(where), beside);
    // When beside, the expected file is FileName in the program folder; otherwise it is FileName
    // in the user folder.
    const QString expected = QDir(beside ? where.program : where.user).filePath(FileName);
    QCOMPARE(choose(where).fileName, expected);
}

void tst_SettingsLocation::takeOver_data()
{
    QTest::addColumn<QList<int>>("present"); // places holding a file named after the place
    QTest::addColumn<int>("copied"); // the place copied from, -1 for none

    // Each file holds its place's number as text, so the copy's content tells where it came from.
    QTest::newRow("none anywhere") << QList<int> {} << -1;
    QTest::newRow("beside the program") << QList<int> { ProgramFolder } << int(ProgramFolder);
    QTest::newRow("the console tool's folder") << QList<int> { CliFolder } << int(CliFolder);
    QTest::newRow("both: beside the program first") << QList<int> { CliFolder, ProgramFolder } << int(ProgramFolder);
    // An own file in the user folder stops any copy, even though the other files exist.
    QTest::newRow("own file already there") << QList<int> { ProgramFolder, CliFolder, UserFolder } << -1;
}

void tst_SettingsLocation::takeOver()
{
    QFETCH(QList<int>, present);
    QFETCH(int, copied);
    QVERIFY(QDir().mkpath(folderOf(ProgramFolder)));
    for (int place : present)
        writeAll(QDir(folderOf(Place(place))).filePath(FileName), QByteArray::number(place));

    const Choice choice = choose(folders(QStringLiteral("usr/bin")));
    const QString own = QDir(folderOf(UserFolder)).filePath(FileName);
    QCOMPARE(choice.fileName, own);
    // Made even with nothing to copy: the store saves into it.
    QVERIFY(QFileInfo(folderOf(UserFolder)).isDir());
    QCOMPARE(choice.copiedFrom, copied < 0 ? QString() : QDir(folderOf(Place(copied))).filePath(FileName));
    // The copy holds the source's number; with nothing copied, the own file exists only if the
    // case put one there.
    if (copied >= 0)
        QCOMPARE(readAll(own), QByteArray::number(copied));
    else
        QCOMPARE(QFile::exists(own), present.contains(UserFolder));
    // Copied, never moved or changed.
    for (int place : present)
        QCOMPARE(readAll(QDir(folderOf(Place(place))).filePath(FileName)), QByteArray::number(place));
}

void tst_SettingsLocation::takenOverOnce()
{
    const QString earlier = QDir(folderOf(CliFolder)).filePath(FileName);
    writeAll(earlier, "first");
    QVERIFY(QDir().mkpath(folderOf(ProgramFolder)));
    const Folders where = folders(QStringLiteral("usr/bin"));
    QCOMPARE(choose(where).copiedFrom, earlier);

    // Once the own file exists, a change to the source is not copied again, and the own file keeps
    // "first".
    writeAll(earlier, "changed by the earlier version");
    const Choice again = choose(where);
    QCOMPARE(again.copiedFrom, QString());
    QCOMPARE(readAll(again.fileName), QByteArray("first"));
}

void tst_SettingsLocation::oversizedFileNotTakenOver()
{
    QVERIFY(QDir().mkpath(folderOf(ProgramFolder)));
    const QString huge = QDir(folderOf(ProgramFolder)).filePath(FileName);
    writeAll(huge, {});
    // One byte over XmlStore::MaxFileBytes is enough for the file to be passed over.
    QVERIFY(QFile::resize(huge, XmlStore::MaxFileBytes + 1));
    // A folder under the file's name is no settings file either.
    QVERIFY(QDir().mkpath(QDir(folderOf(CliFolder)).filePath(FileName)));

    // Both candidates are skipped, so nothing is copied and no own file is created.
    const Choice choice = choose(folders(QStringLiteral("usr/bin")));
    QCOMPARE(choice.copiedFrom, QString());
    QVERIFY(!QFile::exists(choice.fileName));
}

QTEST_GUILESS_MAIN(tst_SettingsLocation)
#include "tst_settingslocation.moc"
