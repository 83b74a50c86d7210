#include "company_test.h"
#include "platform/ansi.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString closedDataSet = "Cannot perform this operation on a closed dataset";

template <class Base>
class ConfigurationTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        messages::setInterceptor([this](const messages::Box &b) {
            boxes.push_back(b);
            return messages::IDOK;
        });
    }
    void TearDown() override
    {
        messages::setInterceptor(nullptr);
        Base::TearDown();
    }

    // Rows in the order they are inserted, which is the order a fresh table returns them in.
    void insertRows(const QStringList &values)
    {
        QStringList statements;
        for (const QString &v : values)
            statements << "INSERT INTO CONFIGURACION (CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR) VALUES ("
                              + v + ")";
        testsupport::runSql(this->reach(), statements);
    }

    TClientDataSet *rows() const { return this->module->CConfiguracion; }
    QString field(int row, const char *name) const { return rows()->value(row, rows()->fieldIndex(name)).toString(); }

    // The error text of a call that must throw EDatabaseError; empty when it does not.
    template <class F>
    static QString databaseError(F &&call)
    {
        try {
            call();
        } catch (const EDatabaseError &e) {
            return e.message();
        }
        ADD_FAILURE() << "no EDatabaseError";
        return {};
    }

    std::vector<messages::Box> boxes;
};

using Configuration = ConfigurationTest<CompanyTest>;
using ConfigurationOverServer = ConfigurationTest<ServerCompanyTest>;

TEST_F(Configuration, LookupBeforeAnyLoadFailsWithoutDialog)
{
    EXPECT_EQ(databaseError([&] { module->configuracion("VENTAS", "FACTURA", "PREFIJO"); }), closedDataSet);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(rows()->active());
    EXPECT_FALSE(module->Contavo->connected()); // a lookup never goes to the database
}

TEST_F(Configuration, LookupsMatchTheWholeTripleExactlyAndTheFirstRowAnswers)
{
    const QString longValue = QString(99, 'x') + "ñ";
    insertRows({
        "'VENTAS', 'FACTURA', 'PREFIJO', 'FV'",                // 0
        "'VENTAS', 'FACTURA', 'NOTA', NULL",                   // 1
        "'VENTAS', 'FACTURA', 'COPIAS', '1'",                  // 2
        "'VENTAS', 'FACTURA', 'COPIAS', '2'",                  // 3
        "'VENTAS', 'FACTURA', 'P*', 'asterisco'",              // 4
        "'Compras', 'Año', 'Descripción', 'Señal €'",          // 5
        "'VENTAS', 'FACTURA', 'LARGO', '" + longValue + "'",   // 6
        "'VENTAS', 'FACTURA', 'VACIO', ''",                    // 7
        "'INVENTARIO', 'GENERAL', 'BODEGA', '01'",             // 8
    });
    module->cargue_configuracion();
    ASSERT_EQ(rows()->recordCount(), 9);
    EXPECT_EQ(rows()->currentRow(), 8);

    struct Case {
        QString modulo, categoria, propiedad;
        QString result;
        std::optional<int> foundRow; // none: a miss, which must show the dialog and keep the current row
    };
    const std::vector<Case> cases = {
        {"VENTAS", "FACTURA", "PREFIJO", "FV", 0},
        {"VENTAS", "FACTURA", "NOTA", "", 1},       // null value, no dialog
        {"VENTAS", "FACTURA", "COPIAS", "1", 2},    // duplicate triple: loaded first wins
        {"VENTAS", "FACTURA", "P*", "asterisco", 4}, // an asterisk is an ordinary character
        {"Compras", "Año", "Descripción", "Señal €", 5},
        {"VENTAS", "FACTURA", "LARGO", longValue, 6},
        {"VENTAS", "FACTURA", "VACIO", "", 7},
        {"VENTAS", "FACTURA", "prefijo", "", {}},  // letter case counts in every key field
        {"ventas", "FACTURA", "PREFIJO", "", {}},
        {"VENTAS", "Factura", "PREFIJO", "", {}},
        {"VENTAS", "FACTURA", "PREF", "", {}},     // no prefix match
        {"VENTAS", "FACTURA", "PREFIJO ", "", {}}, // nor blanks ignored
        {"VENTAS", "FACTURA", "PR*", "", {}},      // nor wildcards
        {"VENTAS", "FACTURA", "%", "", {}},
        {"FACTURA", "VENTAS", "PREFIJO", "", {}},  // arguments bind by position
        {"VENTAS", "GENERAL", "BODEGA", "", {}},   // each field of another row does not make a match
        {"", "", "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(("(" + c.modulo + ", " + c.categoria + ", " + c.propiedad + ")").toStdString());
        const int before = rows()->currentRow();
        boxes.clear();
        EXPECT_EQ(module->configuracion(c.modulo, c.categoria, c.propiedad), c.result);
        if (c.foundRow) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(rows()->currentRow(), *c.foundRow);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "No se encontró la configuración " + c.propiedad);
            EXPECT_EQ(boxes[0].caption, "Error");
            EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
            EXPECT_EQ(boxes[0].flags, messages::MB_ICONERROR);
            EXPECT_EQ(rows()->currentRow(), before);
        }
    }
}

