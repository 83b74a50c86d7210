#pragma once
// Where no read lease can be had (not the file's owner, a network file system), nothing tells that
// another program still has a file open for writing. A file that changed moments ago may still be
// arriving, so it is read only once it has stood still for a while; older files cost nothing.
// One watch serves one run of the import.
#include <QString>
#include <ctime>
#include <functional>
#include <sys/stat.h>

class StillFileWatch {
public:
    // How long a recently changed file must stand still before it is read.
    static constexpr int stillSeconds = 2;

    // This machine's wall clock, which the file's times are held against; tests move it.
    std::function<timespec()> clock = [] {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return now;
    };
    // Asked while waiting: true abandons the file (PictureReadStopped).
    std::function<bool()> stopRequested;

    // Returns at once for a file that last changed before the interval; otherwise watches the open
    // file until it has stood still for the whole interval, by this machine's monotonic clock.
    // EFOpenError naming `shown` as a file in use when it changes meanwhile.
    void awaitStill(int fd, const struct stat &opened, const QString &shown);

    // Whether the file's content or inode changed within the interval, by its change time, which no
    // program can set. A file server's clock may run ahead of ours: a change time ahead of this
    // clock shows by how much at least, and the interval is then counted from there, so that such a
    // clock makes no more than the newest files wait. A clock behind ours cannot be seen: its recent
    // files look old.
    bool recentlyChanged(const struct stat &opened);

private:
    qint64 aheadNs_ = 0; // how far the file system's clock has been seen ahead of ours
};

// The same file in the same state: size, times (the change time included, which moves on every
// write and on every time set back) and identity.
bool sameFileState(const struct stat &a, const struct stat &b);
