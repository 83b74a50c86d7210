/*
 * Checks TDataSetProvider against the fixture database. It exposes its query's parameters and
 * returns a DataPacket of columns and rows. It leaves the query closed afterwards, on success and
 * after a failure. It uses a caller's SQL text only when built with poAllowCommandText, and it
 * inserts into the table its query reads.
 */
#include "company_test.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace {

using Provider = CompanyTest;

// Ordered by code, so the rows can be compared position by position with the list built from the
// fixture setup.
const QString missingPictures = "select arti_cod, arti_des from articulo where arti_foto is null order by arti_cod";

TEST_F(Provider, ServesTheDataSetsParametersAndRowsThenClosesIt)
{
    TDataSetProvider provider("PArticulo", module->TArticulo, 0);
    ParamList params = provider.getParams();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].name, "COD");
    EXPECT_EQ(params[0].value, QVariant("0"));

    params[0].value = testsupport::articleCode(2);
    const DataPacket p = provider.getRecords({}, params);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.columns.size(), 48u);
    EXPECT_EQ(p.rows[0][0].toString(), testsupport::articleCode(2));
    // The provider closes its query once the rows are fetched.
    EXPECT_FALSE(module->TArticulo->active());

    // No command text allowed: the text is ignored, the query keeps its own.
    params[0].value = "none";
    // With options 0 the given text is ignored. Code 'none' matches no article, so an empty result
    // shows the query's own text ran; SELECT 1 would have returned a row.
    EXPECT_TRUE(provider.getRecords("SELECT 1 FROM RDB$DATABASE", params).rows.empty());
    EXPECT_EQ(module->TArticulo->sql(), "SELECT * FROM ARTICULO WHERE ARTI_COD = :COD");
}

TEST_F(Provider, ACommandTextBecomesTheQueryText)
{
    TDataSetProvider provider("PRepcliente", module->QRepcliente, TDataSetProvider::poAllowCommandText);
    const DataPacket p = provider.getRecords(missingPictures, {});
    EXPECT_EQ(module->QRepcliente->sql(), missingPictures);
    EXPECT_FALSE(module->QRepcliente->active());
    ASSERT_EQ(p.columns.size(), 2u);
    EXPECT_EQ(p.columns[0].name, "ARTI_COD");
    EXPECT_EQ(p.columns[1].name, "ARTI_DES");
    QStringList codes;
    // Rebuilds the expected codes from the setup, ascending like the query's ORDER BY.
    for (int i = 1; i <= setup.articles; ++i)
        if (!testsupport::articlePictured(i, setup))
            codes << testsupport::articleCode(i);
    ASSERT_EQ(p.rows.size(), size_t(codes.size()));
    for (size_t r = 0; r < p.rows.size(); ++r)
        EXPECT_EQ(p.rows[r][0].toString(), codes[qsizetype(r)]);

    // A failing text raises and leaves the query closed.
    EXPECT_THROW(provider.getRecords("select arti_nada from articulo", {}), EDatabaseError);
    // Even when the substituted text fails to prepare, the query is left inactive.
    EXPECT_FALSE(module->QRepcliente->active());
}

TEST_F(Provider, InsertsGoToTheTableItsQueryReads)
{
    TDataSetProvider provider("PNotadoc", module->QFotosart, 0);
    provider.insertRow({"ARTI_COD", "FTAR_ITEM", "FTAR_IMAGEN"}, {"A0004", 1, QByteArray("jpg")});
    ParamList params = provider.getParams();
    params[0].value = "A0004";
    const DataPacket p = provider.getRecords({}, params);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0][2].toByteArray(), QByteArray("jpg"));
    // A null arrives as an invalid QVariant, not as an empty value.
    EXPECT_FALSE(p.rows[0][3].isValid()); // FTAR_NOMBRE was not named
}

} // namespace
