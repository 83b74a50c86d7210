/*
 * Writes a CSV cell as quoted 8-bit bytes, doubling inner quotes: a"b becomes "a""b".
 */
#include "window/export/export_as_csv.h"

#include "platform/ansi.h"

QByteArray TDBGridEhExportAsCSV::cell(const QString &text) const
{
    QByteArray bytes = ansi::encode(text);
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}
