#pragma once
// Writing an export to its file.
#include "window/export/grid_export.h"

#include <QByteArray>
#include <QString>

// Replaces the file at path with the bytes, through a temporary file in the same folder renamed
// over it once complete, so a failure leaves an existing file as it was and no temporary file
// behind. Every write and the final sync are checked at any size (a full disk, a file-size
// limit); the reason is the system's own. A file marked read-only is refused even where the
// system would let it be replaced.
// Throws EFCreateError "Cannot create file "<full path>". <reason>".
void writeExportFile(const QString &path, const QByteArray &bytes);

// The whole document is made before the file is touched.
void exportGridToFile(TDBGridEhExport &writer, const GridSelection &selection,
                      const QString &path);
