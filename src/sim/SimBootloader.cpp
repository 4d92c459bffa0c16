/*
 * Models a bootloader session with flags. bootEnter clears the blocks and marks the firmware
 * erased. block appends only between bootEnter and imageComplete. imageComplete clears the erased
 * mark, and leave keeps the bootloader active while the firmware stays erased.
 */
#include "SimBootloader.h"

namespace {
const QByteArray Done(1, 0);
const QByteArray Refused(1, 1);
} // namespace

QByteArray SimBootloader::image() const
{
    QByteArray all;
    for (const QByteArray &b : m_blocks)
        all.append(b);
    return all;
}

void SimBootloader::enter()
{
    m_active = true;
    m_ready = false;
}

QByteArray SimBootloader::bootEnter()
{
    // A new run starts from an empty image, as the flash is erased on entry.
    m_ready = true;
    m_imageDone = false;
    m_erased = true;
    m_blocks.clear();
    return Done;
}

QByteArray SimBootloader::block(const QByteArray &data)
{
    if (!m_ready || m_imageDone)
        return Refused;
    m_blocks.append(data);
    return Done;
}

QByteArray SimBootloader::imageComplete()
{
    // Without a prior bootEnter the close is refused and erased keeps its value.
    m_imageDone = m_ready;
    if (m_imageDone)
        m_erased = false;
    return m_imageDone ? Done : Refused;
}

bool SimBootloader::leave()
{
    m_ready = false;
    m_active = m_erased;
    return !m_active;
}
