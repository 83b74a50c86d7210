#pragma once
// A small file read whole, as a start-up file is: opened without blocking, so that a FIFO in its
// place cannot hang the program, and only when it is a regular file of at most `limit` bytes, so
// that a link to a device cannot eat the memory. Nothing when it cannot be read that way.
#include <QByteArray>
#include <QString>
#include <optional>

std::optional<QByteArray> readSmallFile(const QString &path, qint64 limit);
