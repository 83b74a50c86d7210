#include "fake_provider.h"
#include "platform/grid_find_dialog.h"
#include "platform/list_grid.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The missing-picture list's shape, with a third field that has no grid column.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider.packet.columns = {textColumn("ARTI_COD", 15), textColumn("ARTI_DES", 60),
                                   {"TIPO", FieldType::Integer, 0, 0, 0}};
        // Load order: B2, A1 (manzana), C3, A1 (banana), D4 (no description).
        provider.packet.rows = {{QString("B2"), QString("pera"), 1},  {QString("A1"), QString("manzana"), 2},
                                {QString("C3"), QString("pera"), 3},  {QString("A1"), QString("banana"), 4},
                                {QString("D4"), QVariant(), 5}};
        ds.addField({"ARTI_COD", FieldType::String, 15, true, QStringLiteral("Código")});
        ds.addField({"ARTI_DES", FieldType::String, 60, false, QStringLiteral("Descripción")});
        ds.addField({"TIPO", FieldType::Integer, 0, false, {}});
        ds.setProvider(&provider);
        ds.open();

        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        other = new QLineEdit(window.get());
        grid = new TDBGridEh(window.get());
        grid->setObjectName("DBGridEh2");
        grid->setDataSet(&ds);
        grid->setColumns({{"ARTI_COD", 71}, {"ARTI_DES"}});
        layout->addWidget(other);
        layout->addWidget(grid);
        window->resize(900, 300); // room for both columns: no horizontal scrolling
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid->setFocus();
    }

    void TearDown() override { messages::setInterceptor(nullptr); }

    QHeaderView *titles() { return grid->horizontalHeader(); }

    void clickTitle(int field, Qt::KeyboardModifiers mods = {})
    {
        // Alternate the spot so that two clicks in a row are no double click.
        const int x = titles()->sectionViewportPosition(field) + (++clicks % 2 ? 10 : 40);
        const QPoint at(x, titles()->height() / 2);
        QTest::mouseClick(titles()->viewport(), Qt::LeftButton, mods, at);
    }

    void clickCell(int shownRow, int field, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = grid->visualRect(grid->model()->index(shownRow, field)).center();
        QTest::mouseClick(grid->viewport(), button, {}, at);
    }

    // Each shown row as "code/description".
    QStringList shownRows() const
    {
        QStringList out;
        const int code = 0, des = 1; // shown columns while nothing is moved
        for (int r = 0; r < grid->shownRowCount(); ++r)
            out << grid->cellText(r, code) + "/" + grid->cellText(r, des);
        return out;
    }

    QString markers() const
    {
        QStringList out;
        for (const auto &m : grid->sortMarkers())
            out << m.fieldName + (m.order == Qt::AscendingOrder ? "+" : "-");
        return out.join(' ');
    }

    FakeProvider provider;
    TClientDataSet ds{"CRepcliente"};
    std::unique_ptr<QWidget> window;
    QLineEdit *other = nullptr;
    TDBGridEh *grid = nullptr;
    int clicks = 0;
};

} // namespace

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

TEST(ListGrid, FoundListShowsNewestFirstWithACheckBoxColumn)
{
    TClientDataSet found("CEncontrados");
    found.addField({"NUMERO", FieldType::String, 15, false, {}});
    found.addField({"ENCONTRADO", FieldType::String, 1, false, "Encontrado"});
    found.addField({"TIPO", FieldType::Integer, 0, false, {}});
    TDBGridEh grid;
    grid.setDataSet(&found);
    grid.setColumns({{"NUMERO", 73}, {"ENCONTRADO", 57, true, {"S", "N"}}});
    found.createDataSet();
    for (const char *code : {"A1", "B2", "C3"})
        found.insertRecord(textRow({code}));
    ASSERT_EQ(grid.shownRowCount(), 3);
    EXPECT_EQ(grid.cellText(0, 0), "C3");
    EXPECT_EQ(grid.cellText(2, 0), "A1");
    EXPECT_EQ(grid.currentShownRow(), 0);
    EXPECT_EQ(grid.columnTitle(1), "Encontrado");

    grid.setCurrentIndex(grid.model()->index(1, 1));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.cellText(1, 1), "S");
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.cellText(1, 1), "N");
}

