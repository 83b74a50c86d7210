#pragma once
// Tab-separated text: one line per row, CR LF between lines and none after the last;
// texts are written as they are.
#include "window/export/grid_export.h"

class TDBGridEhExportAsText : public TDBGridEhExport {
protected:
    void writeDocumentStart(const GridSelection &selection) override;
    void writeTitleRow(const GridSelection &selection) override;
    void writeRecordRow(const GridSelection &selection, const GridRow &row) override;

    virtual char separator() const { return '\t'; }
    virtual QByteArray cell(const QString &text) const;

private:
    void writeLine(const QStringList &texts);
    bool firstLine_ = true;
};
