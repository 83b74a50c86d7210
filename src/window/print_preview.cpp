#include "window/print_preview.h"

#include "window/report/print_dbgrid.h"

#include <QPrintPreviewWidget>

TPrintPreview::TPrintPreview(TPrintDBGridEh &report, QWidget *parent)
    : QPrintPreviewDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowModality(Qt::NonModal);
    pages_ = findChild<QPrintPreviewWidget *>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, [&report](QPrinter *printer) { report.print(printer); });
}

void TPrintPreview::showReport()
{
    // The dialog lays its pages out by itself only at its first showing; later reports are laid
    // out here, before it is shown again.
    if (shown_)
        pages_->updatePreview();
    shown_ = true;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
