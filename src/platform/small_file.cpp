/*
 * Reads a file whole into memory, but only if it opens without blocking, is a regular file and
 * holds at most limit bytes; any failure, including growth past the limit during the read, gives
 * nullopt.
 */
#include "platform/small_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> readSmallFile(const QString &path, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return std::nullopt;
    // One byte more than the limit shows a file that grew past it since the fstat.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit)
                return std::nullopt;
            // A full buffer grows to twice its fill plus 4096, capped at limit+1: with limit 100
            // and a full 11-byte buffer it becomes 101 bytes, and filling those too ends the read
            // with nullopt.
            bytes.resize(qsizetype(std::min<qint64>(limit + 1, qint64(filled) * 2 + 4096)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit)
        return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}