TEST_F(Configuration, EmptyTableLoadsAndEveryLookupReportsTheMiss)
{
    module->cargue_configuracion();
    EXPECT_TRUE(rows()->active());
    EXPECT_EQ(rows()->recordCount(), 0);
    EXPECT_EQ(rows()->currentRow(), -1);
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "PREFIJO"), "");
    EXPECT_EQ(module->configuracion("", "", ""), "");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "No se encontró la configuración PREFIJO");
    EXPECT_EQ(boxes[1].text, "No se encontró la configuración ");
    EXPECT_EQ(rows()->currentRow(), -1);
}

// Over the server, as the window connects: lookups answer from memory and only a reload sees changes.
TEST_F(ConfigurationOverServer, ReloadReplacesTheRowsOfTheEarlierLoad)
{
    insertRows({"'VENTAS', 'FACTURA', 'PREFIJO', 'FV'", "'VENTAS', 'FACTURA', 'COPIAS', '1'"});
    module->cargue_configuracion(); // connects Contavo itself
    EXPECT_TRUE(module->Contavo->connected());
    ASSERT_EQ(rows()->recordCount(), 2);
    EXPECT_EQ(rows()->currentRow(), 1);

    testsupport::runSql(reach(), {"DELETE FROM CONFIGURACION WHERE CONF_PROPIEDAD = 'PREFIJO'",
                                  "UPDATE CONFIGURACION SET CONF_VALOR = '3' WHERE CONF_PROPIEDAD = 'COPIAS'"});
    insertRows({"'VENTAS', 'FACTURA', 'RESOLUCION', '18760'"});
    module->Contavo->setConnected(false);
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "PREFIJO"), "FV");
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "COPIAS"), "1");
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "RESOLUCION"), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No se encontró la configuración RESOLUCION");
    EXPECT_FALSE(module->Contavo->connected());

    boxes.clear();
    module->cargue_configuracion();
    ASSERT_EQ(rows()->recordCount(), 2);
    EXPECT_EQ(rows()->currentRow(), 1);
    EXPECT_EQ(field(1, "CONF_PROPIEDAD"), "RESOLUCION");
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "RESOLUCION"), "18760");
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "COPIAS"), "3");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(module->configuracion("VENTAS", "FACTURA", "PREFIJO"), "");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(rows()->currentRow(), 0);
}

