#include "window/still_file_watch.h"

#include "platform/errors.h"
#include "window/picture_file.h"

#include <algorithm>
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
    const qint64 now = ns(clock());
    aheadNs_ = std::max(aheadNs_, ns(opened.st_ctim) - now);
    const qint64 changed = std::max(ns(opened.st_mtim), ns(opened.st_ctim));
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
