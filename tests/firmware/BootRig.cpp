/*
 * Connects the rig's link to its scripted port and sends every report of the bootloader into the
 * rig's lists, timed by the virtual pump's clock. A test can run the bootloader and inspect them
 * afterwards.
 */
#include "BootRig.h"

#include "ConnectLink.h"

#include <QFile>

BootRig::BootRig()
{
    connectLink(link, port);
    link.onTransferErrors = [this](const QString &text) { status.append(text); };
    boot.clock = [this] { return pump.now(); };
    boot.showError = [this](const QString &text) { errors.append(text); };
    // Each question is recorded and answered with the current value of answer.
    boot.ask = [this](const QString &text) {
        questions.append(text);
        return answer;
    };
    boot.onProgress = [this](const Bootloader::Progress &p) { progress.append(p); };
    boot.onErrCnt = [this](qint32 n) { shownErrCnt.append(n); };
}

QString BootRig::file(const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("fw.hex"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

QList<int> BootRig::codesFrom(qsizetype first) const
{
    QList<int> out;
    for (const QByteArray &b : device.bodies().mid(first))
        out.append(b.isEmpty() ? -1 : static_cast<quint8>(b[0]));
    return out;
}
