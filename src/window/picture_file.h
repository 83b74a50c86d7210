#pragma once
// One image file read for the import: opened once, handed to the blob a segment at a time, and
// stored only when it did not change while it was read.
#include "data/blob_source.h"
#include "platform/errors.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <sys/stat.h>

class StillFileWatch;

// Raised from a read when a stop was requested between segments; the picture is abandoned.
struct PictureReadStopped {};

class PictureFile : public BlobSource {
public:
    // Opens the file for reading. Null when it no longer exists (the folder no longer holds the
    // entry); EFOpenError naming the shown path when it cannot be opened, is no regular file or
    // another program has it open for writing. Where no lease tells the last, a file that changed
    // moments ago is first watched by `unleased` until it stands still.
    static std::unique_ptr<PictureFile> open(const QByteArray &path, const QString &shown,
                                             StillFileWatch *unleased = nullptr);
    ~PictureFile() override;
    PictureFile(const PictureFile &) = delete;
    PictureFile &operator=(const PictureFile &) = delete;

    // Its size when it was opened.
    qint64 size() const { return qint64(opened_.st_size); }

    // Asked between segments: true abandons the picture (PictureReadStopped).
    std::function<bool()> stopRequested;

    // The next bytes; 0 after the last one, once the file is found as it was at the open, still
    // under its path (EFOpenError otherwise, and on a read error).
    qsizetype read(char *into, qsizetype room) override;
    QString name() const override { return shown_; }

    // A read lease, taken and let go of at once: refused while any other opener may write; not to
    // be had by whoever does not own the file, nor on a network file system.
    enum class Lease { Taken, Refused, Unavailable };
    // Tests put another in its place to reach what a file system without leases gives.
    static Lease (*tryLease)(int fd);
    static Lease readLease(int fd);

    // The errors a picture's file ends a run with, naming it as shown.
    static EFOpenError inUse(const QString &shown);
    static EFOpenError cannotRead(const QString &shown, int error);
    static EFOpenError changed(const QString &shown);

private:
    PictureFile(int fd, QByteArray path, QString shown, const struct stat &opened);

    int fd_;
    QByteArray path_;
    QString shown_;
    struct stat opened_;
    qint64 read_ = 0;
};
