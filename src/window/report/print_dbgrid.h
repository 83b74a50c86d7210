#pragma once
// The list laid out as a printed report: on every page a centred page header with a double line
// beneath, the title band and the column titles, then as many rows as fit (rows grow to show
// wrapped texts in full); the before-grid text on the first page, the after-grid text after the
// last row. A table wider than the page is scaled down as a whole. Margins of 2 cm all round.
#include "window/export/grid_selection.h"
#include "window/report/report_text.h"

class QPrinter;

class TPrintDBGridEh {
public:
    TPrintDBGridEh();

    // The list to print: every row, the column titles and widths, fonts and colours.
    void setGrid(GridSelection list);
    const GridSelection &grid() const { return grid_; }

    // Replace the earlier pairs; applied to the before and after texts at each layout only.
    void setSubstitutions(Substitutions substitutions);
    const Substitutions &substitutions() const { return substitutions_; }

    // The stored texts, with their substitution keys.
    const ReportText &beforeGridText() const { return beforeGrid_; }
    const ReportText &afterGridText() const { return afterGrid_; }
    const QString &pageHeaderText() const { return pageHeader_; } // "&[Page]": the page number
    const QString &title() const { return title_; }
    const QString &printFontName() const { return printFontName_; }
    qreal marginMillimetres() const { return 20; }

    // Lays the report out on the printer's pages; false when the printer cannot be started.
    // Suits QPrintPreviewDialog::paintRequested.
    bool print(QPrinter *printer);
    int lastPageCount() const { return lastPageCount_; }

private:
    GridSelection grid_;
    Substitutions substitutions_;
    ReportText beforeGrid_;
    ReportText afterGrid_;
    QString pageHeader_;
    QString title_;
    QString printFontName_;
    int lastPageCount_ = 0;
};
