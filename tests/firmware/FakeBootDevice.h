#pragma once

#include <QByteArray>

#include <QList>
#include <QMap>

#include <functional>

class ScriptedPort;
class VirtualPump;

// A terminal with a bootloader behind a scripted port: it answers 7E in the
// normal framing and the bootloader commands in the AA 77 framing, keeps the
// data of every block it takes (F3 starts a new image), and follows a
// per-command script of answers.
class FakeBootDevice
{
public:
    enum class Answer {
        Ok,
        Refuse,
        Nak,
        Silent, // the request never arrived: nothing done, nothing said
        Empty,
        Lost, // done, and the reply lost on the line
        Late, // done, and the reply comes after the program has sent the frame again
    };
    // Long enough for the program to give up waiting and send the frame again.
    static constexpr int LateMs = 1100;

    FakeBootDevice(ScriptedPort &port, VirtualPump &pump);

    struct Frame
    {
        QByteArray body;
        bool bootFraming;
        qint64 at; // virtual time of the write
    };

    // Answers for the next requests with a code, used up in order; Ok after that.
    QMap<quint8, QList<Answer>> script;
    bool answerSwitch = true; // answer 7E 01 01
    int replyDelayMs = 5;
    // Called for every frame after it has been recorded and answered.
    std::function<void(const Frame &)> onFrame;

    QList<Frame> frames;
    QByteArray image; // the data of every block taken since the last F3, in order

    // The bodies received, for comparing whole exchanges.
    QList<QByteArray> bodies() const;
    int count(quint8 code) const;

private:
    void receive(const QByteArray &written);

    ScriptedPort &m_port;
    VirtualPump &m_pump;
};
