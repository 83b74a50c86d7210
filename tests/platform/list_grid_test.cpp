#include "grid_fixture.h"
#include "platform/grid_find_dialog.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <functional>
#include <optional>

TEST_F(GridFixture, TitleClicksSortBySeveralColumnsAndCtrlClickTakesAMarkerAway)
{
    struct Step {
        int field;
        bool ctrl;
        const char *markers;
        QStringList rows;
        int current = 0; // after a change of the order, the first row
    };
    const std::vector<Step> steps = {
        {1, false, "ARTI_DES+", {"D4/", "A1/banana", "A1/manzana", "B2/pera", "C3/pera"}},
        {1, false, "ARTI_DES-", {"B2/pera", "C3/pera", "A1/manzana", "A1/banana", "D4/"}}, // ties in load order
        {0, false, "ARTI_DES- ARTI_COD+", {"B2/pera", "C3/pera", "A1/manzana", "A1/banana", "D4/"}},
        {0, false, "ARTI_DES- ARTI_COD-", {"C3/pera", "B2/pera", "A1/manzana", "A1/banana", "D4/"}},
        {1, true, "ARTI_COD-", {"D4/", "C3/pera", "B2/pera", "A1/manzana", "A1/banana"}},
        {1, true, "ARTI_COD-", {"D4/", "C3/pera", "B2/pera", "A1/manzana", "A1/banana"}, 3}, // nothing to take
        {0, true, "", {"B2/pera", "A1/manzana", "C3/pera", "A1/banana", "D4/"}},          // load order again
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.markers);
        grid->setCurrentShownRow(3);
        clickTitle(s.field, s.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(markers(), s.markers);
        EXPECT_EQ(shownRows(), s.rows);
        EXPECT_EQ(grid->currentShownRow(), s.current);
        // The list's own current row is the one the grid shows as current.
        EXPECT_EQ(ds.displayText(ds.currentRow(), 0) + "/" + ds.displayText(ds.currentRow(), 1), s.rows[s.current]);
    }
}

TEST_F(GridFixture, AccessorsFollowTheSortAndTheOperatorsColumnMove)
{
    clickTitle(0); // by code
    titles()->moveSection(titles()->visualIndex(1), 0); // as a drag of the title does
    ASSERT_EQ(grid->shownColumnCount(), 2);             // TIPO has no column
    EXPECT_EQ(grid->columnTitle(0), QStringLiteral("Descripción"));
    EXPECT_EQ(grid->columnTitle(1), QStringLiteral("Código"));
    EXPECT_EQ(grid->columnWidth(1), 71);
    EXPECT_GT(grid->columnWidth(0), 71); // 60 characters by default
    EXPECT_EQ(grid->columnAlignment(0), Qt::AlignLeft);

    QStringList descriptions;
    for (int r = 0; r < grid->shownRowCount(); ++r)
        descriptions << grid->cellText(r, 0);
    EXPECT_EQ(descriptions, QStringList({"manzana", "banana", "pera", "pera", ""}));
    EXPECT_FALSE(grid->cellValue(4, 0).isValid()); // null stays null
    EXPECT_EQ(grid->cellValue(4, 1).toString(), "D4");

    clickCell(2, 0); // the code of B2, now the right-hand column
    EXPECT_EQ(grid->currentShownRow(), 2);
    EXPECT_EQ(grid->currentShownColumn(), 1);
    clickCell(2, 1);
    EXPECT_EQ(grid->currentShownColumn(), 0);
    EXPECT_EQ(ds.displayText(ds.currentRow(), 0), "B2");

    // The moved layout survives a new reading of the list.
    ds.close();
    ds.open();
    EXPECT_EQ(grid->columnTitle(0), QStringLiteral("Descripción"));
    EXPECT_EQ(grid->columnWidth(1), 71);
}

