// The connection step: leaving the company field connects to that company's database.
#include "window/cargafoto.h"

#include "data/dm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

void Tfcargafoto::CiaExit(QObject *)
{
    // Blanks count as filled; the server is not tested.
    if (Cia->text().isEmpty() || Tusua->text().isEmpty() || TClave->text().isEmpty())
        return;

    showBanner(QStringLiteral("Conectando a la base de datos ") + Cia->text() + QStringLiteral(" ..."));

    TSQLConnection *contavo = fdm->Contavo;
    try {
        contavo->setConnected(false);
        // Joined as typed: nothing trimmed, no separator added.
        contavo->Params().setValue(QStringLiteral("Database"),
                                   Servidor->currentText() + QStringLiteral("/datos/") + Cia->text()
                                       + QStringLiteral("/contavo.fdb"));
        contavo->Params().setValue(QStringLiteral("User_Name"), Tusua->text());
        contavo->Params().setValue(QStringLiteral("password"), TClave->text());
        contavo->setConnected(true);
    } catch (...) {
        // The banner would otherwise stay over the very fields the operator has to correct.
        hideBanner();
        throw;
    }
    hideBanner();

    SpeedButton4->setEnabled(true);
    SpeedButton3->setEnabled(true);
}
