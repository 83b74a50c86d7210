/*
 * Tests TClientDataSet, an in-memory dataset that is also a Qt item model, fed by FakeProvider or
 * filled by hand after createDataSet. Opening binds each declared field to the packet column of
 * its name, checks the type family and narrows text sizes. Without declared fields, the packet
 * columns become fields until close. Other tests cover closed-dataset errors, where inserts and
 * appends land, validation on post, locate, deletes, parameters and a large load. A list of mixed
 * steps is checked after each one against ListModel, a plain-vector copy of the current-row rules.
 */
#include "fake_provider.h"
#include "platform/client_dataset.h"
#include "platform/errors.h"

#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// The configuration table's shape: three required keys and a value.
void addConfigFields(TClientDataSet &ds)
{
    // Each field spec gives name, type, size, the required flag and a label, which is empty here.
    ds.addField({"CONF_MODULO", FieldType::String, 20, true, {}});
    ds.addField({"CONF_CATEGORIA", FieldType::String, 20, true, {}});
    ds.addField({"CONF_PROPIEDAD", FieldType::String, 100, true, {}});
    ds.addField({"CONF_VALOR", FieldType::String, 100, false, {}});
}

// Returns the message of any Exception the action throws, and an empty string when it succeeds, so
// an expected empty text means success. Other exception types propagate.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.message();
    }
    return {};
}

// Collects the display text of one field over every row; a null shows as an empty string.
QStringList column(const TClientDataSet &ds, int field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.displayText(r, field);
    return out;
}

} // namespace

struct BindingCase {
    const char *what;
    std::vector<ColumnDesc> columns;
    QString error; // empty: the open succeeds
};

TEST(ClientDataSetBinding, FieldsNeedAColumnOfTheirName_AndFamily)
{
    const ColumnDesc mod = textColumn("CONF_MODULO", 20), cat = textColumn("CONF_CATEGORIA", 20),
                     prop = textColumn("CONF_PROPIEDAD", 100), val = textColumn("CONF_VALOR", 100);
    // FixedChar counts as String, while Integer and Memo do not. Names match regardless of case
    // and order, and extra columns are skipped.
    const std::vector<BindingCase> cases = {
        {"missing column", {mod, cat, prop}, "Field 'CONF_VALOR' not found"},
        {"whole number for a text",
         {mod, cat, prop, {"CONF_VALOR", FieldType::Integer, 0, 0, 0}},
         "Type mismatch for field 'CONF_VALOR', expecting: String actual: Integer"},
        {"large object for a text",
         {mod, {"CONF_CATEGORIA", FieldType::Memo, 0, 0, 0}, prop, val},
         "Type mismatch for field 'CONF_CATEGORIA', expecting: String actual: Memo"},
        {"fixed-length text is text", {mod, cat, prop, {"CONF_VALOR", FieldType::FixedChar, 100, 0, 0}}, {}},
        {"names match in any letter case, in any order, extras ignored",
         {textColumn("conf_valor", 100), textColumn("EXTRA", 5), prop, cat, mod}, {}},
    };
    for (const BindingCase &c : cases) {
        SCOPED_TRACE(c.what);
        FakeProvider provider;
        provider.packet.columns = c.columns;
        TClientDataSet ds("CConfiguracion");
        addConfigFields(ds);
        ds.setProvider(&provider);
        EXPECT_EQ(errorOf([&] { ds.open(); }), c.error);
        // The dataset is active exactly when the open raised nothing.
        EXPECT_EQ(ds.active(), c.error.isEmpty());
    }
}

TEST(ClientDataSetBinding, TimestampAndDateTimeAreDifferentFamilies)
{
    FakeProvider provider;
    provider.packet.columns = {{"WHEN", FieldType::TimeStamp, 0, 0, 0}};
    TClientDataSet ds("C");
    ds.addField({"WHEN", FieldType::DateTime, 0, false, {}});
    ds.setProvider(&provider);
    EXPECT_EQ(errorOf([&] { ds.open(); }), "Type mismatch for field 'WHEN', expecting: DateTime actual: TimeStamp");
    // A Date column binds to a DateTime field. The same dataset can open again because the failed
    // open left it closed.
    provider.packet.columns = {{"WHEN", FieldType::Date, 0, 0, 0}};
    EXPECT_NO_THROW(ds.open());
}