TEST_F(GridFixture, TypingSearchesTheCurrentColumnInsteadOfEditing)
{
    clickTitle(1); // by description: banana, manzana, pera, pera after the null
    grid->setCurrentShownRow(0);
    grid->setCurrentIndex(grid->model()->index(0, 1));

    QTest::keyClicks(grid, "p");
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "B2"); // the first "pera" shown
    EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr);          // no editor opened
    QTest::keyClicks(grid, "x"); // no description starts with "px": the current row stays
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "B2");
    QTest::keyClicks(grid, "e"); // goes on with "pe"
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "B2");

    grid->setCurrentIndex(grid->model()->index(0, 0)); // moving starts a new search in the code column
    QTest::keyClicks(grid, "a1");
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 1), "banana");

    QTest::keyClick(grid, Qt::Key_F2); // F2 still edits
    EXPECT_NE(grid->findChild<QLineEdit *>(), nullptr);
}

TEST_F(GridFixture, WholeGridSelectionIsKeptByARightClickAndDroppedByALeftClickOrAMove)
{
    struct Case {
        const char *what;
        std::function<void()> action;
        TDBGridEh::Selection after;
    };
    const std::vector<Case> cases = {
        {"right click", [&] { clickCell(3, 1, Qt::RightButton); }, TDBGridEh::Selection::All},
        {"left click", [&] { clickCell(2, 1); }, TDBGridEh::Selection::None},
        {"down key", [&] { QTest::keyClick(grid, Qt::Key_Down); }, TDBGridEh::Selection::None},
        {"page up", [&] { QTest::keyClick(grid, Qt::Key_PageUp); }, TDBGridEh::Selection::None},
        {"enter", [&] { QTest::keyClick(grid, Qt::Key_Return); }, TDBGridEh::Selection::None},
        {"sort", [&] { clickTitle(0); }, TDBGridEh::Selection::All},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid->setCurrentShownRow(1);
        grid->selectAllRows();
        c.action();
        EXPECT_EQ(grid->selectionKind(), c.after);
    }

    other->setFocus();
    grid->selectAllRows();
    clickCell(4, 0, Qt::RightButton);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentShownRow(), 4);
    EXPECT_EQ(grid->selectionKind(), TDBGridEh::Selection::All);

    ds.close();
    ds.open();
    EXPECT_EQ(grid->selectionKind(), TDBGridEh::Selection::None); // a new reading drops it
}

