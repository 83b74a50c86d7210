/*
 * Emits BIFF records straight into out_ through word() and record(); every record is a number and
 * a body length, followed by the body. writeDocumentStart checks the size and writes BOF. Each row
 * writes one record per cell at row_, which advances after every row, and writeDocumentEnd adds
 * EOF.
 */
#include "window/export/export_as_xls.h"

#include "platform/ansi.h"
#include "window/spanish_count.h"

namespace {
constexpr quint16 kBof = 0x0809;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kEof = 0x000A;
constexpr qsizetype kSheetRows = 0x10000;        // a row number is 16 bits
constexpr qsizetype kMaxLabelBytes = 0xFFFF - 8; // a record length is 16 bits
} // namespace

ESheetTooLong::ESheetTooLong(qsizetype rows)
    : Exception(QStringLiteral("La selección tiene %1 filas (con la de títulos) y una hoja de Excel "
                               "admite como máximo %2. No se guardó nada: guárdela como texto, CSV, "
                               "HTML o RTF, que no tienen ese límite.")
                    .arg(spanishCount(rows), spanishCount(kSheetRows)))
{
}

void TDBGridEhExportAsXLS::word(quint16 value)
{
    // The low byte goes first, then the high byte.
    out_ += char(value & 0xFF);
    out_ += char(value >> 8);
}

void TDBGridEhExportAsXLS::record(quint16 number, quint16 length)
{
    word(number);
    word(length);
}

void TDBGridEhExportAsXLS::writeCell(quint16 column, const GridCell &cell)
{
    if (!cell) {
        // A null cell gets a BLANK with six body bytes: row, column and a third word.
        record(kBlank, 6);
        word(quint16(row_));
        word(column);
        word(0x0017);
        return;
    }
    // The encoded text is cut in bytes to the longest length that keeps 8 plus that length within
    // a 16-bit record length.
    const QByteArray bytes = ansi::encode(*cell).left(kMaxLabelBytes);
    record(kLabel, quint16(8 + bytes.size()));
    word(quint16(row_));
    word(column);
    word(0);
    word(quint16(bytes.size()));
    out_ += bytes;
}

void TDBGridEhExportAsXLS::writeDocumentStart(const GridSelection &selection)
{
    // Checked before any byte is made, so a refused selection touches no file.
    const qsizetype rows = qsizetype(selection.rows.size()) + (selection.titleRow ? 1 : 0);
    // Example: 65,536 records with a title row make 65,537 rows, which is over the limit, so the
    // exception is thrown before BOF is written.
    if (rows > kSheetRows)
        throw ESheetTooLong(rows);
    row_ = 0;
    record(kBof, 8);
    word(0);
    word(0x0010);
    word(0);
    word(0);
}

void TDBGridEhExportAsXLS::writeTitleRow(const GridSelection &selection)
{
    quint16 column = 0;
    for (const GridColumn &c : selection.columns)
        writeCell(column++, c.title);
    ++row_;
}

void TDBGridEhExportAsXLS::writeRecordRow(const GridSelection &, const GridRow &row)
{
    quint16 column = 0;
    for (const GridCell &cell : row)
        writeCell(column++, cell);
    ++row_;
}

void TDBGridEhExportAsXLS::writeDocumentEnd(const GridSelection &)
{
    record(kEof, 0);
}