TEST(ClientDataSetBinding, ValuesFollowTheFieldsWhateverTheColumnOrder)
{
    FakeProvider provider;
    provider.packet.columns = {textColumn("CONF_VALOR", 100), textColumn("IGNORED", 5),
                               textColumn("CONF_PROPIEDAD", 100), textColumn("CONF_CATEGORIA", 20),
                               textColumn("CONF_MODULO", 20)};
    // nullptr in textRow gives a null value; the fields are still read by name, not by column
    // position.
    provider.packet.rows = {textRow({"v1", "x", "p1", "c1", "m1"}), textRow({nullptr, "y", "p2", "c2", "m2"})};
    TClientDataSet ds("CConfiguracion");
    addConfigFields(ds);
    ds.setProvider(&provider);
    ds.open();
    ASSERT_EQ(ds.columnCount(), 4);
    EXPECT_EQ(ds.value(0, 0).toString(), "m1");
    EXPECT_EQ(ds.value(0, 2).toString(), "p1");
    EXPECT_EQ(ds.value(0, 3).toString(), "v1");
    EXPECT_FALSE(ds.value(1, 3).isValid()); // null stays null
    EXPECT_EQ(ds.displayText(1, 3), "");
}

TEST(ClientDataSetBinding, ANarrowerTextColumnNarrowsTheFieldForThatOpenOnly)
{
    FakeProvider provider;
    provider.packet.columns = {textColumn("ARTI_COD", 15), textColumn("ARTI_DES", 10)};
    provider.packet.rows = {textRow({"A1", "corto"})};
    TClientDataSet ds("CRepcliente");
    ds.addField({"ARTI_COD", FieldType::String, 15, true, "Código"});
    ds.addField({"ARTI_DES", FieldType::String, 60, true, "Descripción"});
    ds.setProvider(&provider);
    ds.open();
    // The open narrows the field from the declared 60 to the packet's 10.
    EXPECT_EQ(ds.fields()[1].size, 10);
    ds.setValue(0, 1, QStringLiteral("descripción larga"));
    // The setter cuts the text to the narrowed size: 'descripción larga' keeps its first 10
    // characters.
    EXPECT_EQ(ds.value(0, 1).toString(), QStringLiteral("descripció"));

    ds.close();
    provider.packet.columns[1].size = 60;
    ds.open();
    // After close, a 60-wide column gives 60 again, so the narrowing lasts only for that open.
    EXPECT_EQ(ds.fields()[1].size, 60);
}

TEST(ClientDataSet, WithoutPersistentFieldsThePacketColumnsBecomeFieldsUntilClose)
{
    FakeProvider provider;
    provider.packet.columns = {textColumn("A", 3), {"N", FieldType::Integer, 0, 0, 0}};
    provider.packet.rows = {{QString("x"), 7}};
    TClientDataSet ds("C");
    ds.setProvider(&provider);
    ds.open();
    ASSERT_EQ(ds.fields().size(), 2u);
    // fieldIndex matches regardless of letter case.
    EXPECT_EQ(ds.fieldIndex("n"), 1);
    EXPECT_EQ(ds.displayText(0, 1), "7");
    ds.close();
    // Fields built from the packet are dropped at close.
    EXPECT_TRUE(ds.fields().empty());
}

TEST(ClientDataSet, AFailedOpenLeavesItClosedAndPassesTheErrorOn)
{
    FakeProvider provider;
    provider.packet.columns = {textColumn("A", 3)};
    provider.packet.rows = {textRow({"x"})};
    TClientDataSet ds("C");
    ds.addField({"A", FieldType::String, 3, false, {}});
    ds.setProvider(&provider);
    ds.setCommandText("select a from t");
    ds.open();
    ds.close();
    provider.failure = "Dynamic SQL Error";
    EXPECT_EQ(errorOf([&] { ds.open(); }), "Dynamic SQL Error");
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.rowCount(), 0);
    // The command text set before the first open is passed again on the failing open.
    EXPECT_EQ(provider.lastCommandText, "select a from t");

    TClientDataSet orphan("X");
    // With no provider set, open raises an error instead of doing nothing.
    EXPECT_FALSE(errorOf([&] { orphan.open(); }).isEmpty());
}

