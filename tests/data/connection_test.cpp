/*
 * Opens the data module's Contavo connection against real company databases, on the embedded
 * engine and through a local server. It checks what the server reports about each attachment and
 * transaction. The fixtures supply module, path and folder; tests edit Contavo's parameter list
 * and then call setConnected, or let a query open the connection on its own. Refusals surface as
 * EDatabaseError, whose text is compared, and afterwards the connection must be closed with its
 * entries unchanged. The monitoring tables MON$ATTACHMENTS and MON$TRANSACTIONS report protocol,
 * user, character set, isolation and lock timeout as the server sees them.
 */
#include "company_test.h"
#include "data/firebird/client.h"
#include "platform/errors.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Who and how the connection is attached, as the server sees it.
struct Seen {
    // Each value is trimmed in seen, so padding in the system columns does not affect comparisons.
    QString user, protocol, charset;
};
// Runs one query on QBorrar for the attachment making it, reads the single row and closes QBorrar
// again so later tests can reuse it. An empty protocol marks an embedded attachment.
Seen seen(Tfdm &m)
{
    m.QBorrar->setSQL("SELECT CURRENT_USER, A.MON$REMOTE_PROTOCOL, C.RDB$CHARACTER_SET_NAME FROM MON$ATTACHMENTS A "
                      "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
                      "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    const DataPacket p = m.QBorrar->openAll();
    m.QBorrar->close();
    // CURRENT_CONNECTION always matches the attachment running the query, so row 0 exists.
    const Row &r = p.rows.at(0);
    return {r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed()};
}

// Returns the error text of a failed open, or the marker '(opened)' on success, so callers compare
// one string either way.
QString openFailure(TSQLConnection *c)
{
    try {
        c->setConnected(true);
    } catch (const EDatabaseError &e) {
        return e.message();
    }
    return QStringLiteral("(opened)");
}

using EmbeddedConnection = CompanyTest;
using ServerConnection = ServerCompanyTest;

TEST_F(EmbeddedConnection, OpensALocalPathThroughTheEmbeddedEngine)
{
    // The path is padded with blanks and a tab to show the Database value is trimmed before the
    // open.
    module->Contavo->Params().setValue("Database", "  " + path + " \t");
    module->Contavo->setConnected(true);
    ASSERT_TRUE(module->Contavo->connected());
    const Seen s = seen(*module);
    EXPECT_EQ(s.protocol, ""); // no network protocol: embedded
    // No password is given, yet the embedded attachment reports the declared sysdba user in upper
    // case.
    EXPECT_EQ(s.user, "SYSDBA");
    // Setting the state it already has does nothing.
    module->Contavo->setConnected(true);
    EXPECT_TRUE(module->Contavo->connected());
    // A second close likewise changes nothing.
    module->Contavo->setConnected(false);
    module->Contavo->setConnected(false);
    EXPECT_FALSE(module->Contavo->connected());
}

TEST_F(EmbeddedConnection, AsksForTheCharacterSetOfTheLineOrForNone)
{
    struct Case {
        const char *what;
        const char *line; // null: the declared list as it stands
        const char *seen;
    };
    // Cases run in order on one module: the first relies on the untouched declared line, and the
    // last deletes the line after earlier cases set it.
    const Case cases[] = {
        {"declared empty line", nullptr, "NONE"},
        {"a value", "WIN1252", "WIN1252"},
        {"a value with blanks, in any case", " utf8 ", "UTF8"},
        {"the line deleted", "", "NONE"},
    };
    // Guards the first case, which needs the declared empty ServerCharSet line.
    ASSERT_TRUE(module->Contavo->Params().lines().contains("ServerCharSet="));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.line)
            module->Contavo->Params().setValue("ServerCharSet", c.line);
        // Close then open, so each character set takes effect on a fresh attachment.
        module->Contavo->setConnected(false);
        module->Contavo->setConnected(true);
        // Empty or absent both attach with NONE; ' utf8 ' is trimmed when read and reported by the
        // server as UTF8.
        EXPECT_EQ(seen(*module).charset, c.seen);
    }
}

