/*
 * Frames requests, reads the terminal's byte stream and matches replies to the requests that
 * caused them. Outgoing bodies pass through sendFrame, which pauses the pump, can first drop
 * leftover replies, and then writes the preamble, the body and an XOR checksum. Incoming bytes go
 * one at a time through ReceiveByte's state machine into the ring slot at RingWriteIndex. A frame
 * that checks goes to the log or test callbacks, or is kept in the ring by moving the write index
 * on. Transact sends a frame, then polls the pump and reads the ring from RingReadIndex through
 * look until its reply arrives, a negative reply arrives or its patience runs out.
 */
#include "Link.h"

#include "Commands.h"
#include "LinkLog.h"
#include "Port.h"
#include "Pump.h"

#include <QMutexLocker>
#include <QScopedValueRollback>

Q_LOGGING_CATEGORY(lcLink, "taviron.link", QtWarningMsg)

Link::Link(Pump &pump)
    : m_pump(pump)
{
}

QByteArray Link::preamble() const
{
    return Commands::preamble(BootloaderMode);
}

QString Link::transferErrorsText() const
{
    return QStringLiteral("Ошибок передачи:%1 CRC:%2").arg(NakCount).arg(CrcErrorCount);
}

void Link::SendFrame(const QByteArray &body)
{
    sendFrame(body, false);
}

void Link::sendFrame(const QByteArray &body, bool discardEarlier)
{
    if (!PortConnected)
        return;
    m_pump.pause(FramePauseMs);
    // Transact discards in bootloader mode because bootloader replies carry no block number.
    // PortConnected is checked again afterwards because discarding runs the pump's pending events,
    // and the link may go down while they run.
    if (discardEarlier) {
        discardReplies();
        if (!PortConnected)
            return;
    }
    QByteArray frame = preamble();
    frame.reserve(frame.size() + body.size() + 1);
    frame.append(body);
    // The checksum covers the body only, not the preamble. For example, the body 7F 01 02 gives 7F
    // ^ 01 ^ 02 = 7C.
    quint8 crc = 0;
    for (char c : body)
        crc ^= static_cast<quint8>(c);
    frame.append(static_cast<char>(crc));
    // This is cleared before writing so that a flag left by an earlier frame is not taken as a
    // sign that this frame was answered.
    ReplyEvent = false;
    qCDebug(lcLink).noquote() << "tx" << frame.toHex(' ');
    if (m_port && m_port->isOpen())
        m_port->transmit(frame);
}

void Link::receiveBytes(const QByteArray &bytes)
{
    // Bytes that arrive while no port is open are dropped without touching the receiver state.
    if (!m_port || !m_port->isOpen())
        return;
    for (char c : bytes)
        ReceiveByte(static_cast<quint8>(c));
}

void Link::ReceiveByte(quint8 b)
{
    using State = ReceiverState;
    // LinkLock keeps the receiver from running at the same time as look and discardReplies, which
    // read the same ring, indexes and state.
    QMutexLocker lock(&LinkLock);
    // The frame is assembled directly in the slot at the write index. It survives only if
    // storeReply moves the index on; otherwise the next Hunting byte clears it and reuses it.
    ReceivedFrame &slot = ReplyRing[static_cast<size_t>(RingWriteIndex)];
    // The preamble is picked again for every byte, so a change of BootloaderMode applies from the
    // next byte on.
    const std::array<quint8, Commands::PreambleSize> &pre = Commands::preambleBytes(BootloaderMode);
    switch (m_receiverState) {
    case State::Hunting:
        slot = ReceivedFrame {};
        m_receiverState = b == pre[0] ? State::Preamble1 : State::Hunting;
        break;
    case State::Preamble1:
        m_receiverState = b == pre[1] ? State::Preamble2 : State::Hunting;
        break;
    case State::Preamble2:
        m_receiverState = b == pre[2] ? State::Preamble3 : State::Hunting;
        break;
    case State::Preamble3:
        m_receiverState = b == pre[3] ? State::Code : State::Hunting;
        break;
    case State::Code:
        slot.code = b;
        slot.checksum = b;
        m_receiverState = State::Length;
        break;
    case State::Length:
        slot.length = b;
        slot.checksum ^= b;
        // A length of zero skips the payload. For example, cmdReadRelays' reply 23 00 is closed by
        // the checksum byte 23 ^ 00 = 23.
        if (slot.length > 0)
            slot.payload.resize(slot.length);
        m_receiverState = slot.length > 0 ? State::Payload : State::Checksum;
        break;
    case State::Payload:
        slot.payload[slot.received] = static_cast<char>(b);
        slot.checksum ^= b;
        ++slot.received;
        m_receiverState = slot.received >= slot.length ? State::Checksum : State::Payload;
        break;
    case State::Checksum:
        m_receiverState = State::Hunting;
        // A frame whose checksum fails is neither dispatched nor stored; its slot is reused for
        // the next frame.
        if (b != slot.checksum) {
            ++CrcErrorCount;
            qCDebug(lcLink) << "rx checksum error, code" << slot.code;
            break;
        }
        qCDebug(lcLink).noquote() << "rx" << Commands::name(slot.code) << slot.payload.toHex(' ');
        dispatch(slot);
        break;
    }
}

