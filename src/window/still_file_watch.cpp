#include "window/still_file_watch.h"

#include "platform/errors.h"
#include "window/picture_file.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <thread>

namespace {

constexpr qint64 nsPerSecond = 1000000000;
constexpr auto glance = std::chrono::milliseconds(100); // a change shows within this

qint64 ns(const timespec &t)
{
    return qint64(t.tv_sec) * nsPerSecond + t.tv_nsec;
}

} // namespace

bool sameFileState(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && ns(a.st_mtim) == ns(b.st_mtim)
           && ns(a.st_ctim) == ns(b.st_ctim);
}

bool StillFileWatch::recentlyChanged(const struct stat &opened)
{
    // The change time alone: every write and every time set moves it, by the file system's clock.
    // A modification time may be anything a copy kept (a camera's clock ahead would make every
    // file wait).
    const qint64 now = ns(clock());
    const qint64 changed = ns(opened.st_ctim);
    aheadNs_ = std::max(aheadNs_, changed - now);
    return changed > now + aheadNs_ - stillSeconds * nsPerSecond;
}

void StillFileWatch::awaitStill(int fd, const struct stat &opened, const QString &shown)
{
    if (!recentlyChanged(opened))
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(stillSeconds);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(glance, until - now));
        if (stopRequested && stopRequested())
            throw PictureReadStopped{};
        struct stat seen {};
        if (::fstat(fd, &seen) != 0)
            throw PictureFile::cannotRead(shown, errno);
        if (!sameFileState(opened, seen))
            throw PictureFile::inUse(shown);
    }
}
