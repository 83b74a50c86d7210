#pragma once
// The text form with ";" between cells and every title and cell in double quotes
// (inner quotes doubled), so a ";" or a quote inside a text stays inside its cell.
#include "window/export/export_as_text.h"

class TDBGridEhExportAsCSV : public TDBGridEhExportAsText {
protected:
    char separator() const override { return ';'; }
    QByteArray cell(const QString &text) const override;
};
