// SIGINT, SIGTERM and SIGHUP handed to the event loop: marked at once, the close run there once.
#include "platform/close_signals.h"

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

void (*handlerOf(int signal))(int)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

int foreignCalls = 0;
void foreignHandler(int) { ++foreignCalls; }

} // namespace

TEST(CloseSignals, EachSignalClosesOnceInTheEventLoop)
{
    struct Case {
        int signal;
        bool beforeTheLoop; // came before the close was handed over
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << (c.beforeTheLoop ? " before the loop" : ""));
        const auto before = handlerOf(c.signal);
        {
            CloseSignals caught;
            int closes = 0;
            if (!c.beforeTheLoop)
                caught.deliverTo([&] { ++closes; });
            EXPECT_FALSE(CloseSignals::requested());
            ASSERT_EQ(std::raise(c.signal), 0);
            // Marked at once, for work that keeps the loop from running; closed only in the loop.
            EXPECT_TRUE(CloseSignals::requested());
            EXPECT_EQ(closes, 0);
            if (c.beforeTheLoop)
                caught.deliverTo([&] { ++closes; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return closes > 0; }, 5000));
            // Nothing else comes through the loop (a second signal would force the end instead).
            QTest::qWait(50);
            EXPECT_EQ(closes, 1);
        }
        // Gone with the object: the earlier action is back and nothing is marked.
        EXPECT_EQ(handlerOf(c.signal), before);
        EXPECT_FALSE(CloseSignals::requested());
    }
}

TEST(CloseSignals, TakesTheSignalsBackFromALibraryThatPutItsOwnInPlace)
{
    struct sigaction foreign {};
    foreign.sa_handler = foreignHandler;
    // Without a CloseSignals there is nothing to take back.
    struct sigaction saved {};
    ::sigaction(SIGINT, &foreign, &saved);
    CloseSignals::retake();
    EXPECT_EQ(handlerOf(SIGINT), foreignHandler);
    ::sigaction(SIGINT, &saved, nullptr);

    CloseSignals caught;
    for (int s : {SIGINT, SIGTERM})
        ::sigaction(s, &foreign, nullptr);
    CloseSignals::retake();
    EXPECT_EQ(handlerOf(SIGINT), handlerOf(SIGHUP));
    EXPECT_EQ(handlerOf(SIGTERM), handlerOf(SIGHUP));
    // One signal only: a second would end the process.
    foreignCalls = 0;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(foreignCalls, 0);
    EXPECT_TRUE(CloseSignals::requested());
}

// When the close does not end the program (its thread is stuck in a call that does not return, as a
// detach on a silent server), the program leaves by itself: with the signal's status, or with status 1
// and a line naming the way the operator asked for it; a further signal ends it at once, and a close
// that ends in time is left alone. A signal's close is not cut short earlier, nor under another
// name, by an operator's close after it.
TEST(CloseSignalsDeathTest, AStuckCloseIsCutShortAndASignalDuringItEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    enum When { afterTheGrace, atOnce };
    struct Case {
        const char *what;
        int first;        // a signal that starts the close; 0: none
        bool esc;         // then the operator's close
        int second;       // then a signal; 0: none
        bool closeEnds;   // the close ends the program within the grace
        std::function<bool(int)> ends;
        const char *said;
        When when;
    };
    const Case cases[] = {
        {"SIGTERM, the close stuck", SIGTERM, false, 0, false, testing::KilledBySignal(SIGTERM),
         "cargafot: SIGTERM: el cierre no terminó en 3 s; fin forzado", afterTheGrace},
        {"SIGHUP, the close stuck", SIGHUP, false, 0, false, testing::KilledBySignal(SIGHUP),
         "cargafot: SIGHUP: el cierre no terminó en 3 s; fin forzado", afterTheGrace},
        {"SIGINT, then SIGTERM", SIGINT, false, SIGTERM, false, testing::KilledBySignal(SIGTERM),
         "cargafot: SIGTERM: segunda señal durante el cierre; fin forzado", atOnce},
        {"SIGTERM, closed in time", SIGTERM, false, 0, true, testing::ExitedWithCode(0), "", afterTheGrace},
        {"Esc, the close stuck", 0, true, 0, false, testing::ExitedWithCode(1),
         "cargafot: Esc: el cierre no terminó en 3 s; fin forzado", afterTheGrace},
        {"Esc, then SIGTERM", 0, true, SIGTERM, false, testing::KilledBySignal(SIGTERM),
         "cargafot: SIGTERM: señal durante el cierre; fin forzado", atOnce},
        {"SIGHUP, then Esc", SIGHUP, true, 0, false, testing::KilledBySignal(SIGHUP),
         "cargafot: SIGHUP: el cierre no terminó en 3 s; fin forzado", afterTheGrace},
        {"Esc, closed in time", 0, true, 0, true, testing::ExitedWithCode(0), "", afterTheGrace},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EXIT(
            {
                {
                    CloseSignals caught;
                    bool closed = false;
                    caught.deliverTo([&] { closed = true; });
                    if (c.first)
                        std::raise(c.first);
                    if (c.esc)
                        CloseSignals::watchClose("Esc");
                    if (c.second)
                        std::raise(c.second);
                    if (c.closeEnds) // a signal's close runs in the event loop
                        QTest::qWaitFor([&] { return closed || !c.first; }, 1000);
                    else // the close's thread is stuck: the loop never runs
                        std::this_thread::sleep_for(std::chrono::seconds(10));
                }
                // Gone with the object: the watchdog does not cut short what follows the close.
                std::this_thread::sleep_for(std::chrono::seconds(CloseSignals::graceSeconds + 1));
                std::exit(0);
            },
            c.ends, c.said);
        if (c.when == afterTheGrace)
            EXPECT_GE(clock.elapsed(), CloseSignals::graceSeconds * 1000);
        else
            EXPECT_LT(clock.elapsed(), CloseSignals::graceSeconds * 1000);
    }
}

// A close the operator asked for waits on the same calls as a signal's; it is watched only when it
// is the first close, and the first way asked for is the one named.
TEST(CloseSignals, WatchesTheOperatorsCloseOnlyWhenItIsTheFirstClose)
{
    // Without a CloseSignals (the window's own tests) nothing is watched, now or by a later object.
    CloseSignals::watchClose("Esc");
    EXPECT_EQ(CloseSignals::watchedClose(), nullptr);
    {
        CloseSignals caught;
        EXPECT_EQ(CloseSignals::watchedClose(), nullptr);
        CloseSignals::watchClose("Esc: Cancelar");
        CloseSignals::watchClose("botón Cerrar");
        EXPECT_STREQ(CloseSignals::watchedClose(), "Esc: Cancelar");
    }
    EXPECT_EQ(CloseSignals::watchedClose(), nullptr);
    {
        // A signal's close keeps its own watch.
        CloseSignals caught;
        ASSERT_EQ(std::raise(SIGTERM), 0);
        CloseSignals::watchClose("Esc");
        EXPECT_EQ(CloseSignals::watchedClose(), nullptr);
    }
}