void Link::dispatch(const ReceivedFrame &frame)
{
    // The log and self-test handlers run here, still under LinkLock.
    if (frame.code == Commands::cmdLog) {
        LastFrameData = frame.payload;
        if (onLogFrame)
            onLogFrame();
    } else if (frame.code == Commands::cmdTestReport) {
        LastFrameData = frame.payload;
        if (onTestFrame)
            onTestFrame();
    } else {
        // Only replies go into the ring. Log and test frames exist only in LastFrameData until the
        // next such frame overwrites them, so Transact can never consume them.
        storeReply();
    }
}

void Link::storeReply()
{
    ++PendingReplies;
    // Moving the index makes the filled slot visible to look. The index wraps after RingSize, so 9
    // becomes 0.
    RingWriteIndex = (RingWriteIndex + 1) % RingSize;
    ReplyEvent = true;
    m_pump.notify();
}

void Link::discardReplies()
{
    // A 0 ms wait whose predicate is never true only takes in events already pending, so bytes
    // already received reach ReceiveByte before the ring is emptied.
    m_pump.waitEvents(0, [] { return false; });
    QMutexLocker lock(&LinkLock);
    if (RingReadIndex != RingWriteIndex || m_receiverState != ReceiverState::Hunting)
        qCDebug(lcLink) << "discarding replies not taken";
    // Emptying the ring only sets the read index equal to the write index. Old slot contents stay
    // in place, but look never reaches them.
    RingReadIndex = RingWriteIndex;
    PendingReplies = 0;
    m_receiverState = ReceiverState::Hunting;
    ReplyEvent = false;
}

bool Link::takeReplyEvent()
{
    const bool signalled = ReplyEvent;
    ReplyEvent = false;
    return signalled;
}

Link::Look Link::look(quint8 code, const ReplyFilter &belongs, TransactionReport &report, QByteArray &payload)
{
    QMutexLocker lock(&LinkLock);
    Look found = Look::Nothing;
    // Only slots filled since the last look: past the write index lie
    // replies taken long ago, which answer nothing sent now.
    while (RingReadIndex != RingWriteIndex) {
        const ReceivedFrame &slot = ReplyRing[static_cast<size_t>(RingReadIndex)];
        RingReadIndex = (RingReadIndex + 1) % RingSize;
        // A negative reply ends the look whatever request it answers. Slots after it stay unread
        // for the next look.
        if (slot.code == Commands::cmdNak) {
            ++report.negative;
            ++NakCount;
            if (!BootloaderMode) {
                if (onTransferErrors)
                    onTransferErrors(transferErrorsText());
            } else if (onBootloaderNak) {
                onBootloaderNak();
            }
            return Look::Negative;
        }
        if (slot.code != code) {
            // Other is kept only as a fallback result; the loop goes on in case this request's own
            // reply is further along.
            found = Look::Other; // the reply to another request
            continue;
        }
        if (belongs && !belongs(slot.payload)) {
            ++report.stale;
            qCDebug(lcLink).noquote() << "passed over a reply of an earlier request" << slot.payload.toHex(' ');
            continue;
        }
        payload = slot.payload;
        return Look::Reply;
    }
    return found;
}

