#include "window/folder_import.h"

#include "platform/ansi.h"
#include "platform/errors.h"
#include "platform/folder_entries.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype maxCodeLength = 15; // ARTI_COD

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { ::close(fd_); }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

QString FolderImport::codeOf(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString FolderImport::extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QByteArray FolderImport::readFile(const QByteArray &path, const QString &shown)
{
    // Non-blocking, so that a FIFO put in place of the file cannot hang the window.
    const auto cannotOpen = [&shown](const QString &why) {
        return EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, why));
    };
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen(systemError(errno));
    FileHandle file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw cannotOpen(systemError(errno));
    if (!S_ISREG(info.st_mode))
        throw cannotOpen(QStringLiteral("It is not a regular file"));

    // One buffer of the file's size, filled in place; a file that grows meanwhile is read to its end.
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 65536);
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EFOpenError(QStringLiteral("Error reading file \"%1\". %2").arg(shown, systemError(errno)));
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

FolderImportResult FolderImport::run(const QString &folder, const QString &fileType)
{
    FolderImportResult result;
    // The search matches "*." and the type ignoring letter case, as a literal suffix (no wildcard in
    // the type is one); the extension test then wants it exact.
    const QString pattern = QLatin1Char('.') + fileType;
    try {
        // Hidden files, broken links, FIFOs and the like come too; subfolders are not entered.
        const QByteArray folderBytes = QFile::encodeName(folder);
        for (const FolderEntry &entry : folderEntries(folderBytes)) {
            if (stopRequested && stopRequested())
                break;
            const QString &name = entry.name;
            if (name.isNull() || !name.endsWith(pattern, Qt::CaseInsensitive))
                continue;
            if (extensionOf(name) != pattern)
                continue;
            const QString code = codeOf(name);
            if (code.size() > maxCodeLength || !ansi::canEncode(code))
                continue;
            const QByteArray path = folderBytes + entry.rawName;
            struct stat info {};
            // A folder or a FIFO, socket or device holds no picture; a broken link is left to fail when read.
            if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
                continue;
            if (!target_.articleExists(code))
                continue;
            const QString shown = folder + name;
            if (beforeRead)
                beforeRead(shown);
            const QByteArray image = readFile(path, shown);
            if (std::optional<QString> refusal = target_.storePicture(code, image)) {
                result.refused.push_back({code, *refusal});
                continue;
            }
            result.stored << code;
            if (onStored)
                onStored(code);
        }
    } catch (const Exception &e) {
        result.failure = e.message();
    } catch (const std::bad_alloc &) {
        result.failure = QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        result.failure = QString::fromLocal8Bit(e.what());
    }
    return result;
}
