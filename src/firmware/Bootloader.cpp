#include "Bootloader.h"

#include "FirmwareLog.h"
#include "HexImage.h"
#include "HexLineToBlock.h"

#include "link/Commands.h"
#include "link/Link.h"
#include "link/Port.h"
#include "link/Pump.h"

#include <QElapsedTimer>

Q_LOGGING_CATEGORY(lcFirmware, "taviron.firmware", QtWarningMsg)

namespace {
const auto NoEarlyEnd = [] { return false; };

// The bootloader accepts a request with a reply whose first byte is 0.
bool succeeded(const QByteArray &reply)
{
    return !reply.isEmpty() && reply[0] == 0;
}

QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}
} // namespace

Bootloader::Bootloader(Link &link)
    : m_link(link)
    , m_pump(link.pump())
{
    clock = [timer = startedTimer()] { return timer.elapsed(); };
    // Negative replies during a run belong to the run's error count.
    m_link.onBootloaderNak = [this] { ++ErrCnt; };
}

Bootloader::~Bootloader()
{
    m_link.onBootloaderNak = nullptr;
}

QString Bootloader::stateText(TerminalState state)
{
    // A terminal with its firmware intact goes back to it; only an erased one is the user's concern.
    return state == TerminalState::Erased ? QStringLiteral("Терминал остался в режиме загрузчика: загрузите прошивку снова")
                                          : QString();
}

void Bootloader::switchToBootloader()
{
    qCDebug(lcFirmware) << "asking the terminal for its bootloader";
    m_link.Transact(Commands::bootloader()); // whatever the terminal answers
    m_pump.waitEvents(SwitchWaitMs, NoEarlyEnd);
    m_link.BootloaderMode = true;
    if (m_state == TerminalState::Firmware)
        m_state = TerminalState::Bootloader;
}

void Bootloader::close()
{
    // Only a terminal whose firmware is intact has anything to return to.
    if (m_link.BootloaderMode && m_state == TerminalState::Bootloader) {
        m_link.SendFrame(Commands::bootLeave());
        m_state = TerminalState::Firmware;
    }
    m_link.BootloaderMode = false;
}

bool Bootloader::linkUsable() const
{
    return m_link.PortConnected && m_link.port() && m_link.port()->isOpen();
}

bool Bootloader::enterBootloader()
{
    const bool ok = succeeded(m_link.Transact(Commands::bootEnter()));
    qCDebug(lcFirmware) << "bootloader entry" << (ok ? "confirmed" : "failed");
    return ok;
}

void Bootloader::error(const QString &text)
{
    qCWarning(lcFirmware).noquote() << text;
    if (showError)
        showError(text);
}

void Bootloader::reportProgress()
{
    if (m_blocksDone > 0 && m_blocksTotal > m_blocksDone)
        m_progress.msLeft = (clock() - m_startedAt) * (m_blocksTotal - m_blocksDone) / m_blocksDone;
    else
        m_progress.msLeft = m_blocksDone > 0 ? 0 : -1;
    if (onProgress)
        onProgress(m_progress);
}

bool Bootloader::prepare(const HexImage &image, const HexImage::Check &check, bool askQuestions, QList<QByteArray> &lines)
{
    if (!check.refusal.isEmpty()) {
        error(check.refusal);
        return false;
    }
    for (const QString &question : askQuestions ? check.questions : QStringList()) {
        if (!ask || !ask(question)) {
            qCInfo(lcFirmware).noquote() << "image declined:" << question;
            return false;
        }
    }
    m_progress = Progress {};
    m_progress.linesTotal = static_cast<int>(check.lines);
    m_progress.bytesTotal = check.dataBytes;
    m_blocksTotal = check.blocks;
    m_blocksDone = 0;
    lines = image.lines().mid(0, check.lines);
    return true;
}

Bootloader::RunResult Bootloader::run(const QString &path)
{
    HexImage image;
    const HexImage::Check check = image.loadAndCheck(path);
    return run(image, check, true);
}

Bootloader::RunResult Bootloader::run(const HexImage &image, const HexImage::Check &check)
{
    return run(image, check, false);
}

