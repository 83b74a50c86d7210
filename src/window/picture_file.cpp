#include "window/picture_file.h"

#include "window/still_file_watch.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

EFOpenError cannotOpen(const QString &shown, const QString &why)
{
    return EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, why));
}

EFOpenError readError(const QString &shown, const QString &why)
{
    return EFOpenError(QStringLiteral("Error reading file \"%1\". %2").arg(shown, why));
}

} // namespace

EFOpenError PictureFile::inUse(const QString &shown)
{
    return cannotOpen(shown, QStringLiteral("The process cannot access the file because it is being used by another process"));
}

EFOpenError PictureFile::cannotRead(const QString &shown, int error)
{
    return readError(shown, systemErrorText(error));
}

EFOpenError PictureFile::changed(const QString &shown)
{
    return readError(shown, QStringLiteral("The file changed while it was being read"));
}

PictureFile::Lease PictureFile::readLease(int fd)
{
    // Let go of at once, so that no writer waits on it.
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return Lease::Taken;
    }
    return errno == EAGAIN ? Lease::Refused : Lease::Unavailable;
}

PictureFile::Lease (*PictureFile::tryLease)(int fd) = &PictureFile::readLease;

std::unique_ptr<PictureFile> PictureFile::open(const QByteArray &path, const QString &shown, StillFileWatch *unleased)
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
            throw inUse(shown);
        throw cannotOpen(shown, systemErrorText(error));
    }
    // Closed again on any way out but the picture's.
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw cannotOpen(shown, systemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        throw cannotOpen(shown, QStringLiteral("It is not a regular file"));
    // A file still being copied is not read.
    switch (tryLease(fd)) {
    case Lease::Taken: break;
    case Lease::Refused: throw inUse(shown);
    case Lease::Unavailable:
        if (unleased)
            unleased->awaitStill(fd, info, shown);
        break;
    }
    closer.fd = -1;
    return std::unique_ptr<PictureFile>(new PictureFile(fd, path, shown, info));
}

PictureFile::PictureFile(int fd, QByteArray path, QString shown, const struct stat &opened)
    : fd_(fd), path_(std::move(path)), shown_(std::move(shown)), opened_(opened)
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
            throw changed(shown_);
        if (got > 0)
            return qsizetype(got);
        // The change time tells a write whose modification time was put back; the path, a file
        // put in its place.
        struct stat now {};
        if (::fstat(fd_, &now) != 0)
            throw cannotRead(shown_, errno);
        struct stat named {};
        if (read_ != size() || !sameFileState(opened_, now) || ::stat(path_.constData(), &named) != 0
            || named.st_dev != opened_.st_dev || named.st_ino != opened_.st_ino)
            throw changed(shown_);
        return 0;
    }
}
