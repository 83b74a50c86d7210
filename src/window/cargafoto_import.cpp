// The folder import: the folder button and the run that stores the pictures.
#include "window/cargafoto.h"

void Tfcargafoto::SpeedButton1Click(QObject *)
{
}

void Tfcargafoto::SpeedButton3Click(QObject *)
{
}
