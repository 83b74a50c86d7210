// The connection step: leaving the company field connects to that company's database.
#include "window/cargafoto.h"

void Tfcargafoto::CiaExit(QObject *)
{
}
