// SIGINT, SIGTERM and SIGHUP handed to the event loop: marked at once, the close run there once.
#include "platform/close_signals.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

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
            // Another signal while the program is closing is not answered again.
            ASSERT_EQ(std::raise(SIGHUP), 0);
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
    foreignCalls = 0;
    ASSERT_EQ(std::raise(SIGINT), 0);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(foreignCalls, 0);
    EXPECT_TRUE(CloseSignals::requested());
}
