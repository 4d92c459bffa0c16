#pragma once

#include "HexImage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class Link;
class Pump;

// The terminal's bootloader as the program drives it: switching the link to
// the bootloader framing, entering the bootloader, sending an Intel HEX image
// block by block with retries, and leaving. The firmware window (and the
// command-line tool) drive it and show what it reports; it never shows
// anything itself.
class Bootloader
{
public:
    // After asking the terminal to pass to its bootloader, before switching
    // the framing: the terminal needs the time to restart into it.
    static constexpr int SwitchWaitMs = 500;
    // After the bootloader has confirmed entry, before the first block.
    static constexpr int EnterWaitMs = 2000;
    // Transactions per block (each of them sends the frame up to eleven times).
    static constexpr int BlockAttempts = 11;
    // Images a run starts: the first and at most two new starts after a block
    // whose reply was lost (the terminal may hold that block twice).
    static constexpr int ImageStarts = 3;

    enum class RunResult {
        Refused, // the image was not read or not accepted; nothing sent
        EnterFailed, // the bootloader did not confirm entry; no block sent
        Finished, // every line done, the image closed and the bootloader left
        Stopped, // the user stopped the run
        LineStopped, // a line of fewer than two characters ended the transfer
        BlockFailed, // a block was refused on every attempt
        PortLost, // the port went away during the run
        ReplyLost, // every image started had a block whose reply was lost
    };

    // Where a run leaves the terminal.
    enum class TerminalState {
        Firmware, // runs its firmware: nothing was asked of it, or a whole image was closed and started
        Bootloader, // waits in its bootloader with its firmware intact; leaving returns to it
        Erased, // an image was started and not finished: it stays in its bootloader until a whole one arrives
    };
    // The sentence that tells the user about a terminal left in this state;
    // empty while its firmware is intact.
    static QString stateText(TerminalState state);

    struct Progress
    {
        int linesDone = 0;
        int linesTotal = 0;
        qint64 bytesSent = 0; // image data bytes the bootloader accepted
        qint64 bytesTotal = 0;
        qint64 msLeft = -1; // estimated; -1 until the first block is through
        int imageStart = 1; // which of the run's images this is, from 1
    };

    // What the run cost on the line.
    struct Counts
    {
        int framesResent = 0; // frames of blocks and entries sent again, inside Transact too
        int negativeReplies = 0;
        int imageStarts = 0; // images started with F3 during the run
        int lostReplyLine = 0; // the line whose reply was lost last, from 1; 0: none
    };

    explicit Bootloader(Link &link);
    ~Bootloader();
    Bootloader(const Bootloader &) = delete;
    Bootloader &operator=(const Bootloader &) = delete;

    // One run over the image file at path: checks the whole image first, then
    // asks the terminal for its bootloader (7E and the switch wait, unless the
    // link is in the bootloader framing already), enters it, sends every line,
    // closes the image and leaves the bootloader. A run that ends before the
    // image is whole sends neither: closing a partial image would let the
    // terminal start it, while its bootloader takes a new attempt.
    RunResult run(const QString &path);
    // The same run over an image already read and checked
    // (HexImage::loadAndCheck) whose questions the user has answered.
    RunResult run(const HexImage &image, const HexImage::Check &check);

    // The window has closed: a terminal taken to its bootloader and not
    // erased is told to leave it, and the link returns to the normal framing.
    void close();

    // Stops a run at its next safe point: between blocks, or between the
    // attempts of one block.
    void exit() { StopRequested = true; }

    TerminalState terminalState() const { return m_state; }
    int linesDone() const { return m_progress.linesDone; }
    const Counts &counts() const { return m_counts; }

    qint32 ErrCnt = 0;
    bool StopRequested = false;

    // --- what the driver hears ---
    std::function<void(const Progress &)> onProgress;
    std::function<void(qint32 errCnt)> onErrCnt;
    std::function<void(const QString &text)> showError;
    // A block's reply was lost at lineNo: the image starts again with F3.
    std::function<void(int lineNo, int imageStart)> onImageRestart;
    // A question about the image; true to go on.
    std::function<bool(const QString &text)> ask;
    // A stop request of the driver's own (the tool's Ctrl+C), looked at
    // where StopRequested is.
    std::function<bool()> stopAsked;
    // Milliseconds from any fixed point (tests pass their virtual clock).
    std::function<qint64()> clock;

private:
    RunResult run(const HexImage &image, const HexImage::Check &check, bool askQuestions);
    // Takes a checked image, asking its questions when told to; its lines, up
    // to the image's end, go to lines.
    bool prepare(const HexImage &image, const HexImage::Check &check, bool askQuestions, QList<QByteArray> &lines);
    void switchToBootloader();
    bool enterBootloader();
    // Converts and sends one line; false when the run must stop.
    bool sendHexLine(const QByteArray &line);
    bool stopRequested() const { return StopRequested || (stopAsked && stopAsked()); }
    // Sends every line of one image; Finished, or what ended it.
    RunResult sendImage(const QList<QByteArray> &lines);
    bool enterForRun();
    bool linkUsable() const;
    void reportProgress();
    void error(const QString &text);

    Link &m_link;
    Pump &m_pump;
    Progress m_progress;
    int m_blocksTotal = 0;
    int m_blocksDone = 0;
    qint64 m_startedAt = 0;
    TerminalState m_state = TerminalState::Firmware;
    RunResult m_lineResult = RunResult::Finished;
    QString m_failure; // what went wrong, for the user
    Counts m_counts;
    int m_lineNo = 0; // the line being sent, from 1
};
