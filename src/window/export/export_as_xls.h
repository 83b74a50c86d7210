#pragma once
// A bare stream of Excel BIFF records (no compound-document container): BOF, one LABEL per text
// (an empty text too) or BLANK per null, EOF. Rows and columns count from 0; the title row,
// when written, is row 0. Every 16-bit value is little-endian.
#include "platform/errors.h"
#include "window/export/grid_export.h"

// A selection of more rows than a sheet holds (65,536, the title row included): refused as a
// whole, never cut.
class ESheetTooLong : public Exception {
public:
    explicit ESheetTooLong(qsizetype rows);
};

class TDBGridEhExportAsXLS : public TDBGridEhExport {
protected:
    void writeDocumentStart(const GridSelection &selection) override;
    void writeTitleRow(const GridSelection &selection) override;
    void writeRecordRow(const GridSelection &selection, const GridRow &row) override;
    void writeDocumentEnd(const GridSelection &selection) override;

private:
    void word(quint16 value);
    void record(quint16 number, quint16 length);
    void writeCell(quint16 column, const GridCell &cell);

    int row_ = 0;
};