TEST(ClientDataSet, OperationsThatNeedRowsFailOnAClosedDataset)
{
    TClientDataSet ds("CConfiguracion");
    addConfigFields(ds);
    const std::vector<std::pair<const char *, std::function<void()>>> actions = {
        {"locate", [&] { ds.locate({"CONF_MODULO"}, {"x"}); }},
        {"insertRecord", [&] { ds.insertRecord(textRow({"a", "b", "c"})); }},
        {"appendRecord", [&] { ds.appendRecord(textRow({"a", "b", "c"})); }},
        {"value", [&] { ds.value(0, 0); }},
        {"setValue", [&] { ds.setValue(0, 0, "a"); }},
        {"displayText", [&] { ds.displayText(0, 0); }},
        {"deleteRecord", [&] { ds.deleteRecord(0); }},
        {"emptyDataSet", [&] { ds.emptyDataSet(); }},
        {"setCurrentRow", [&] { ds.setCurrentRow(0); }},
    };
    for (const auto &[what, action] : actions) {
        SCOPED_TRACE(what);
        EXPECT_EQ(errorOf(action), "Cannot perform this operation on a closed dataset");
    }
    EXPECT_NO_THROW(ds.close()); // closing a closed one does nothing
}

TEST(ClientDataSet, InsertGoesBeforeTheCurrentRowAndBecomesCurrent)
{
    TClientDataSet ds("CEncontrados");
    ds.addField({"NUMERO", FieldType::String, 15, false, {}});
    ds.addField({"ENCONTRADO", FieldType::String, 1, false, "Encontrado"});
    ds.addField({"TIPO", FieldType::Integer, 0, false, {}});
    ds.createDataSet();
    // createDataSet opens the dataset empty, with no current row, and refuses to run twice.
    EXPECT_EQ(errorOf([&] { ds.createDataSet(); }), "Cannot perform this operation on an open dataset");
    EXPECT_EQ(ds.currentRow(), -1);
    QSignalSpy inserted(&ds, &QAbstractItemModel::rowsInserted);

    for (const char *code : {"A1", "B2", "C3"})
        ds.insertRecord(textRow({code}));
    EXPECT_EQ(column(ds, 0), QStringList({"C3", "B2", "A1"}));
    EXPECT_EQ(ds.currentRow(), 0);
    ASSERT_EQ(inserted.count(), 3);
    // The rowsInserted arguments are parent, first and last, so at(1) is the first inserted row.
    EXPECT_EQ(inserted.last().at(1).toInt(), 0);

    ds.setCurrentRow(2);
    // With current at 2, D4 takes row 2 and A1 moves down to 3.
    ds.insertRecord(textRow({"D4"}));
    EXPECT_EQ(column(ds, 0), QStringList({"C3", "B2", "D4", "A1"}));
    EXPECT_EQ(ds.currentRow(), 2);

    ds.appendRecord(textRow({"E5"}));
    EXPECT_EQ(ds.currentRow(), 4);

    QSignalSpy reset(&ds, &QAbstractItemModel::modelReset);
    // Emptying resets the model once rather than removing rows one by one.
    ds.emptyDataSet();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_EQ(reset.count(), 1);
}

