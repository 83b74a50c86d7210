/*
 * write() fixes the order of every export; fontPoints gives writers a point size for fonts set in
 * points or in pixels.
 */
#include "window/export/grid_export.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

QByteArray TDBGridEhExport::write(const GridSelection &selection)
{
    out_.clear();
    writeDocumentStart(selection);
    if (selection.titleRow)
        writeTitleRow(selection);
    for (const GridRow &row : selection.rows)
        writeRecordRow(selection, row);
    writeDocumentEnd(selection);
    // exchange leaves out_ empty, so the writer keeps no copy of the document.
    return std::exchange(out_, QByteArray());
}

int fontPoints(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // 16 pixels at 96 dpi give 12 points.
    return qRound(font.pixelSize() * 72.0 / dpi);
}
