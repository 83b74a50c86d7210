// The list of articles without a picture.
#include "window/cargafoto.h"

void Tfcargafoto::SpeedButton4Click(QObject *)
{
}
