#include "company_test.h"
#include "data/sql_insert.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace {

const QStringList pictureColumns = {"ARTI_COD", "FTAR_ITEM", "FTAR_IMAGEN"};

int openTransactions(Tfdm &m)
{
    m.QBorrar->setSQL("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    return m.QBorrar->openAll().rows.at(0).at(0).toInt() - 1; // less the query's own
}

QString refusal(TDataSetProvider &p, const Row &values)
{
    try {
        p.insertRow(pictureColumns, values);
    } catch (const EDatabaseError &e) {
        return e.message();
    }
    return {};
}

class Inserts : public CompanyTest {
protected:
    void check()
    {
        TDataSetProvider provider("PNotadoc", module->QFotosart, 0);
        const QByteArray first(70000, 'x');
        provider.insertRow(pictureColumns, {"A0001", 1, first});
        EXPECT_EQ(openTransactions(*module), 0) << "the accepted row's transaction is committed";

        struct Case {
            const char *what;
            Row values;
            QString text;
        };
        const std::vector<Case> refused = {
            {"primary key", {"A0001", 1, QByteArray(90000, 'y')}, "PRIMARY or UNIQUE KEY"},
            {"not null", {"A0002", QVariant(), QByteArray("z")}, "FTAR_ITEM"},
            {"too long a code", {QString(16, 'C'), 1, QByteArray("z")}, "truncation"},
        };
        for (const Case &c : refused) {
            const QString text = refusal(provider, c.values);
            EXPECT_TRUE(text.contains(c.text)) << c.what << ": " << text.toStdString();
            EXPECT_EQ(openTransactions(*module), 0) << c.what << ": rolled back";
        }
        // The statement stays usable after a refusal.
        provider.insertRow(pictureColumns, {"A0002", 1, QByteArray("second")});

        module->Contavo->setConnected(false);
        const auto stored = testsupport::readPictures(reach());
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0].code, "A0001");
        EXPECT_EQ(stored[0].image, first); // not the refused row's bytes
        EXPECT_EQ(stored[1].code, "A0002");
        EXPECT_EQ(stored[1].image, QByteArray("second"));
        // Refused rows leave no blob behind either: only the two stored pictures have one.
        const DataPacket blobs = testsupport::selectAll(reach(), "SELECT COUNT(*) FROM FOTOS_ARTICULO");
        EXPECT_EQ(blobs.rows.at(0).at(0).toInt(), 2);
    }
};

class ServerInserts : public Inserts {
protected:
    bool needsServer() const override { return true; }
};

TEST_F(Inserts, AcceptedRowsAreCommittedRefusedOnesRaiseAndLeaveNothing) { check(); }
TEST_F(ServerInserts, AcceptedRowsAreCommittedRefusedOnesRaiseAndLeaveNothing) { check(); }

TEST_F(Inserts, ValuesMustMatchTheColumns)
{
    SqlInsert insert(module->Contavo, "FOTOS_ARTICULO", pictureColumns);
    EXPECT_THROW(insert.execute({"A0003", 1}), EDatabaseError);
    EXPECT_TRUE(testsupport::readPictures(path).empty());
}

} // namespace
