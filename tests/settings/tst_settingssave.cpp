// Saving the settings file where it cannot be done: the previous file always
// survives as it was, and the store says what happened.
#include "FileSizeLimit.h"
#include "ReadOnlyPath.h"
#include "settings/XmlStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {

// A well-formed settings file with Setup/Com set to COM3.
const QByteArray Previous = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FORMS>\n  <Setup>\n    <Com value=\"COM3\"/>\n"
                            "  </Setup>\n</FORMS>\n";
// The same start cut off inside an element, so it does not parse as a whole document.
const QByteArray Damaged = "<?xml version=\"1.0\"?>\n<FORMS>\n  <Setup>\n    <Com value=\"COM3\"/>\n  </Setup>\n  <Para";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A marker that no file content here equals, so a missing file never passes a content
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool isCharacterDevice(const QString &path)
{
    struct stat st
    {
    };
    // stat follows links, so a link to a device still counts.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool isFifo(const QString &path)
{
    struct stat st
    {
    };
    // lstat looks at the path itself, so a link to a FIFO would not count.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Writes to the store that make the file well over the size a full disk allows.
void change(XmlStore &store)
{
    store.writeString(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM4"));
    // The 600-character APN alone exceeds the 256-byte limit that saveTargets sets for the
    // full-disk case.
    store.writeString(QStringLiteral("Params"), QStringLiteral("APN"), QString(600, QLatin1Char('a')));
}

} // namespace

class tst_SettingsSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveTargets_data();
    void saveTargets();
    void damagedFileWithFailingBackup_data();
    void damagedFileWithFailingBackup();
    void readOnlyStoreWritesNothing_data();
    void readOnlyStoreWritesNothing();
    void oversizedFileIsNeitherReadNorWritten();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void tst_SettingsSave::init()
{
    // Runs before each test function: a fresh temporary tree with an empty folder, and m_file
    // named inside it but not yet created.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    m_file = m_dir->filePath(QStringLiteral("folder/tvConfigC.xml"));
}

void tst_SettingsSave::saveTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("reason"); // a pattern the message must match
    QTest::newRow("regular file") << "regular" << true << QString();
    QTest::newRow("symlink to a regular file") << "symlink" << true << QString();
    // The expected message is the system's text for EFBIG, the error a write past the file size
    // limit gives.
    QTest::newRow("full disk") << "full disk" << false << qt_error_string(EFBIG);
    QTest::newRow("read-only file") << "read-only file" << false << "not writable";
    // Without root the folder refuses the temporary file; as root, under a
    // read-only mount, the file itself is found not writable first.
    QTest::newRow("read-only folder") << "read-only folder" << false << "Permission denied|not writable";
    QTest::newRow("FIFO") << "fifo" << false << "не обычный файл";
    QTest::newRow("character device") << "device" << false << "не обычный файл";
    QTest::newRow("folder") << "folder" << false << "не обычный файл";
}

void tst_SettingsSave::saveTargets()
{
    QFETCH(QString, target);
    QFETCH(bool, saved);
    QFETCH(QString, reason);

    // path is what the store is opened on; it differs from m_file in the device, folder and
    // symlink cases.
    QString path = m_file;
    QString content = m_file; // where the previous content lives
    std::unique_ptr<ReadOnlyPath> readOnly;
    if (target == QLatin1String("fifo")) {
        // The FIFO takes m_file's place, so there is no previous content to check.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (target == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
    } else if (target == QLatin1String("folder")) {
        path = m_dir->filePath(QStringLiteral("folder"));
    } else {
        QVERIFY(writeAll(m_file, Previous));
    }
    // Applied on top of the Previous file written above.
    if (target == QLatin1String("symlink")) {
        path = m_dir->filePath(QStringLiteral("link.xml"));
        QVERIFY(QFile::link(m_file, path));
    } else if (target == QLatin1String("read-only file")) {
        readOnly = std::make_unique<ReadOnlyPath>(m_file);
    } else if (target == QLatin1String("read-only folder")) {
        readOnly = std::make_unique<ReadOnlyPath>(m_dir->filePath(QStringLiteral("folder")));
    }
    // ReadOnlyPath may be unable to take effect; the case is then skipped rather than passed.
    if (readOnly && !readOnly->isActive())
        QSKIP(qPrintable(readOnly->skipReason()));
    // Listed with system entries, so that a leftover temporary file or FIFO would show in the
    // comparison at the end.
    const QStringList entriesBefore = QDir(m_dir->filePath(QStringLiteral("folder"))).entryList(QDir::AllEntries | QDir::System);

    QStringList warnings;
    XmlStore store(path);
    // Warnings are collected so the ones raised while opening can be counted.
    store.onWarning = [&](const QString &w) { warnings << w; };
    store.open();
    change(store);
    bool closed = false;
    {
        // The full disk holds for the save alone.
        std::unique_ptr<FileSizeLimit> full;
        if (target == QLatin1String("full disk"))
            full = std::make_unique<FileSizeLimit>(256);
        // Fails if the limit could not be set, since the case would then prove nothing.
        QVERIFY(!full || full->isActive());
        closed = store.close();
    }
    QCOMPARE(closed, saved);

    if (saved) {
        QVERIFY2(store.errorString().isEmpty(), qPrintable(store.errorString()));
        // Read back through m_file, so in the symlink case the link's target is shown to hold the
        // new content.
        XmlStore again(m_file);
        again.open();
        QCOMPARE(again.readString(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("COM4"));
        again.close();
        if (target == QLatin1String("symlink"))
            QVERIFY2(QFileInfo(path).isSymLink(), "the link itself stays a link to the file it named");
        return;
    }
    // Named, with the reason, and the file as it was.
    QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(path)), qPrintable(store.errorString()));
    // reason is matched as a regular expression, so the read-only folder row accepts either
    // message.
    QVERIFY2(store.errorString().contains(QRegularExpression(reason)), qPrintable(store.errorString()));
    if (target == QLatin1String("fifo")) {
        QVERIFY(isFifo(path));
        QCOMPARE(warnings.size(), 1); // the refusal was told when the file was opened
    } else if (target == QLatin1String("device")) {
        QVERIFY(isCharacterDevice(path));
        QCOMPARE(warnings.size(), 1);
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QFileInfo(path).isDir());
    } else {
        // Permissions are restored first, so the previous content can be read back.
        readOnly.reset();
        QCOMPARE(readAll(content), Previous);
        // Ordinary files raise nothing at open; only the close fails.
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("folder"))).entryList(QDir::AllEntries | QDir::System), entriesBefore);
}

