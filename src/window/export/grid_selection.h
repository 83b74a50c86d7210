#pragma once
// What a copy, an export or a report takes from a list grid: plain values, so the writers can be
// fed by hand as well as from a grid.
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class TDBGridEh;

// A cell is null or a text; only the XLS form tells the two apart (an empty text is still a label).
using GridCell = std::optional<QString>;
using GridRow = std::vector<GridCell>;

struct GridColumn {
    QString title;
    int width = 64;                               // pixels
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct GridSelection {
    QString gridName;                             // the grid component's name (HTML title)
    std::vector<GridColumn> columns;              // the columns written, in display order
    QFont titleFont;
    QFont cellFont;
    QColor windowColor = Qt::white;               // record cells
    QColor buttonFaceColor = QColor(0xF0, 0xF0, 0xF0); // title cells, table background
    QColor windowTextColor = Qt::black;           // both fonts
    bool titleRow = false;
    std::vector<GridRow> rows;
};

// The cells a copy or an export writes. Nothing selected: the focused cell alone, no title.
// The whole grid (selected, or asked for with wholeGrid): title row, every row in the order shown,
// every visible column in display order.
// The printed report takes selectionOf(grid, true).
GridSelection selectionOf(const TDBGridEh &grid, bool wholeGrid);
