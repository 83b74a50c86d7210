#pragma once
// Pictures of the window, drawn at run time: the three bar buttons (46 x 32) and the application icon.
#include <QPixmap>

namespace glyphs {

QPixmap assign();      // "F2: Asignar": a picture going onto a card
QPixmap missing();     // "F8: Faltantes": a list with an empty frame
QPixmap cancel();      // "Esc: Cancelar": a red cross
QPixmap application(); // 48 x 48: a photograph over a folder

} // namespace glyphs