void tst_SettingsSave::damagedFileWithFailingBackup_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("backup name taken by a folder") << "folder";
    QTest::newRow("full disk") << "full disk";
    QTest::newRow("read-only folder") << "read-only folder";
}

void tst_SettingsSave::damagedFileWithFailingBackup()
{
    QFETCH(QString, obstacle);
    // The backup name is the settings file's name with .bak appended.
    const QString backup = m_file + QStringLiteral(".bak");
    QVERIFY(writeAll(m_file, Damaged));

    QStringList warnings;
    XmlStore store(m_file);
    store.onWarning = [&](const QString &w) { warnings << w; };
    {
        // The obstacles live in this scope only and are lifted when it ends.
        std::unique_ptr<ReadOnlyPath> readOnly;
        std::unique_ptr<FileSizeLimit> full;
        if (obstacle == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(backup));
        } else if (obstacle == QLatin1String("read-only folder")) {
            readOnly = std::make_unique<ReadOnlyPath>(m_dir->filePath(QStringLiteral("folder")));
            if (!readOnly->isActive())
                QSKIP(qPrintable(readOnly->skipReason()));
        }
        // Opening a damaged file gives defaults and one warning that names the backup.
        store.open();
        // Defaults, and the user is told once what became of the file.
        QCOMPARE(
            store.readString(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM1")), QStringLiteral("COM1"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(QStringLiteral(".bak")), qPrintable(warnings[0]));
        change(store);
        if (obstacle == QLatin1String("full disk"))
            full = std::make_unique<FileSizeLimit>(Damaged.size() / 2);
        QVERIFY(!store.close());
        // The failed save names the backup, leaves the file as it was, and leaves no backup file
        // behind.
        QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(backup)), qPrintable(store.errorString()));
        QCOMPARE(readAll(m_file), Damaged);
        QVERIFY(!QFileInfo(backup).isFile());

        // Every use of the store reads the file anew; it says so only once.
        store.open();
        change(store);
        QVERIFY(!store.close());
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(readAll(m_file), Damaged);
    }
    // With the obstacle gone the copy is made first, then the file replaced.
    QDir().rmdir(backup);
    store.open();
    change(store);
    QVERIFY2(store.close(), qPrintable(store.errorString()));
    // The backup holds the damaged content, and the file holds the new settings.
    QCOMPARE(readAll(backup), Damaged);
    XmlStore again(m_file);
    again.open();
    QCOMPARE(again.readString(QStringLiteral("Setup"), QStringLiteral("Com")), QStringLiteral("COM4"));
    again.close();
}

