#pragma once

#include "FakeBootDevice.h"
#include "ScriptedPort.h"
#include "VirtualPump.h"

#include "firmware/Bootloader.h"
#include "link/Commands.h"
#include "link/Link.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A link on a scripted port with a bootloader device behind it, in virtual
// time, and a bootloader whose every report is kept.
struct BootRig
{
    VirtualPump pump;
    Link link { pump };
    ScriptedPort port { pump };
    FakeBootDevice device { port, pump };
    Bootloader boot { link };
    QTemporaryDir dir;
    QStringList errors;
    QStringList questions;
    bool answer = true;
    QStringList status;
    QList<Bootloader::Progress> progress;
    QList<qint32> shownErrCnt;

    BootRig();

    // Writes the image file; returns its path.
    QString file(const QByteArray &text);
    // The command codes of the frames written from the first-th on.
    QList<int> codesFrom(qsizetype first) const;

    static constexpr int F0 = Commands::cmdBootBlock;
    static constexpr int F1 = Commands::cmdBootImageDone;
    static constexpr int F2 = Commands::cmdBootLeave;
    static constexpr int F3 = Commands::cmdBootEnter;

    // One data record of 16 bytes, and the bytes it carries.
    static inline const QByteArray DataRecord = ":10010000214601360121470136007EFE09D2190140";
    static inline const QByteArray DataBytes = QByteArray::fromHex("214601360121470136007EFE09D21901");
};