Bootloader::RunResult Bootloader::run(const HexImage &image, const HexImage::Check &check, bool askQuestions)
{
    m_link.NakCount = 0;
    m_link.CrcErrorCount = 0;
    if (m_link.onTransferErrors)
        m_link.onTransferErrors(m_link.transferErrorsText());
    ErrCnt = 0;
    if (onErrCnt)
        onErrCnt(ErrCnt);
    m_counts = Counts {};
    m_failure.clear();
    StopRequested = false;

    // The whole image is read and checked before the terminal hears of it.
    QList<QByteArray> lines;
    if (!prepare(image, check, askQuestions, lines))
        return RunResult::Refused;
    if (stopRequested())
        return RunResult::Stopped;
    // The first run of a session takes the terminal to its bootloader; a run
    // after one that failed finds it there.
    if (!m_link.BootloaderMode)
        switchToBootloader();

    // Every F3 starts a new image, so an image that may hold a block twice is
    // sent again from its beginning; success means every block after the
    // last F3 was taken exactly once.
    RunResult result = RunResult::Finished;
    for (int start = 1; start <= ImageStarts; ++start) {
        if (!enterForRun()) {
            if (start == 1) {
                m_counts.negativeReplies = m_link.NakCount;
                m_failure = QStringLiteral("Ошибка перехода в режим bootloaderа!");
                result = RunResult::EnterFailed;
            } else {
                m_failure = QStringLiteral("Прошивка не загружена: ответ терминала на строку %1 потерян, "
                                           "а образ не удалось начать заново.")
                                .arg(m_counts.lostReplyLine);
                result = RunResult::ReplyLost;
            }
            break;
        }
        m_state = TerminalState::Erased;
        m_pump.waitEvents(EnterWaitMs, [this] { return stopRequested(); });
        m_progress.linesDone = 0;
        m_progress.bytesSent = 0;
        m_progress.imageStart = start;
        m_blocksDone = 0;
        m_startedAt = clock();
        reportProgress();
        result = sendImage(lines);
        if (result != RunResult::ReplyLost)
            break;
        if (start == ImageStarts) {
            m_failure
                = QStringLiteral("Прошивка не загружена: ответ терминала на строку %1 потерян.").arg(m_counts.lostReplyLine);
            break;
        }
        qCInfo(lcFirmware) << "reply to line" << m_counts.lostReplyLine << "lost; starting the image again";
        if (onImageRestart)
            onImageRestart(m_counts.lostReplyLine, start + 1);
    }
    m_counts.negativeReplies = m_link.NakCount;
    qCDebug(lcFirmware) << "run ends after" << m_progress.linesDone << "of" << lines.size() << "lines";
    if (result == RunResult::Finished) {
        m_link.Transact(Commands::bootImageDone()); // whatever the bootloader answers
        m_link.SendFrame(Commands::bootLeave());
        m_state = TerminalState::Firmware;
    } else if (result == RunResult::LineStopped) {
        m_failure = QStringLiteral("Передача закончилась на строке %1: в ней меньше двух символов.").arg(m_lineNo);
    }
    if (!m_failure.isEmpty()) {
        const QString state = stateText(m_state);
        error(state.isEmpty() ? m_failure : m_failure + QLatin1Char('\n') + state);
    }
    return result;
}

bool Bootloader::enterForRun()
{
    const bool ok = enterBootloader();
    const Link::TransactionReport &r = m_link.lastTransaction();
    m_counts.framesResent += r.resent();
    if (ok)
        ++m_counts.imageStarts;
    return ok;
}

Bootloader::RunResult Bootloader::sendImage(const QList<QByteArray> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A stop while entering or waiting: no block goes out after it.
        if (stopRequested())
            return RunResult::Stopped;
        m_lineNo = static_cast<int>(i + 1);
        if (!sendHexLine(lines[i]))
            return m_lineResult;
        m_progress.linesDone = static_cast<int>(i + 1);
        reportProgress();
        m_pump.waitEvents(0, NoEarlyEnd); // "Выход" is handled here at the latest
        if (stopRequested())
            return RunResult::Stopped;
    }
    return RunResult::Finished;
}

bool Bootloader::sendHexLine(const QByteArray &line)
{
    const HexLineResult converted = HexLineToBlock(line);
    if (converted.outcome == HexOutcome::Stop) {
        m_lineResult = RunResult::LineStopped;
        return false;
    }
    if (converted.outcome == HexOutcome::Skip)
        return true;

    bool accepted = false;
    bool lost = false;
    // A frame sent again after one whose reply did not come: the terminal may
    // have stored the block and only the reply was lost. A refusal or a
    // negative reply means the block was not taken, so sending it again is safe.
    bool uncertain = false;
    bool lastUnanswered = false;
    int frames = 0;
    for (int attempt = 1; attempt <= BlockAttempts && !accepted && !uncertain; ++attempt) {
        // A lost port cannot take the block.
        if (!linkUsable()) {
            lost = true;
            break;
        }
        if (attempt > 1 && stopRequested())
            break;
        accepted = succeeded(m_link.Transact(converted.block));
        const Link::TransactionReport &r = m_link.lastTransaction();
        frames += r.frames;
        uncertain = r.resentAfterSilence() > 0 || (lastUnanswered && r.frames > 0);
        lastUnanswered = r.lastUnanswered;
        // Negative replies count themselves; frames sent again because no
        // reply came count here.
        ErrCnt += r.resentAfterSilence();
        if (attempt > 1)
            ++ErrCnt;
    }
    m_counts.framesResent += qMax(0, frames - 1);
    if (onErrCnt)
        onErrCnt(ErrCnt);
    if (uncertain) {
        m_counts.lostReplyLine = m_lineNo;
        m_lineResult = RunResult::ReplyLost;
        return false;
    }
    if (accepted) {
        ++m_blocksDone;
        m_progress.bytesSent += converted.block.size() - 2;
        return true;
    }
    if (lost) {
        m_lineResult = RunResult::PortLost;
        m_failure = QStringLiteral("Связь с терминалом потеряна, прошивка не закончена.");
    } else if (stopRequested()) {
        m_lineResult = RunResult::Stopped;
    } else {
        m_lineResult = RunResult::BlockFailed;
        m_failure = QStringLiteral("Ошибка прошивки!");
    }
    return false;
}
