// The files the tool writes: the JSON of -o and the settings file of save,
// on every kind of target. Whatever fails, the previous content survives,
// the exit status and the message say what happened, and commands that only
// read never touch the settings file.
#include "CliBench.h"
#include "CliScratch.h"
#include "FileSizeLimit.h"
#include "ReadOnlyPath.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes placed in the output target before each run; every failing run must leave exactly these
// bytes in place.
const QByteArray Previous = "previous content\n";
// Settings file placed before a save; every failed save must leave it byte for byte.
const QByteArray PreviousSettings = "<?xml version=\"1.0\"?>\n<FORMS><Setup><Com value=\"COM3\"/></Setup></FORMS>\n";
// Settings XML cut off inside an element so that it cannot parse; the commands that only read must
// warn about it once and leave it untouched.
const QByteArray Damaged = "<?xml version=\"1.0\"?>\n<FORMS>\n  <Setup>\n    <Com value=\"COM3\"/>\n  </Setup>\n  <Para";

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unopenable file yields a marker rather than an empty array, so comparing it with expected
    // content fails instead of matching empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// lstat reports a symlink as a link, not as what it points to; a path that does not exist gives 0,
// which the settings test uses to check that a missing file stays missing.
mode_t typeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

bool isJson(const QByteArray &bytes)
{
    // Bytes count as the tool's JSON only if they parse to an object holding ProgrammVersion;
    // empty, damaged or previous content all give false.
    return QJsonDocument::fromJson(bytes).object().contains(QStringLiteral("ProgrammVersion"));
}

// Reads a FIFO to its end on a thread of its own, as the other end of a pipe.
class FifoReader
{
public:
    // The thread starts inside the initialiser list, so m_path, m_bytes and m_done must stay
    // declared before m_thread or the thread would use them before they are built.
    explicit FifoReader(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] {
            // Opening a FIFO for reading blocks until some writer opens it; the loop then reads
            // until that writer closes and read returns 0, or until an error.
            const int fd = ::open(m_path.constData(), O_RDONLY);
            char buf[4096];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
                m_bytes.append(buf, n);
            if (fd >= 0)
                ::close(fd);
            // Set only after the descriptor is closed, which lets finish stop trying to stand in
            // for a writer.
            m_done = true;
        })
    {
    }
    // Joining here keeps a still-joinable std::thread from being destroyed, which would call
    // std::terminate.
    ~FifoReader() { finish(); }
    // The bytes read. A writer that never came is stood in for, so this ends.
    QByteArray finish()
    {
        // After the first call the thread is joined, so later calls, the destructor's included,
        // return the bytes at once.
        if (!m_thread.joinable())
            return m_bytes;
        while (!m_done) {
            // Opening the write end non-blocking fails while no reader has the FIFO open; once it
            // succeeds, the reader's blocked open returns, and closing at once gives it end of
            // file.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the reader is not waiting yet
        }
        m_thread.join();
        return m_bytes;
    }

private:
    QByteArray m_path;
    QByteArray m_bytes;
    // Atomic because the reader thread writes it while finish polls it from the test's thread.
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// Makes the target of a row and keeps what makes it special alive.
struct Target
{
    QString path; // what the command is given
    QString content; // where the previous content lives, if anywhere
    std::unique_ptr<ReadOnlyPath> readOnly;
    // Both tests reset this right after the run, before they check any file.
    std::unique_ptr<FileSizeLimit> full;
    std::unique_ptr<FifoReader> reader;
};

// Builds the target for one row under out/target in the scratch folder. It returns false when
// setting up fails, and true with *skip set when a read-only path cannot be made active. Only the
// kinds holding previous content set t.content.
bool prepare(const QString &kind, const QByteArray &previous, const CliScratch &scratch, Target &t, QString *skip)
{
    const QString folder = scratch.filePath(QStringLiteral("out"));
    // Made for every kind, so the leftover check in outputTargets can always list it.
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("target"));
    t.path = file;
    // Devices are used as they are; they hold no previous content to compare.
    if (kind == QLatin1String("/dev/null") || kind == QLatin1String("/dev/full")) {
        t.path = kind;
        return true;
    }
    if (kind == QLatin1String("folder")) {
        // The folder itself is the target; no file is created inside it.
        t.path = folder;
        return true;
    }
    if (kind == QLatin1String("fifo")) {
        if (::mkfifo(QFile::encodeName(file).constData(), 0600) != 0)
            return false;
        // The reader starts at once so that the tool's open for writing has a reader and does not
        // block.
        t.reader = std::make_unique<FifoReader>(file);
        return true;
    }
    if (kind == QLatin1String("new file"))
        return true;
    t.content = file;
    // An empty path back from scratch.file is taken as failure to write the previous content.
    if (scratch.file(previous, QStringLiteral("out/target")).isEmpty())
        return false;
    if (kind == QLatin1String("symlink")) {
        // The link lives outside out, so out still holds only the target file for the leftover
        // check; content is read through the file itself.
        t.path = scratch.filePath(QStringLiteral("link"));
        return QFile::link(file, t.path);
    }
    if (kind == QLatin1String("read-only file") || kind == QLatin1String("read-only folder"))
        t.readOnly = std::make_unique<ReadOnlyPath>(kind == QLatin1String("read-only file") ? file : folder);
    // Returning true with a reason lets the caller skip the row instead of failing it.
    if (t.readOnly && !t.readOnly->isActive()) {
        *skip = t.readOnly->skipReason();
        return true;
    }
    if (kind == QLatin1String("full disk"))
        t.full = std::make_unique<FileSizeLimit>(256);
    // Every other kind, such as a regular file, succeeds here; full disk succeeds only if its
    // limit took effect.
    return !t.full || t.full->isActive();
}

} // namespace