TEST_F(ServerConnection, OpensHostPathThroughTheServerWithTheLogin)
{
    // No entries are changed here, so the fixture's own entries must reach the server over TCP.
    module->Contavo->setConnected(true);
    const Seen s = seen(*module);
    EXPECT_EQ(s.protocol, "TCPv4");
    EXPECT_EQ(s.user, testsupport::testUser().toUpper());
}

TEST_F(ServerConnection, RefusalsCarryTheServersTextAndLeaveContavoClosedWithItsEntries)
{
    struct Case {
        const char *what;
        QString database, password, text;
    };
    const std::vector<Case> cases = {
        {"wrong password", testsupport::overServer(path), "wrong-" + testsupport::testPassword(),
         "Your user name and password are not defined"},
        {"missing database", testsupport::overServer(folder.file("datos/99/contavo.fdb")),
         testsupport::testPassword(), "No such file or directory"},
        {"no server there", "127.0.0.1/1:" + path, testsupport::testPassword(), "Unable to complete network request"},
    };
    for (const Case &c : cases) {
        module->Contavo->Params().setValue("Database", c.database);
        module->Contavo->Params().setValue("password", c.password);
        // Snapshot of the entries, to show that a failed open leaves them exactly as they were
        // set.
        const QStringList before = module->Contavo->Params().lines();
        // openFailure runs a second time only to print its text when the check fails.
        EXPECT_TRUE(openFailure(module->Contavo).contains(c.text)) << c.what << ": "
                                                                  << openFailure(module->Contavo).toStdString();
        EXPECT_FALSE(module->Contavo->connected()) << c.what;
        EXPECT_EQ(module->Contavo->Params().lines(), before) << c.what;
    }
    // Corrected entries connect.
    point(module->Contavo, path);
    module->Contavo->setConnected(true);
    EXPECT_TRUE(module->Contavo->connected());
}

TEST_F(EmbeddedConnection, AMissingDatabaseIsRefusedWithTheEnginesText)
{
    // A file under the test folder that the test never creates.
    module->Contavo->Params().setValue("Database", folder.file("datos/99/contavo.fdb"));
    const QString text = openFailure(module->Contavo);
    // The engine's text names both the I/O failure and the path it could not open.
    EXPECT_TRUE(text.contains("I/O error") && text.contains("datos/99/contavo.fdb")) << text.toStdString();
    EXPECT_FALSE(module->Contavo->connected());
}

TEST(FirebirdClient, AMissingClientLibraryIsADatabaseError)
{
    try {
        // A library name that does not exist must throw EDatabaseError, with the file name in its
        // message.
        fb::Client::load("libfbclient-missing.so.2");
        FAIL() << "loaded";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("libfbclient-missing.so.2")) << e.message().toStdString();
    }
}

TEST_F(EmbeddedConnection, ClosingClosesTheOpenQueriesFirst)
{
    // Two queries are opened, so closing must deal with more than one active data set.
    module->TArticulo->setParam("COD", testsupport::articleCode(1));
    EXPECT_EQ(module->TArticulo->openAll().rows.size(), 1u);
    module->QFotosart->setParam("COD", testsupport::articleCode(1));
    module->QFotosart->openAll();
    ASSERT_TRUE(module->TArticulo->active());
    ASSERT_TRUE(module->QFotosart->active());

    // Closing the connection deactivates every open data set along with it.
    module->Contavo->setConnected(false);
    EXPECT_FALSE(module->TArticulo->active());
    EXPECT_FALSE(module->QFotosart->active());
    EXPECT_FALSE(module->Contavo->connected());

    // Connecting to another company: the queries run there, not on statements of the first.
    testsupport::CompanySetup other;
    other.articles = 3;
    // The second company has 3 articles: finding article 3 but not article 5 shows the query now
    // runs on the second database.
    const QString second = testsupport::createCompany(folder.path(), "02", other);
    module->Contavo->Params().setValue("Database", second);
    module->Contavo->setConnected(true);
    module->TArticulo->setParam("COD", testsupport::articleCode(5));
    EXPECT_TRUE(module->TArticulo->openAll().rows.empty());
    module->TArticulo->setParam("COD", testsupport::articleCode(3));
    EXPECT_EQ(module->TArticulo->openAll().rows.size(), 1u);
}

