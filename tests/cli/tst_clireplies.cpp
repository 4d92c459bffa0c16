// What the tool makes of a request the terminal refused before it answered,
// or refused altogether: an answer without data is still an answer, however
// many negative replies came first.
#include "CliBench.h"
#include "CliScratch.h"

#include "link/Commands.h"
#include "link/Link.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class tst_CliReplies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void answerWithoutDataAfterRefusals_data();
    void answerWithoutDataAfterRefusals();

private:
    std::unique_ptr<CliScratch> m_scratch;
};

void tst_CliReplies::init()
{
    m_scratch = std::make_unique<CliScratch>();
}

void tst_CliReplies::answerWithoutDataAfterRefusals_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<quint8>("code"); // the request the terminal refuses
    QTest::addColumn<int>("refusals"); // then it answers with no data, unless it refused every frame
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    // Nine negative replies and the answer are ten replies: the reply ring
    // has gone once round when the answer is taken.
    QTest::newRow("read, empty text after 9 refusals") << QStringList { "read" } << quint8(0x01) << 9 << 0 << QString();
    QTest::newRow("mode, no data after 9 refusals") << QStringList { "mode", "1" } << quint8(Commands::cmdSetMode) << 9 << 1
                                                    << "the terminal did not confirm work mode 1 (answered nothing)";
    QTest::newRow("fuel clear, confirmed after 9 refusals")
        << QStringList { "fuel", "clear" } << quint8(Commands::cmdWriteFuelPoint) << 9 << 0 << QString();
    QTest::newRow("mode refused every time") << QStringList { "mode", "1" } << quint8(Commands::cmdSetMode) << Link::MaxFrames
                                             << 1 << "the terminal refused the work mode request 11 times";
    QTest::newRow("fuel clear refused every time") << QStringList { "fuel", "clear" } << quint8(Commands::cmdWriteFuelPoint)
                                                   << Link::MaxFrames << 1 << "the terminal did not answer";
}

void tst_CliReplies::answerWithoutDataAfterRefusals()
{
    QFETCH(QStringList, command);
    QFETCH(quint8, code);
    QFETCH(int, refusals);
    QFETCH(int, status);
    QFETCH(QString, err);
    CliBench b;
    int frames = 0;
    b.answerInstead = [&](ScriptedPort &port, const QByteArray &frame) {
        // preamble, code, ...
        if (frame.size() < 5 || static_cast<quint8>(frame.at(4)) != code)
            return false;
        ++frames;
        port.reply(frames <= refusals ? terminalFrame(Commands::cmdNak, QByteArray(1, char(code))) : terminalFrame(code, {}));
        return true;
    };
    QCOMPARE(b.run(m_scratch->args(command)), status);
    QCOMPARE(frames, std::min(refusals + 1, Link::MaxFrames));
    if (err.isEmpty())
        QVERIFY2(b.err.isEmpty(), qPrintable(b.err));
    else
        QVERIFY2(b.err.contains(err), qPrintable(b.err));
    if (command.first() == QLatin1String("read")) {
        const QJsonObject read = QJsonDocument::fromJson(b.out.toUtf8()).object();
        QVERIFY2(read.contains("ProgrammVersion"), qPrintable(b.out));
        QCOMPARE(read["ProgrammVersion"].toString(), QString());
        QCOMPARE(read["IMEI"].toString(), QString("861230045678903"));
    }
}

QTEST_GUILESS_MAIN(tst_CliReplies)
#include "tst_clireplies.moc"
