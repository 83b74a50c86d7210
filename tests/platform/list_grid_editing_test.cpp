/*
 * Tests of a list grid's editing, finding, navigation and drawing, driven by QTest keystrokes and
 * clicks. Most use GridFixture's five-row list and check each result twice: in the cells the grid
 * shows and in the TClientDataSet underneath. Message boxes go through messages::setInterceptor,
 * which records each text and returns the answer the test picks; the fixture's TearDown removes
 * it. After each Enter in an editor, settle() runs before anything is checked.
 */
#include "grid_fixture.h"
#include "platform/grid_find_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <functional>

// The rows carry only a code, so ENCONTRADO starts with no value: the first Space sets "S" and the
// second sets "N".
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
    // Rows are inserted A1, B2, C3, and the newest shows on top, so C3 is shown row 0 and A1 is
    // shown row 2.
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
    // Shown row 2 is C3 in load order; Insert puts the blank row there and pushes C3 down to row
    // 3.
    grid->setCurrentShownRow(2);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(ds.recordCount(), 6);
    EXPECT_EQ(grid->currentShownRow(), 2);
    EXPECT_EQ(grid->cellText(2, 0), "");
    QTest::keyClick(grid, Qt::Key_Down); // left untouched: dropped
    EXPECT_EQ(ds.recordCount(), 5);
    // Once the blank row is dropped, C3 moves back up and is the current row.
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
    // OK deletes the current row, C3; the other four keep their load order.
    EXPECT_EQ(shownRows(), QStringList({"B2/pera", "A1/manzana", "A1/banana", "D4/"}));
}

TEST_F(GridFixture, EditingCommitsInMemoryAndEnterGoesToTheNextCell)
{
    // Return without an editor only moves to the next column.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentShownColumn(), 1);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The editor's length limit comes from ARTI_DES's size of 60.
    EXPECT_EQ(editor->maxLength(), 60);
    editor->setText("uva");
    QTest::keyClick(editor, Qt::Key_Return);
    settle(); // the delegate commits an Enter once the editor has seen it
    EXPECT_EQ(ds.value(0, 1).toString(), "uva");
    // Enter in the last column wraps to the first column of the next row.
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
    // ARTI_COD was added as required, so the cleared text is refused and row 1 keeps "A1".
    EXPECT_EQ(ds.value(1, 0).toString(), "A1");
    EXPECT_EQ(errors, QStringList({"Field 'ARTI_COD' must have a value"}));
}

TEST_F(GridFixture, AnInsertedRowIsRefusedWhileARequiredFieldIsEmpty)
{
    QStringList errors;
    messages::setInterceptor([&](const messages::Box &b) {
        errors << b.text;
        return messages::IDOK;
    });
    auto type = [&](const char *text) {
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    };
    grid->setCurrentShownRow(2);
    QTest::keyClick(grid, Qt::Key_Insert);
    // The cursor moves to the description column, leaving the new row's code empty.
    QTest::keyClick(grid, Qt::Key_Right);
    type("kiwi"); // Enter on the last column goes on to the next row: refused already
    EXPECT_EQ(errors, QStringList({"Field 'ARTI_COD' must have a value"}));
    EXPECT_EQ(grid->currentShownRow(), 2);

    // Every way out of the row is refused the same way and lands on the empty code.
    const std::vector<std::pair<const char *, std::function<void()>>> exits = {
        {"Down", [&] { QTest::keyClick(grid, Qt::Key_Down); }},
        {"Up", [&] { QTest::keyClick(grid, Qt::Key_Up); }},
        {"click", [&] { clickCell(0, 1); }},
        {"list", [&] { ds.setCurrentRow(0); }},
    };
    // Each way out, including a move made on the dataset itself, is refused and puts the cursor
    // back on column 0 of row 2. That is where the next type() writes the code.
    for (const auto &[how, leave] : exits) {
        SCOPED_TRACE(how);
        errors.clear();
        leave();
        EXPECT_EQ(errors, QStringList({"Field 'ARTI_COD' must have a value"}));
        EXPECT_EQ(grid->currentShownRow(), 2);
        EXPECT_EQ(grid->currentShownColumn(), 0);
        EXPECT_EQ(ds.currentRow(), 2);
        EXPECT_EQ(ds.value(2, 1).toString(), "kiwi");
        EXPECT_EQ(ds.recordCount(), 6);
    }

    // With its code the row posts and stays.
    errors.clear();
    // K1 goes into column 0; Enter only moves to the description, and the Down that follows posts
    // the row.
    type("K1");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(grid->currentShownRow(), 3);
    EXPECT_EQ(shownRows(), QStringList({"B2/pera", "A1/manzana", "K1/kiwi", "C3/pera", "A1/banana", "D4/"}));
}

