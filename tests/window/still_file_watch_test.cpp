// Files read where no lease tells whether another program still writes them: a file that changed
// moments ago is watched until it stands still, and one that goes on changing is in use.
#include "window/no_leases.h"
#include "window/picture_file.h"
#include "window/still_file_watch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr qint64 second = 1000000000;

// Splits a nanosecond count into seconds and nanoseconds: 1500000000 gives {1, 500000000}.
timespec at(qint64 ns)
{
    return timespec{time_t(ns / second), long(ns % second)};
}

qint64 nsOf(const timespec &t)
{
    return qint64(t.tv_sec) * second + t.tv_nsec;
}

// Real wall-clock time, the same kind of clock that stamps the file's times.
qint64 wallNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nsOf(now);
}

// Only the change and modification times are set; every other field stays zero, which is all
// recentlyChanged is given here.
struct stat changedAt(qint64 ctime, qint64 mtime)
{
    struct stat s {};
    s.st_ctim = at(ctime);
    s.st_mtim = at(mtime);
    return s;
}

QTemporaryDir makeDir()
{
    const QString base = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    return base.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir(base).filePath("still-XXXXXX"));
}

} // namespace

TEST(StillFileWatch, ARecentChangeIsToldByTheChangeTimeAndAClockAheadIsAllowedFor)
{
    const qint64 now = qint64(1700000000) * second;
    const qint64 hour = 3600 * second;
    struct Look {
        const char *label;
        qint64 clock, ctime, mtime;
        bool recent;
    };
    // The looks of a case share one watch, so a later look is judged after the earlier ones. For
    // the server an hour ahead, the cases expect later files to be measured against that lead. At
    // clock now+5s, a change time of now+hour-5s is ten seconds old and not recent, while
    // now+hour+4s is one second old and recent.
    struct Case {
        const char *label;
        std::vector<Look> looks; // in turn, on one watch
    } cases[] = {
        {"one clock",
         {{"written a second ago", now, now - second, now - second, true},
          {"three seconds ago", now, now - 3 * second, now - 3 * second, false},
          {"its time put back a day", now, now - second, now - 24 * hour, true},
          {"a time kept from a clock a day ahead", now, now - 24 * hour, now + 24 * hour, false}}},
        {"a server an hour ahead",
         {{"the newest file: nothing to tell it by", now, now + hour, now + hour, true},
          {"five seconds older, looked at later", now + 5 * second, now + hour - 5 * second, now + hour - 5 * second, false},
          {"changed a second ago by its clock", now + 5 * second, now + hour + 4 * second, now + hour + 4 * second, true},
          {"last week's", now + 6 * second, now - 7 * 24 * hour, now - 7 * 24 * hour, false}}},
        // Cannot be told from a file's times: a file written now looks an hour old.
        {"a server an hour behind", {{"written now", now, now - hour, now - hour, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        StillFileWatch watch;
        qint64 clock = 0;
        // The lambda captures clock by reference, so setting clock for each look moves the watch's
        // time without replacing the callable.
        watch.clock = [&] { return at(clock); };
        for (const Look &look : c.looks) {
            SCOPED_TRACE(look.label);
            clock = look.clock;
            EXPECT_EQ(watch.recentlyChanged(changedAt(look.ctime, look.mtime)), look.recent);
        }
    }
}

TEST(StillFileWatch, WithoutALeaseAFreshFileIsReadOnceStillAndOneThatChangesIsInUse)
{
    const NoLeases noLeases;
    QTemporaryDir dir = makeDir();
    const QString path = dir.filePath("A1.jpg");
    // 100000 bytes is more than one 65535-byte segment, so readWhole loops: 65535 bytes, then
    // 34465, then a read of 0 ends it.
    const QByteArray bytes(100000, 'p');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const QByteArray raw = QFile::encodeName(path);
    const auto readWhole = [](PictureFile &file) {
        QByteArray all, segment(65535, Qt::Uninitialized);
        // The loop stops when read returns 0; left(got) keeps only the bytes filled in this round.
        while (const qsizetype got = file.read(segment.data(), segment.size()))
            all += segment.left(got);
        return all;
    };

    // Just written: waited for, then read whole.
    {
        StillFileWatch watch;
        int glances = 0;
        // Counts each call and never asks to stop; a count above zero shows the watch polled while
        // it waited.
        watch.stopRequested = [&] { return ++glances, false; };
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<PictureFile> file = PictureFile::open(raw, path, &watch);
        ASSERT_TRUE(file);
        // The file was written just before this open, so the open cannot finish before the file
        // has stood still for stillSeconds.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(StillFileWatch::stillSeconds));
        EXPECT_GT(glances, 0);
        EXPECT_EQ(readWhole(*file), bytes);
    }
    // Changed more than the interval ago by our clock: no wait at all.
    {
        StillFileWatch watch;
        // A clock ten seconds ahead of real time makes the fresh file look ten seconds old, so
        // stopRequested must never be called.
        watch.clock = [] { return at(wallNow() + 10 * second); };
        bool asked = false;
        watch.stopRequested = [&] { return asked = true, false; };
        const std::unique_ptr<PictureFile> file = PictureFile::open(raw, path, &watch);
        ASSERT_TRUE(file);
        EXPECT_FALSE(asked);
        EXPECT_EQ(readWhole(*file), bytes);
    }
    // A stop while watching abandons the file.
    {
        StillFileWatch watch;
        // A clock one second behind keeps the file looking recent, so a wait starts. The first
        // poll asks to stop, and open throws PictureReadStopped.
        watch.clock = [] { return at(wallNow() - second); };
        watch.stopRequested = [] { return true; };
        EXPECT_THROW(PictureFile::open(raw, path, &watch), PictureReadStopped);
    }
    // Still arriving: a writer adds to it while it is watched.
    std::atomic<bool> writing{true};
    std::atomic<int> writes{0};
    // Appends and flushes every 50 ms so the file keeps changing for as long as it is watched.
    std::thread writer([&] {
        QFile f(path);
        if (!f.open(QIODevice::Append))
            return;
        while (writing) {
            f.write("more");
            f.flush();
            ++writes;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Waits for the first write, so the watch starts on a file that is already growing.
    while (writes == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    try {
        StillFileWatch watch;
        PictureFile::open(raw, path, &watch);
        ADD_FAILURE() << "a file being written was read";
    } catch (const EFOpenError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1\". The process cannot access the file because it "
                                              "is being used by another process")
                                   .arg(path));
    }
    // The writer must be stopped and joined before the thread object is destroyed: destroying a
    // joinable std::thread calls std::terminate.
    writing = false;
    writer.join();
}
