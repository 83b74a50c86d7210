// The missing-picture list's popup commands through the window: what each takes from the list,
// where the focus must be, and what the clipboard, the preview window and the export files get.
#include "cargafoto_fixture.h"
#include "pdf_text.h"
#include "platform/list_grid.h"
#include "window/clipboard_copy.h"
#include "window/export/export_formats.h"
#include "window/print_preview.h"
#include "window/save_dialog.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

namespace {

// Gives "<missing>" when the file cannot be opened, so comparing it with expected bytes fails
// visibly instead of matching an empty result.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Holds the bytes stored under clipboard_formats::csvName, or an empty array when the clipboard
// has no mime data at all.
QByteArray clipboardCsv()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(clipboard_formats::csvName) : QByteArray();
}

// Fixture for the popup-command tests; `opened` collects one entry for each showing of the save
// dialog, which answerDialog's hook fills.
class PopupCommandsTest : public CargafotoTest {
protected:
    // The list as F8 leaves it: open with these rows, shown, the grid focused.
    TDBGridEh &listOf(const std::vector<std::pair<QString, QString>> &rows)
    {
        // The rows are appended in the given order and not sorted, so the grid shows them as
        // listed until a title click sorts them.
        Tfcargafoto &win = shown();
        win.resize(600, 400);
        win.CRepcliente->createDataSet();
        for (const auto &[code, description] : rows)
            win.CRepcliente->appendRecord({code, description});
        return focusedList();
    }

    TDBGridEh &focusedList()
    {
        Tfcargafoto &win = shown();
        // The box is shown before setFocus because Qt gives focus only to a visible widget; the
        // EXPECT catches a grid that still did not get it.
        win.GroupBox3->show();
        win.DBGridEh2->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), win.DBGridEh2);
        return *win.DBGridEh2;
    }

    TDBGridEh &threeArticles()
    {
        // Out of code order on purpose (B2 before A1), so sorting by the title visibly reorders
        // them; the quotes in A1 test the CSV quote doubling.
        return listOf({{"B2", "Tornillo"}, {"A1", "Tuerca \"grande\""}, {"C3", "Arandela"}});
    }

    void clickCell(TDBGridEh &grid, int shownRow, int field, Qt::MouseButton button)
    {
        // `shownRow` counts rows as displayed, after any sort; the click lands at the centre of
        // that cell, in viewport coordinates.
        const QPoint at = grid.visualRect(grid.model()->index(shownRow, field)).center();
        QTest::mouseClick(grid.viewport(), button, {}, at);
    }

    // The menu items as the operator picks them: wired, errors shown by the error display.
    void pick(QAction *item)
    {
        takeCalls = false;
        item->trigger();
    }

    // The dialog answers with these choices in turn and records how it was opened.
    void answerDialog(std::vector<std::optional<TSaveDialog::Choice>> answers)
    {
        // The lambda is mutable and owns a copy of the answers and its own counter. Each showing
        // logs the dialog's file name and entry as it was opened. Once the answers run out it
        // returns nullopt, so a fourth showing after three answers behaves as a cancel.
        window().SaveDialog1->setHook([this, answers, next = size_t(0)](const TSaveDialog &d) mutable {
            opened.push_back({d.fileName(), d.filterIndex()});
            return next < answers.size() ? answers[next++] : std::nullopt;
        });
    }

    // Export files go to a folder of their own.
    QString out(const QString &name) const
    {
        // mkpath also succeeds when the folder already exists, so every call may create it.
        QDir(tmp.path()).mkpath(QStringLiteral("out"));
        return QDir(tmp.filePath(QStringLiteral("out"))).filePath(name);
    }
    // Sorted case-sensitively by name, so upper-case names such as "LISTA.CSV" come before
    // lower-case ones; out with an empty name gives the folder itself.
    QStringList written() const { return QDir(out(QString())).entryList(QDir::Files, QDir::Name); }

    std::vector<TSaveDialog::Choice> opened; // name and entry of each showing of the dialog
};

} // namespace

