#include "window/print_preview.h"

#include <QPrintPreviewWidget>
#include <QScreen>

TPrintPreview::TPrintPreview(QWidget *parent)
    : QPrintPreviewDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowModality(Qt::NonModal);
    pages_ = findChild<QPrintPreviewWidget *>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) { report_.print(printer); });
}

void TPrintPreview::showReport(const TPrintDBGridEh &report)
{
    report_ = report;
    // The dialog lays its pages out by itself only at its first showing; later reports are laid
    // out here, before it is shown again.
    if (shown_)
        pages_->updatePreview();
    else
        placeBesideOwner();
    shown_ = true;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// The preview stands beside the main window, not over it: to its right when the screen has room,
// else to its left, kept on the screen.
void TPrintPreview::placeBesideOwner()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *screen = owner ? owner->screen() : nullptr;
    if (!owner || !screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = owner->frameGeometry();
    const QSize size(qMin(720, area.width()), qMin(area.height() - 40, 900));
    resize(size);
    int x = main.right() + 8;
    if (x + size.width() > area.right())
        x = qMax(area.left(), main.left() - 8 - size.width());
    const int y = qBound(area.top(), main.top(), qMax(area.top(), area.bottom() - size.height()));
    move(x, y);
}
