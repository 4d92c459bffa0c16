#pragma once

#include "ReceivedFrame.h"
#include "WorkMode.h"

#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Port;
class Pump;

// The link state and the operations on it: the frame writer, the receiver
// and the request/reply transaction. The program creates one and keeps it for
// its lifetime; tests make their own.
class Link
{
public:
    static constexpr int RingSize = 10;
    static constexpr int MaxFrames = 11; // one attempt and up to ten repeats
    static constexpr int PollsPerFrame = 31;
    static constexpr int PollMs = 30;
    static constexpr int FramePauseMs = 50;

    explicit Link(Pump &pump);

    // How long one Transact keeps at it: the frames it sends at most and the
    // polls it waits after each. A probe of a port, or a poll for a terminal
    // that may not be there, asks once; everything else keeps the full count.
    struct Patience
    {
        int frames = MaxFrames;
        int polls = PollsPerFrame;
    };

    void setPort(Port *port) { m_port = port; }
    Port *port() const { return m_port; }
    Pump &pump() const { return m_pump; }

    // Writes one frame: preamble, body, XOR of the body. Nothing is written
    // while PortConnected is false.
    void SendFrame(const QByteArray &body);
    // The port's received-bytes handler: feeds every byte to ReceiveByte.
    void receiveBytes(const QByteArray &bytes);
    // One step of the frame receiver; a complete good frame is dispatched.
    void ReceiveByte(quint8 b);
    // Whether a reply with the request's code answers this request. A reply
    // that carries what it answers (a point's index) can tell one that was
    // meant for an earlier request, or an earlier run, still on its way.
    using ReplyFilter = std::function<bool(const QByteArray &payload)>;

    // Sends the request and waits for the reply with the same code that the
    // filter (when given) takes as this request's; replies it rejects are
    // consumed and the wait goes on. The result is empty both when no answer
    // came and when the answer carries no data: lastTransaction() tells them
    // apart, and exchange() says it in its result.
    QByteArray Transact(const QByteArray &request, const ReplyFilter &belongs = {});
    QByteArray Transact(const QByteArray &request, const ReplyFilter &belongs, const Patience &patience);
    // Transact, with the report's verdict in the result: the reply's payload
    // (perhaps empty), or nothing when the request went unanswered (silence,
    // negative replies only, link down; lastTransaction() says which).
    std::optional<QByteArray> exchange(const QByteArray &request, const ReplyFilter &belongs = {});
    std::optional<QByteArray> exchange(const QByteArray &request, const ReplyFilter &belongs, const Patience &patience);

    // What one Transact did on the line. A request sent again after a frame
    // whose reply did not come may have been carried out twice: the terminal
    // may have taken it and only its reply was lost.
    struct TransactionReport
    {
        int frames = 0; // frames sent
        int unanswered = 0; // frames whose wait ended without their reply or a negative reply
        int negative = 0; // negative replies taken
        int stale = 0; // replies with the request's code that the filter rejected
        bool lastUnanswered = false; // the last frame's wait ended that way
        bool answered = false; // the reply to the request came

        int resent() const { return frames > 0 ? frames - 1 : 0; }
        // Every frame was answered, and only with negative replies.
        bool refused() const { return !answered && frames > 0 && negative == frames; }
        // Some frame went without its reply: a reply was lost or broken on
        // the line, or the terminal was silent.
        bool replyLost() const { return unanswered > 0; }
        // Frames sent again after a frame that got no answer at all.
        int resentAfterSilence() const { return unanswered - (lastUnanswered ? 1 : 0); }
    };
    // The report of the Transact that returned last.
    const TransactionReport &lastTransaction() const { return m_lastTransaction; }

    // Takes in what the port has already received and throws away every
    // reply not yet taken, and a frame half received: none of it answers a
    // frame sent from now on.
    void discardReplies();

    // An operation that uses the port from its first request to its last
    // (a reading, a firmware load, the log switched on): while one runs the
    // window starts no other and says what runs. Operations may nest; the
    // innermost is the one said.
    class Operation
    {
    public:
        Operation(Link &link, const QString &what);
        ~Operation();
        Operation(const Operation &) = delete;
        Operation &operator=(const Operation &) = delete;

    private:
        Link &m_link;
    };
    // The innermost operation's progress: "what: done из total".
    void operationProgress(int done, int total);
    // An operation runs, or a transaction waits for its reply.
    bool busy() const { return !m_operations.isEmpty() || m_transactions > 0; }
    // What runs, as the status bar says it; empty when no operation runs.
    QString operationText() const;

    // The status bar's transfer error text from the present counts.
    QString transferErrorsText() const;

    // The frame preamble of the current mode.
    QByteArray preamble() const;

    // --- link state ---
    std::array<ReceivedFrame, RingSize> ReplyRing {};
    qint32 RingWriteIndex = 0;
    qint32 RingReadIndex = 0;
    qint32 PendingReplies = 0;
    bool ReplyEvent = false; // auto-reset: taking it clears it
    QRecursiveMutex LinkLock;
    QByteArray LastFrameData;
    qint32 CrcErrorCount = 0;
    qint32 NakCount = 0;
    bool PortConnected = false;
    bool BootloaderMode = false;
    ::WorkMode WorkMode = ::WorkMode::Main;

    // --- who hears about what ---
    std::function<void()> onLogFrame; // a log frame is in LastFrameData
    std::function<void()> onTestFrame; // a self-test frame is in LastFrameData
    // A negative reply outside the bootloader: the status bar text to show.
    std::function<void(const QString &)> onTransferErrors;
    // A negative reply in bootloader mode (the firmware window's error count).
    std::function<void()> onBootloaderNak;
    // Asked before each request: false holds it back, and Transact returns no
    // answer at once without writing anything, as on a line being closed.
    // The command-line tool stops here, between requests, when asked to.
    std::function<bool()> mayStartRequest;
    // An operation began, ended or moved on: operationText() has changed.
    std::function<void()> onOperation;

private:
    // Where the receiver is in a frame: each state names the byte it waits
    // for. A byte that breaks the preamble sends it back to hunting without
    // being looked at again as a first preamble byte.
    enum class ReceiverState : quint8 {
        Hunting, // for the first preamble byte; every byte here clears the slot
        Preamble1,
        Preamble2,
        Preamble3,
        Code,
        Length,
        Payload,
        Checksum,
    };

    void dispatch(const ReceivedFrame &frame);

    // What one look into the ring found for the request with this code.
    enum class Look { Reply, Negative, Other, Nothing };
    Look look(quint8 code, const ReplyFilter &belongs, TransactionReport &report, QByteArray &payload);

    void sendFrame(const QByteArray &body, bool discardEarlier);
    bool takeReplyEvent();
    void storeReply();

    Pump &m_pump;
    Port *m_port = nullptr;
    ReceiverState m_receiverState = ReceiverState::Hunting;
    TransactionReport m_lastTransaction;
    struct Running
    {
        QString what;
        QString progress; // "17 из 38"; empty until told
    };
    QList<Running> m_operations; // outermost first
    int m_transactions = 0; // waiting for their replies
};
