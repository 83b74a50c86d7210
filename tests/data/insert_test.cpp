/*
 * Checks TDataSetProvider::insertRow on FOTOS_ARTICULO after SetUp adds a foreign key, a check, a
 * unique index, a trigger that raises E_FOTO, and one seed row for A0009. check() stores one row,
 * then tries nine rows that each break one rule. Each must raise an ERowRefused that carries the
 * rule kind, the constraint or column name, the exception note and the server error codes, and
 * must leave no transaction open. It then reads the table back on its own to show that only
 * accepted rows and their blobs were stored. The same check runs on the local fixture and again
 * through ServerInserts.
 */
#include "company_test.h"
#include "data/sql_insert.h"
#include "platform/errors.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Key, position and image columns. Most refused cases use exactly these three, so an image blob is
// written on every such attempt.
const QStringList pictureColumns = {"ARTI_COD", "FTAR_ITEM", "FTAR_IMAGEN"};

// Counts this attachment's rows in Firebird's MON$TRANSACTIONS and takes off the counting query's
// own transaction, so 0 means the provider left nothing open.
int openTransactions(Tfdm &m)
{
    m.QBorrar->setSQL("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    return m.QBorrar->openAll().rows.at(0).at(0).toInt() - 1; // less the query's own
}

// What refused the row; nullopt when it was stored. Any other failure is raised.
std::optional<ERowRefused> refusal(TDataSetProvider &p, const QStringList &columns, const Row &values)
{
    try {
        p.insertRow(columns, values);
    } catch (const ERowRefused &e) {
        return e;
    }
    return std::nullopt;
}

class Inserts : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Stops here when the base setup already failed fatally, so the schema changes are not
        // attempted on a broken fixture.
        if (HasFatalFailure())
            return;
        // The rules a company's database may add; the trigger runs before the key checks.
        testsupport::runSql(path, {
            "ALTER TABLE FOTOS_ARTICULO ADD CONSTRAINT FK_FOTO_ARTICULO FOREIGN KEY (ARTI_COD) REFERENCES ARTICULO",
            "ALTER TABLE FOTOS_ARTICULO ADD CONSTRAINT CK_FOTO_ITEM CHECK (FTAR_ITEM < 100)",
            "CREATE UNIQUE INDEX UX_FOTO_NOMBRE ON FOTOS_ARTICULO (FTAR_NOMBRE)",
            "CREATE EXCEPTION E_FOTO 'foto no admitida'",
        });
        // This batch runs after the first, so E_FOTO and UX_FOTO_NOMBRE exist before the trigger
        // and grant name the exception and before the seed row takes the name 'vista'.
        testsupport::runSql(path, {
            "CREATE TRIGGER T_FOTO FOR FOTOS_ARTICULO BEFORE INSERT AS BEGIN "
            "IF (NEW.FTAR_ITEM = 7) THEN EXCEPTION E_FOTO 'foto no admitida: ' || NEW.ARTI_COD; END",
            "GRANT USAGE ON EXCEPTION E_FOTO TO PUBLIC",
            "INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_NOMBRE) VALUES ('A0009', 9, 'vista')",
        });
    }

    void check()
    {
        // The options argument is 0, so this provider never substitutes a command text.
        TDataSetProvider provider("PNotadoc", module->QFotosart, 0);
        // Larger than 65535 bytes, the boundary that the blob-size read test probes.
        const QByteArray first(70000, 'x');
        provider.insertRow(pictureColumns, {"A0001", 1, first});
        EXPECT_EQ(openTransactions(*module), 0) << "the accepted row's transaction is committed";

        using Rule = ERowRefused::Rule;
        const QStringList named = {"ARTI_COD", "FTAR_ITEM", "FTAR_NOMBRE"};
        // Fields left out of an initializer stay empty: name and note are empty for the value
        // cases, and note is set only for the trigger.
        struct Case {
            const char *what;
            QStringList columns;
            Row values;
            Rule rule;
            QString name, note;
        };
        // Differs from first in both size and byte, so the final read can tell a refused image
        // from the stored one.
        const QByteArray image(90000, 'y');
        // A0001/1 repeats the row just stored. 'vista' is the seed row's name. Z999 is no article.
        // 500 fails FTAR_ITEM < 100. A null item breaks NOT NULL. Item 7 fires T_FOTO. The last
        // three are values the conversion refuses, with no constraint name.
        const std::vector<Case> refused = {
            {"primary key", pictureColumns, {"A0001", 1, image}, Rule::Key, "PK_FOTOS_ARTICULO"},
            {"unique index", named, {"A0002", 2, "vista"}, Rule::Key, "UX_FOTO_NOMBRE"},
            {"foreign key", pictureColumns, {"Z999", 1, image}, Rule::Reference, "FK_FOTO_ARTICULO"},
            {"check", pictureColumns, {"A0002", 500, image}, Rule::Check, "CK_FOTO_ITEM"},
            {"not null", pictureColumns, {"A0002", QVariant(), image}, Rule::Column, "FOTOS_ARTICULO.FTAR_ITEM"},
            {"trigger", pictureColumns, {"A0002", 7, image}, Rule::Exception, "E_FOTO", "foto no admitida: A0002"},
            {"too long a code", pictureColumns, {QString(16, 'C'), 1, image}, Rule::Value},
            {"not a number", pictureColumns, {"A0002", "uno", image}, Rule::Value},
            {"out of range", pictureColumns, {"A0002", 99999999999LL, image}, Rule::Value},
        };
        for (const Case &c : refused) {
            SCOPED_TRACE(c.what);
            const std::optional<ERowRefused> r = refusal(provider, c.columns, c.values);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(int(r->rule()), int(c.rule)) << r->message().toStdString();
            EXPECT_EQ(r->name(), c.name);
            EXPECT_EQ(r->note(), c.note);
            EXPECT_FALSE(r->serverErrors().empty()); // the codes travel with the error
            // Each refusal must be rolled back at once, not held until the next insert.
            EXPECT_EQ(openTransactions(*module), 0) << "rolled back";
        }
        // The statement stays usable after a refusal.
        provider.insertRow(pictureColumns, {"A0002", 1, QByteArray("second")});

        // The module's connection is closed first, and the rows are then read through reach(),
        // independently of the connection that wrote them.
        module->Contavo->setConnected(false);
        const auto stored = testsupport::readPictures(reach());
        // A0001 and A0002 come from this test and A0009 from SetUp; no refused row may appear.
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[0].code, "A0001");
        EXPECT_EQ(stored[0].image, first); // not the refused row's bytes
        EXPECT_EQ(stored[1].code, "A0002");
        EXPECT_EQ(stored[1].image, QByteArray("second"));
        EXPECT_EQ(stored[2].code, "A0009");
        // Refused rows leave no blob behind either.
        const DataPacket blobs = testsupport::selectAll(reach(), "SELECT COUNT(FTAR_IMAGEN) FROM FOTOS_ARTICULO");
        // COUNT of a column skips nulls. A0001 and A0002 carry images and the seed row has none,
        // so 2 means no refused row left a blob.
        EXPECT_EQ(blobs.rows.at(0).at(0).toInt(), 2);
    }
};

