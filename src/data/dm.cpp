/*
 * Builds the data module's components: one connection with fixed Params lines, then queries,
 * tables, a stored procedure, data sources and a client dataset. Each is created with the module
 * as its QObject parent, so all of them go when the module goes. The first module built claims the
 * global fdm, and its destructor closes the connection. Master and detail links are stored as
 * component names, not pointers, so they can name a component that is made later. DataModuleCreate
 * runs last, once every component exists.
 */
#include "data/dm.h"

#include "data/firebird/client.h"
#include "platform/errors.h"

#include <QDebug>

// Set by the first Tfdm constructed; a later one leaves it as it is, and it is cleared when that
// first one is destroyed.
Tfdm *fdm = nullptr;

namespace {
// ConnectionOptions::read matches these names without regard to case, so User_Name answers
// USER_NAME. An empty ServerCharSet asks for no character set. Any isolation value other than
// repeatableread reads as read committed.
const QStringList contavoParams = {
    QStringLiteral("BlobSize=-1"),
    QStringLiteral("CommitRetain=False"),
    QStringLiteral("Database=C:\\CONTAVO2021\\QUARN\\CONTAVO.FDB"),
    QStringLiteral("DriverName=Interbase"),
    QStringLiteral("ErrorResourceFile="),
    QStringLiteral("LocaleCode=0000"),
    QStringLiteral("RoleName=RoleName"),
    QStringLiteral("ServerCharSet="),
    QStringLiteral("SQLDialect=3"),
    QStringLiteral("Interbase TransIsolation=ReadCommited"),
    QStringLiteral("User_Name=sysdba"),
    QStringLiteral("WaitOnLocks=True"),
};

// Creates a query owned by the module on the given connection; sql is empty for queries with no
// fixed text.
TSQLQuery *query(Tfdm *owner, TSQLConnection *connection, const QString &name, const QString &sql = {})
{
    auto *q = new TSQLQuery(name, connection, owner);
    q->setSQL(sql);
    return q;
}

TSQLTable *table(Tfdm *owner, TSQLConnection *connection, const QString &name, const QString &tableName)
{
    auto *t = new TSQLTable(name, connection, owner);
    t->setTableName(tableName);
    return t;
}

// Updates the type and value of a parameter whose name matches exactly, so declaring a name twice
// never adds a duplicate. A name with no match is appended. Without a value, the parameter holds
// an invalid QVariant.
void declareParam(SqlDataSet *dataSet, const QString &name, FieldType type, const QVariant &value = {})
{
    for (ParamDesc &p : dataSet->params())
        if (p.name == name) {
            p.type = type;
            p.value = value;
            return;
        }
    dataSet->params().push_back(ParamDesc{name, type, value});
}
} // namespace

