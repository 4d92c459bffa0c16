// The bootloader procedure against the simulated terminal in virtual time:
// what the terminal keeps is the image, byte for byte.
#include "ConnectLink.h"
#include "HexImageText.h"
#include "ScriptedPort.h"
#include "ScriptedSim.h"
#include "VirtualPump.h"

#include "firmware/Bootloader.h"
#include "link/Commands.h"
#include "link/Link.h"
#include "sim/SimTerminal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Same wiring as the window tests, but the port is served by ScriptedSim over a SimTerminal built
// from a seed; sim is declared before host, which takes it.
struct Rig
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    SimTerminal sim;
    ScriptedSim host { pump, port, sim };
    Bootloader boot { link };
    QTemporaryDir dir;
    QStringList errors;

    // Seed 3 unless a test gives another.
    explicit Rig(quint32 seed = 3)
        : sim(seed)
    {
        connectLink(link, port);
        // Bootloader times come from the pump clock.
        boot.clock = [this] { return pump.now(); };
        boot.showError = [this](const QString &text) { errors.append(text); };
    }

    QString file(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("fw.hex"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }
};
} // namespace

class tst_FlashSim : public QObject
{
    Q_OBJECT
private slots:
    void imageReachesTheTerminal();
    void stoppedRunLeavesTheTerminalEmpty();
    void lossyLineNeverLoadsAnotherImage_data();
    void lossyLineNeverLoadsAnotherImage();
};

void tst_FlashSim::imageReachesTheTerminal()
{
    const HexImageText image = HexImageText::random(65536, 16, 11);
    Rig rig;
    // A 64 KB random image runs to the end.
    QCOMPARE(rig.boot.run(rig.file(image.text)), Bootloader::RunResult::Finished);
    rig.boot.close();

    // Sizes are compared first, so a mismatch reports both lengths before the byte check.
    QCOMPARE(rig.sim.bootloader().image().size(), image.blockData.size());
    QVERIFY(rig.sim.bootloader().image() == image.blockData);
    // The image was closed on the terminal side as well.
    QVERIFY(rig.sim.bootloader().imageDone());
    QCOMPARE(rig.boot.ErrCnt, 0);
    QVERIFY(rig.errors.isEmpty());
    // F2 restarted the terminal into its firmware; the link talks to it again.
    QVERIFY(!rig.sim.bootloader().active());
    // After leaving its bootloader, the sim answers a firmware read with its own value.
    QCOMPARE(rig.link.Transact(Commands::readParam(Commands::cmdReadFirmware)), rig.sim.readValue(Commands::cmdReadFirmware));
}

void tst_FlashSim::stoppedRunLeavesTheTerminalEmpty()
{
    const HexImageText image = HexImageText::random(4096, 16, 12);
    Rig rig;
    int progressReports = 0;
    // exit() is called at the 100th progress report; the sim then holds 99 blocks, one fewer than
    // the reports.
    rig.boot.onProgress = [&](const Bootloader::Progress &) {
        if (++progressReports == 100)
            rig.boot.exit();
    };
    QCOMPARE(rig.boot.run(rig.file(image.text)), Bootloader::RunResult::Stopped);
    rig.boot.close();

    // Erased, with no image closed: the terminal answers only its bootloader.
    QVERIFY(rig.sim.bootloader().active());
    // The stopped run left the sim erased and in its bootloader.
    QVERIFY(rig.sim.bootloader().erased());
    QVERIFY(!rig.sim.bootloader().imageDone());
    QCOMPARE(rig.sim.bootloader().blocks().size(), 99);
    QCOMPARE(rig.boot.terminalState(), Bootloader::TerminalState::Erased);
    // While only the bootloader answers, the firmware read gets an empty reply.
    QVERIFY(rig.link.Transact(Commands::readParam(Commands::cmdReadFirmware)).isEmpty());

    // It takes a whole image at the next attempt and starts it.
    QCOMPARE(rig.boot.run(rig.file(image.text)), Bootloader::RunResult::Finished);
    rig.boot.close();
    // The second run stores the whole image and leaves the bootloader.
    QVERIFY(rig.sim.bootloader().image() == image.blockData);
    QVERIFY(!rig.sim.bootloader().active());
    QCOMPARE(rig.link.Transact(Commands::readParam(Commands::cmdReadFirmware)), rig.sim.readValue(Commands::cmdReadFirmware));
}

void tst_FlashSim::lossyLineNeverLoadsAnotherImage_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<double>("crcErrorRate");
    QTest::addColumn<double>("dropRate");
    QTest::addColumn<int>("latencyMs");

    // Measured with taviron-sim: 65 blocks became 87, and the window said
    // the firmware was loaded.
    QTest::newRow("broken checksums 15 %") << 3u << 0.15 << 0.0 << 0;
    // Each row pairs one fault kind with the seed that fixes its pattern.
    QTest::newRow("dropped replies 20 %") << 4u << 0.0 << 0.2 << 0;
    QTest::newRow("replies 1 s late") << 1u << 0.0 << 0.0 << 1000;
    QTest::newRow("dropped replies 2 %") << 7u << 0.0 << 0.02 << 0;
}

void tst_FlashSim::lossyLineNeverLoadsAnotherImage()
{
    QFETCH(quint32, seed);
    QFETCH(double, crcErrorRate);
    QFETCH(double, dropRate);
    QFETCH(int, latencyMs);
    const HexImageText image = HexImageText::random(1024, 16, 5);
    // The row's seed fixes which frames the sim corrupts, drops or delays.
    Rig rig(seed);
    rig.sim.faults().crcErrorRate = crcErrorRate;
    rig.sim.faults().dropRate = dropRate;
    rig.sim.faults().latencyMs = latencyMs;

    // The result is taken before close(), which always follows.
    const Bootloader::RunResult result = rig.boot.run(rig.file(image.text));
    rig.boot.close();

    // Loaded means the file's image, byte for byte; anything else is a failure the user is told of.
    if (result == Bootloader::RunResult::Finished) {
        QVERIFY(rig.errors.isEmpty());
        QCOMPARE(rig.sim.bootloader().image().toHex(), image.blockData.toHex());
    } else {
        // The only other outcome accepted is ReplyLost, with exactly one error for the user.
        QCOMPARE(result, Bootloader::RunResult::ReplyLost);
        QCOMPARE(rig.errors.size(), 1);
        QVERIFY2(rig.errors[0].startsWith(QStringLiteral("Прошивка не загружена: ответ терминала на строку")),
            qPrintable(rig.errors[0]));
    }
    // Each row's faults force at least one frame to be sent again.
    QVERIFY(rig.boot.counts().framesResent > 0);
}

QTEST_GUILESS_MAIN(tst_FlashSim)
#include "tst_flashsim.moc"
