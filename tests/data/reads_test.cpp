/*
 * Checks how the module's queries read from Firebird. Each column type maps to a FieldType with
 * size and scale and a QVariant of the matching kind, text travels as Windows-1252, and blobs of
 * any size come back whole. describe and hasAnyRow work without fetching rows. Repeated lookups
 * reuse one prepared statement, and parameters bind by name in any letter case, in every place a
 * name repeats. A failed open stays closed, and reads leave no transaction open. Each query gets
 * its text with setSQL and its values with setParam, then openAll returns the DataPacket.
 */
#include "company_test.h"
#include "platform/errors.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using Reads = CompanyTest;

TEST_F(Reads, EveryKindArrivesWithItsColumnDescriptionAndValue)
{
    // K only orders the rows and is not selected, so the packet's columns start at V.
    testsupport::runSql(path, {"CREATE TABLE KINDS (K INTEGER, V VARCHAR(20), C CHAR(3), S SMALLINT, I INTEGER, "
                               "B BIGINT, D DATE, T TIME, TS TIMESTAMP, N2 NUMERIC(15,2), N4 NUMERIC(15,4), "
                               "N9 NUMERIC(9,3), F DOUBLE PRECISION, FL FLOAT, BL BLOB SUB_TYPE 0, TX BLOB SUB_TYPE 1)"});
    // B is 2^53 + 1, which a double cannot hold, so a pass through double would show. The second
    // row sets only K, so every selected column in row 2 is null.
    testsupport::runSql(path, {"INSERT INTO KINDS VALUES (1, 'Año', 'ab', -7, 2147483647, 9007199254740993, "
                               "'2021-12-31', '23:59:58.1234', '2020-02-29 01:02:03.4560', 12345678901.25, "
                               "-0.0001, 123456.789, 2.5, 0.5, x'00FF10', 'Descripción larga')",
                               "INSERT INTO KINDS (K) VALUES (2)"});
    module->QBorrar->setSQL("SELECT V, C, S, I, B, D, T, TS, N2, N4, N9, F, FL, BL, TX FROM KINDS ORDER BY K");
    const DataPacket p = module->QBorrar->openAll();

    struct Expected {
        const char *name;
        FieldType type;
        int size, scale;
        QVariant value;
    };
    // CHAR(3) comes back space-padded to 'ab '. The time keeps only milliseconds (.1234 becomes
    // 123). NUMERIC columns are FMTBcd with their scale, and both DOUBLE PRECISION and FLOAT map
    // to Float. BLOB subtype 0 gives bytes and subtype 1 gives decoded text as Memo.
    const std::vector<Expected> expected = {
        {"V", FieldType::String, 20, 0, QString("Año")},
        {"C", FieldType::FixedChar, 3, 0, QString("ab ")},
        {"S", FieldType::Smallint, 0, 0, -7},
        {"I", FieldType::Integer, 0, 0, 2147483647},
        {"B", FieldType::Largeint, 0, 0, qlonglong(9007199254740993LL)},
        {"D", FieldType::Date, 0, 0, QDate(2021, 12, 31)},
        {"T", FieldType::Time, 0, 0, QTime(23, 59, 58, 123)},
        {"TS", FieldType::TimeStamp, 0, 0, QDateTime(QDate(2020, 2, 29), QTime(1, 2, 3, 456))},
        {"N2", FieldType::FMTBcd, 0, 2, 12345678901.25},
        {"N4", FieldType::FMTBcd, 0, 4, -0.0001},
        {"N9", FieldType::FMTBcd, 0, 3, 123456.789},
        {"F", FieldType::Float, 0, 0, 2.5},
        {"FL", FieldType::Float, 0, 0, 0.5},
        {"BL", FieldType::Blob, 0, 0, QByteArray("\x00\xFF\x10", 3)},
        {"TX", FieldType::Memo, 0, 0, QString("Descripción larga")},
    };
    ASSERT_EQ(p.columns.size(), expected.size());
    ASSERT_EQ(p.rows.size(), 2u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected &e = expected[i];
        const ColumnDesc &c = p.columns[i];
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.type, e.type) << e.name;
        // Size is checked only where the table gives one; 0 means skip.
        if (e.size)
            EXPECT_EQ(c.size, e.size) << e.name;
        EXPECT_EQ(c.scale, e.scale) << e.name;
        const QVariant &v = p.rows[0][i];
        // Values expected as double compare within a few units in the last place, because FMTBcd
        // and float columns pass through double. Other kinds use QVariant equality.
        if (e.value.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), e.value.toDouble()) << e.name;
        else
            EXPECT_EQ(v, e.value) << e.name;
        EXPECT_FALSE(p.rows[1][i].isValid()) << e.name << " should be null";
    }
}