TEST_F(EmbeddedConnection, AQueryOpenedFirstConnectsWithTheEntriesItHolds)
{
    // The declared list names a user and no password; the embedded engine asks for none.
    ASSERT_FALSE(module->Contavo->connected());
    module->TArticulo->setParam("COD", testsupport::articleCode(2));
    // Opening a query while Contavo is closed opens Contavo first with its current entries.
    const DataPacket p = module->TArticulo->openAll();
    EXPECT_TRUE(module->Contavo->connected());
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(seen(*module).user, "SYSDBA"); // User_Name=sysdba of the declared list
}

TEST_F(ServerConnection, AQueryOpenedFirstFailsLikeTheConnectionWhenTheEntriesAreRefused)
{
    // An empty value deletes the password line, leaving the server a login it refuses.
    module->Contavo->Params().setValue("User_Name", "sysdba");
    module->Contavo->Params().setValue("password", "");
    try {
        // The query's implicit open must raise the same EDatabaseError as a direct open, and leave
        // both the connection and the query inactive.
        module->TArticulo->openAll();
        FAIL() << "opened without a password";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("user name and password")) << e.message().toStdString();
    }
    EXPECT_FALSE(module->Contavo->connected());
    EXPECT_FALSE(module->TArticulo->active());
}

TEST_F(EmbeddedConnection, TransactionsFollowIsolationAndWaitOnLocks)
{
    // MON$ISOLATION_MODE: 1 concurrency, 2 read committed record version; MON$LOCK_TIMEOUT: -1 wait, 0 no wait.
    struct Case {
        QString isolation, wait;
        int mode, timeout;
    };
    // Only 'repeatableread' in any case gives mode 1; any other name, Serializable included, gives
    // read committed. Only a trimmed 'true' makes locks wait, so ' false ' and 'no' give timeout
    // 0.
    const std::vector<Case> cases = {
        {"ReadCommited", "True", 2, -1},
        {"RepeatableRead", "True", 1, -1},
        {"repeatableread", " false ", 1, 0},
        {"DirtyRead", "TRUE", 2, -1},
        {"Serializable", "no", 2, 0},
    };
    module->QBorrar->setSQL("SELECT MON$ISOLATION_MODE, MON$LOCK_TIMEOUT, MON$READ_ONLY FROM MON$TRANSACTIONS "
                            "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    for (const Case &c : cases) {
        // Closing first makes QBorrar reconnect, so the entries set next are read for the new
        // transaction.
        module->Contavo->setConnected(false);
        module->Contavo->Params().setValue("Interbase TransIsolation", c.isolation);
        module->Contavo->Params().setValue("WaitOnLocks", c.wait);
        const DataPacket p = module->QBorrar->openAll();
        ASSERT_EQ(p.rows.size(), 1u);
        EXPECT_EQ(p.rows[0][0].toInt(), c.mode) << c.isolation.toStdString();
        EXPECT_EQ(p.rows[0][1].toInt(), c.timeout) << c.wait.toStdString();
        EXPECT_EQ(p.rows[0][2].toInt(), 1) << "reads run read-only";
    }
}

TEST_F(EmbeddedConnection, TheModuleClosesContavoWhenItGoes)
{
    module->Contavo->setConnected(true);
    // Counts user attachments other than the one doing the counting, so the count's own attachment
    // is left out.
    const QString others = "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                           "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION";
    EXPECT_EQ(testsupport::selectAll(path, others).rows.at(0).at(0).toInt(), 1);
    // Destroying the module must close Contavo, bringing the count from 1 to 0.
    module.reset();
    EXPECT_EQ(testsupport::selectAll(path, others).rows.at(0).at(0).toInt(), 0);
}

