#pragma once
// Copy of a list grid's selection to the clipboard: five renderings of the same cells in one
// clipboard change, so whatever a program pastes holds the same cells.
#include "window/export/grid_selection.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QClipboard;
class QMimeData;

namespace clipboard_formats {
// The text writer's 8-bit bytes; the Unicode text goes under "text/plain" (QMimeData::setText).
inline constexpr char text8[] = "text/plain;charset=windows-1252";
inline constexpr char csv[] = "text/csv";
inline constexpr char csvName[] = "Csv";
inline constexpr char rtf[] = "text/rtf";
inline constexpr char rtfApplication[] = "application/rtf";
inline constexpr char rtfName[] = "Rich Text Format";
inline constexpr char grid[] = "application/x-cargafot-grid";
inline constexpr char gridName[] = "VCLDBIF";
} // namespace clipboard_formats

// The renderings of a selection: Unicode text, 8-bit text, CSV and RTF as the export writers
// write them, and the grid's own interchange form.
QMimeData *clipboardRenderings(const GridSelection &selection);

// The grid's own interchange form: the titles, whether the title row belongs to the copy, and the
// cells with nulls kept apart from empty texts.
QByteArray gridInterchange(const GridSelection &selection);
// Reads it back; nullopt for anything that is not a complete form of that kind (the clipboard may
// hold bytes of any program under the same name).
std::optional<GridSelection> readGridInterchange(const QByteArray &bytes);

// The application's clipboard; nullptr when there is none to take (no GUI application).
QClipboard *applicationClipboard();

// Replaces the clipboard's whole content with the renderings of the selection.
// Throws EClipboardException "Cannot open clipboard" when clipboard is nullptr; nothing changes then.
void copyToClipboard(QClipboard *clipboard, const GridSelection &selection);

// Copy grid selection: the selection of the grid (the whole grid when wholeGrid holds) onto the
// application's clipboard. The grid's current row does not move.
void copyGridSelection(const TDBGridEh &grid, bool wholeGrid);
