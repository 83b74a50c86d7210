// Tfdm::cargue_configuracion and Tfdm::configuracion: the suite's settings, loaded into
// CConfiguracion and looked up there, never in the database.
#include "data/dm.h"

#include "platform/messages.h"

namespace {
const QStringList keyFields = {QStringLiteral("CONF_MODULO"), QStringLiteral("CONF_CATEGORIA"),
                               QStringLiteral("CONF_PROPIEDAD")};
const QString valueField = QStringLiteral("CONF_VALOR");
} // namespace

void Tfdm::cargue_configuracion()
{
    // Dropping the old rows first: a failed load must not leave stale settings answering lookups.
    CConfiguracion->close();
    CConfiguracion->open();
    if (!CConfiguracion->isEmpty())
        CConfiguracion->setCurrentRow(CConfiguracion->recordCount() - 1);
}

QString Tfdm::configuracion(const QString &modulo, const QString &categoria, const QString &propiedad)
{
    // locate fails on a closed dataset before anything is shown.
    if (!CConfiguracion->locate(keyFields, {modulo, categoria, propiedad})) {
        messages::errorDialog(QStringLiteral("No se encontró la configuración ") + propiedad);
        return {};
    }
    // A null value reads as empty text.
    return CConfiguracion->value(CConfiguracion->currentRow(), CConfiguracion->fieldIndex(valueField)).toString();
}
