#pragma once
// A Rich Text Format document holding one table. The colour table starts with black, white and
// the button face, then every further colour by first use; fonts are numbered by first use. Each
// cell is bordered on four sides and carries its row kind's background, alignment and font.
#include "window/export/grid_export.h"

#include <QList>
#include <QStringList>

class TDBGridEhExportAsRTF : public TDBGridEhExport {
public:
    // dpi: the screen's logical resolution, for pixels to twips; 0 takes the primary screen's.
    explicit TDBGridEhExportAsRTF(int dpi = 0);

protected:
    void writeDocumentStart(const GridSelection &selection) override;
    void writeTitleRow(const GridSelection &selection) override;
    void writeRecordRow(const GridSelection &selection, const GridRow &row) override;
    void writeDocumentEnd(const GridSelection &selection) override;

private:
    int colorIndex(const QColor &color);
    int fontIndex(const QString &family);
    void writeRow(const GridSelection &selection, const QStringList &texts, const QFont &font,
                  const QColor &background);

    int dpi_;
    QList<QRgb> colors_;
    QStringList fonts_;
    QByteArray rows_; // the tables are known only once every row is written
};

// "\", "{" and "}" escaped, every byte over 127 as \'hh; tabs and line breaks as control words.
QByteArray rtfEscape(const QString &text);