TEST(ClientDataSet, RequiredFieldsAndValuesOfTheWrongKindRefuseThePost)
{
    TClientDataSet ds("CNotadoc");
    ds.addField({"ARTI_COD", FieldType::String, 15, true, {}});
    ds.addField({"FTAR_ITEM", FieldType::Integer, 0, true, {}});
    ds.addField({"FTAR_IMAGEN", FieldType::Blob, 0, false, {}});
    ds.createDataSet();
    // The blob keeps its bytes, including the zero byte.
    ds.insertRecord({QString("A1"), 1, QByteArray("\x00\xFF", 2)});
    EXPECT_EQ(ds.value(0, 2).toByteArray(), QByteArray("\x00\xFF", 2));

    EXPECT_EQ(errorOf([&] { ds.insertRecord({QString("A2")}); }), "Field 'FTAR_ITEM' must have a value");
    // For a required text field, an empty string counts as no value.
    EXPECT_EQ(errorOf([&] { ds.insertRecord({QString(""), 1}); }), "Field 'ARTI_COD' must have a value");
    EXPECT_EQ(errorOf([&] { ds.insertRecord({QString("A3"), QString("uno")}); }), "'uno' is not a valid integer value");
    EXPECT_EQ(errorOf([&] { ds.setValue(0, 0, QVariant()); }), "Field 'ARTI_COD' must have a value");
    // None of the refused posts changed the stored row or the current row.
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(0, 0).toString(), "A1");
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.displayText(0, 2), "(BLOB)");
}

TEST(ClientDataSet, LocateFindsTheFirstExactMatchAndMovesTheCurrentRowOnlyThen)
{
    FakeProvider provider;
    provider.packet.columns = {textColumn("CONF_MODULO", 20), textColumn("CONF_CATEGORIA", 20),
                               textColumn("CONF_PROPIEDAD", 100), textColumn("CONF_VALOR", 100)};
    provider.packet.rows = {textRow({"INV", "GEN", "Ruta", "uno"}), textRow({"INV", "GEN", "R*", "dos"}),
                            textRow({"INV", "GEN", "Ruta", "tres"}), textRow({"INV", "GEN", "Vacio", nullptr}),
                            textRow({"VEN", "GEN", "Ruta", "cuatro"})};
    TClientDataSet ds("CConfiguracion");
    addConfigFields(ds);
    ds.setProvider(&provider);
    ds.open();
    // A successful open makes the first row current.
    EXPECT_EQ(ds.currentRow(), 0);
    ds.setCurrentRow(4);

    const QStringList keys = {"CONF_MODULO", "CONF_CATEGORIA", "CONF_PROPIEDAD"};
    struct Case {
        QStringList values;
        int row; // -1: not found
    };
    const std::vector<Case> cases = {
        {{"INV", "GEN", "Ruta"}, 0}, // the first of two equal keys
        {{"inv", "GEN", "Ruta"}, -1}, // letter case counts
        {{"INV", "GEN", "Rut"}, -1},  // no prefix match
        {{"INV", "GEN", "R*"}, 1},    // an asterisk is a character
        {{"VEN", "GEN", "Ruta"}, 4},
    };
    // A failed locate leaves the current row where the last match put it.
    int current = ds.currentRow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values.join('/').toStdString());
        EXPECT_EQ(ds.locate(keys, c.values), c.row >= 0);
        if (c.row >= 0)
            current = c.row;
        EXPECT_EQ(ds.currentRow(), current);
    }
    EXPECT_FALSE(ds.locate({"CONF_VALOR"}, {""})); // a null is no empty text
    EXPECT_EQ(errorOf([&] { ds.locate({"NOPE"}, {"x"}); }), "Field 'NOPE' not found");
}

TEST(ClientDataSet, DeletingTheCurrentRowMovesToTheNextOrTheNewLast)
{
    TClientDataSet ds("C");
    ds.addField({"A", FieldType::String, 5, false, {}});
    ds.createDataSet();
    // Inserting before the current row each time gives a b c d.
    for (const char *v : {"d", "c", "b", "a"})
        ds.insertRecord(textRow({v})); // a b c d
    ds.setCurrentRow(1);
    // Deleting current row b leaves the current index at 1, which is now c.
    ds.deleteRecord(1);
    EXPECT_EQ(column(ds, 0), QStringList({"a", "c", "d"}));
    EXPECT_EQ(ds.displayText(ds.currentRow(), 0), "c");
    ds.setCurrentRow(2);
    // Deleting the last row while it is current moves current to the new last row, c.
    ds.deleteRecord(2);
    EXPECT_EQ(ds.displayText(ds.currentRow(), 0), "c");
    ds.setCurrentRow(1);
    ds.deleteRecord(0); // a row above the current one: the current row stays on "c"
    EXPECT_EQ(ds.currentRow(), 0);
    ds.deleteRecord(0);
    // With no rows left there is no current row.
    EXPECT_EQ(ds.currentRow(), -1);
}

