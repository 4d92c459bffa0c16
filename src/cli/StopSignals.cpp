#include "StopSignals.h"

#include "link/Pump.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
int stopPipe[2] = { -1, -1 };
volatile std::sig_atomic_t firstSignal = 0;

// Two buffers for the last word, so that the handler always reads a whole
// one: the other is filled, then made current.
constexpr std::size_t LastWordSize = 1024;
char lastWord[2][LastWordSize];
std::size_t lastWordLength[2] = {};
volatile std::sig_atomic_t currentWord = 0;

void say(const char *text, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= std::size_t(n);
    }
}

void say(const char *text)
{
    say(text, std::strlen(text));
}

void onStopSignal(int sig)
{
    if (firstSignal) {
        // Only async-signal-safe calls from here on.
        say("\ntaviron-cli: stopped at once by a second ");
        say(sig == SIGTERM ? "SIGTERM " : "SIGINT ");
        const int word = currentWord;
        say(lastWord[word], lastWordLength[word]);
        say("\n");
        ::_exit(128 + sig);
    }
    firstSignal = sig;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(stopPipe[1], &b, 1);
}
} // namespace

void StopSignals::install(QCoreApplication &app, Pump &pump)
{
    setLastWord(QStringLiteral("before anything was sent"));
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&pump] {
        char b;
        while (::read(stopPipe[0], &b, 1) > 0) { }
        pump.notify();
    });
    struct sigaction sa
    {
    };
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a system call blocked in a wait with no end of its own
    // (a FIFO's open waiting for a reader) must end with EINTR, so that the
    // tool can stop and give the port back. Qt's own calls repeat themselves.
    sa.sa_flags = 0;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

int StopSignals::received()
{
    // At once, not when the event loop next runs: a wait the signal ended
    // may be asked before it does.
    return firstSignal;
}

void StopSignals::setLastWord(const QString &report)
{
    const int next = 1 - currentWord;
    const QByteArray text = report.toUtf8().left(LastWordSize);
    std::memcpy(lastWord[next], text.constData(), std::size_t(text.size()));
    lastWordLength[next] = std::size_t(text.size());
    currentWord = next;
}
