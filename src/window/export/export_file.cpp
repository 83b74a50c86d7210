#include "window/export/export_file.h"

#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

[[noreturn]] void createError(const QString &path, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(full, reason));
}

} // namespace

void writeExportFile(const QString &path, const QByteArray &bytes)
{
    // Root may replace any file; a file that nobody may write still stays as it is.
    const QFileInfo target(path);
    if (target.exists() && target.isFile() &&
        !(target.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        createError(path, QString::fromLocal8Bit(std::strerror(EACCES)));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        createError(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        createError(path, file.errorString());
}

void exportGridToFile(TDBGridEhExport &writer, const GridSelection &selection, const QString &path)
{
    writeExportFile(path, writer.write(selection));
}