namespace {

// The rules the list keeps, on a plain vector: insert before the current row, append last, the
// current row follows its row when others come or go above it.
struct ListModel {
    std::vector<QString> rows;
    int current = -1;

    // A new row goes before the current row, or at 0 when there is none, and becomes current.
    void insert(const QString &code)
    {
        const int at = current < 0 ? 0 : current;
        rows.insert(rows.begin() + at, code);
        current = at;
    }
    void append(const QString &code)
    {
        rows.push_back(code);
        current = int(rows.size()) - 1;
    }
    // Blank rows at or above the current row push it down by count.
    void insertBlank(int row, int count)
    {
        rows.insert(rows.begin() + row, size_t(count), QString());
        if (current >= row)
            current += count;
    }
    // Rows below the removed range keep their place. Rows after it move up by count. If the
    // current row was removed, the row that now sits at the start of the range becomes current, or
    // the new last row, or -1 when the list is empty. For example, removing 50 rows from 326 while
    // current is 336 makes current 326.
    void remove(int row, int count)
    {
        rows.erase(rows.begin() + row, rows.begin() + row + count);
        if (current >= row + count)
            current -= count;
        else if (current >= row)
            current = rows.empty() ? -1 : std::min(row, int(rows.size()) - 1);
    }
};

} // namespace

TEST(ClientDataSet, RowsKeepTheirOrderAndTheCurrentRowThroughMixedInsertsDeletesAndAppends)
{
    enum class Op { Insert, Append, SetCurrent, Delete, InsertRows, RemoveRows };
    enum class At { First, Middle, Last, Current };
    struct Step {
        const char *what;
        Op op;
        At at;
        int offset; // added to the row `at` names
        int count;  // codes, deletes one by one, or rows of insertRows/removeRows; -1: every row
        bool batched = false;
    };
    // Long runs at both ends, so that the rows cross many blocks of whatever holds them.
    const std::vector<Step> steps = {
        {"front inserts on an empty list, newest first", Op::Insert, At::First, 0, 60},
        {"current to the middle", Op::SetCurrent, At::Middle, 0, 1},
        {"inserts in the middle go before the current row", Op::Insert, At::Current, 0, 45},
        {"deleting the current row, again and again", Op::Delete, At::Current, 0, 7},
        {"appends go last and become current", Op::Append, At::Last, 0, 30},
        {"back to the front", Op::SetCurrent, At::First, 0, 1},
        {"front inserts inside a batch", Op::Insert, At::First, 0, 500, true},
        {"deleting the first row, the current one", Op::Delete, At::First, 0, 25},
        {"current below the middle", Op::SetCurrent, At::Middle, 7, 1},
        {"deleting rows above the current one", Op::Delete, At::Middle, -20, 12},
        {"blank rows through the model above the current one", Op::InsertRows, At::Middle, 0, 40},
        {"rows removed through the model across the current one", Op::RemoveRows, At::Current, -10, 50},
        {"current last", Op::SetCurrent, At::Last, 0, 1},
        {"deleting the last row while it is current", Op::Delete, At::Last, 0, 3},
        {"inserts before the last row inside a batch", Op::Insert, At::Current, 0, 300, true},
        {"blank rows at the front", Op::InsertRows, At::First, 0, 30},
        {"removing the first rows", Op::RemoveRows, At::First, 0, 90},
        {"deleting every row from the front", Op::Delete, At::First, 0, -1},
        {"front inserts after the list emptied", Op::Insert, At::First, 0, 80, true},
        {"appends after them", Op::Append, At::Last, 0, 20},
    };

    TClientDataSet ds("CEncontrados");
    ds.addField({"NUMERO", FieldType::String, 15, false, {}});
    ds.addField({"ENCONTRADO", FieldType::String, 1, false, "Encontrado"});
    ds.addField({"TIPO", FieldType::Integer, 0, false, {}});
    ds.createDataSet();
    ListModel model;
    int codes = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // This is computed again for each delete, because every delete changes the size and may
        // move the current row.
        const auto row = [&] {
            const int size = int(model.rows.size());
            const int base = s.at == At::First ? 0
                             : s.at == At::Middle ? size / 2
                             : s.at == At::Last  ? size - 1
                                                 : model.current;
            return base + s.offset;
        };
        // The batch object lives only for this step and is reset before the checks, so they see
        // the dataset after the batch ends.
        std::optional<TClientDataSet::Batch> batch;
        if (s.batched)
            batch.emplace(ds);
        // -1 resolves to the size at the start of the step, so 'every row' deletes exactly that
        // many rows.
        const int count = s.count < 0 ? int(model.rows.size()) : s.count;
        const int at = row();
        switch (s.op) {
        case Op::Insert:
        case Op::Append:
            for (int i = 0; i < count; ++i) {
                const QString code = QStringLiteral("N%1").arg(++codes);
                if (s.op == Op::Insert) {
                    ds.insertRecord({code});
                    model.insert(code);
                } else {
                    ds.appendRecord({code});
                    model.append(code);
                }
            }
            break;
        case Op::SetCurrent:
            ds.setCurrentRow(at);
            model.current = at;
            break;
        case Op::Delete:
            for (int i = 0; i < count; ++i) {
                const int r = row();
                ds.deleteRecord(r);
                model.remove(r, 1);
            }
            break;
        case Op::InsertRows:
            // The model-level insert adds rows with empty codes, which ListModel mirrors with
            // empty strings.
            ASSERT_TRUE(ds.insertRows(at, count));
            model.insertBlank(at, count);
            break;
        case Op::RemoveRows:
            ASSERT_TRUE(ds.removeRows(at, count));
            model.remove(at, count);
            break;
        }
        batch.reset();
        // Every step must leave the same codes, current row and row count as the vector copy.
        ASSERT_EQ(column(ds, 0), QStringList(model.rows.begin(), model.rows.end()));
        ASSERT_EQ(ds.currentRow(), model.current);
        ASSERT_EQ(ds.rowCount(), int(model.rows.size()));
    }
    EXPECT_EQ(model.rows.size(), 100u); // the last steps ran on a list emptied before them
}

