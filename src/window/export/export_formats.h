#pragma once
// The five entries of the export's save dialog, each with its extension and writer, and the rule
// that adds the extension to a chosen name.
#include "window/export/grid_export.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

struct ExportFormat {
    QString entry;     // as the dialog lists it
    QString mask;
    QString extension; // lower case, as added to a name
    std::unique_ptr<TDBGridEhExport> (*makeWriter)();
};

// In dialog order: text, CSV, HTML, RTF, XLS.
const std::array<ExportFormat, 5> &exportFormats();

// The entry of a dialog's FilterIndex (1 to 5); null for any other index.
const ExportFormat *exportFormatAt(int filterIndex);

// "entry|mask|entry|mask..." as the save dialog declares it.
QString exportFilter();
// The same entries for a Qt file dialog (a description whose mask stands in parentheses).
QStringList exportNameFilters();

// The last three characters of the name (the whole name when shorter) compared with the
// extension, only a to z taken without case; when they differ the name gets "." and the extension.
// The dot is not looked at: "listacsv" keeps its name with "csv".
QString withExtension(const QString &fileName, const QString &extension);
