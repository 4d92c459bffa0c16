// Every file the programs read is looked at before it is read: a file far
// larger than any real one, a FIFO (directly or through a symbolic link), a
// folder or a missing file is refused at once with a message that names the
// file and why, and nothing waits for a FIFO's writer.
#include "CliBench.h"
#include "CliScratch.h"
#include "FifoRelease.h"

#include "cli/CliError.h"
#include "cli/FuelJson.h"
#include "config/ConfigBackups.h"
#include "config/ConfigProfile.h"
#include "firmware/HexImage.h"
#include "log/MessageCatalogue.h"
#include "settings/XmlStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

namespace {

enum class Input { Profile, FuelTable, Backup, MessageHeader, HexImage, Settings };
enum class Trouble { TooLarge, Fifo, LinkToFifo, Folder, Missing };

// What lies where the input is expected; false when it could not be made.
bool place(Trouble trouble, const QString &path)
{
    switch (trouble) {
    case Trouble::TooLarge: {
        // Sparse: 200 MB that take no room and no time to make.
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.resize(qint64(200) * 1024 * 1024);
    }
    case Trouble::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Trouble::LinkToFifo: {
        const QString fifo = QFileInfo(path).dir().filePath(QStringLiteral("elsewhere.fifo"));
        return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && QFile::link(fifo, path);
    }
    case Trouble::Folder:
        return QDir().mkpath(path);
    case Trouble::Missing:
        return true;
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Trouble)

class tst_BoundedInputs : public QObject
{
    Q_OBJECT
private slots:
    void refusedAtOnce_data();
    void refusedAtOnce();

private:
    // Where the input of that kind is put, in the scratch folder.
    static QString pathOf(Input input, const CliScratch &scratch);
    // Reads the input as the programs do; what they say about it.
    static QString read(Input input, const QString &path, const CliScratch &scratch);
};

void tst_BoundedInputs::refusedAtOnce_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<QString>("message"); // a part of what is said; empty: nothing is said

    const QString fifo = QStringLiteral("it is a FIFO, not a regular file");
    const QString fifoRu = QStringLiteral("это канал (FIFO), а не обычный файл");
    const struct
    {
        const char *name;
        Input input;
        QString tooLarge, fifo, link, folder, missing;
    } inputs[] = {
        { "profile", Input::Profile, "it holds 200 MB, more than the 1 MB allowed", fifo, fifo, "it is a folder, not a file",
            "no such file" },
        { "fuel table", Input::FuelTable, "it holds 200 MB, more than the 64 KB allowed", fifo, fifo,
            "it is a folder, not a file", "no such file" },
        // Only files and links are listed: a FIFO, a folder or a missing
        // file named as a backup is passed by.
        { "backup", Input::Backup, "it holds 200 MB, more than the 1 MB allowed", {}, fifo, {}, {} },
        { "message header", Input::MessageHeader, "в нём 200 МБ, а допустимо не больше 4 МБ", fifoRu, fifoRu,
            "это папка, а не файл", "Файл сообщений терминала не найден" },
        { "HEX image", Input::HexImage, "в нём 200 МБ, а допустимо не больше 16 МБ", fifoRu, fifoRu, "Указана папка",
            "Файл прошивки не найден" },
        // A missing settings file is a first start: nothing to say.
        { "settings", Input::Settings, "в нём 200 МБ, а допустимо не больше 4 МБ", "не обычный файл", "не обычный файл",
            "не обычный файл", {} },
    };
    for (const auto &i : inputs) {
        QTest::addRow("%s, too large", i.name) << i.input << Trouble::TooLarge << i.tooLarge;
        QTest::addRow("%s, FIFO", i.name) << i.input << Trouble::Fifo << i.fifo;
        QTest::addRow("%s, link to a FIFO", i.name) << i.input << Trouble::LinkToFifo << i.link;
        QTest::addRow("%s, folder", i.name) << i.input << Trouble::Folder << i.folder;
        QTest::addRow("%s, missing", i.name) << i.input << Trouble::Missing << i.missing;
    }
}

void tst_BoundedInputs::refusedAtOnce()
{
    QFETCH(Input, input);
    QFETCH(Trouble, trouble);
    QFETCH(QString, message);
    CliScratch scratch;
    QVERIFY(scratch.isValid());
    const QString path = pathOf(input, scratch);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(place(trouble, path));

    QString said;
    QElapsedTimer timer;
    timer.start();
    {
        // Should the reading wait for a writer, it is let go after the bound
        // and the test fails instead of hanging.
        const FifoRelease release(QFileInfo(path).dir().filePath(QStringLiteral("elsewhere.fifo")), std::chrono::seconds(2));
        const FifoRelease direct(path, std::chrono::seconds(2));
        said = read(input, path, scratch);
        QVERIFY2(!release.fired() && !direct.fired(), "the reading waited for a FIFO's writer");
    }
    const qint64 ms = timer.elapsed();
    QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    if (message.isEmpty()) {
        QVERIFY2(said.isEmpty(), qPrintable(said));
        return;
    }
    QVERIFY2(said.contains(message), qPrintable(said));
    QVERIFY2(said.contains(QFileInfo(path).fileName()), qPrintable(said));
}

QString tst_BoundedInputs::pathOf(Input input, const CliScratch &scratch)
{
    switch (input) {
    case Input::Profile:
        return scratch.filePath(QStringLiteral("profile.json"));
    case Input::FuelTable:
        return scratch.filePath(QStringLiteral("fuel.json"));
    case Input::Backup:
        return scratch.filePath(QStringLiteral("backups/861230045678903/20260312T101530.123Z.json"));
    case Input::MessageHeader:
        return scratch.filePath(QStringLiteral("firmware/messages.h"));
    case Input::HexImage:
        return scratch.filePath(QStringLiteral("image.hex"));
    case Input::Settings:
        return scratch.settings();
    }
    return {};
}

QString tst_BoundedInputs::read(Input input, const QString &path, const CliScratch &scratch)
{
    switch (input) {
    case Input::Profile:
        return ConfigProfile::load(path, ProfileKeys::Writable).fileError;
    case Input::FuelTable: {
        CliBench b;
        const int status = b.run(scratch.args({ QStringLiteral("fuel"), QStringLiteral("write"), path }));
        // A table that cannot be read costs no traffic.
        if (status != ExitBadInput || !b.written.isEmpty())
            return QStringLiteral("exit %1 after %2 frames: %3").arg(status).arg(b.written.size()).arg(b.err);
        return b.err;
    }
    case Input::Backup: {
        QStringList warnings;
        const QList<BackupEntry> listed = ConfigBackups::list(scratch.filePath(QStringLiteral("backups")), {}, &warnings);
        if (!listed.isEmpty())
            return QStringLiteral("listed %1").arg(listed.first().path);
        return warnings.join(QLatin1Char('\n'));
    }
    case Input::MessageHeader: {
        MessageCatalogue catalogue;
        catalogue.loadMessages(QFileInfo(path).path() + QLatin1Char('/'));
        return catalogue.problem();
    }
    case Input::HexImage: {
        HexImage image;
        QString error;
        return image.load(path, &error) ? QStringLiteral("loaded") : error;
    }
    case Input::Settings: {
        QStringList warnings;
        XmlStore store(path);
        store.onWarning = [&warnings](const QString &w) { warnings << w; };
        store.open();
        store.close();
        return warnings.join(QLatin1Char('\n'));
    }
    }
    return {};
}

QTEST_GUILESS_MAIN(tst_BoundedInputs)
#include "tst_boundedinputs.moc"
