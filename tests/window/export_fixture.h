#pragma once
// A small list as a grid would hand it over: accented titles, a quote, a semicolon, "&", "<",
// a null, an empty text, a backslash and braces.
#include "window/export/grid_selection.h"

inline GridSelection wholeListFixture()
{
    GridSelection s;
    s.gridName = QStringLiteral("DBGridEh2");
    s.columns = {{QStringLiteral("Código"), 82, Qt::AlignLeft},
                 {QStringLiteral("Descripción"), 201, Qt::AlignLeft}};
    s.titleFont = QFont(QStringLiteral("MS Sans Serif"), 8);
    s.titleFont.setItalic(true);
    s.titleFont.setUnderline(true);
    s.cellFont = QFont(QStringLiteral("Arial Narrow"), 8);
    s.cellFont.setBold(true);
    s.cellFont.setStrikeOut(true);
    s.windowColor = QColor(0xFF, 0xFF, 0xE0);
    s.buttonFaceColor = QColor(0xF0, 0xF0, 0xF0);
    s.windowTextColor = QColor(0x00, 0x00, 0x80);
    s.titleRow = true;
    s.rows = {{QStringLiteral("A1"), QStringLiteral("Tuerca \"grande\"; 1/2")},
              {QStringLiteral("B&2<"), std::nullopt},
              {QString(), QStringLiteral("back\\slash {x} ñ")}};
    return s;
}

// What a copy or export takes with nothing selected: the focused cell alone, no title.
inline GridSelection focusedCellFixture(GridCell cell)
{
    GridSelection s = wholeListFixture();
    s.titleRow = false;
    s.columns = {s.columns[1]};
    s.rows = {{std::move(cell)}};
    return s;
}
