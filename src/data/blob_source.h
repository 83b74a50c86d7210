#pragma once
// A blob value handed over piece by piece, so that a large one never sits whole in memory. A row
// value of a blob column may be a QVariant holding a BlobSource pointer; its bytes are written to
// the blob as they are read.
#include <QMetaType>
#include <QString>

class BlobSource {
public:
    virtual ~BlobSource() = default;
    // Fills up to `room` bytes and returns how many; 0 at the end. Raising abandons the value:
    // nothing of its row is stored.
    virtual qsizetype read(char *into, qsizetype room) = 0;
    // What the bytes are (a file's path), for the error that names them.
    virtual QString name() const = 0;
};

Q_DECLARE_METATYPE(BlobSource *)