TEST(ClientDataSet, ParametersComeFromTheProviderAndAreSetByName)
{
    FakeProvider provider;
    provider.params = {{"COD", FieldType::String, QString("0")}};
    provider.packet.columns = {textColumn("ARTI_COD", 15)};
    TClientDataSet ds("CArticulo");
    ds.setProvider(&provider);
    ds.fetchParams();
    // The lowercase name finds the provider's COD parameter.
    ds.setParamAsText("cod", "A1");
    EXPECT_EQ(errorOf([&] { ds.setParamAsText("OTRO", "x"); }), "Parameter 'OTRO' not found");
    ds.open();
    ASSERT_EQ(provider.lastParams.size(), 1u);
    EXPECT_EQ(provider.lastParams[0].value.toString(), "A1");
    // The fake packet has no rows, so the dataset is empty and has no current row.
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.currentRow(), -1);
}

TEST(ClientDataSet, LoadsALargeResultWhole)
{
    FakeProvider provider;
    provider.packet.columns = {textColumn("ARTI_COD", 15), textColumn("ARTI_DES", 60)};
    const int rows = 100000;
    provider.packet.rows.reserve(rows);
    for (int i = 0; i < rows; ++i)
        provider.packet.rows.push_back({QString::number(i), QStringLiteral("Artículo %1").arg(i)});
    TClientDataSet ds("CRepcliente");
    ds.addField({"ARTI_COD", FieldType::String, 15, true, {}});
    ds.addField({"ARTI_DES", FieldType::String, 60, true, {}});
    ds.setProvider(&provider);
    ds.open();
    EXPECT_EQ(ds.rowCount(), rows);
    // The last of 100000 rows arrives intact, so the load is not cut short.
    EXPECT_EQ(ds.displayText(rows - 1, 1), QStringLiteral("Artículo 99999"));
}