TEST_F(GridFixture, EditActionKeysAskOnlyForTheAllowedActions)
{
    struct Case {
        int actions;
        int key;
        int copies;
        int selectAlls;
    };
    const int both = TDBGridEh::geaCopyEh | TDBGridEh::geaSelectAllEh;
    const std::vector<Case> cases = {
        {both, Qt::Key_C, 1, 0},       {both, Qt::Key_Insert, 1, 0},
        {both, Qt::Key_A, 0, 1},       {TDBGridEh::geaSelectAllEh, Qt::Key_C, 0, 0},
        {TDBGridEh::geaCopyEh, Qt::Key_A, 0, 0}, {0, Qt::Key_Insert, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        grid->setEditActions(c.actions);
        QSignalSpy copy(grid, &TDBGridEh::copyRequested);
        QSignalSpy all(grid, &TDBGridEh::selectAllRequested);
        QTest::keyClick(grid, Qt::Key(c.key), Qt::ControlModifier);
        EXPECT_EQ(copy.count(), c.copies);
        EXPECT_EQ(all.count(), c.selectAlls);
        EXPECT_EQ(grid->selectionKind(), TDBGridEh::Selection::None); // the grid itself selects nothing
        EXPECT_EQ(ds.recordCount(), 5);                             // Ctrl+Insert inserts no row
    }
}

TEST_F(GridFixture, TheGridAndItsListShareOneCurrentRow)
{
    clickTitle(1);
    clickTitle(1); // descending: B2, C3, A1 manzana, A1 banana, D4
    ds.setCurrentRow(3); // A1 banana in load order
    EXPECT_EQ(grid->currentShownRow(), 3);
    ds.setCurrentRow(0); // B2
    EXPECT_EQ(grid->currentShownRow(), 0);
    clickCell(4, 0);
    EXPECT_EQ(ds.displayText(ds.currentRow(), 0), "D4");
}

// Rows inserted in a batch reach the grid once, when the batch closes, with the same shown order and
// the same current row as rows inserted one at a time; a refused row inside the batch changes nothing.
TEST_F(GridFixture, RowsInsertedInABatchReachTheGridOnceWhenItCloses)
{
    struct Case {
        const char *what;
        std::vector<int> titleClicks; // fields whose titles are clicked, in order
        int startRow;                 // current row in load order before the inserts
    };
    const Case cases[] = {
        {"load order, current row in the middle", {}, 2},
        {"sorted by code", {0}, 4},
        {"sorted by description descending, then code", {1, 1, 0}, 0},
    };
    struct Outcome {
        QStringList shown;
        int currentShown;
        QString currentCode;
        QStringList loadOrder;
    };
    const auto insertAll = [&](const Case &c, bool batch) {
        ds.close();
        ds.open(); // the provider's five rows again
        for (const auto &m : grid->sortMarkers())
            clickTitle(ds.fieldIndex(m.fieldName), Qt::ControlModifier);
        for (int field : c.titleClicks)
            clickTitle(field);
        ds.setCurrentRow(c.startRow);
        QSignalSpy followed(grid, &TDBGridEh::currentShownRowChanged);
        {
            std::optional<TClientDataSet::Batch> scope;
            if (batch)
                scope.emplace(ds);
            ds.insertRecord(textRow({"E5", "kiwi"}));
            ds.insertRecord(textRow({"A1", "uva"}));
            EXPECT_THROW(ds.insertRecord(textRow({nullptr, "sin código"})), EDatabaseError);
            ds.appendRecord(textRow({"C3", "higo"}));
            ds.insertRecord(textRow({"B2", nullptr}));
            if (batch)
                EXPECT_EQ(followed.count(), 0) << "the grid followed a row inside the batch";
        }
        if (batch)
            EXPECT_GE(followed.count(), 1) << "the grid did not catch up";
        QStringList loadOrder;
        for (int r = 0; r < ds.recordCount(); ++r)
            loadOrder << ds.displayText(r, 0) + "/" + ds.displayText(r, 1);
        return Outcome{shownRows(), grid->currentShownRow(), ds.displayText(ds.currentRow(), 1), loadOrder};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = insertAll(c, false);
        const Outcome batched = insertAll(c, true);
        EXPECT_EQ(batched.loadOrder, plain.loadOrder);
        EXPECT_EQ(batched.shown, plain.shown);
        EXPECT_EQ(batched.shown.size(), 9);
        EXPECT_EQ(batched.currentShown, plain.currentShown);
        EXPECT_EQ(batched.currentCode, plain.currentCode);
        // The grid's current cell is the list's current row, and it is on screen.
        ASSERT_GE(batched.currentShown, 0);
        EXPECT_EQ(grid->cellText(batched.currentShown, 0) + "/" + grid->cellText(batched.currentShown, 1),
                  ds.displayText(ds.currentRow(), 0) + "/" + ds.displayText(ds.currentRow(), 1));
        EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    }
}

// Anything else done to the list inside a batch first lets the grid see the rows held back.
TEST_F(GridFixture, AnotherChangeInsideABatchShowsTheHeldBackRowsFirst)
{
    const TClientDataSet::Batch scope(ds);
    ds.insertRecord(textRow({"E5", "kiwi"}));
    ds.insertRecord(textRow({"F6", "uva"}));

    ds.setCurrentRow(6); // D4, last in load order
    EXPECT_EQ(grid->shownRowCount(), 7);
    EXPECT_EQ(grid->currentShownRow(), 6);
    EXPECT_EQ(grid->cellText(6, 0), "D4");

    ds.insertRecord(textRow({"G7", "lima"})); // held back again, before D4
    ds.setValue(0, 1, QStringLiteral("nada"));
    EXPECT_EQ(grid->shownRowCount(), 8);
    EXPECT_EQ(grid->cellText(6, 0), "G7");
    EXPECT_EQ(grid->cellText(0, 1), "nada");
    EXPECT_EQ(grid->currentShownRow(), 6);
}