TEST_F(GridFixture, FindDialogSearchesOneColumnFromTheNextRowRound)
{
    grid->setCurrentShownRow(0); // B2 pera
    // The search starts at the row after the current one. The last argument makes the match
    // case-sensitive: "PER" finds "pera" only without it.
    EXPECT_TRUE(grid->findNext("PER", 1, TDBGridEh::FindMatch::Anywhere, false));
    EXPECT_EQ(grid->currentShownRow(), 2); // C3 pera, the next one
    // From C3 at row 2, the rows after it (A1/banana, D4) do not match, so the search wraps to B2
    // at row 0.
    EXPECT_TRUE(grid->findNext("pera", 1, TDBGridEh::FindMatch::WholeCell, true));
    EXPECT_EQ(grid->currentShownRow(), 0); // round to the top
    EXPECT_FALSE(grid->findNext("PER", 1, TDBGridEh::FindMatch::Anywhere, true));
    // A failed search leaves the current row where it was.
    EXPECT_FALSE(grid->findNext("era", 1, TDBGridEh::FindMatch::StartOfCell, false));
    EXPECT_EQ(grid->currentShownRow(), 0);

    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(grid->findDialog(), nullptr);
    EXPECT_TRUE(grid->findDialog()->isVisible());
    grid->findDialog()->textEdit()->setText("banana");
    // Index 1 of the dialog's column box is the description column; "banana" is on the second A1.
    grid->findDialog()->columnBox()->setCurrentIndex(1);
    EXPECT_TRUE(grid->findDialog()->findNext());
    EXPECT_EQ(grid->cellText(grid->currentShownRow(), 0), "A1");
}

TEST_F(GridFixture, NavigatorMovesThroughTheRowsShownAndTakesNoFocus)
{
    TDBNavigator nav(window.get());
    nav.setGrid(grid);
    auto button = [&](const char *name) { return nav.findChild<QToolButton *>(name); };
    // Ascending by code, the two A1 rows keep their load order: manzana before banana.
    clickTitle(0); // A1 manzana, A1 banana, B2, C3, D4
    // After the sort the current row is the first one, so Prior is disabled.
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
        // The 2-pixel inset skips each section's borders, so only the indicator can count as dark
        // (gray below 100).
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
    // At 30 pixels, "manzana" no longer fits the description column, while the code column still
    // holds "A1".
    titles()->resizeSection(1, 30);
    auto tipAt = [&](int row, int field) {
        const QPoint at = grid->visualRect(grid->model()->index(row, field)).center();
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(1, 0), ""); // "A1" fits
    EXPECT_EQ(tipAt(1, 1), "manzana");

    // A text from the database that starts like markup reads in the tooltip as it stands.
    const QString markup = QStringLiteral("<b>pera</b>  &amp; <i>x");
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, 1), markup));
    ASSERT_FALSE(tipAt(0, 1).isEmpty());
    QLabel *tip = nullptr;
    // The tooltip's label is found by Qt's own object name for it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            tip = qobject_cast<QLabel *>(w);
    ASSERT_NE(tip, nullptr);
    // If the label renders rich text, the text is read back through QTextDocument. Non-breaking
    // spaces become plain spaces again, so the shown text can equal the raw string.
    const bool rich = tip->textFormat() == Qt::RichText ||
                      (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(tip->text()));
    QTextDocument read;
    read.setHtml(tip->text());
    const QString shown = rich ? read.toPlainText().replace(QChar::Nbsp, QLatin1Char(' ')) : tip->text();
    EXPECT_EQ(shown.toStdString(), markup.toStdString());
}
