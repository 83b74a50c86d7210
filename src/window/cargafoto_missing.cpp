// The list of articles without a picture.
#include "platform/client_dataset.h"
#include "platform/messages.h"
#include "window/cargafoto.h"

#include <QGroupBox>

namespace {
const QString kMissingQuery =
    QStringLiteral("select arti_cod, arti_des from articulo where arti_foto is null order by arti_cod");
}

void Tfcargafoto::SpeedButton4Click(QObject *)
{
    // Closing drops the earlier rows with whatever the operator changed in them; the list is only
    // ever read, so nothing of it goes back to the database. An error from the query leaves it closed
    // and ends the step here, the banner and the box as they were.
    CRepcliente->close();
    CRepcliente->setCommandText(kMissingQuery);
    CRepcliente->open();
    if (CRepcliente->recordCount() <= 0)
        messages::showMessage(QStringLiteral("No hay artículos sin imagen."));
    else
        GroupBox3->setVisible(true);
    // Takes away a banner that a failed step left up; this step never shows one.
    hideBanner();
    for (QWidget *w : findChildren<QWidget *>())
        w->update();
    repaint();
}
