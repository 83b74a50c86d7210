#include "window/picture_file.h"

#include "platform/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

EFOpenError cannotOpen(const QString &shown, const QString &why)
{
    return EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, why));
}

EFOpenError cannotRead(const QString &shown, int error)
{
    return EFOpenError(QStringLiteral("Error reading file \"%1\". %2").arg(shown, systemErrorText(error)));
}

const QString inUse = QStringLiteral("The process cannot access the file because it is being used by another process");
const QString changed = QStringLiteral("The file changed while it was being read");

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

std::unique_ptr<PictureFile> PictureFile::open(const QByteArray &path, const QString &shown)
{
    // Non-blocking, so that a FIFO put in place of the file cannot hang the window.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Gone since the folder was listed; a link to nothing is still there, and fails.
        struct stat link {};
        if (error == ENOENT && ::lstat(path.constData(), &link) != 0 && errno == ENOENT)
            return nullptr;
        // Another program holds a write lease on it.
        if (error == EWOULDBLOCK)
            throw cannotOpen(shown, inUse);
        throw cannotOpen(shown, systemErrorText(error));
    }
    struct stat info {};
    const auto fail = [&](const QString &why) {
        ::close(fd);
        return cannotOpen(shown, why);
    };
    if (::fstat(fd, &info) != 0)
        throw fail(systemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throw fail(QStringLiteral("It is not a regular file"));
    // A read lease is refused while any other opener may write: a file still being copied is not
    // read. Let go of at once, so that no writer waits on it. Not the owner, or a file system
    // without leases: the comparison after the last byte has to do.
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else if (errno == EAGAIN)
        throw fail(inUse);
    return std::unique_ptr<PictureFile>(new PictureFile(fd, shown, info));
}

PictureFile::PictureFile(int fd, QString shown, const struct stat &opened)
    : fd_(fd), shown_(std::move(shown)), opened_(opened)
{
}

PictureFile::~PictureFile()
{
    ::close(fd_);
}

qsizetype PictureFile::read(char *into, qsizetype room)
{
    // Between segments only: a picture of one segment is not held up.
    if (read_ > 0 && read_ < size() && stopRequested && stopRequested())
        throw PictureReadStopped{};
    for (;;) {
        const ssize_t got = ::read(fd_, into, size_t(room));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw cannotRead(shown_, errno);
        }
        read_ += got;
        // Past its size at the open, it is being written to: no need to read on to find its end.
        if (read_ > size())
            throw cannotOpen(shown_, changed);
        if (got > 0)
            return qsizetype(got);
        struct stat now {};
        if (::fstat(fd_, &now) != 0)
            throw cannotRead(shown_, errno);
        if (read_ != size() || !sameFile(opened_, now))
            throw cannotOpen(shown_, changed);
        return 0;
    }
}
