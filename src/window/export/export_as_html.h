#pragma once
// An HTML 3.2 page holding one table: the title row on the button-face background of the table,
// record cells on the window colour; every cell carries its column's width and alignment and its
// text inside a FONT element of the title font or the cell font. Lines end in CR LF.
#include "window/export/grid_export.h"

class TDBGridEhExportAsHTML : public TDBGridEhExport {
protected:
    void writeDocumentStart(const GridSelection &selection) override;
    void writeTitleRow(const GridSelection &selection) override;
    void writeRecordRow(const GridSelection &selection, const GridRow &row) override;
    void writeDocumentEnd(const GridSelection &selection) override;

private:
    void line(const QByteArray &text);
    void writeCell(const GridColumn &column, const QFont &font, const QColor &textColor,
                   const QColor *background, const QString &text);
};

// "#RRGGBB"
QByteArray htmlColor(const QColor &color);
// "&", "<", ">" and the double quote as entities; the rest as Windows-1252 bytes.
QByteArray htmlEscape(const QString &text);
