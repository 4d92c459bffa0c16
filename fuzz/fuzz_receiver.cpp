// The receiver fed arbitrary bytes. The first input byte picks the framing and
// when it switches; log and test handlers read LastFrameData as the real ones do.
#include "link/Link.h"
#include "link/Port.h"
#include "link/Pump.h"

#include <cstddef>
#include <cstdint>

namespace {

class NullPump final : public Pump
{
public:
    // Pauses and waits return at once, so the receiver runs without any event loop.
    void pause(int) override { }
    void waitEvents(int, const std::function<bool()> &) override { }
    void notify() override { }
};

class OpenPort final : public Port
{
public:
    bool open() override { return true; }
    void close() override { }
    bool isOpen() const override { return true; }
    bool write(const QByteArray &) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    NullPump pump;
    Link link(pump);
    OpenPort port;
    link.setPort(&port);
    // Bit 0 of the first byte picks the starting framing. Bit 1 makes it switch partway through
    // the input.
    link.BootloaderMode = data[0] & 1;
    // For example, with size 11 and bit 1 set, switchAt is 5. The first 5 of the 10 remaining
    // bytes go in the starting mode and the other 5 in the other mode.
    const size_t switchAt = (data[0] & 2) ? size / 2 : size;
    size_t seen = 0;
    // Summing every byte makes the handlers read all of LastFrameData.
    auto touch = [&] {
        for (char c : link.LastFrameData)
            seen += static_cast<unsigned char>(c);
    };
    link.onLogFrame = touch;
    link.onTestFrame = touch;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    link.receiveBytes(bytes.left(static_cast<qsizetype>(switchAt)));
    link.BootloaderMode = !link.BootloaderMode;
    link.receiveBytes(bytes.mid(static_cast<qsizetype>(switchAt)));
    // The ring's write index must stay within the ring.
    if (link.RingWriteIndex < 0 || link.RingWriteIndex >= Link::RingSize)
        __builtin_trap();
    // A slot with a nonzero length whose reception is complete must hold exactly that many payload
    // bytes.
    for (const ReceivedFrame &m : link.ReplyRing)
        if (m.payload.size() != m.length && m.received >= m.length && m.length != 0)
            __builtin_trap();
    // Masking with zero always returns 0 while keeping seen in use.
    return static_cast<int>(seen & 0);
}
