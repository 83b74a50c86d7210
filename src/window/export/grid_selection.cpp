/*
 * Copies what an export needs out of a TDBGridEh into plain values: fonts from the grid and its
 * header, colours from the application palette, and cell texts by shown row and column. cellOf
 * turns a null value into a null cell and otherwise takes the grid's display text.
 */
#include "window/export/grid_selection.h"

#include "platform/list_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>

namespace {

GridColumn columnOf(const TDBGridEh &grid, int shownColumn)
{
    return {grid.columnTitle(shownColumn), grid.columnWidth(shownColumn),
            grid.columnAlignment(shownColumn)};
}

GridCell cellOf(const TDBGridEh &grid, int shownRow, int shownColumn)
{
    if (grid.cellValue(shownRow, shownColumn).isNull())
        return std::nullopt;
    return grid.cellText(shownRow, shownColumn);
}

} // namespace

GridSelection selectionOf(const TDBGridEh &grid, bool wholeGrid)
{
    GridSelection s;
    s.gridName = grid.objectName();
    s.titleFont = grid.horizontalHeader()->font();
    s.cellFont = grid.font();
    const QPalette palette = QApplication::palette();
    // Base colours the record cells, Window the titles and the table, and Text the text of both.
    s.windowColor = palette.color(QPalette::Base);
    s.buttonFaceColor = palette.color(QPalette::Window);
    s.windowTextColor = palette.color(QPalette::Text);

    if (wholeGrid || grid.selectionKind() == TDBGridEh::Selection::All) {
        s.titleRow = true;
        const int columns = grid.shownColumnCount();
        for (int c = 0; c < columns; ++c)
            s.columns.push_back(columnOf(grid, c));
        const int rows = grid.shownRowCount();
        s.rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            GridRow row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.push_back(cellOf(grid, r, c));
            s.rows.push_back(std::move(row));
        }
        return s;
    }

    // Nothing selected: the focused cell. An empty list still has a current cell, an empty one.
    if (grid.shownColumnCount() == 0)
        return s;
    // A current column outside the shown range falls back to the first column.
    int column = grid.currentShownColumn();
    if (column < 0 || column >= grid.shownColumnCount())
        column = 0;
    const int row = grid.currentShownRow();
    s.columns.push_back(columnOf(grid, column));
    // Without a valid current row the single cell is an empty text, not a null, so XLS writes it
    // as a LABEL.
    if (row >= 0 && row < grid.shownRowCount())
        s.rows.push_back({cellOf(grid, row, column)});
    else
        s.rows.push_back({QString()});
    return s;
}