TEST_F(PopupCommandsTest, CopyTakesTheFocusedCellOrTheWholeListInTheOrderShown)
{
    TDBGridEh &grid = threeArticles();
    Tfcargafoto &win = *w;
    grid.setCurrentShownRow(1);
    // The right click keeps row 1 current, and copy takes only the focused cell. The CSV form
    // wraps it in quotes and doubles the inner ones.
    clickCell(grid, 1, 1, Qt::RightButton);
    pick(win.ppmCopy);
    EXPECT_EQ(clipboardText(), QStringLiteral("Tuerca \"grande\""));
    EXPECT_EQ(clipboardCsv(), QByteArray("\"Tuerca \"\"grande\"\"\""));

    // Sorted by code through the title, then all selected: the title line and the rows as shown.
    QHeaderView *titles = grid.horizontalHeader();
    // A click 10 px into the code section's title, at mid height, sorts the grid by code.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(0) + 10, titles->height() / 2));
    const int currentBefore = win.CRepcliente->currentRow();
    pick(win.ppmSelectAll);
    pick(win.ppmCopy);
    // The title line comes first, then the rows in the order shown (A1, B2, C3). Fields are joined
    // by tabs and lines by CRLF, with no CRLF after the last row.
    EXPECT_EQ(clipboardText(), QStringLiteral("Código\tDescripción\r\nA1\tTuerca \"grande\"\r\nB2\tTornillo\r\n"
                                              "C3\tArandela"));
    // Select all and copy read the rows without moving the dataset's current record.
    EXPECT_EQ(win.CRepcliente->currentRow(), currentBefore);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, RightClickKeepsTheWholeSelectionAndLeftClickDropsIt)
{
    TDBGridEh &grid = threeArticles();
    pick(w->ppmSelectAll);
    ASSERT_EQ(grid.selectionKind(), TDBGridEh::Selection::All);

    // With the whole list selected, a right click does not narrow the selection, so copy still
    // begins with the title line.
    clickCell(grid, 2, 0, Qt::RightButton);
    pick(w->ppmCopy);
    EXPECT_TRUE(clipboardText().startsWith(QStringLiteral("Código\tDescripción\r\n")));

    // A left click replaces the whole selection with the clicked cell: shown row 2, field 0, which
    // is C3 in insertion order.
    clickCell(grid, 2, 0, Qt::LeftButton);
    pick(w->ppmCopy);
    EXPECT_EQ(clipboardText(), QStringLiteral("C3"));
}

TEST_F(PopupCommandsTest, TheGridsOwnKeysActLikeTheMenu)
{
    TDBGridEh &grid = threeArticles();
    grid.setCurrentShownRow(0);
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.selectionKind(), TDBGridEh::Selection::All);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    // Three CRLFs: one after the title line and one between each pair of the three rows.
    EXPECT_EQ(clipboardText().count(QStringLiteral("\r\n")), 3);

    // Down moves from shown row 0 (B2) to row 1 (A1); Ctrl+Insert then copies that single cell.
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("A1"));

    // The found list allows neither.
    Tfcargafoto &win = *w;
    win.CEncontrados->createDataSet();
    win.CEncontrados->appendRecord({QStringLiteral("X9"), QStringLiteral("S"), 1});
    win.GrEncontrados->show();
    win.DBGridEh1->setFocus();
    // Neither the keys nor the menu items act on the found list: its selection stays None and the
    // clipboard keeps "A1" from before.
    QTest::keyClick(win.DBGridEh1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(win.DBGridEh1, Qt::Key_C, Qt::ControlModifier);
    pick(win.ppmSelectAll);
    pick(win.ppmCopy);
    EXPECT_EQ(win.DBGridEh1->selectionKind(), TDBGridEh::Selection::None);
    EXPECT_EQ(clipboardText(), QStringLiteral("A1"));
}