// A plain path names a file that the running server has open: the embedded engine cannot share it,
// so the connection goes through the local server, which checks the login.
TEST_F(ServerConnection, APlainPathThatTheServerHoldsOpensThroughItWithTheLogin)
{
    Tfdm holder; // keeps the company open in the server
    point(holder.Contavo, path);
    holder.Contavo->setConnected(true);
    // The holder reaches the file through the server over TCP.
    ASSERT_EQ(seen(holder).protocol, "TCPv4");

    TSQLConnection *c = module->Contavo;
    // A plain path with no host, for the module's own connection.
    c->Params().setValue("Database", path);
    c->Params().setValue("User_Name", testsupport::testUser());
    struct Case {
        const char *what;
        QString password;
        QString refusal; // empty: opens
    };
    // A wrong password between two right ones shows that a refusal does not stop the next open
    // with good entries.
    const Case cases[] = {
        {"the right password", testsupport::testPassword(), {}},
        {"a wrong password", "wrong-" + testsupport::testPassword(), "Your user name and password are not defined"},
        {"the right one again", testsupport::testPassword(), {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        c->Params().setValue("password", k.password);
        const QString failure = openFailure(c);
        if (!k.refusal.isEmpty()) {
            EXPECT_TRUE(failure.contains(k.refusal)) << failure.toStdString();
            EXPECT_FALSE(c->connected());
            continue;
        }
        // ASSERT ends this case if the open failed, since the checks below need a live attachment.
        ASSERT_EQ(failure, "(opened)");
        const Seen s = seen(*module);
        EXPECT_EQ(s.protocol, "TCPv4");
        EXPECT_EQ(s.user, testsupport::testUser().toUpper());
        // Both see the same company: what one stores the other reads.
        EXPECT_EQ(testsupport::selectAll(reach(), "SELECT COUNT(*) FROM ARTICULO").rows.at(0).at(0).toInt(),
                  setup.articles);
        // Close so the next case opens anew.
        c->setConnected(false);
    }

    // Once the server lets go of it, the plain path is the embedded engine's again, without a login.
    holder.Contavo->setConnected(false);
    // Any password opens now, since the embedded engine checks no login.
    c->Params().setValue("password", "any");
    ASSERT_EQ(openFailure(c), "(opened)");
    // An empty protocol shows the attachment is embedded again.
    EXPECT_EQ(seen(*module).protocol, "");
}

} // namespace

namespace {

// Another program holding the company on the embedded engine, as isql-fb on its plain path does.
TEST_F(ServerConnection, ACompanyHeldByAnotherProgramSaysSoBeforeWhatTheServerSays)
{
    // isql-fb opens the plain path on its own embedded engine and keeps it open while its input
    // stays open.
    QProcess holder;
    holder.start("isql-fb", {"-q", "-user", "SYSDBA", path});
    ASSERT_TRUE(holder.waitForStarted()) << "isql-fb is missing";
    holder.write("SELECT 'held' FROM RDB$DATABASE;\n");
    // Waits until the query's output arrives, proving the file is held; each wait gives up after
    // 10 seconds and reports isql's error output.
    while (!holder.readAllStandardOutput().contains("held"))
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();

    // The embedded engine's refusal when another process holds the file.
    const QString engine = "Database already opened with engine instance, incompatible with current";
    TSQLConnection *c = module->Contavo;
    c->Params().setValue("Database", path);
    c->Params().setValue("User_Name", testsupport::testUser());
    struct Case {
        const char *what;
        QString password;
        QString server; // what the server adds; empty: nothing of its own
    };
    // The wrong password comes first, so the server adds its own refusal; with the right one, the
    // server adds nothing of its own.
    const Case cases[] = {
        {"a login the server does not know", "wrong-" + testsupport::testPassword(),
         "Your user name and password are not defined"},
        {"the server's own login, which meets the same refusal", testsupport::testPassword(), {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        c->Params().setValue("password", k.password);
        const QString failure = openFailure(c);
        EXPECT_FALSE(c->connected());
        // The engine's refusal appears exactly once, whatever the server says.
        EXPECT_EQ(failure.count(engine), 1) << failure.toStdString();
        // When the server refuses the login, its text follows the engine's; otherwise the message
        // ends with the engine's text.
        if (!k.server.isEmpty())
            EXPECT_GT(failure.indexOf(k.server), failure.indexOf(engine)) << failure.toStdString();
        else
            EXPECT_TRUE(failure.endsWith(engine)) << failure.toStdString();
    }

    // Closing isql's input ends its session; once it has exited, the plain path opens on the
    // embedded engine with any password.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    c->Params().setValue("password", "any");
    EXPECT_EQ(openFailure(c), "(opened)");
}

} // namespace
