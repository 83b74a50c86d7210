// The commands of the missing-picture list's popup menu. Each acts on the window's focused
// control, not on the grid the menu was opened over, and only when that control is a list grid.
#include "platform/list_grid.h"
#include "platform/messages.h"
#include "window/cargafoto.h"
#include "window/clipboard_copy.h"
#include "window/export/export_file.h"
#include "window/export/export_formats.h"
#include "window/print_preview.h"
#include "window/save_dialog.h"

#include <QDate>
#include <QLocale>

namespace {

// A cell editor holds the focus while a cell is changed: it is no grid, so the commands leave it.
TDBGridEh *focusedListGrid(const QWidget *window)
{
    return qobject_cast<TDBGridEh *>(window->focusWidget());
}

bool listOpen(const TDBGridEh &grid)
{
    const TClientDataSet *list = grid.dataSet();
    return list && list->active();
}

// Copy check, then the grid's own permission.
void copyFrom(const TDBGridEh &grid)
{
    if (!listOpen(grid) || !(grid.editActions() & TDBGridEh::geaCopyEh))
        return;
    copyGridSelection(grid, false);
}

// Select-all check (an open list with a row; whole-grid selection is always allowed), then the
// grid's own permission.
void selectAllOf(TDBGridEh &grid)
{
    if (!listOpen(grid) || grid.shownRowCount() == 0 || !(grid.editActions() & TDBGridEh::geaSelectAllEh))
        return;
    grid.selectAllRows();
}

} // namespace

void Tfcargafoto::buildPopupCommands()
{
    PrintDBGridEh1 = std::make_unique<TPrintDBGridEh>();
    SaveDialog1 = new TSaveDialog(QStringLiteral("SaveDialog1"), this);
    SaveDialog1->setFilters(exportNameFilters());

    // The grids' own keys (Ctrl+C, Ctrl+Insert, Ctrl+A) run the same checks as the menu.
    for (TDBGridEh *grid : {DBGridEh1, DBGridEh2}) {
        connect(grid, &TDBGridEh::copyRequested, this,
                [grid] { Application::guarded([grid] { copyFrom(*grid); }); });
        connect(grid, &TDBGridEh::selectAllRequested, this,
                [grid] { Application::guarded([grid] { selectAllOf(*grid); }); });
    }
}

void Tfcargafoto::ppmCopyClick(QObject *)
{
    if (TDBGridEh *grid = focusedListGrid(this))
        copyFrom(*grid);
}

void Tfcargafoto::ppmSelectAllClick(QObject *)
{
    if (TDBGridEh *grid = focusedListGrid(this))
        selectAllOf(*grid);
}

void Tfcargafoto::ppmPreviewClick(QObject *)
{
    // Both checks come first: a preview that stops leaves the component and the open window as
    // they were.
    TDBGridEh *grid = focusedListGrid(this);
    if (!grid || !listOpen(*grid))
        return;
    // Every row and visible column, whatever is selected; the window keeps this picture of the list.
    PrintDBGridEh1->setGrid(selectionOf(*grid, true));
    PrintDBGridEh1->setSubstitutions(
        {{QStringLiteral("%[Today]"), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)}});
    if (!previewWindow)
        previewWindow = new TPrintPreview(this);
    previewWindow->showReport(*PrintDBGridEh1);
}

void Tfcargafoto::ppmSaveSelectionClick(QObject *)
{
    SaveDialog1->setFileName(QStringLiteral("Articulossinfoto"));
    TDBGridEh *grid = focusedListGrid(this);
    if (!grid)
        return;
    if (!SaveDialog1->execute())
        return;
    const ExportFormat *format = exportFormatAt(SaveDialog1->filterIndex());
    if (!format)
        return;
    SaveDialog1->setFileName(withExtension(SaveDialog1->fileName(), format->extension));
    const std::unique_ptr<TDBGridEhExport> writer = format->makeWriter();
    exportGridToFile(*writer, selectionOf(*grid, false), SaveDialog1->fileName());
}