TEST_F(Reads, AccentedTextsTravelAsWindows1252Bytes)
{
    // Bytes F1 80 are "ñ€" in Windows-1252 (and not in Latin-1).
    testsupport::runSql(path, {"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESVAR, ARTI_TIPO, ARTI_EXIST, "
                               "ARTI_UNIDAD, TAIV_COD) VALUES ('AÑO', CAST(x'F180' AS VARCHAR(60) CHARACTER SET "
                               "WIN1252), 'N', 'P', 'S', 'UND', 1)"});
    // The key 'AÑO' must also be encoded as Windows-1252 to match the stored code. Column 4 is the
    // description written as bytes F1 80.
    module->TArticulo->setParam("COD", QString("AÑO"));
    DataPacket p = module->TArticulo->openAll();
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][4].toString(), QString("ñ€"));
    // 'ANO' must not match, so the parameter is not folded to plain letters.
    module->TArticulo->setParam("COD", QString("ANO"));
    EXPECT_TRUE(module->TArticulo->openAll().rows.empty());

    // And a parameter is stored as those bytes.
    TDataSetProvider provider("PNotadoc", module->QFotosart, 0);
    provider.insertRow({"ARTI_COD", "FTAR_ITEM", "FTAR_NOMBRE"}, {QString("AÑO"), 1, QString("ñ€")});
    // The name is compared in SQL with the raw bytes, so the check sees what was written and not a
    // decoded string.
    module->QBorrar->setSQL("SELECT COUNT(*) FROM FOTOS_ARTICULO WHERE FTAR_NOMBRE = "
                            "CAST(x'F180' AS VARCHAR(60) CHARACTER SET WIN1252) AND ARTI_COD = :C");
    module->QBorrar->setParam("C", QString("AÑO"));
    EXPECT_EQ(module->QBorrar->openAll().rows.at(0).at(0).toInt(), 1);

    // The fixture's descriptions come back as written.
    module->TArticulo->setParam("COD", testsupport::articleCode(5));
    p = module->TArticulo->openAll();
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][4].toString(), testsupport::articleDescription(5));
}

TEST_F(Reads, BlobsArriveWholeWhateverTheirSize)
{
    TDataSetProvider provider("PNotadoc", module->QFotosart, 0);
    // Empty, one byte, both sides of 65535 and 65536, and one size well past both.
    const std::vector<qsizetype> sizes = {0, 1, 65535, 65536, 65537, 300001};
    std::vector<QByteArray> images;
    for (size_t i = 0; i < sizes.size(); ++i) {
        QByteArray bytes(sizes[i], Qt::Uninitialized);
        for (qsizetype b = 0; b < bytes.size(); ++b)
            bytes[b] = char((b * 31 + qsizetype(i)) % 251);
        images.push_back(bytes);
        // Item numbers 1 to 6 tie each stored row back to its index in images.
        provider.insertRow({"ARTI_COD", "FTAR_ITEM", "FTAR_IMAGEN"}, {"A0001", int(i + 1), bytes});
    }
    module->QFotosart->setParam("COD", "A0001");
    const DataPacket p = module->QFotosart->openAll();
    ASSERT_EQ(p.rows.size(), sizes.size());
    for (const Row &r : p.rows) {
        const int item = r[1].toInt();
        EXPECT_EQ(r[2].toByteArray(), images[size_t(item - 1)]) << "size " << sizes[size_t(item - 1)];
    }
    // Disconnecting and reading through path checks what the database holds, not only what the
    // module returns.
    module->Contavo->setConnected(false);
    const auto stored = testsupport::readPictures(path);
    ASSERT_EQ(stored.size(), sizes.size());
    for (const auto &s : stored)
        EXPECT_EQ(s.image, images[size_t(s.item - 1)]);
}