TEST_F(GridFixture, InsertAddsABlankRowThatGoesAwayUntouched_CtrlDeleteAsksFirst)
{
    grid->setCurrentShownRow(2);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(grid->currentShownRow(), 2);
    EXPECT_EQ(grid->cellText(2, 0), "");
    QTest::keyClick(grid, Qt::Key_Down); // left untouched: dropped
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "C3");

    QStringList asked;
    int answer = messages::IDCANCEL;
    messages::setInterceptor([&](const messages::Box &b) {
        asked << b.text;
        return answer;
    });
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, QStringList({QStringLiteral("¿Borrar el registro?")}));
    EXPECT_EQ(ds.recordCount(), 5);
    answer = messages::IDOK;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(shownRows(), QStringList({"B2/pera", "A1/manzana", "A1/banana", "D4/"}));
}

TEST_F(GridFixture, EditingCommitsInMemoryAndEnterGoesToTheNextCell)
{
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentShownColumn(), 1);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 60);
    editor->setText("uva");
    QTest::keyClick(editor, Qt::Key_Return);
    settle(); // the delegate commits an Enter once the editor has seen it
    EXPECT_EQ(ds.value(0, 1).toString(), "uva");
    EXPECT_EQ(grid->currentShownRow(), 1);
    EXPECT_EQ(grid->currentShownColumn(), 0);

    // A required field refuses an empty text, and says so.
    QStringList errors;
    messages::setInterceptor([&](const messages::Box &b) {
        errors << b.text;
        return messages::IDOK;
    });
    QTest::keyClick(grid, Qt::Key_F2);
    editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    settle(); // the delegate commits an Enter once the editor has seen it
    EXPECT_EQ(ds.value(1, 0).toString(), "A1");
    EXPECT_EQ(errors, QStringList({"Field 'ARTI_COD' must have a value"}));
}

TEST_F(GridFixture, FindDialogSearchesOneColumnFromTheNextRowRound)
{
    grid->setCurrentShownRow(0); // B2 pera
    EXPECT_TRUE(grid->findNext("PER", 1, TDBGridEh::FindMatch::Anywhere, false));
    EXPECT_EQ(grid->currentShownRow(), 2); // C3 pera, the next one
    EXPECT_TRUE(grid->findNext("pera", 1, TDBGridEh::FindMatch::WholeCell, true));
    EXPECT_EQ(grid->currentShownRow(), 0); // round to the top
    EXPECT_FALSE(grid->findNext("PER", 1, TDBGridEh::FindMatch::Anywhere, true));
    EXPECT_FALSE(grid->findNext("era", 1, TDBGridEh::FindMatch::StartOfCell, false));
    EXPECT_EQ(grid->currentShownRow(), 0);

    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(grid->findDialog(), nullptr);
    EXPECT_TRUE(grid->findDialog()->isVisible());
    grid->findDialog()->textEdit()->setText("banana");
    grid->findDialog()->columnBox()->setCurrentIndex(1);
    EXPECT_TRUE(grid->findDialog()->findNext());
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "A1");
}

TEST_F(GridFixture, NavigatorMovesThroughTheRowsShownAndTakesNoFocus)
{
    TDBNavigator nav(window.get());
    nav.setGrid(grid);
    auto button = [&](const char *name) { return nav.findChild<QToolButton *>(name); };
    clickTitle(0); // A1 manzana, A1 banana, B2, C3, D4
    EXPECT_FALSE(button("nbPrior")->isEnabled());
    button("nbLast")->click();
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "D4");
    EXPECT_FALSE(button("nbNext")->isEnabled());
    button("nbPrior")->click();
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "C3");
    button("nbFirst")->click();
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 1), "manzana");
    button("nbNext")->click();
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 1), "banana");
    for (const char *name : {"nbFirst", "nbPrior", "nbNext", "nbLast"})
        EXPECT_EQ(button(name)->focusPolicy(), Qt::NoFocus);
}

TEST_F(GridFixture, TheIndicatorMarksTheCurrentRowOnly)
{
    grid->setCurrentShownRow(2);
    const QImage image = grid->verticalHeader()->viewport()->grab().toImage();
    auto darkPixels = [&](int row) {
        const int top = grid->verticalHeader()->sectionViewportPosition(row);
        const int height = grid->verticalHeader()->sectionSize(row);
        int dark = 0;
        for (int y = top + 2; y < top + height - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkPixels(2), 5);
    EXPECT_EQ(darkPixels(1), 0);
    EXPECT_EQ(darkPixels(3), 0);
}

TEST_F(GridFixture, ACellTooNarrowForItsTextShowsItInATooltip)
{
    titles()->resizeSection(1, 30);
    auto tipAt = [&](int row, int field) {
        const QPoint at = grid->visualRect(grid->model()->index(row, field)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(1, 0), ""); // "A1" fits
    EXPECT_EQ(tipAt(1, 1), "manzana");
}
