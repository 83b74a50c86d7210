/*
 * Lists a folder's entries by their raw byte names through opendir and readdir. Each name is
 * turned into text by trying UTF-8 first, then Windows-1252. Folder owns the DIR handle, so the
 * handle is closed on every exit, including an exception thrown partway through the listing.
 */
#include "platform/folder_entries.h"

#include "platform/ansi.h"
#include "platform/errors.h"

#include <QStringDecoder>

#include <cerrno>
#include <dirent.h>

namespace {

class Folder {
public:
    explicit Folder(const QByteArray &path) : dir_(::opendir(path.constData())) {}
    ~Folder()
    {
        if (dir_)
            ::closedir(dir_);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    DIR *get() const { return dir_; }

private:
    DIR *dir_;
};

} // namespace

std::vector<FolderEntry> folderEntries(const QByteArray &folder)
{
    std::vector<FolderEntry> entries;
    Folder dir(folder);
    if (!dir.get())
        throw EFolderError(systemErrorText(errno));
    // The end and a read error both come as no entry; only errno tells them apart.
    for (;;) {
        // readdir leaves errno alone at the end of the folder, so errno has to be cleared before
        // each call.
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                throw EFolderError(systemErrorText(errno));
            return entries;
        }
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        entries.push_back({raw, nameText(raw)});
    }
}

QString nameText(const QByteArray &raw)
{
    // A byte-order mark stays part of the name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    text = ansi::decode(raw);
    // If the round trip changes the bytes, one of them has no Windows-1252 character, and the name
    // becomes a null QString.
    if (ansi::encode(text) != raw)
        return QString();
    return text;
}