TEST_F(PopupCommandsTest, EmptyAndClosedLists)
{
    // Empty: select all changes nothing; copy puts the empty current cell.
    TDBGridEh &grid = listOf({});
    pick(w->ppmSelectAll);
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.selectionKind(), TDBGridEh::Selection::None);
    pick(w->ppmCopy);
    EXPECT_EQ(clipboardText(), QString());
    // Even an empty cell is quoted in the CSV form, giving a pair of quotes.
    EXPECT_EQ(clipboardCsv(), QByteArray("\"\""));

    // Closed: copy leaves the clipboard, select all the grid, the preview opens nothing.
    w->CRepcliente->close();
    // A known text is put on the clipboard first, so any write by copy on the closed list would
    // show.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    for (QAction *item : {w->ppmCopy, w->ppmSelectAll, w->ppmPreview})
        pick(item);
    EXPECT_EQ(clipboardText(), QStringLiteral("antes"));
    EXPECT_EQ(grid.selectionKind(), TDBGridEh::Selection::None);
    EXPECT_EQ(w->previewWindow, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, CommandsDoNothingUnlessTheGridItselfHasTheFocus)
{
    // Each case moves the focus and names the control that then holds it, or holds the editor.
    struct Case {
        const char *name;
        std::function<QWidget *(PopupCommandsTest &)> focus;
    };
    const Case cases[] = {
        {"input field", [](PopupCommandsTest &t) -> QWidget * {
             t.w->Cia->setFocus();
             return t.w->Cia;
         }},
        {"cell editor", [](PopupCommandsTest &t) -> QWidget * {
             TDBGridEh &grid = *t.w->DBGridEh2;
             grid.edit(grid.model()->index(0, 1));
             // Editing puts the focus on an editor inside the viewport, so the viewport is
             // returned as the holder and checked with isAncestorOf.
             return grid.viewport();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        threeArticles();
        answerDialog({TSaveDialog::Choice{out(QStringLiteral("lista")), 1}});
        QWidget *holder = c.focus(*this);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == holder || holder->isAncestorOf(focus));
        // Guards the case itself: the focus must really have left the grid before the commands are
        // tried.
        ASSERT_FALSE(qobject_cast<TDBGridEh *>(focus));
        // A different name is set beforehand, so the later check proves the save command proposed
        // its own name even though it then did nothing.
        w->SaveDialog1->setFileName(QStringLiteral("anterior"));
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));

        for (QAction *item : {w->ppmCopy, w->ppmSelectAll, w->ppmPreview, w->ppmSaveSelection})
            pick(item);
        EXPECT_EQ(clipboardText(), QStringLiteral("antes"));
        EXPECT_EQ(w->DBGridEh2->selectionKind(), TDBGridEh::Selection::None);
        EXPECT_EQ(w->previewWindow, nullptr);
        // An answer was prepared, yet the dialog was never shown, so no file can exist.
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(QFile::exists(out(QStringLiteral("lista.txt"))));
        // The proposed name is set before the focus is looked at.
        EXPECT_EQ(w->SaveDialog1->fileName(), QStringLiteral("Articulossinfoto"));
        EXPECT_TRUE(boxes.empty());
        // The window is dropped so that no focus or open editor carries over into the next case.
        w.reset();
    }
}

