#pragma once
// Texts of the database and of exported files are Windows-1252 bytes; these are the only converters.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ansi {
// Windows-1252 bytes to text. The five bytes that code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become U+0081... and encode gives them back, so every byte comes back unchanged.
QString decode(QByteArrayView bytes);
// Text to Windows-1252 bytes; a character outside the code page becomes '?'.
QByteArray encode(const QString &text);
// True when every character of the text has a Windows-1252 byte.
bool canEncode(const QString &text);
} // namespace ansi
