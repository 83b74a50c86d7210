#pragma once
// A writer of one export form. The order of a document is fixed here; each form only says how
// its start, title row, record rows and end look. The result is Windows-1252 bytes, no BOM.
#include "window/export/grid_selection.h"

#include <QByteArray>

class TDBGridEhExport {
public:
    virtual ~TDBGridEhExport() = default;

    // Start, the title row when the selection has one, every record row, end.
    QByteArray write(const GridSelection &selection);

protected:
    virtual void writeDocumentStart(const GridSelection &) {}
    virtual void writeTitleRow(const GridSelection &selection) = 0;
    virtual void writeRecordRow(const GridSelection &selection, const GridRow &row) = 0;
    virtual void writeDocumentEnd(const GridSelection &) {}

    QByteArray out_;
};

// A cell's display text: a null shows as empty.
inline QString displayText(const GridCell &cell)
{
    return cell.value_or(QString());
}

// A font's size in whole points, also for a font whose size was given in pixels.
int fontPoints(const QFont &font);