class tst_CliOutput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void outputTargets_data();
    void outputTargets();
    void settingsTargets_data();
    void settingsTargets();
    void commandsThatOnlyReadLeaveSettingsAlone_data();
    void commandsThatOnlyReadLeaveSettingsAlone();

private:
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliOutput::init()
{
    // QtTest calls init before every row, so each row starts with a fresh scratch folder.
    m_scratch = std::make_unique<CliScratch>(QStringLiteral("config.json"));
}

void tst_CliOutput::outputTargets_data()
{
    QTest::addColumn<QString>("kind");
    // 0 is success, 1 a write that failed, and 2 a target refused before anything is sent, as the
    // check on written shows.
    QTest::addColumn<int>("status");
    // An empty pattern matches any stderr, so success rows accept whatever is printed.
    QTest::addColumn<QString>("message"); // a pattern stderr must match
    QTest::newRow("new file") << "new file" << 0 << QString();
    QTest::newRow("regular file") << "regular file" << 0 << QString();
    QTest::newRow("symlink to a regular file") << "symlink" << 0 << QString();
    QTest::newRow("FIFO") << "fifo" << 0 << QString();
    QTest::newRow("/dev/null") << "/dev/null" << 0 << QString();
    // Built from the platform's own text for EFBIG, so it matches whatever language the system
    // uses.
    QTest::newRow("full disk") << "full disk" << 1 << qt_error_string(EFBIG) + "; the file was left as it was";
    QTest::newRow("/dev/full") << "/dev/full" << 1 << "cannot write /dev/full: No space left on device";
    QTest::newRow("read-only file") << "read-only file" << 2 << "not writable";
    // Either wording is accepted through the regex alternation.
    QTest::newRow("read-only folder") << "read-only folder" << 2 << "Permission denied|not writable";
    QTest::newRow("folder") << "folder" << 2 << "it is a folder";
}

void tst_CliOutput::outputTargets()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, message);
    Target t;
    QString skip;
    QVERIFY(prepare(kind, Previous, *m_scratch, t, &skip));
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    // Taken before the run so the type after it can be compared.
    const mode_t typeBefore = typeOf(t.path);

    CliBench b;
    const int got = b.run(m_scratch->args({ "read", "-o", t.path }));
    t.full.reset();
    // For the FIFO row, this collects what the tool sent; if the tool never opened the FIFO,
    // finish opens it itself so that the read still ends.
    const QByteArray piped = t.reader ? t.reader->finish() : QByteArray();
    QCOMPARE(got, status);
    QVERIFY(b.out.isEmpty());
    QVERIFY2(b.err.contains(QRegularExpression(message)), qPrintable(b.err));
    // Unusable targets are found before anything is sent.
    QCOMPARE(b.written.isEmpty(), status == 2);

    // Skipped for a new file, whose type changes from none to a regular file.
    if (kind != QLatin1String("new file"))
        QCOMPARE(typeOf(t.path), typeBefore); // a device stays a device, a link a link
    if (kind == QLatin1String("fifo"))
        QVERIFY2(isJson(piped), piped.constData());
    // Only rows with previous content get here: on success the file must hold JSON, and on failure
    // the exact previous bytes.
    if (!t.content.isEmpty()) {
        t.readOnly.reset();
        QCOMPARE(isJson(readAll(t.content)), status == 0);
        if (status != 0)
            QCOMPARE(readAll(t.content), Previous);
    } else if (kind == QLatin1String("new file")) {
        QVERIFY(isJson(readAll(t.path)));
    }
    // No temporary file is left behind.
    const QStringList left = QDir(m_scratch->filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QVERIFY2(left.size() <= 1, qPrintable(left.join(' ')));
}