class ServerInserts : public Inserts {
protected:
    // Returning true reruns the same check() under the base fixture's server setting.
    bool needsServer() const override { return true; }
};

TEST_F(Inserts, AcceptedRowsAreCommittedRefusedOnesRaiseTheirRuleAndLeaveNothing) { check(); }
TEST_F(ServerInserts, AcceptedRowsAreCommittedRefusedOnesRaiseTheirRuleAndLeaveNothing) { check(); }

// A connection that the engine cut is no refusal, though the engine still answers. (The test login
// may not cut connections over the server.)
TEST_F(Inserts, ACutConnectionIsNoRefusal)
{
    TDataSetProvider provider("PNotadoc", module->QFotosart, 0);
    provider.insertRow(pictureColumns, {"A0001", 1, QByteArray("1")});
    // Runs on a separate connection, which deletes every attachment except its own, so the engine
    // cuts the provider's connection.
    testsupport::runSql(path, {"DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});
    try {
        provider.insertRow(pictureColumns, {"A0002", 1, QByteArray("2")});
        ADD_FAILURE() << "stored over a cut connection";
    } catch (const ERowRefused &e) {
        ADD_FAILURE() << "taken for a refusal: " << e.message().toStdString();
    } catch (const EDatabaseError &e) {
        ASSERT_FALSE(e.serverErrors().empty());
        // The first server code must be isc_att_shutdown, the engine's answer for a cut
        // attachment.
        EXPECT_EQ(e.serverErrors().front().code, isc_att_shutdown) << e.message().toStdString();
    }
}

TEST_F(Inserts, ValuesMustMatchTheColumns)
{
    // Three columns but two values below: the insert raises before anything is stored, so only the
    // seed row remains.
    SqlInsert insert(module->Contavo, "FOTOS_ARTICULO", pictureColumns);
    EXPECT_THROW(insert.execute({"A0003", 1}), EDatabaseError);
    EXPECT_EQ(testsupport::readPictures(path).size(), 1u); // the fixture's own row
}

} // namespace
