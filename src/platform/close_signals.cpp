#include "platform/close_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};

CloseSignals *instance = nullptr;
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t lastSignal = 0;
struct sigaction previous[kSignals.size()];

// Which close the watchdog follows: the first to begin, a signal's or the operator's. Set by
// compare-and-swap, which the handler may do on a lock-free atomic.
enum Begun : int { nothingBegun, signalBegun, operatorBegun };
std::atomic<int> begun{nothingBegun};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<const char *> operatorWay{nullptr}; // a literal, set once the operator's close begun

// Posted by the handler for every signal (sem_post may be called there), once for the operator's
// close, and once more to stop.
sem_t wakeUps;
std::atomic<bool> stopping{false};
// A plain thread handle: an exit() while the object lives must not trip over a joinable std::thread.
pthread_t watchdog;
bool watching = false;

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    caught = 1;
    lastSignal = signal;
    int none = nothingBegun;
    begun.compare_exchange_strong(none, signalBegun);
    sem_post(&wakeUps);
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

void say(const char *text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

const char *nameOf(int signal)
{
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "SIGHUP";
    }
}

enum class Cut { stuck, secondSignal, signalDuringOperatorClose };

// Leaves at once, as the signal's default action would have: no clean-up runs, since the thread
// that would run it is stuck. Only calls that cannot wait on that thread's locks are used.
[[noreturn]] void forceEnd(int signal, Cut why)
{
    say("cargafot: ");
    say(nameOf(signal));
    switch (why) {
    case Cut::stuck: say(": el cierre no terminó en 3 s; fin forzado\n"); break;
    case Cut::secondSignal: say(": segunda señal durante el cierre; fin forzado\n"); break;
    case Cut::signalDuringOperatorClose: say(": señal durante el cierre; fin forzado\n"); break;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal); // not reached: the default action of the three ends the process
}

// The operator's close that did not end: no signal to take the status from, so a plain failure.
[[noreturn]] void forceEndOfOperatorClose(const char *way)
{
    say("cargafot: ");
    say(way);
    say(": el cierre no terminó en 3 s; fin forzado\n");
    ::_exit(1);
}

timespec graceFromNow()
{
    timespec deadline {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += CloseSignals::graceSeconds;
    return deadline;
}

// After the operator's close began: only the end of the grace, a signal or the stop count.
void watchOperatorClose()
{
    const timespec deadline = graceFromNow();
    for (;;) {
        if (sem_clockwait(&wakeUps, CLOCK_MONOTONIC, &deadline) != 0) {
            // Read only now: a signal's wake-up can come before the way is set.
            if (errno == ETIMEDOUT)
                forceEndOfOperatorClose(operatorWay);
            continue;
        }
        if (stopping)
            return;
        // The operator's own wake-up may come after a signal's when the two raced.
        if (caught)
            forceEnd(lastSignal, Cut::signalDuringOperatorClose);
    }
}

void *watch(void *)
{
    // The handler runs on the other threads; this one only waits.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (sem_wait(&wakeUps) != 0) {
    }
    if (stopping)
        return nullptr;
    if (begun == operatorBegun) {
        watchOperatorClose();
        return nullptr;
    }
    const int first = lastSignal;
    const timespec deadline = graceFromNow();
    while (sem_clockwait(&wakeUps, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno == ETIMEDOUT)
            forceEnd(first, Cut::stuck);
    }
    if (stopping)
        return nullptr;
    forceEnd(lastSignal, Cut::secondSignal);
}

} // namespace

CloseSignals::CloseSignals()
{
    caught = 0;
    lastSignal = 0;
    begun = nothingBegun;
    operatorWay = nullptr;
    // Without the pipe the signals keep their default action: they still end the program.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("no pipe for the signals: %s", std::strerror(errno));
        return;
    }
    sem_init(&wakeUps, 0, 0);
    stopping = false;
    watching = pthread_create(&watchdog, nullptr, watch, nullptr) == 0;
    if (!watching)
        qWarning("no watchdog for the signals: the close is waited for however long it takes");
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
    stopping = true;
    sem_post(&wakeUps);
    if (watching)
        pthread_join(watchdog, nullptr);
    watching = false;
    sem_destroy(&wakeUps);
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
    caught = 0;
    begun = nothingBegun;
    operatorWay = nullptr;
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

void CloseSignals::watchClose(const char *way)
{
    if (!instance || !watching)
        return;
    int none = nothingBegun;
    if (!begun.compare_exchange_strong(none, operatorBegun))
        return;
    operatorWay = way;
    sem_post(&wakeUps);
}

const char *CloseSignals::watchedClose()
{
    return instance && begun == operatorBegun ? operatorWay.load() : nullptr;
}

void CloseSignals::retake()
{
    if (instance)
        installHandlers(nullptr);
}