void tst_CliOutput::settingsTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("symlink to a regular file") << "symlink" << 0 << QString();
    // The target's own name starts the message, so the error names the file it concerns.
    QTest::newRow("full disk") << "full disk" << 1 << "target: " + qt_error_string(EFBIG);
    QTest::newRow("read-only file") << "read-only file" << 1 << "not writable";
    QTest::newRow("read-only folder") << "read-only folder" << 1 << "Permission denied|not writable";
    QTest::newRow("FIFO") << "fifo" << 1 << "target: это не обычный файл";
    QTest::newRow("character device") << "/dev/null" << 1 << "/dev/null: это не обычный файл";
}

void tst_CliOutput::settingsTargets()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, message);
    Target t;
    QString skip;
    QVERIFY(prepare(kind, PreviousSettings, *m_scratch, t, &skip));
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    if (t.reader)
        t.reader->finish(); // the settings file's FIFO has no reader: nothing may open it
    const mode_t typeBefore = typeOf(t.path);

    CliBench b;
    // The settings path comes only from --settings, so no scratch arguments are added.
    const int got = b.run({ "--settings", t.path, "--port", "sim", "save" });
    t.full.reset();
    // Both are released before the checks, as in outputTargets.
    t.readOnly.reset();
    QCOMPARE(got, status);
    QVERIFY2(b.err.contains(QRegularExpression(message)), qPrintable(b.err));
    QCOMPARE(typeOf(t.path), typeBefore);
    if (status == 0) {
        // Through the symlink row, the saved XML must reach the file behind the link while the
        // link stays a link.
        QVERIFY(readAll(t.path).contains("<ProgrammVersion value=\"TAV-GL 2.1 rev.B\"/>"));
        return;
    }
    // Nothing claims success: no JSON, and the settings as they were.
    QVERIFY(b.out.isEmpty());
    // The FIFO and device rows have no content to compare; for them, only the empty stdout and the
    // unchanged type are checked.
    if (!t.content.isEmpty())
        QCOMPARE(readAll(t.content), PreviousSettings);
}

void tst_CliOutput::commandsThatOnlyReadLeaveSettingsAlone_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("settings"); // "missing", a content, or a special file
    QTest::addColumn<QString>("warning");
    const QList<QStringList> commands = { { "ports" }, { "inputs" }, { "read" }, { "write", "{\"Speed\": 90}" }, { "mode", "1" },
        { "log", "--seconds", "1" }, { "fuel", "level" } };
    const QList<std::pair<QString, QString>> files
        = { { "missing", QString() }, { "empty", QString() }, { "damaged", "повреждён" }, { "fifo", "не обычный файл" },
              { "/dev/zero", "не обычный файл" }, { "/dev/null", "не обычный файл" } };
    // Seven commands times six settings states make 42 rows, named like "read, fifo".
    for (const QStringList &c : commands)
        for (const auto &[file, warning] : files)
            QTest::addRow("%s, %s", qPrintable(c.first()), qPrintable(file)) << c << file << warning;
}

void tst_CliOutput::commandsThatOnlyReadLeaveSettingsAlone()
{
    QFETCH(QStringList, command);
    QFETCH(QString, settings);
    QFETCH(QString, warning);
    // For "missing", nothing is created here, so the path does not exist when the command runs.
    QString path = m_scratch->settings();
    if (settings == QLatin1String("empty"))
        QVERIFY(!m_scratch->file({}, QStringLiteral("tvConfigC.xml")).isEmpty());
    else if (settings == QLatin1String("damaged"))
        QVERIFY(!m_scratch->file(Damaged, QStringLiteral("tvConfigC.xml")).isEmpty());
    else if (settings == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (settings.startsWith(QLatin1String("/dev/")))
        path = settings;
    if (command.first() == QLatin1String("write"))
        command[1] = m_scratch->file(command[1].toUtf8());
    const QByteArray before
        = settings == QLatin1String("fifo") || path.startsWith(QLatin1String("/dev/")) ? QByteArray() : readAll(path);
    const mode_t typeBefore = typeOf(path);

    CliBench b;
    // Every combination must still succeed.
    QCOMPARE(b.run(QStringList { "--settings", path, "--port", "sim" } + command), 0);
    QCOMPARE(typeOf(path), typeBefore);
    // A missing file must stay missing and a regular one byte-identical; a FIFO or device is
    // checked only by its type.
    if (settings == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(path));
    else if (typeBefore == S_IFREG)
        QCOMPARE(readAll(path), before);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
    // What is wrong with the file is told once; the defaults then apply.
    if (warning.isEmpty())
        QVERIFY2(!b.err.contains(QStringLiteral("настроек")), qPrintable(b.err));
    else
        QCOMPARE(b.err.count(warning), 1);
}

QTEST_GUILESS_MAIN(tst_CliOutput)
#include "tst_clioutput.moc"
