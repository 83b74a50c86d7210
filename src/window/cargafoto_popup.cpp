// The commands of the missing-picture list's popup menu.
#include "window/cargafoto.h"

void Tfcargafoto::ppmCopyClick(QObject *)
{
}

void Tfcargafoto::ppmSelectAllClick(QObject *)
{
}

void Tfcargafoto::ppmPreviewClick(QObject *)
{
}

void Tfcargafoto::ppmSaveSelectionClick(QObject *)
{
}
