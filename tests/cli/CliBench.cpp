/*
 * Runs the command-line tool inside the test's own process. Each run gives Cli in-memory buffers
 * for output, error and input, plus a port factory. The factory either reuses the last port
 * (oneLine) or makes a new scripted port driven by a ScriptedSim on the bench's single
 * SimTerminal, and it can wrap the port's device with the answerInstead hook and a vanish trigger.
 * After the run, the printed text and the frames written during that run are stored on the bench,
 * and requests() strips each frame down to its body.
 */
#include "CliBench.h"

#include "cli/Cli.h"

#include <QBuffer>
#include <QTextStream>

CliBench::CliBench(quint32 seed)
    : sim(seed)
{
}

CliBench::~CliBench() = default;

int CliBench::run(const QStringList &args, const QByteArray &stdinText)
{
    QByteArray outBytes;
    QByteArray errBytes;
    QByteArray inBytes = stdinText;
    QBuffer outBuffer(&outBytes);
    QBuffer errBuffer(&errBytes);
    QBuffer inBuffer(&inBytes);
    outBuffer.open(QIODevice::WriteOnly);
    errBuffer.open(QIODevice::WriteOnly);
    inBuffer.open(QIODevice::ReadOnly);
    QTextStream outStream(&outBuffer);
    QTextStream errStream(&errBuffer);
    QTextStream inStream(&inBuffer);

    ScriptedPort *port = nullptr;
    portOpened = false;
    // On a reused line the port already holds frames from earlier runs. Their count is remembered
    // so that only this run's frames are kept at the end.
    const qsizetype writtenBefore = oneLine && !m_ports.empty() ? m_ports.back()->written.size() : 0;
    auto factory = [&](const QString &name) -> std::shared_ptr<Port> {
        if (oneLine && !m_ports.empty()) {
            port = m_ports.back().get();
            portOpened = !failOpen;
            return m_ports.back();
        }
        auto p = std::make_shared<ScriptedPort>(pump);
        Port::Settings s = p->settings();
        s.name = name;
        p->setSettings(s);
        p->failOpen = failOpen;
        // Hosts stay in m_hosts after the run and all share sim, so the terminal's state carries
        // over from run to run.
        m_hosts.push_back(std::make_unique<ScriptedSim>(pump, *p, sim));
        if (answerInstead) {
            // Wraps the previous device, captured by value: the hook sees each frame first, and
            // the terminal gets it only when the hook returns false.
            p->device = [this, port = p.get(), device = p->device](const QByteArray &written) {
                if (!answerInstead(*port, written))
                    device(written);
            };
        }
        if (vanishAfterFrames > 0) {
            p->device = [this, port = p.get(), device = p->device](const QByteArray &written) {
                device(written);
                // Fires only when the count equals vanishAfterFrames exactly. vanish is scheduled
                // on the pump with a delay of 2 rather than called inside the write.
                if (port->written.size() == vanishAfterFrames)
                    pump.schedule(2, [port] { port->vanish(); });
            };
        }
        m_ports.push_back(p);
        port = p.get();
        portOpened = !failOpen;
        return p;
    };
    Cli cli(pump, factory, outStream, errStream, inStream);
    cli.stopSignal = stopSignal;
    // Cli expects the program name first.
    const int status = cli.run(QStringList { QStringLiteral("taviron-cli") } + args);
    // QTextStream buffers its output, so it is flushed before the bytes are read.
    outStream.flush();
    errStream.flush();
    out = QString::fromUtf8(outBytes);
    err = QString::fromUtf8(errBytes);
    // If no port was opened, the run leaves no frames.
    written = port ? port->written.mid(writtenBefore) : QList<QByteArray> {};
    return status;
}

QStringList CliBench::requests() const
{
    QStringList list;
    for (const QByteArray &frame : written)
        list << QString::fromLatin1(frame.mid(4, frame.size() - 5).toHex(' '));
    return list;
}