void tst_SettingsSave::readOnlyStoreWritesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::newRow("missing") << QByteArray();
    // Empty but not null, so a file with no bytes is written.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blank") << QByteArray(" \n");
    QTest::newRow("damaged") << Damaged;
    QTest::newRow("good") << Previous;
}

void tst_SettingsSave::readOnlyStoreWritesNothing()
{
    QFETCH(QByteArray, content);
    if (!content.isNull())
        QVERIFY(writeAll(m_file, content));
    XmlStore store(m_file);
    store.setReadOnly(true);
    store.open();
    // Only reads: close then succeeds and touches nothing, not even backing up a damaged file.
    store.readString(QStringLiteral("Setup"), QStringLiteral("Com"));
    QVERIFY(store.close());
    QCOMPARE(QFileInfo::exists(m_file), !content.isNull());
    if (!content.isNull())
        QCOMPARE(readAll(m_file), content);
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".bak")));

    // A write to it is refused at the close, not carried out.
    store.open();
    store.writeString(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM4"));
    QVERIFY(!store.close());
    QVERIFY2(store.errorString().contains(QDir::toNativeSeparators(m_file)), qPrintable(store.errorString()));
    // The refused close neither creates nor removes the file.
    QCOMPARE(QFileInfo::exists(m_file), !content.isNull());
}

void tst_SettingsSave::oversizedFileIsNeitherReadNorWritten()
{
    // A settings file a thousand times larger than any the program writes is
    // some other file given by mistake.
    {
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(Previous) == Previous.size());
        // QFile::resize fills the added bytes with zeros, leaving Previous at the start.
        QVERIFY(f.resize(XmlStore::MaxFileBytes + 1));
    }
    QStringList warnings;
    XmlStore store(m_file);
    store.onWarning = [&](const QString &w) { warnings << w; };
    store.open();
    // The oversized file is not read: the defaults come back, with one warning.
    QCOMPARE(store.readString(QStringLiteral("Setup"), QStringLiteral("Com"), QStringLiteral("COM1")), QStringLiteral("COM1"));
    QCOMPARE(warnings.size(), 1);
    change(store);
    QVERIFY(!store.close());
    // After the failed close the file keeps its size and content, and no backup is made.
    QCOMPARE(QFileInfo(m_file).size(), XmlStore::MaxFileBytes + 1);
    QVERIFY(readAll(m_file).startsWith(Previous));
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".bak")));
}

QTEST_GUILESS_MAIN(tst_SettingsSave)
#include "tst_settingssave.moc"