QByteArray Link::Transact(const QByteArray &request, const ReplyFilter &belongs)
{
    return Transact(request, belongs, Patience {});
}

QByteArray Link::Transact(const QByteArray &request, const ReplyFilter &belongs, const Patience &patience)
{
    Q_ASSERT(!request.isEmpty());
    // A refused or unconnected request resets m_lastTransaction, so exchange sees answered as
    // false.
    if (!PortConnected || request.isEmpty() || (mayStartRequest && !mayStartRequest())) {
        m_lastTransaction = {};
        return {};
    }
    // busy() reports true for as long as this call waits; the rollback restores the count on every
    // return path.
    const QScopedValueRollback<int> waiting(m_transactions, m_transactions + 1);
    const quint8 code = static_cast<quint8>(request[0]);
    QByteArray reply;
    bool success = false;
    TransactionReport report;
    // With the default Patience, a silent terminal costs about 11 × (50 + 31 × 30) ms, roughly
    // 10.8 s.
    for (int attempt = 0; attempt < patience.frames && !success; ++attempt) {
        // A closing program or a lost port ends the wait at once instead of
        // spending eleven seconds on frames that cannot go anywhere.
        if (!PortConnected || !m_port || !m_port->isOpen())
            break;
        // The bootloader's replies carry no block number: a reply left over
        // from an earlier frame would acknowledge this one. (A frame sent
        // alone, such as the bootloader's F2, keeps what an exchange in
        // progress still waits for.)
        sendFrame(request, BootloaderMode);
        ++report.frames;
        Look found = Look::Nothing;
        // Replies to other requests, or to an earlier one, do not end the
        // wait: the reply to this frame may still come.
        for (int poll = 0; poll < patience.polls && found != Look::Reply && found != Look::Negative; ++poll) {
            // The wait ends early when a reply is stored or the port drops. takeReplyEvent then
            // says whether anything new reached the ring.
            m_pump.waitEvents(PollMs, [this] { return ReplyEvent || !PortConnected; });
            if (takeReplyEvent())
                found = look(code, belongs, report, reply);
        }
        success = found == Look::Reply;
        // A negative reply does not count as unanswered, yet it is no success either, so the same
        // request is sent again while frames remain.
        report.lastUnanswered = found != Look::Reply && found != Look::Negative;
        if (report.lastUnanswered)
            ++report.unanswered;
    }
    // One pending reply is counted off per Transact at most, and the count never goes below zero.
    if (PendingReplies > 0)
        --PendingReplies;
    report.answered = success;
    m_lastTransaction = report;
    return success ? reply : QByteArray {};
}

std::optional<QByteArray> Link::exchange(const QByteArray &request, const ReplyFilter &belongs)
{
    return exchange(request, belongs, Patience {});
}

std::optional<QByteArray> Link::exchange(const QByteArray &request, const ReplyFilter &belongs, const Patience &patience)
{
    QByteArray reply = Transact(request, belongs, patience);
    // Every path through Transact sets m_lastTransaction, so answered here belongs to this
    // request.
    if (!m_lastTransaction.answered)
        return std::nullopt;
    return reply;
}

Link::Operation::Operation(Link &link, const QString &what)
    : m_link(link)
{
    // Construction pushes and destruction pops the last entry, so nested Operations must end in
    // reverse order of their creation, as scoped objects do.
    m_link.m_operations.append({ what, {} });
    if (m_link.onOperation)
        m_link.onOperation();
}

Link::Operation::~Operation()
{
    m_link.m_operations.removeLast();
    if (m_link.onOperation)
        m_link.onOperation();
}

void Link::operationProgress(int done, int total)
{
    if (m_operations.isEmpty())
        return;
    // Only the innermost operation's progress changes. For example, done 3 and total 10 make
    // operationText read "what: 3 из 10".
    m_operations.last().progress = QStringLiteral("%1 из %2").arg(done).arg(total);
    if (onOperation)
        onOperation();
}

QString Link::operationText() const
{
    if (m_operations.isEmpty())
        return {};
    const Running &r = m_operations.last();
    return r.progress.isEmpty() ? r.what : r.what + QStringLiteral(": ") + r.progress;
}