// Columns of a wider set may hold characters that Windows-1252 lacks. With no character set asked
// for (the module's line is empty), every row loads, each text its stored bytes read as
// Windows-1252; asked for Windows-1252, the server converts, and refuses what that set lacks.
TEST_F(Configuration, RowsOfAWiderCharacterSetLoadAsTheirStoredBytes)
{
    const QString transliterate = "Cannot transliterate character between character sets";
    const auto companyOf = [&](const QString &code, const QString &charset, const QString &line) {
        module->Contavo->setConnected(false);
        module->Contavo->Params().setValue("ServerCharSet", line);
        path = testsupport::createCompany(folder.path(), code, {0, 0, charset});
        point(module->Contavo, path);
    };
    struct Case {
        const char *charset;
        std::vector<std::pair<QString, QString>> values; // SQL of a stored value, the text it reads as
    };
    const Case cases[] = {
        {"UTF8",
         {{"'Señal €'", ansi::decode(QString("Señal €").toUtf8())},
          {"CAST(x'CEA9' AS VARCHAR(100) CHARACTER SET UTF8)", ansi::decode("\xCE\xA9")}}}, // an omega
        {"ISO8859_2", {{"CAST(x'50F5' AS VARCHAR(100) CHARACTER SET ISO8859_2)", "P\u00F5"}}}, // "Pő"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.charset);
        companyOf(c.charset, c.charset, "");
        QStringList rowsSql;
        for (size_t i = 0; i < c.values.size(); ++i)
            rowsSql << QString("'M', 'C', '%1', %2").arg(i).arg(c.values[i].first);
        insertRows(rowsSql);

        module->cargue_configuracion();
        ASSERT_EQ(rows()->recordCount(), int(c.values.size()));
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(module->configuracion("M", "C", QString::number(i)), c.values[i].second);

        module->Contavo->setConnected(false);
        module->Contavo->Params().setValue("ServerCharSet", "WIN1252");
        const QString error = databaseError([&] { module->cargue_configuracion(); });
        EXPECT_TRUE(error.contains(transliterate)) << error.toStdString();
        EXPECT_FALSE(rows()->active());
    }

    // Windows-1252 asked for on a UTF8 company that holds nothing else: the accents come converted.
    companyOf("02", "UTF8", "WIN1252");
    insertRows({"'M', 'C', '0', 'Señal €'"});
    module->cargue_configuracion();
    EXPECT_EQ(module->configuracion("M", "C", "0"), "Señal €");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Configuration, FailedLoadLeavesNoRowsBehind)
{
    const QString table = "CREATE TABLE CONFIGURACION (CONF_MODULO VARCHAR(20) NOT NULL, "
                          "CONF_CATEGORIA VARCHAR(20) NOT NULL, CONF_PROPIEDAD VARCHAR(100) NOT NULL%1)";
    struct Case {
        const char *what;
        QStringList ddl; // run with Contavo closed, so no statement of it holds the table
        QString error;   // exact, or a part of the server's text
        bool exact;
    };
    const std::vector<Case> cases = {
        {"value column missing", {"DROP TABLE CONFIGURACION", table.arg("")}, "Field 'CONF_VALOR' not found", true},
        {"value column of another kind",
         {"DROP TABLE CONFIGURACION", table.arg(", CONF_VALOR INTEGER")},
         "Type mismatch for field 'CONF_VALOR', expecting: String actual: Integer",
         true},
        {"value column a text blob",
         {"DROP TABLE CONFIGURACION", table.arg(", CONF_VALOR BLOB SUB_TYPE 1")},
         "Type mismatch for field 'CONF_VALOR', expecting: String actual: Memo",
         true},
        {"no table", {"DROP TABLE CONFIGURACION"}, "Table unknown\n-CONFIGURACION", false}, // passed on unchanged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::runSql(path, {"RECREATE TABLE CONFIGURACION (CONF_MODULO VARCHAR(20) NOT NULL, CONF_CATEGORIA "
                                   "VARCHAR(20) NOT NULL, CONF_PROPIEDAD VARCHAR(100) NOT NULL, "
                                   "CONF_VALOR VARCHAR(100))"});
        insertRows({"'VENTAS', 'FACTURA', 'PREFIJO', 'FV'"});
        module->cargue_configuracion();
        ASSERT_EQ(module->configuracion("VENTAS", "FACTURA", "PREFIJO"), "FV");

        module->Contavo->setConnected(false);
        for (const QString &statement : c.ddl) // a table dropped and made anew needs two transactions
            testsupport::runSql(path, {statement});
        const QString error = databaseError([&] { module->cargue_configuracion(); });
        if (c.exact)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        EXPECT_FALSE(rows()->active());
        EXPECT_EQ(databaseError([&] { module->configuracion("VENTAS", "FACTURA", "PREFIJO"); }), closedDataSet);
        EXPECT_TRUE(boxes.empty());
        module->Contavo->setConnected(false);
    }
}

} // namespace
