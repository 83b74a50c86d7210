#pragma once
// Ending by signal: SIGINT, SIGTERM and SIGHUP are caught and handed to the event loop, where they
// close the program the way its main window closes. A signal handler may do next to nothing, so the
// handler only marks the signal and writes a byte into a pipe that the event loop watches.
// The close runs on the window's thread, which may be stuck inside a database call (a server that
// does not answer), so a watchdog thread of its own ends the program at once, with the signal's
// usual status, when the close has not ended it 3 s after the signal, or when a second one comes.
// A close that the operator asks for is watched the same way, since it waits on the same calls.
#include <functional>
#include <memory>

class QSocketNotifier;

class CloseSignals {
public:
    // Catches the three signals from now on; the actions they had come back with the object's end,
    // and so does the watchdog end. One object at a time.
    CloseSignals();
    ~CloseSignals();
    CloseSignals(const CloseSignals &) = delete;
    CloseSignals &operator=(const CloseSignals &) = delete;

    // Calls `close` in the event loop for the first signal; one that came before this call is
    // answered as soon as the loop runs. A later signal forces the end instead.
    void deliverTo(std::function<void()> close);

    // Whether a signal has come. Work that keeps the event loop from running asks it between its
    // pieces, so that the close is not held up until it ends.
    static bool requested();

    // Watches a close the operator asked for (a key, a button, the close box): when it has not ended
    // the program 3 s later, the program leaves with status 1 and a line that names `way`, a literal
    // (the watchdog reads it later); a signal meanwhile ends it at once with the signal's status.
    // Does nothing while no CloseSignals exists or once a close is watched: a signal's keeps its own.
    static void watchClose(const char *way);
    // The way of the operator's close being watched; nullptr while none is.
    static const char *watchedClose();

    // Puts the handlers back after a library replaced them with its own (the Firebird client does at
    // its first attachment). Does nothing while no CloseSignals exists.
    static void retake();

    // How long the close may take after the first signal or the operator's close.
    static constexpr int graceSeconds = 3;

private:
    void readPipe();

    std::function<void()> close_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool answered_ = false;
};
