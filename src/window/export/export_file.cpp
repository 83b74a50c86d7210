#include "window/export/export_file.h"

#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace {

[[noreturn]] void createError(const QString &path, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(full, reason));
}

// Qt leaves its text empty (or "Unknown error") for some failures; the system's reason then.
QString reasonOf(const QSaveFile &file, int error)
{
    const QString qt = file.errorString();
    if (!qt.isEmpty() && qt != QLatin1String("Unknown error"))
        return qt;
    return systemErrorText(error ? error : EIO);
}

// Every byte through write(2) itself, so that nothing waits in a buffer whose failed flush the
// commit would not report; then fsync, which reports what the file system could not keep.
// Returns 0, or the errno of the failing call.
int writeAllAndSync(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        at += n;
        left -= n;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

void writeExportFile(const QString &path, const QByteArray &bytes)
{
    // Root may replace any file; a file that nobody may write still stays as it is.
    const QFileInfo target(path);
    if (target.exists() && target.isFile() &&
        !(target.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        createError(path, systemErrorText(EACCES));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        createError(path, reasonOf(file, errno));
    const int fd = file.handle();
    const int failed = fd < 0 ? EBADF : writeAllAndSync(fd, bytes);
    if (failed) {
        file.cancelWriting(); // the temporary file goes, the old file stays
        createError(path, systemErrorText(failed));
    }
    errno = 0;
    if (!file.commit())
        createError(path, reasonOf(file, errno));
}

void exportGridToFile(TDBGridEhExport &writer, const GridSelection &selection, const QString &path)
{
    writeExportFile(path, writer.write(selection));
}
