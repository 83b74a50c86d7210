#pragma once
// The entries of one folder, read by their raw names. A file system's names are bytes: one that is
// not UTF-8 (a Windows-1252 name unpacked from an archive or copied from FAT media) comes too,
// instead of being dropped as Qt's listings drop it.
#include <QByteArray>
#include <QString>
#include <vector>

struct FolderEntry {
    QByteArray rawName; // the name's bytes, which open the file
    QString name;       // the name as text (nameText); null when the bytes are no text at all
};

// Every entry but "." and "..", in the order of the file system. EFolderError with the system's
// reason when the folder cannot be opened or read to its end: a part of a listing is no listing.
std::vector<FolderEntry> folderEntries(const QByteArray &folder);

// A raw name as text: valid UTF-8 is read as UTF-8, anything else as Windows-1252, the suite's own
// code page. Null when it is neither (a byte that Windows-1252 leaves undefined).
QString nameText(const QByteArray &raw);
