#pragma once
// One run of the folder import: walks the entries of one folder and stores each image file whose
// name starts with an article code as a picture of that article. The database is reached through
// PictureTarget, so that tests and the benchmark can drive the loop over any store.
#include "data/blob_source.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    // Whether an article has this code (a text of at most 15 Windows-1252 characters).
    virtual bool articleExists(const QString &code) = 0;
    // Stores the picture as item 1 of the article, committed on its own, its bytes read from the
    // source to its end as they are written. When the database refused the row (then nothing of it
    // is stored), returns a short reason, the same text for every row refused for the same reason;
    // raises when the run cannot go on (the server is gone or cannot write, the table does not fit)
    // and passes on what the source raises, nothing of the row stored.
    virtual std::optional<QString> storePicture(const QString &code, BlobSource &image) = 0;
};

struct RefusedPicture {
    QString code;
    QString reason;
    bool byDatabase = true; // false: the program itself could not store it (a file too large)
};

struct FolderImportResult {
    QStringList stored;                  // codes whose row was committed, in the order of the search
    std::vector<RefusedPicture> refused; // rows the database refused, files too large for it
    QString failure;                     // the error that ended the run early; empty when none did
    QString unlisted; // the system's reason when the folder could not be listed: nothing was read
};

class FolderImport {
public:
    explicit FolderImport(PictureTarget &target) : target_(target) {}

    // Called right after each committed row, with its code.
    std::function<void(const QString &code)> onStored;
    // Called with the path of each file just before it is read (tests change the folder there).
    std::function<void(const QString &path)> beforeRead;
    // Asked before each entry and between the segments of a file: true ends the run there, as if
    // the folder held no more entries; the picture being read is not stored.
    std::function<bool()> stopRequested;

    // The largest file a picture can be: a blob's length is a 32-bit count, which wraps past it.
    static constexpr qint64 largestBlob = 0xFFFFFFFFll;
    qint64 largestFile = largestBlob;

    // folder ends in '/' and names an existing folder. Its entries are taken by their raw names
    // (folder_entries), all of them before the first picture; a file gone by the time it is opened
    // is skipped like an entry no longer listed. Errors end the run and come back in the result;
    // what was committed before them stays.
    FolderImportResult run(const QString &folder, const QString &fileType);

    // The name before its first dot (the whole name without one); from its last dot on (empty without one).
    static QString codeOf(const QString &name);
    static QString extensionOf(const QString &name);
    // The short reason of a file too large to be stored.
    static QString tooLarge(qint64 size);

private:
    PictureTarget &target_;
};
