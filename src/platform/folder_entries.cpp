#include "platform/folder_entries.h"

#include "platform/ansi.h"

#include <QStringDecoder>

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
        return entries;
    // A read error ends the listing like its end does.
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        entries.push_back({raw, nameText(raw)});
    }
    return entries;
}

QString nameText(const QByteArray &raw)
{
    // A byte-order mark stays part of the name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    text = ansi::decode(raw);
    if (ansi::encode(text) != raw)
        return QString();
    return text;
}
