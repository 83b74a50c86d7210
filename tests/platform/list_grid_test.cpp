#include "grid_fixture.h"
#include "platform/grid_find_dialog.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <functional>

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
