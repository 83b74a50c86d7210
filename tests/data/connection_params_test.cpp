/*
 * Checks ConnectionParams, an ordered list of name=value lines, and ConnectionOptions, which reads
 * such a list into typed settings for a given driver name. Each case starts from the declared list
 * below, applies setValue calls in sequence and compares the whole resulting list, so line
 * position is tested as well as content. The options tests then read the list through
 * ConnectionOptions::read and check trimming, on/off parsing and isolation names. They also check
 * how options turn into transaction settings through transaction().
 */
#include "data/connection_options.h"
#include "data/connection_params.h"
#include "data/firebird/transaction.h"

#include <gtest/gtest.h>

namespace {

// Twelve lines in the order the tests index into: Database at index 2, ServerCharSet at 7 and
// User_Name at 10. There is no password line, so setting a password must append one.
const QStringList declared = {
    "BlobSize=-1",   "CommitRetain=False", "Database=C:\\CONTAVO2021\\QUARN\\CONTAVO.FDB",
    "DriverName=Interbase", "ErrorResourceFile=", "LocaleCode=0000", "RoleName=RoleName", "ServerCharSet=",
    "SQLDialect=3",  "Interbase TransIsolation=ReadCommited", "User_Name=sysdba", "WaitOnLocks=True",
};

// One scenario: a label for failure output, the name/value pairs to set, and the full list
// expected afterwards.
struct SetCase {
    const char *what;
    std::vector<std::pair<QString, QString>> sets; // applied in order
    QStringList expected;
};

// Expected lists are built from copies because the list is taken by value, so declared itself is
// never changed; at must be a valid index into the list.
QStringList with(QStringList lines, int at, const QString &line)
{
    lines[at] = line;
    return lines;
}

// Expected list after an append, with the new lines at the end in the given order.
QStringList plus(QStringList lines, const QStringList &more)
{
    return lines + more;
}

// Expected list after a deletion: later lines move up by one, which an empty value passed to
// setValue must reproduce.
QStringList without(QStringList lines, int at)
{
    lines.removeAt(at);
    return lines;
}

TEST(ConnectionParams, SettingValuesReplacesInPlaceAppendsOrDeletes)
{
    // Traced example for 'password set again': password=a is appended as the thirteenth line, then
    // Password=b replaces that same line because names match without regard to case, and the
    // stored name takes the last setter's spelling.
    const std::vector<SetCase> cases = {
        {"Database replaces the third line", {{"Database", "/srv/datos/01/contavo.fdb"}},
         with(declared, 2, "Database=/srv/datos/01/contavo.fdb")},
        {"the setter's spelling wins", {{"DATABASE", "x"}}, with(declared, 2, "DATABASE=x")},
        {"User_Name in place", {{"User_Name", "OPERADOR"}}, with(declared, 10, "User_Name=OPERADOR")},
        {"password is appended last", {{"password", "clave"}}, plus(declared, {"password=clave"})},
        {"password set again replaces the last line", {{"password", "a"}, {"Password", "b"}},
         plus(declared, {"Password=b"})},
        {"password emptied is deleted", {{"password", "a"}, {"password", ""}}, declared},
        {"an empty value deletes a declared line", {{"ServerCharSet", ""}}, without(declared, 7)},
        {"an empty value for a missing name does nothing", {{"Nothing", ""}}, declared},
        {"repeated steps add no lines",
         {{"Database", "d"}, {"User_Name", "u"}, {"password", "p"}, {"Database", "d"}, {"User_Name", "u"},
          {"password", "p"}},
         plus(with(with(declared, 2, "Database=d"), 10, "User_Name=u"), {"password=p"})},
        {"a value may hold '='", {{"password", "a=b"}}, plus(declared, {"password=a=b"})},
    };
    // A fresh ConnectionParams per case, so no case can leave lines behind for the next.
    for (const SetCase &c : cases) {
        ConnectionParams p(declared);
        for (const auto &[name, value] : c.sets)
            p.setValue(name, value);
        // Comparing whole lists also checks order: a replaced line must stay where it was, not
        // move to the end.
        EXPECT_EQ(p.lines(), c.expected) << c.what;
    }
}

TEST(ConnectionParams, ValuesAreFoundWithoutRegardToCase)
{
    // The password is appended first so that a line added by setValue is found the same way as a
    // declared one.
    ConnectionParams p(declared);
    p.setValue("password", "secreto");
    EXPECT_EQ(p.value("PASSWORD"), "secreto");
    EXPECT_EQ(p.value("USER_NAME"), "sysdba");
    EXPECT_EQ(p.value("SqlDialect"), "3");
    // A name containing a blank is matched as a whole, case aside.
    EXPECT_EQ(p.value("interbase transisolation"), "ReadCommited");
    // A name with no line yields the empty string rather than an error.
    EXPECT_EQ(p.value("Missing"), "");
    // A line without '=' has no name; the first line of a name answers.
    ConnectionParams q(QStringList{"Database", "x=1", "X=2"});
    // 'Database' has no '=', so it is not a name; the lookup finds nothing and returns empty, as
    // for a missing name.
    EXPECT_EQ(q.value("Database"), "");
    // Both x=1 and X=2 match 'x'; the earlier line wins, giving 1.
    EXPECT_EQ(q.value("x"), "1");
}

TEST(ConnectionOptions, ReadsTheListAsTheDriverDoes)
{
    ConnectionParams p(declared);
    // Blanks, a tab and a trailing control character around a path that holds an inner space;
    // reading must strip both ends and keep the inner blank.
    p.setValue("Database", " \t/srv/datos/ 01/contavo.fdb \x01");
    p.setValue("User_Name", " Ana ");
    p.setValue("password", " clave ");
    p.setValue("RoleName", "  Contador ");
    // The driver name is passed so read can build the isolation line's name, here 'Interbase
    // TransIsolation'.
    const ConnectionOptions o = ConnectionOptions::read(p, "Interbase");
    EXPECT_EQ(o.database, "/srv/datos/ 01/contavo.fdb"); // only the ends are trimmed
    EXPECT_EQ(o.userName, " Ana ");                       // user and password as they stand
    EXPECT_EQ(o.password, " clave ");
    EXPECT_EQ(o.role, "Contador");
    EXPECT_EQ(o.sqlDialect, 3);
    // BlobSize=-1 from the declared list is read as a signed number.
    EXPECT_EQ(o.blobSize, -1);
    EXPECT_TRUE(o.waitOnLocks);
    EXPECT_FALSE(o.commitRetain);
    // The declared ServerCharSet line is empty, so the option is empty too.
    EXPECT_EQ(o.serverCharSet, "");
    p.setValue("ServerCharSet", " ISO8859_1 ");
    // A set value is trimmed like the role, unlike user name and password.
    EXPECT_EQ(ConnectionOptions::read(p, "Interbase").serverCharSet, "ISO8859_1");
}

TEST(ConnectionOptions, OnOffValuesCountOnlyTrueInAnyCaseWithBlanksAround)
{
    // Only 'true', compared without case after trimming blanks, turns a switch on; everything
    // else, including empty, '1', 'yes' and an inner blank, counts as off.
    const std::vector<std::pair<QString, bool>> cases = {
        {"True", true},   {"TRUE", true},  {"true", true},  {"  tRuE\t", true}, {"False", false},
        {"", false},      {"yes", false},  {"1", false},    {"T", false},       {"TRUE1", false},
        {"TR UE", false},
    };
    for (const auto &[value, on] : cases) {
        ConnectionParams p(declared);
        p.setValue("WaitOnLocks", value);
        p.setValue("CommitRetain", value);
        const ConnectionOptions o = ConnectionOptions::read(p, "Interbase");
        EXPECT_EQ(o.waitOnLocks, on) << value.toStdString();
        EXPECT_EQ(o.commitRetain, on) << value.toStdString();
        // The wait flag of the transaction options follows WaitOnLocks through the same reading.
        EXPECT_EQ(o.transaction(true).wait, on) << value.toStdString();
    }
}

TEST(ConnectionOptions, IsolationReadings)
{
    using I = ConnectionOptions::Isolation;
    // Only 'repeatableread', compared in lower case, selects RepeatableRead; both spellings of
    // read committed, empty, snapshot and DirtyRead all fall back to ReadCommitted.
    const std::vector<std::pair<QString, I>> cases = {
        {"ReadCommited", I::ReadCommitted},     {"ReadCommitted", I::ReadCommitted},
        {"READCOMMITTED", I::ReadCommitted},    {"", I::ReadCommitted},
        {"snapshot", I::ReadCommitted},         {"RepeatableRead", I::RepeatableRead},
        {"REPEATABLEREAD", I::RepeatableRead},  {"repeatableread", I::RepeatableRead},
        {" RepeatableRead", I::ReadCommitted},  // compared as it stands, lower-cased
        {"DirtyRead", I::ReadCommitted},        {"DIRTYREAD", I::ReadCommitted},
    };
    for (const auto &[value, isolation] : cases) {
        ConnectionParams p(declared);
        p.setValue("Interbase TransIsolation", value);
        EXPECT_EQ(ConnectionOptions::read(p, "Interbase").isolation, isolation) << value.toStdString();
    }
    // The line's name follows the driver's name.
    ConnectionParams p(declared);
    // This name is not declared, so setValue appends a new line and leaves the declared Interbase
    // line in place.
    p.setValue("Other TransIsolation", "RepeatableRead");
    EXPECT_EQ(ConnectionOptions::read(p, "Other").isolation, I::RepeatableRead);
    // Reading for 'Interbase' still sees the declared ReadCommited line, not the appended one.
    EXPECT_EQ(ConnectionOptions::read(p, "Interbase").isolation, I::ReadCommitted);
}

TEST(ConnectionOptions, IsolationsInFirebirdTerms)
{
    // A default-constructed options object; only the isolation is set by hand.
    ConnectionOptions o;
    o.isolation = ConnectionOptions::Isolation::RepeatableRead;
    // RepeatableRead maps to Firebird's concurrency isolation.
    EXPECT_EQ(o.transaction(false).isolation, fb::TransactionOptions::Isolation::Concurrency);
    o.isolation = ConnectionOptions::Isolation::ReadCommitted;
    const fb::TransactionOptions t = o.transaction(true);
    EXPECT_EQ(t.isolation, fb::TransactionOptions::Isolation::ReadCommitted);
    // Read committed is paired with record version, and transaction(true) yields a read-only
    // transaction.
    EXPECT_TRUE(t.recordVersion);
    EXPECT_TRUE(t.readOnly);
}

} // namespace
