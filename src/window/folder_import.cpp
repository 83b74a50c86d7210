#include "window/folder_import.h"

#include "platform/ansi.h"
#include "platform/errors.h"
#include "platform/folder_entries.h"
#include "window/picture_file.h"
#include "window/still_file_watch.h"
#include "window/spanish_count.h"

#include <QFile>

#include <new>
#include <sys/stat.h>

namespace {

constexpr qsizetype maxCodeLength = 15; // ARTI_COD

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

QString FolderImport::tooLarge(qint64 size)
{
    return QStringLiteral("Archivo demasiado grande (%1 bytes)").arg(spanishCount(size));
}

FolderImportResult FolderImport::run(const QString &folder, const QString &fileType)
{
    FolderImportResult result;
    // The search matches "*." and the type ignoring letter case, as a literal suffix (no wildcard in
    // the type is one); the extension test then wants it exact.
    const QString pattern = QLatin1Char('.') + fileType;
    const QByteArray folderBytes = QFile::encodeName(folder);
    StillFileWatch unleased;
    unleased.stopRequested = stopRequested;
    try {
        // Hidden files, broken links, FIFOs and the like come too; subfolders are not entered.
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
            const std::unique_ptr<PictureFile> file = PictureFile::open(path, shown, &unleased);
            if (!file)
                continue;
            if (file->size() > largestFile) {
                result.refused.push_back({code, tooLarge(file->size()), false});
                continue;
            }
            file->stopRequested = stopRequested;
            if (std::optional<QString> refusal = target_.storePicture(code, *file)) {
                result.refused.push_back({code, *refusal});
                continue;
            }
            result.stored << code;
            if (onStored)
                onStored(code);
        }
    } catch (const EFolderError &e) {
        result.unlisted = e.message();
    } catch (const PictureReadStopped &) {
        // Its transaction rolled back; the run ends as at a stop between files.
    } catch (const Exception &e) {
        result.failure = e.message();
    } catch (const std::bad_alloc &) {
        result.failure = QStringLiteral("Out of memory");
    } catch (const std::exception &e) {
        result.failure = QString::fromLocal8Bit(e.what());
    }
    return result;
}
