#pragma once
// The preview window of the grid report: a window of its own beside the main window, not modal,
// made at the first preview and reused by every later one, which replaces its pages. Closing it
// hides it; it ends with its parent.
#include "window/report/print_dbgrid.h"

#include <QPrintPreviewDialog>

class QPrintPreviewWidget;

class TPrintPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget *parent);

    // Takes its own copy of the report (rows, titles, date, texts), lays it out and shows the
    // pages: restored when minimised, raised, activated. Printing and page setup lay out that
    // copy again, whatever happens to the list or the component afterwards.
    void showReport(const TPrintDBGridEh &report);

    const TPrintDBGridEh &report() const { return report_; }
    // The page view inside the window.
    QPrintPreviewWidget *pages() const { return pages_; }

public slots:
    // The dialog accepts itself once it has printed from its toolbar, which would hide it; the
    // preview stays open until the operator closes it.
    void accept() override {}

private:
    void placeBesideOwner();

    TPrintDBGridEh report_;
    QPrintPreviewWidget *pages_;
    bool shown_ = false;
};