TEST_F(Reads, ColumnsAndExistenceWithoutFetchingRows)
{
    const std::vector<ColumnDesc> columns = module->TArticulo->describe();
    const auto &declared = testsupport::articleColumns();
    ASSERT_EQ(columns.size(), declared.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name, declared[i].name);
        const QString sql = declared[i].sqlType;
        // Derives the expected FieldType from the declared SQL type text; any type not listed here
        // is taken as Blob.
        const FieldType kind = sql.startsWith("VARCHAR") ? FieldType::String
                             : sql.startsWith("CHAR")    ? FieldType::FixedChar
                             : sql.startsWith("NUMERIC") ? FieldType::FMTBcd
                             : sql == "DATE"             ? FieldType::Date
                             : sql == "INTEGER"          ? FieldType::Integer
                             : sql == "SMALLINT"         ? FieldType::Smallint
                                                         : FieldType::Blob;
        EXPECT_EQ(columns[i].type, kind) << declared[i].name;
    }
    // describe reads the column layout without leaving the query open.
    EXPECT_FALSE(module->TArticulo->active());

    module->TArticulo->setParam("COD", testsupport::articleCode(3));
    EXPECT_TRUE(module->TArticulo->hasAnyRow());
    module->TArticulo->setParam("COD", "NO-EXISTE");
    EXPECT_FALSE(module->TArticulo->hasAnyRow());
    // An empty code matches no article, so hasAnyRow is false.
    module->TArticulo->setParam("COD", "");
    EXPECT_FALSE(module->TArticulo->hasAnyRow());
}

TEST_F(Reads, LookupsReuseOnePreparedStatement)
{
    // Thirty lookups mix openAll and hasAnyRow. Codes past setup.articles find nothing.
    for (int i = 1; i <= 30; ++i) {
        module->TArticulo->setParam("COD", testsupport::articleCode(i));
        EXPECT_EQ(module->TArticulo->openAll().rows.size(), i <= setup.articles ? 1u : 0u);
        EXPECT_EQ(module->TArticulo->hasAnyRow(), i <= setup.articles);
    }
    // Exactly one statement of this attachment may have text starting with the article query, so
    // none of the sixty calls prepared a new one.
    module->QBorrar->setSQL("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                            "AND MON$SQL_TEXT LIKE 'SELECT * FROM ARTICULO%'");
    EXPECT_EQ(module->QBorrar->openAll().rows.at(0).at(0).toInt(), 1);
}

TEST_F(Reads, ParametersAreSetByNameAndAFailedOpenStaysClosed)
{
    // An unknown parameter name raises instead of being ignored.
    EXPECT_THROW(module->TArticulo->setParam("NOPE", 1), EDatabaseError);
    module->TArticulo->setParam("cod", testsupport::articleCode(1)); // names without regard to case
    EXPECT_EQ(module->TArticulo->openAll().rows.size(), 1u);

    // A name used twice binds both places.
    module->QBorrar->setSQL("SELECT ARTI_COD FROM ARTICULO WHERE ARTI_COD = :C OR ARTI_COD = :C || '9'");
    // 'A000' alone matches no code, while 'A000' || '9' is A0009, so the single row shows both
    // places got the value.
    module->QBorrar->setParam("C", "A000");
    const DataPacket p = module->QBorrar->openAll();
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][0].toString(), "A0009");

    try {
        // QPuntos reads a table that is absent from this fixture, so the open fails on prepare.
        module->QPuntos->openAll();
        FAIL() << "PUNTO_VENTA does not exist here";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("Table unknown") && e.message().contains("PUNTO_VENTA"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(module->QPuntos->active());
}

TEST_F(Reads, AReadLeavesNoTransactionOpen)
{
    module->TArticulo->setParam("COD", testsupport::articleCode(1));
    module->TArticulo->openAll();
    module->TArticulo->hasAnyRow();
    module->TArticulo->describe();
    // After openAll, hasAnyRow and describe, only this counting query's transaction may remain.
    module->QBorrar->setSQL("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    EXPECT_EQ(module->QBorrar->openAll().rows.at(0).at(0).toInt(), 1); // this query's own
}

} // namespace
