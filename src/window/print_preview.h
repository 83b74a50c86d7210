#pragma once
// The preview window of the grid report: a window of its own beside the main window, not modal,
// made at the first preview and reused by every later one, which replaces its pages. Closing it
// hides it; it ends with its parent.
#include <QPrintPreviewDialog>

class QPrintPreviewWidget;
class TPrintDBGridEh;

class TPrintPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // report: the component whose layout fills the pages; it must outlive the window.
    TPrintPreview(TPrintDBGridEh &report, QWidget *parent);

    // Lays the report out again and shows the pages: restored when minimised, raised, activated.
    void showReport();

    // The page view inside the window.
    QPrintPreviewWidget *pages() const { return pages_; }

private:
    QPrintPreviewWidget *pages_;
    void placeBesideOwner();

    bool shown_ = false;
};
