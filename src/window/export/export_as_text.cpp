/*
 * Writes each row as one line of cells joined by separator() and made by cell(), which CSV
 * overrides; the firstLine_ flag decides whether a line break goes before a line.
 */
#include "window/export/export_as_text.h"

#include "platform/ansi.h"

#include <QStringList>

QByteArray TDBGridEhExportAsText::cell(const QString &text) const
{
    return ansi::encode(text);
}

void TDBGridEhExportAsText::writeDocumentStart(const GridSelection &)
{
    // The flag is reset for each document, so a reused writer does not start with a line break.
    firstLine_ = true;
}

void TDBGridEhExportAsText::writeLine(const QStringList &texts)
{
    // Line ends go between lines only, so a single cell is the file's whole content.
    if (!firstLine_)
        out_ += "\r\n";
    firstLine_ = false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out_ += separator();
        out_ += cell(texts[i]);
    }
}

void TDBGridEhExportAsText::writeTitleRow(const GridSelection &selection)
{
    QStringList texts;
    for (const GridColumn &column : selection.columns)
        texts << column.title;
    writeLine(texts);
}

void TDBGridEhExportAsText::writeRecordRow(const GridSelection &, const GridRow &row)
{
    QStringList texts;
    for (const GridCell &c : row)
        texts << displayText(c);
    writeLine(texts);
}