Tfdm::Tfdm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("fdm"));
    // Only the first module claims fdm, so code reaching the module through fdm keeps that one.
    if (!fdm)
        fdm = this;

    // Made before everything else because every data set below takes this connection pointer.
    Contavo = new TSQLConnection(QStringLiteral("Contavo"), this);
    Contavo->setDriverName(QStringLiteral("Interbase"));
    // Replaces the Params list whole rather than merging lines into it.
    Contavo->Params() = ConnectionParams(contavoParams);

    QResumen = query(this, Contavo, QStringLiteral("QResumen"));
    QPuntos = query(this, Contavo, QStringLiteral("QPuntos"), QStringLiteral("SELECT * FROM PUNTO_VENTA"));
    QConfiguracion =
        query(this, Contavo, QStringLiteral("QConfiguracion"), QStringLiteral("SELECT * FROM CONFIGURACION"));
    Tformatos = table(this, Contavo, QStringLiteral("Tformatos"), QStringLiteral("FORMATOS"));
    // Created after Tformatos because it takes that table's pointer; Tformadatos and Tformalineas
    // then name it as their master.
    DFormatos = new TDataSource(QStringLiteral("DFormatos"), Tformatos, this);
    Tformadatos = table(this, Contavo, QStringLiteral("Tformadatos"), QStringLiteral("FORMATO_DATOS"));
    Tformadatos->masterSource = QStringLiteral("DFormatos");
    // Two key fields separated by ';' link each detail row to its master row.
    Tformadatos->masterFields = QStringLiteral("TIDO_COD;PREF_PRE");
    Tformadatos->indexFieldNames = QStringLiteral("TIDO_COD;PREF_PRE");
    Tformalineas = table(this, Contavo, QStringLiteral("Tformalineas"), QStringLiteral("FORMATO_LINEAS"));
    Tformalineas->masterSource = QStringLiteral("DFormatos");
    Tformalineas->masterFields = QStringLiteral("TIDO_COD;PREF_PRE");
    QBorrar = query(this, Contavo, QStringLiteral("QBorrar"));
    TSubEmpresa = query(this, Contavo, QStringLiteral("TSubEmpresa"), QStringLiteral("SELECT * FROM SUCURSALES"));
    QRepcliente = query(this, Contavo, QStringLiteral("QRepcliente"));
    QRepprove = query(this, Contavo, QStringLiteral("QRepprove"));
    TPresupvndgrp = query(this, Contavo, QStringLiteral("TPresupvndgrp"),
                          QStringLiteral("SELECT * FROM PRESUPUESTO_VENTAS_GRUPO"));
    TGrupo = query(this, Contavo, QStringLiteral("TGrupo"), QStringLiteral("SELECT * FROM GRUPO"));
    TSubgrupo = query(this, Contavo, QStringLiteral("TSubgrupo"),
                      QStringLiteral("SELECT * FROM SUBGRUPO WHERE GRUP_COD = :GRUP_COD"));
    declareParam(TSubgrupo, QStringLiteral("GRUP_COD"), FieldType::String);
    // Only a name is stored, so naming DGrupo before the next line creates it does not matter.
    TSubgrupo->dataSource = QStringLiteral("DGrupo");
    DGrupo = new TDataSource(QStringLiteral("DGrupo"), TGrupo, this);
    TVendedor = table(this, Contavo, QStringLiteral("TVendedor"), QStringLiteral("VENDEDORES"));
    SIdnotadoc = new TSQLStoredProc(QStringLiteral("SIdnotadoc"), Contavo, this);
    SIdnotadoc->setStoredProcName(QStringLiteral("CAMBIE_IDNOTADOC"));
    declareParam(SIdnotadoc, QStringLiteral("ID"), FieldType::Integer); // output
    TNotasdoc = query(this, Contavo, QStringLiteral("TNotasdoc"),
                      QStringLiteral("SELECT * FROM NOTAS_DOCUMENTO WHERE NODO_ID = :ID"));
    // Starts at text "0" so the query can open before a real id is set.
    declareParam(TNotasdoc, QStringLiteral("ID"), FieldType::String, QStringLiteral("0"));

    // The first three fields are the key that configuracion locates settings by; CONF_VALOR holds
    // the answer.
    CConfiguracion = new TClientDataSet(QStringLiteral("CConfiguracion"), this);
    CConfiguracion->addField({QStringLiteral("CONF_MODULO"), FieldType::String, 20, true, {}});
    CConfiguracion->addField({QStringLiteral("CONF_CATEGORIA"), FieldType::String, 20, true, {}});
    CConfiguracion->addField({QStringLiteral("CONF_PROPIEDAD"), FieldType::String, 100, true, {}});
    CConfiguracion->addField({QStringLiteral("CONF_VALOR"), FieldType::String, 100, false, {}});
    PConfiguracion = new TDataSetProvider(QStringLiteral("PConfiguracion"), QConfiguracion, 0, this);

    TArticulo = query(this, Contavo, QStringLiteral("TArticulo"),
                      QStringLiteral("SELECT * FROM ARTICULO WHERE ARTI_COD = :COD"));
    declareParam(TArticulo, QStringLiteral("COD"), FieldType::String, QStringLiteral("0"));
    QFotosart = query(this, Contavo, QStringLiteral("QFotosart"),
                      QStringLiteral("SELECT * FROM FOTOS_ARTICULO WHERE ARTI_COD = :COD"));

    // Links by name, once every component exists.
    CConfiguracion->setProvider(PConfiguracion);

    // Runs after all components exist, as the header promises.
    DataModuleCreate();
}

Tfdm::~Tfdm()
{
    // Closing can raise, and a destructor must not let an exception escape, so it is caught and
    // logged.
    try {
        Contavo->setConnected(false);
    } catch (const Exception &e) {
        // Nothing is left to report to at this point; the attachment is gone either way.
        qWarning() << "closing Contavo:" << e.message();
    }
    // The check keeps another module's claim on fdm intact when a second module is destroyed.
    if (fdm == this)
        fdm = nullptr;
}

void shutDownDatabaseClient()
{
    fb::Client::shutdown();
}

// Looks only at direct children and skips any child that is not an SqlDataSet. Names match without
// regard to case, and the first match wins.
SqlDataSet *Tfdm::dataSetByName(const QString &name) const
{
    for (QObject *child : children())
        if (auto *d = qobject_cast<SqlDataSet *>(child); d && d->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void Tfdm::DataModuleCreate()
{
    // Fourteen entries fill the array exactly: twelve months, then Ajustes and Cierre.
    periodos = {QStringLiteral("Enero"),     QStringLiteral("Febrero"), QStringLiteral("Marzo"),
                QStringLiteral("Abril"),     QStringLiteral("Mayo"),    QStringLiteral("Junio"),
                QStringLiteral("Julio"),     QStringLiteral("Agosto"),  QStringLiteral("Septiembre"),
                QStringLiteral("Octubre"),   QStringLiteral("Noviembre"), QStringLiteral("Diciembre"),
                QStringLiteral("Ajustes"),   QStringLiteral("Cierre")};
}
