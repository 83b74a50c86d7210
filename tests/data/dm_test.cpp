/*
 * Checks the data module Tfdm as constructed, without opening any database. It covers the period
 * names, that the connection and every data set start closed, and the components created in order
 * with their statements and parameters. It also checks the master-detail and provider links, the
 * connection's declared parameter list, lookup of data sets by name, and the global fdm pointer
 * that follows the module's lifetime.
 */
#include "data/dm.h"

#include <gtest/gtest.h>

namespace {

TEST(DataModule, PeriodNamesAndNothingOpenAfterCreation)
{
    Tfdm module;
    // Fourteen names: the twelve months, then Ajustes and Cierre.
    const std::array<QString, 14> expected = {"Enero",   "Febrero",   "Marzo",     "Abril",   "Mayo",
                                              "Junio",   "Julio",     "Agosto",    "Septiembre", "Octubre",
                                              "Noviembre", "Diciembre", "Ajustes", "Cierre"};
    EXPECT_EQ(module.periodosForTest(), expected);
    EXPECT_FALSE(module.Contavo->connected());
    // Scanning the children covers every data set, including any not named in the checks below.
    for (QObject *child : module.children())
        if (auto *d = qobject_cast<SqlDataSet *>(child))
            EXPECT_FALSE(d->active()) << d->objectName().toStdString();
    // CConfiguracion is checked directly as well, with its own active().
    EXPECT_FALSE(module.CConfiguracion->active());
}

TEST(DataModule, ComponentsInDeclarationOrderWithTheirSettings)
{
    Tfdm module;
    QStringList names;
    for (QObject *child : module.children())
        names << child->objectName();
    // children() keeps creation order, so this list fixes the order in which the module creates
    // its components.
    EXPECT_EQ(names, QStringList({"Contavo", "QResumen", "QPuntos", "QConfiguracion", "Tformatos", "DFormatos",
                                  "Tformadatos", "Tformalineas", "QBorrar", "TSubEmpresa", "QRepcliente", "QRepprove",
                                  "TPresupvndgrp", "TGrupo", "TSubgrupo", "DGrupo", "TVendedor", "SIdnotadoc",
                                  "TNotasdoc", "CConfiguracion", "PConfiguracion", "TArticulo", "QFotosart"}));

    struct Text {
        SqlDataSet *dataSet;
        QString statement;
    };
    // Empty statements belong to data sets given their SQL later, as the connection tests do with
    // QBorrar.
    const std::vector<Text> texts = {
        {module.QResumen, ""},
        {module.QPuntos, "SELECT * FROM PUNTO_VENTA"},
        {module.QConfiguracion, "SELECT * FROM CONFIGURACION"},
        {module.Tformatos, "SELECT * FROM FORMATOS"},
        {module.Tformadatos, "SELECT * FROM FORMATO_DATOS"},
        {module.Tformalineas, "SELECT * FROM FORMATO_LINEAS"},
        {module.QBorrar, ""},
        {module.TSubEmpresa, "SELECT * FROM SUCURSALES"},
        {module.QRepcliente, ""},
        {module.QRepprove, ""},
        {module.TPresupvndgrp, "SELECT * FROM PRESUPUESTO_VENTAS_GRUPO"},
        {module.TGrupo, "SELECT * FROM GRUPO"},
        {module.TSubgrupo, "SELECT * FROM SUBGRUPO WHERE GRUP_COD = :GRUP_COD"},
        {module.TVendedor, "SELECT * FROM VENDEDORES"},
        {module.SIdnotadoc, "EXECUTE PROCEDURE CAMBIE_IDNOTADOC"},
        {module.TNotasdoc, "SELECT * FROM NOTAS_DOCUMENTO WHERE NODO_ID = :ID"},
        {module.TArticulo, "SELECT * FROM ARTICULO WHERE ARTI_COD = :COD"},
        {module.QFotosart, "SELECT * FROM FOTOS_ARTICULO WHERE ARTI_COD = :COD"},
    };
    for (const Text &t : texts) {
        EXPECT_EQ(t.dataSet->statementText(), t.statement) << t.dataSet->objectName().toStdString();
        // Every listed data set runs on Contavo.
        EXPECT_EQ(t.dataSet->connection(), module.Contavo);
    }

    // Expects exactly one parameter; returns a default ParamDesc when there is none, so the later
    // checks fail instead of reading front() of an empty list.
    auto param = [](SqlDataSet *d) {
        EXPECT_EQ(d->params().size(), 1u) << d->objectName().toStdString();
        return d->params().empty() ? ParamDesc{} : d->params().front();
    };
    EXPECT_EQ(param(module.TArticulo).name, "COD");
    // COD and ID start as the string '0', while GRUP_COD and QFotosart's COD start with no value.
    EXPECT_EQ(param(module.TArticulo).value, QVariant("0"));
    EXPECT_EQ(param(module.TNotasdoc).name, "ID");
    EXPECT_EQ(param(module.TNotasdoc).value, QVariant("0"));
    EXPECT_EQ(param(module.TSubgrupo).name, "GRUP_COD");
    EXPECT_FALSE(param(module.TSubgrupo).value.isValid());
    // SIdnotadoc's parameter is typed Integer.
    EXPECT_EQ(param(module.SIdnotadoc).type, FieldType::Integer);
    EXPECT_EQ(param(module.QFotosart).name, "COD");
    EXPECT_FALSE(param(module.QFotosart).value.isValid());
    for (SqlDataSet *d : {(SqlDataSet *)module.QConfiguracion, (SqlDataSet *)module.QRepcliente})
        EXPECT_TRUE(d->params().empty());

    // TSubgrupo names DGrupo as its data source, and DGrupo wraps TGrupo.
    EXPECT_EQ(module.DFormatos->dataSet(), module.Tformatos);
    EXPECT_EQ(module.DGrupo->dataSet(), module.TGrupo);
    EXPECT_EQ(module.TSubgrupo->dataSource, "DGrupo");
    // Tformadatos follows DFormatos on TIDO_COD and PREF_PRE; Tformalineas uses the same master
    // fields but no index field names.
    EXPECT_EQ(module.Tformadatos->masterSource, "DFormatos");
    EXPECT_EQ(module.Tformadatos->masterFields, "TIDO_COD;PREF_PRE");
    EXPECT_EQ(module.Tformadatos->indexFieldNames, "TIDO_COD;PREF_PRE");
    EXPECT_EQ(module.Tformalineas->masterFields, "TIDO_COD;PREF_PRE");
    EXPECT_EQ(module.Tformalineas->indexFieldNames, "");

    // Provider chain: CConfiguracion reads through PConfiguracion, which wraps QConfiguracion with
    // no options set.
    EXPECT_EQ(module.PConfiguracion->dataSet(), module.QConfiguracion);
    EXPECT_EQ(module.PConfiguracion->options(), 0);
    EXPECT_EQ(module.CConfiguracion->provider(), module.PConfiguracion);
    ASSERT_EQ(module.CConfiguracion->fields().size(), 4u);
    const QStringList fieldNames = {"CONF_MODULO", "CONF_CATEGORIA", "CONF_PROPIEDAD", "CONF_VALOR"};
    // Sizes follow fieldNames index by index.
    const int sizes[] = {20, 20, 100, 100};
    for (int i = 0; i < 4; ++i) {
        const FieldDef &f = module.CConfiguracion->fields()[size_t(i)];
        EXPECT_EQ(f.name, fieldNames[i]);
        EXPECT_EQ(f.type, FieldType::String);
        EXPECT_EQ(f.size, sizes[i]);
        // i < 3 makes the first three fields required and CONF_VALOR optional.
        EXPECT_EQ(f.required, i < 3);
    }
}

TEST(DataModule, ContavoStartsWithTheDeclaredList)
{
    Tfdm module;
    EXPECT_EQ(module.Contavo->driverName(), "Interbase");
    // The same twelve lines the parameter tests use as their declared list.
    EXPECT_EQ(module.Contavo->Params().lines(),
              QStringList({"BlobSize=-1", "CommitRetain=False", "Database=C:\\CONTAVO2021\\QUARN\\CONTAVO.FDB",
                           "DriverName=Interbase", "ErrorResourceFile=", "LocaleCode=0000", "RoleName=RoleName",
                           "ServerCharSet=", "SQLDialect=3", "Interbase TransIsolation=ReadCommited",
                           "User_Name=sysdba", "WaitOnLocks=True"}));
}

TEST(DataModule, DataSetsAreFoundByName)
{
    Tfdm module;
    const std::vector<std::pair<QString, SqlDataSet *>> bindings = {
        {"QConfiguracion", module.QConfiguracion}, {"QRepcliente", module.QRepcliente},
        {"TArticulo", module.TArticulo},           {"QBorrar", module.QBorrar},
        {"QRepprove", module.QRepprove},           {"QFotosart", module.QFotosart},
        {"qfotosart", module.QFotosart},
    };
    // 'qfotosart' resolves too: lookup ignores case.
    for (const auto &[name, dataSet] : bindings)
        EXPECT_EQ(module.dataSetByName(name), dataSet) << name.toStdString();
    // Contavo is a child but not a data set, so the lookup returns null.
    EXPECT_EQ(module.dataSetByName("Contavo"), nullptr);
    EXPECT_EQ(module.dataSetByName("Nothing"), nullptr);
}

TEST(DataModule, IsTheGlobalInstanceWhileItLives)
{
    // No module may exist beforehand; fdm points at the instance while it lives and is null again
    // once it is destroyed.
    ASSERT_EQ(fdm, nullptr);
    {
        Tfdm module;
        EXPECT_EQ(fdm, &module);
    }
    EXPECT_EQ(fdm, nullptr);
}

} // namespace
