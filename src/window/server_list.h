#pragma once
// The suite's two small files, read as pure functions over their bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

// "SERVIDORES.cfg": one server entry per line (8-bit text), in file order; empty lines and
// duplicates stay; a NUL ends an entry's text; nothing is trimmed.
QStringList parseServerList(const QByteArray &bytes);

// "conexion.cfg": the database location held in the file.
QString parseConnectionFile(const QByteArray &bytes);
