#pragma once
// One image file read for the import: opened once, handed to the blob a segment at a time, and
// stored only when it did not change while it was read.
#include "data/blob_source.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <sys/stat.h>

// Raised from a read when a stop was requested between segments; the picture is abandoned.
struct PictureReadStopped {};

class PictureFile : public BlobSource {
public:
    // Opens the file for reading. Null when it no longer exists (the folder no longer holds the
    // entry); EFOpenError naming the shown path when it cannot be opened, is no regular file or
    // another program has it open for writing.
    static std::unique_ptr<PictureFile> open(const QByteArray &path, const QString &shown);
    ~PictureFile() override;
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    // Its size when it was opened.
    qint64 size() const { return qint64(opened_.st_size); }

    // Asked between segments: true abandons the picture (PictureReadStopped).
    std::function<bool()> stopRequested;

    // The next bytes; 0 after the last one, once the file is found as it was at the open
    // (EFOpenError otherwise, and on a read error).
    qsizetype read(char *into, qsizetype room) override;
    QString name() const override { return shown_; }

private:
    PictureFile(int fd, QString shown, const struct stat &opened);

    int fd_;
    QString shown_;
    struct stat opened_;
    qint64 read_ = 0;
};
