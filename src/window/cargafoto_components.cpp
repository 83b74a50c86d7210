// The window's non-visual components: the in-memory lists, their providers over the data module's
// data sets (bound by name), the list grids' columns and the list's popup menu.
#include "data/dm.h"
#include "platform/list_grid.h"
#include "window/cargafoto.h"

#include <QMenu>

namespace {

// Looks a data set up in the data module by its object name; with no data module it gives null, so
// the provider gets no data set and the import's dataSetOf raises "Missing DataSet property" at
// its first use.
SqlDataSet *dataModuleSet(const char *name)
{
    return fdm ? fdm->dataSetByName(QString::fromLatin1(name)) : nullptr;
}

TClientDataSet *clientOver(QObject *owner, const char *name, TDataSetProvider *provider)
{
    auto *c = new TClientDataSet(QString::fromLatin1(name), owner);
    c->setProvider(provider);
    return c;
}

TDataSetProvider *providerOver(QObject *owner, const char *name, const char *dataSet, int options)
{
    return new TDataSetProvider(QString::fromLatin1(name), dataModuleSet(dataSet), options, owner);
}

QAction *menuItem(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Needs buildControls to have run, since it fills DBGridEh1, DBGridEh2 and their navigators, and
// must come before wireEvents, which connects the popup actions made here.
void Tfcargafoto::buildComponents()
{
    // Found list: no provider, built from its fields by the import.
    CEncontrados = new TClientDataSet(QStringLiteral("CEncontrados"), this);
    CEncontrados->addField({QStringLiteral("NUMERO"), FieldType::String, 15, false, {}});
    CEncontrados->addField({QStringLiteral("ENCONTRADO"), FieldType::String, 1, false, QStringLiteral("Encontrado")});
    CEncontrados->addField({QStringLiteral("TIPO"), FieldType::Integer, 0, false, {}});
    DRepcliente = new TDataSource(QStringLiteral("DRepcliente"), CEncontrados, this);
    DBGridEh1->setDataSet(CEncontrados);
    // Only NUMERO and ENCONTRADO get grid columns; TIPO stays a field the grid does not show.
    DBGridEh1->setColumns({
        {QStringLiteral("NUMERO"), 73, false, {}},
        {QStringLiteral("ENCONTRADO"), 57, true, {QStringLiteral("S"), QStringLiteral("N")}},
    });
    DBNavigator1->setGrid(DBGridEh1);

    // Article lookup and picture rows of the import.
    PArticulo = providerOver(this, "PArticulo", "TArticulo", 0);
    CArticulo = clientOver(this, "CArticulo", PArticulo);
    PNotadoc = providerOver(this, "PNotadoc", "QFotosart", 0);
    CNotadoc = clientOver(this, "CNotadoc", PNotadoc);
    DNotadoc = new TDataSource(QStringLiteral("DNotadoc"), CNotadoc, this);

    // Missing-picture list: the provider takes the list's own query text.
    PRepcliente = providerOver(this, "PRepcliente", "QRepcliente", TDataSetProvider::poAllowCommandText);
    CRepcliente = clientOver(this, "CRepcliente", PRepcliente);
    CRepcliente->addField({QStringLiteral("ARTI_COD"), FieldType::String, 15, true, QStringLiteral("Código")});
    CRepcliente->addField({QStringLiteral("ARTI_DES"), FieldType::String, 60, true, QStringLiteral("Descripción")});
    DFaltantes = new TDataSource(QStringLiteral("DFaltantes"), CRepcliente, this);
    DBGridEh2->setDataSet(CRepcliente);
    DBGridEh2->setColumns({
        {QStringLiteral("ARTI_COD"), 71, false, {}},
        {QStringLiteral("ARTI_DES"), -1, false, {}},
    });
    // Only the missing-picture list gets the copy and select-all grid actions, the same two
    // commands that head its popup menu.
    DBGridEh2->setEditActions(TDBGridEh::geaCopyEh | TDBGridEh::geaSelectAllEh);
    DBNavigator2->setGrid(DBGridEh2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ppmCopy = menuItem(PopupMenu1, "ppmCopy", QStringLiteral("&Copiar"));
    ppmSelectAll = menuItem(PopupMenu1, "ppmSelectAll", QStringLiteral("Se&lecccionar todo"));
    // The separator splits the copy and selection commands from the print and save ones.
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    ppmPreview = menuItem(PopupMenu1, "ppmPreview", QStringLiteral("&Imprimir"));
    ppmSaveSelection = menuItem(PopupMenu1, "ppmSaveSelection", QStringLiteral("&Guardar selección"));
    // With the custom policy the grid emits customContextMenuRequested instead of showing a
    // default menu; wireEvents turns that signal into PopupMenu1 at the pointer.
    DBGridEh2->setContextMenuPolicy(Qt::CustomContextMenu);

    PConfiguracion = providerOver(this, "PConfiguracion", "QConfiguracion", TDataSetProvider::poAllowCommandText);
    CConfiguracion = clientOver(this, "CConfiguracion", PConfiguracion);
    PBorrar = providerOver(this, "PBorrar", "QBorrar", TDataSetProvider::poAllowCommandText);
    CBorrar = clientOver(this, "CBorrar", PBorrar);
    PRepfaltante = providerOver(this, "PRepfaltante", "QRepprove", 0);
    CRepfaltante = clientOver(this, "CRepfaltante", PRepfaltante);
}