TEST_F(PopupCommandsTest, PreviewOpensOneWindowBesideTheMainWindowAndReusesIt)
{
    TDBGridEh &grid = threeArticles();
    Tfcargafoto &win = *w;
    pick(win.ppmPreview);
    TPrintPreview *preview = win.previewWindow;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->isWindow());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Three rows fit on one page. The preview is its own non-modal window, so no modal widget is
    // active.
    EXPECT_EQ(preview->pages()->pageCount(), 1);
    // Every row whatever is selected, and today's date for the key.
    EXPECT_EQ(win.PrintDBGridEh1->grid().rows.size(), 3u);
    EXPECT_TRUE(win.PrintDBGridEh1->grid().titleRow);
    const Substitutions today{
        {QStringLiteral("%[Today]"), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)}};
    EXPECT_EQ(win.PrintDBGridEh1->substitutions(), today);

    // Closed and minimised in between: the next preview shows the new list in the same window.
    preview->close();
    // 150 more rows make the report run past one page, so a larger page count shows the reused
    // window was laid out again.
    for (int i = 0; i < 150; ++i)
        win.CRepcliente->appendRecord({QStringLiteral("N%1").arg(i), QStringLiteral("Clavo")});
    pick(win.ppmPreview);
    EXPECT_EQ(win.previewWindow, preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_GT(preview->pages()->pageCount(), 1);
    // The preview shows exactly the pages the report last laid out.
    EXPECT_EQ(preview->pages()->pageCount(), preview->report().lastPageCount());

    // A minimised preview is restored by the next preview command instead of another window being
    // opened; the single child found confirms that.
    preview->showMinimized();
    QApplication::processEvents();
    win.activateWindow();
    grid.setFocus();
    pick(win.ppmPreview);
    EXPECT_EQ(win.previewWindow, preview);
    EXPECT_FALSE(preview->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(win.findChildren<TPrintPreview *>().size(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, AnOpenPreviewPrintsItsOwnReportAfterTheListCloses)
{
    threeArticles();
    Tfcargafoto &win = *w;
    pick(win.ppmPreview);
    TPrintPreview *preview = win.previewWindow;
    ASSERT_NE(preview, nullptr);
    // The date is kept to check the printed footer later.
    const QString date = win.PrintDBGridEh1->substitutions().at(0).second;

    // The list closes, as a later F8 that fails leaves it: a preview now stops at its check and
    // changes neither the component nor the open window.
    win.CRepcliente->close();
    // The grid is focused again, so the preview command gets past its focus check and reaches the
    // closed-list check.
    focusedList();
    pick(win.ppmPreview);
    // The component still holds the three rows of the earlier preview.
    EXPECT_EQ(win.PrintDBGridEh1->grid().rows.size(), 3u);
    EXPECT_TRUE(preview->isVisible());

    // Printing from the window lays its own copy out again.
    const QString pdf = tmp.filePath(QStringLiteral("preview.pdf"));
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(pdf);
    // The PDF is printed from the preview's own laid-out copy, so the rows of the closed list
    // still appear, in insertion order, with the date captured before.
    preview->pages()->print();
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    expectInOrder(pages[0], {"Busqueda de Artículos", "Código", "Descripción", "B2", "Tornillo", "A1",
                             "Tuerca \"grande\"", "C3", "Arandela", "Impreso: " + date});
    EXPECT_EQ(preview->pages()->pageCount(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, PrintingFromThePreviewsToolbarLeavesItOpen)
{
    threeArticles();
    Tfcargafoto &win = *w;
    pick(win.ppmPreview);
    TPrintPreview *preview = win.previewWindow;
    ASSERT_NE(preview, nullptr);
    const QString pdf = tmp.filePath(QStringLiteral("toolbar.pdf"));
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(pdf);
    QAction *print = nullptr;
    // The print action is found by its text; the last match wins if there are several.
    for (QAction *action : preview->findChildren<QAction *>())
        if (action->text() == QLatin1String("Print"))
            print = action;
    ASSERT_NE(print, nullptr);

    // The toolbar's button asks with the print dialog first; the operator confirms it.
    bool confirmed = false;
    // The zero timer fires inside the modal loop of the dialog opened by trigger and accepts it;
    // if no modal dialog appears, `confirmed` stays false and the ASSERT fails.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            confirmed = true;
            dialog->accept();
        }
    });
    print->trigger();
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(pdfPages(pdf).size(), 1);
    QApplication::processEvents();
    // Pending events are processed first, so a close queued by printing would already have hidden
    // the preview.
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(win.previewWindow, preview);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, EachDialogEntryWritesItsFormUnderTheExtensionRule)
{
    TDBGridEh &grid = threeArticles();
    Tfcargafoto &win = *w;
    pick(win.ppmSelectAll);
    grid.setCurrentShownRow(2);
    // Captured once, with the whole list selected: each file is compared with what that entry's
    // writer makes from this selection.
    const GridSelection whole = selectionOf(grid, false);

    struct Case {
        int entry;
        const char *chosen;
        const char *written;
    };
    const Case cases[] = {
        {2, "lista", "lista.csv"},
        {2, "LISTA.CSV", "LISTA.CSV"},
        {2, "listacsv", "listacsv"},   // the dot is not looked at
        {2, "lista.txt", "lista.txt.csv"},
        {3, "x.html", "x.html.htm"},
        {1, "notas.TxT", "notas.TxT"},
        {4, "r", "r.rtf"},
        {5, "hoja.xls", "hoja.xls"},
    };
    std::vector<std::optional<TSaveDialog::Choice>> answers;
    for (const Case &c : cases)
        answers.push_back(TSaveDialog::Choice{out(QString::fromLatin1(c.chosen)), c.entry});
    answerDialog(answers);

    // The first showing offers entry 1; each later showing offers the entry chosen the time
    // before.
    int previous = 1;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.chosen);
        pick(win.ppmSaveSelection);
        ASSERT_EQ(opened.size(), i + 1);
        // Proposed name anew each time; the entry confirmed last.
        EXPECT_EQ(opened[i].path, QStringLiteral("Articulossinfoto"));
        EXPECT_EQ(opened[i].filterIndex, previous);
        previous = c.entry;
        const QString path = out(QString::fromLatin1(c.written));
        EXPECT_EQ(win.SaveDialog1->fileName(), path);
        // After writing, the dialog holds the final path, extension included.
        EXPECT_EQ(fileBytes(path), exportFormatAt(c.entry)->makeWriter()->write(whole));
    }
    // Titles are Windows-1252 bytes (0xF3 for ó); fields are quoted and separated by semicolons,
    // with no line end after the last row.
    EXPECT_EQ(fileBytes(out(QStringLiteral("LISTA.CSV"))),
              "\"C\xF3" "digo\";\"Descripci\xF3n\"\r\n\"B2\";\"Tornillo\"\r\n\"A1\";\"Tuerca \"\"grande\"\"\"\r\n"
              "\"C3\";\"Arandela\"");
    EXPECT_EQ(written(), QStringList({"LISTA.CSV", "hoja.xls", "lista.csv", "lista.txt.csv", "listacsv",
                                      "notas.TxT", "r.rtf", "x.html.htm"}));
    EXPECT_EQ(grid.currentShownRow(), 2);
    EXPECT_EQ(grid.selectionKind(), TDBGridEh::Selection::All);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, ExportOfASortedListWithNothingSelectedAndCancel)
{
    TDBGridEh &grid = threeArticles();
    Tfcargafoto &win = *w;
    // Sorted by description, the focused cell is the shown row's description.
    QHeaderView *titles = grid.horizontalHeader();
    // Sorting by description gives Arandela, Tornillo, Tuerca, so shown row 1 is Tornillo.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + 10, titles->height() / 2));
    clickCell(grid, 1, 1, Qt::LeftButton);
    const int currentBefore = win.CRepcliente->currentRow();
    // The answers are: cancel, then "uno" under entry 1, then cancel again.
    answerDialog({std::nullopt, TSaveDialog::Choice{out(QStringLiteral("uno")), 1}, std::nullopt});

    pick(win.ppmSaveSelection);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(win.SaveDialog1->filterIndex(), 1);

    pick(win.ppmSaveSelection);
    EXPECT_EQ(written(), QStringList({"uno.txt"}));
    // With nothing selected, only the focused cell is written: the description of shown row 1.
    EXPECT_EQ(fileBytes(out(QStringLiteral("uno.txt"))), QByteArray("Tornillo"));
    EXPECT_EQ(win.CRepcliente->currentRow(), currentBefore);
    EXPECT_EQ(grid.currentShownRow(), 1);

    // Cancel keeps the entry confirmed last.
    pick(win.ppmSaveSelection);
    EXPECT_EQ(win.SaveDialog1->filterIndex(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PopupCommandsTest, AnUnwritableTargetShowsTheErrorAndLeavesTheOldFile)
{
    threeArticles();
    // Both targets must fail to open for writing: a read-only file that already exists, and a path
    // inside a folder that does not exist.
    const QString readOnly = out(QStringLiteral("viejo.txt"));
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido anterior");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString noFolder = out(QStringLiteral("no-existe/lista.txt"));
    answerDialog({TSaveDialog::Choice{readOnly, 1}, TSaveDialog::Choice{noFolder, 1}});

    for (const QString &path : {readOnly, noFolder}) {
        SCOPED_TRACE(path.toStdString());
        boxes.clear();
        pick(w->ppmSaveSelection);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
        // The error text starts with the quoted path followed by a space; the rest is not checked.
        EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
            << boxes[0].text.toStdString();
    }
    // The failed export leaves the old file's content untouched and creates nothing in the missing
    // folder; the window stays open.
    EXPECT_EQ(fileBytes(readOnly), QByteArray("contenido anterior"));
    EXPECT_FALSE(QFile::exists(noFolder));
    EXPECT_TRUE(w->isVisible());
}
