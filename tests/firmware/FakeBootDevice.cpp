/*
 * Plays the terminal behind a scripted port: each write is recorded as a frame, answered by its
 * framing and code, and then passed to onFrame. A write without the boot prefix gets a reply only
 * to the bootloader-switch command. A boot-framed write other than leave takes the next scripted
 * answer for its code, or Ok once the script is used up.
 */
#include "FakeBootDevice.h"

#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "link/Commands.h"

FakeBootDevice::FakeBootDevice(ScriptedPort &port, VirtualPump &pump)
    : m_port(port)
    , m_pump(pump)
{
    m_port.device = [this](const QByteArray &written) { receive(written); };
}

QList<QByteArray> FakeBootDevice::bodies() const
{
    QList<QByteArray> out;
    for (const Frame &f : frames)
        out.append(f.body);
    return out;
}

int FakeBootDevice::count(quint8 code) const
{
    int n = 0;
    for (const Frame &f : frames)
        n += !f.body.isEmpty() && static_cast<quint8>(f.body[0]) == code;
    return n;
}

void FakeBootDevice::receive(const QByteArray &written)
{
    const bool boot = written.startsWith(QByteArrayLiteral("\xAA\x77\xAA\x77"));
    // The body drops the four prefix bytes and the final byte; the time is the pump's virtual now.
    const Frame frame { written.mid(4, written.size() - 5), boot, m_pump.now() };
    frames.append(frame);
    const quint8 code = frame.body.isEmpty() ? 0 : static_cast<quint8>(frame.body[0]);

    if (!boot) {
        if (code == Commands::cmdBootloader && answerSwitch)
            m_port.reply(terminalFrame(code, QByteArrayLiteral("\x00")), replyDelayMs);
    } else if (code != Commands::cmdBootLeave) {
        // takeFirst uses up the answer, so a script of {Refuse, Ok} refuses the first block and
        // accepts the one sent again.
        const Answer answer = script[code].isEmpty() ? Answer::Ok : script[code].takeFirst();
        // Lost and Late still count as taken, which is how a block sent again can be stored twice.
        const bool done = answer == Answer::Ok || answer == Answer::Lost || answer == Answer::Late;
        if (done && code == Commands::cmdBootEnter)
            image.clear();
        // The first two body bytes, the code among them, are skipped before the block's data is
        // appended.
        if (done && code == Commands::cmdBootBlock)
            image.append(frame.body.mid(2));
        const QByteArray accepted = terminalFrame(code, QByteArrayLiteral("\x00"), true);
        switch (answer) {
        case Answer::Ok:
            m_port.reply(accepted, replyDelayMs);
            break;
        case Answer::Late:
            m_port.reply(accepted, LateMs);
            break;
        case Answer::Lost:
            break;
        case Answer::Refuse:
            m_port.reply(terminalFrame(code, QByteArrayLiteral("\x01"), true), replyDelayMs);
            break;
        case Answer::Nak:
            m_port.reply(terminalFrame(Commands::cmdNak, {}, true), replyDelayMs);
            break;
        case Answer::Empty:
            m_port.reply(terminalFrame(code, {}, true), replyDelayMs);
            break;
        case Answer::Silent:
            break;
        }
    }
    if (onFrame)
        onFrame(frame);
}
