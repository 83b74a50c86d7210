#include "platform/close_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

CloseSignals *instance = nullptr;
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t caught = 0;
struct sigaction previous[kSignals.size()];

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    caught = 1;
    const char byte = char(signal);
    // The pipe does not block: when it is full, a byte is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void installHandlers(struct sigaction *old)
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // the blocking calls of a step go on where they were
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, old ? &old[i] : nullptr);
}

} // namespace

CloseSignals::CloseSignals()
{
    caught = 0;
    // Without the pipe the signals keep their default action: they still end the program.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("no pipe for the signals: %s", std::strerror(errno));
        return;
    }
    installHandlers(previous);
    instance = this;
}

CloseSignals::~CloseSignals()
{
    if (instance != this)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    instance = nullptr;
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    caught = 0;
}

void CloseSignals::deliverTo(std::function<void()> close)
{
    if (instance != this)
        return;
    close_ = std::move(close);
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readPipe(); });
}

void CloseSignals::readPipe()
{
    char bytes[64];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (answered_ || !close_)
        return;
    answered_ = true;
    close_();
}

bool CloseSignals::requested()
{
    return caught != 0;
}

void CloseSignals::retake()
{
    if (instance)
        installHandlers(nullptr);
}
