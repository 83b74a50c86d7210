// The list of articles without a picture (F8) over a real company database: what it lists, the
// message when nothing is missing, the box and the banner, a failing query, changes made in the
// grid, the grid's focus and popup menu under real mouse and key events, and texts of other
// character sets than Windows-1252 on the program's own connection.
#include "cargafoto_fixture.h"

#include "platform/ansi.h"
#include "platform/list_grid.h"
#include "support/company_fixture.h"
#include "support/firebird_env.h"
#include "window/cargafoto_widgets.h"
#include "window/clipboard_copy.h"
#include "window/save_dialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Listed = std::vector<std::pair<QString, QString>>;

const QString kNothingMissing = QStringLiteral("No hay artículos sin imagen.");

// Fixture articles A0001... that have no picture, in code order, with their descriptions.
Listed unpictured(const testsupport::CompanySetup &setup)
{
    Listed out;
    for (int n = 1; n <= setup.articles; ++n)
        if (!testsupport::articlePictured(n, setup))
            out.emplace_back(testsupport::articleCode(n), testsupport::articleDescription(n));
    return out;
}

QString insertArticle(const QString &code, const QString &description, bool pictured = false)
{
    return QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESVAR, ARTI_TIPO, ARTI_EXIST, ARTI_UNIDAD, "
                          "TAIV_COD, ARTI_FOTO) VALUES ('%1', %2, 'N', 'P', 'S', 'UND', 1, %3)")
        .arg(code, description.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + description + QLatin1Char('\''),
             pictured ? QStringLiteral("x'FFD8'") : QStringLiteral("NULL"));
}

} // namespace

class MissingList : public CargafotoTest {
protected:
    void SetUp() override
    {
        setUpWithFirebird(false);
    }

    void TearDown() override
    {
        CargafotoTest::TearDown();
        fdm->Contavo->setConnected(false);
        fdm->Contavo->Params().setValue(QStringLiteral("Database"), QString());
    }

    // A company database, with Contavo set up for it as the connection step leaves it.
    void company(const testsupport::CompanySetup &setup)
    {
        path = testsupport::createCompany(tmp.filePath(QStringLiteral("srv")), QStringLiteral("01"), setup);
        fdm->Contavo->setConnected(false);
        fdm->Contavo->Params().setValue(QStringLiteral("Database"), path);
        fdm->Contavo->setConnected(true);
    }

    // Changes to the data go in while Contavo stays connected, as the import's do.
    void change(const QStringList &statements) { testsupport::runSql(path, statements); }

    // Changes to the tables go in with Contavo closed; the next list opens it again by itself.
    void alter(const QStringList &statements)
    {
        fdm->Contavo->setConnected(false);
        for (const QString &s : statements)
            testsupport::runSql(path, {s});
    }

    // F8 through its button, the way the event loop runs the handler.
    void f8()
    {
        Tfcargafoto &win = window();
        takeCalls = false;
        win.SpeedButton4->setEnabled(true);
        boxes.clear();
        win.SpeedButton4->click();
    }

    // F2 over a folder of jpg files, the handler run as the button runs it.
    void importFolder(const QString &folder)
    {
        Tfcargafoto &win = window();
        win.Dir->setText(folder);
        win.LDoc->setEditText(QStringLiteral("jpg"));
        takeCalls = false;
        win.SpeedButton3Click(win.SpeedButton3);
    }

    // How many pictures are stored under the code of these Windows-1252 bytes (hex).
    int picturesUnder(const char *codeHex)
    {
        const DataPacket stored = testsupport::selectAll(
            path, QStringLiteral("SELECT COUNT(*) FROM FOTOS_ARTICULO WHERE ARTI_COD = "
                                 "CAST(x'%1' AS VARCHAR(15) CHARACTER SET WIN1252)")
                      .arg(QLatin1String(codeHex)));
        return stored.rows.at(0).at(0).toInt();
    }

    // The selection of the focused list saved as the dialog's form `format`; the bytes written.
    QByteArray saveSelection(const QString &name, int format)
    {
        Tfcargafoto &win = window();
        const QString exported = tmp.filePath(name);
        win.SaveDialog1->setHook([exported, format](const TSaveDialog &) { return TSaveDialog::Choice{exported, format}; });
        win.ppmSaveSelectionClick(nullptr);
        QFile file(exported);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << exported.toStdString();
        return file.readAll();
    }

    Listed listed()
    {
        Listed out;
        const TDBGridEh *grid = w->DBGridEh2;
        for (int r = 0; r < grid->shownRowCount(); ++r)
            out.emplace_back(grid->cellText(r, 0), grid->cellText(r, 1));
        return out;
    }

    std::vector<messages::BoxKind> boxKinds() const
    {
        std::vector<messages::BoxKind> kinds;
        for (const messages::Box &b : boxes)
            kinds.push_back(b.kind);
        return kinds;
    }

    QString path;
};

TEST_F(MissingList, ListsEveryArticleWithoutPictureInCodeOrderWithItsAccents)
{
    testsupport::CompanySetup setup; // 20 articles, every third one pictured
    company(setup);
    // Inserted last but first by code; an empty picture is a picture, only a null one is missing.
    change({insertArticle(QStringLiteral("0-ULTIMO"), QStringLiteral("Último: ¿añadido?")),
            QStringLiteral("UPDATE ARTICULO SET ARTI_FOTO = x'' WHERE ARTI_COD = 'A0001'")});
    Listed expected = unpictured(setup);
    expected.erase(expected.begin()); // A0001
    expected.insert(expected.begin(), {QStringLiteral("0-ULTIMO"), QStringLiteral("Último: ¿añadido?")});

    for (int run = 1; run <= 2; ++run) {
        window().showBanner(QStringLiteral("Conectando..."));
        f8();
        EXPECT_TRUE(boxes.empty()) << "run " << run;
        EXPECT_EQ(listed(), expected) << "run " << run;
        EXPECT_EQ(w->CRepcliente->recordCount(), int(expected.size()));
        EXPECT_FALSE(w->GroupBox3->isHidden());
        EXPECT_TRUE(w->Panel5->isHidden()) << "the banner an earlier step left is taken away";
    }
    EXPECT_EQ(w->CRepcliente->commandText(),
              QStringLiteral("select arti_cod, arti_des from articulo where arti_foto is null order by arti_cod"));
    EXPECT_EQ(w->DBGridEh2->columnTitle(0), QStringLiteral("Código"));
    EXPECT_EQ(w->DBGridEh2->columnTitle(1), QStringLiteral("Descripción"));
    EXPECT_EQ(w->DBGridEh2->columnWidth(0), 71);
}

TEST_F(MissingList, NothingMissingSaysSoAndLeavesTheBoxAsItWas)
{
    testsupport::CompanySetup setup;
    setup.articles = 4;
    setup.picturedEvery = 1;
    company(setup);
    const auto nothingMissing = [&](bool boxShown, const char *when) {
        ASSERT_EQ(boxes.size(), 1u) << when;
        EXPECT_EQ(boxes[0].kind, messages::BoxKind::Plain) << when;
        EXPECT_EQ(boxes[0].text, kNothingMissing) << when;
        EXPECT_EQ(boxes[0].caption, messages::applicationTitle()) << when;
        EXPECT_TRUE(w->CRepcliente->active()) << when;
        EXPECT_EQ(w->DBGridEh2->shownRowCount(), 0) << when;
        EXPECT_EQ(w->GroupBox3->isHidden(), !boxShown) << when;
        EXPECT_TRUE(w->Panel5->isHidden()) << when;
    };

    window().showBanner(QStringLiteral("Conectando..."));
    f8();
    nothingMissing(false, "every article pictured");

    change({insertArticle(QStringLiteral("B1"), QStringLiteral("Sin foto"))});
    f8();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(listed(), Listed({{QStringLiteral("B1"), QStringLiteral("Sin foto")}}));
    EXPECT_FALSE(w->GroupBox3->isHidden());

    change({QStringLiteral("UPDATE ARTICULO SET ARTI_FOTO = x'FFD8' WHERE ARTI_COD = 'B1'")});
    f8();
    nothingMissing(true, "after a run that found one");
}

TEST_F(MissingList, NullDescriptionIsAnEmptyCell)
{
    testsupport::CompanySetup setup;
    setup.articles = 2;
    setup.picturedEvery = 0;
    company(setup);
    alter({QStringLiteral("ALTER TABLE ARTICULO ALTER ARTI_DES DROP NOT NULL")});
    change({insertArticle(QStringLiteral("A0001-B"), QString())});

    f8();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(w->DBGridEh2->shownRowCount(), 3);
    EXPECT_EQ(w->DBGridEh2->cellText(1, 0), QStringLiteral("A0001-B"));
    EXPECT_EQ(w->DBGridEh2->cellText(1, 1), QString());
    EXPECT_FALSE(w->DBGridEh2->cellValue(1, 1).isValid()) << "held as it came: null";
}

TEST_F(MissingList, FailingQueryShowsOnlyTheErrorAndLeavesTheListClosed)
{
    testsupport::CompanySetup setup;
    setup.articles = 3;
    setup.picturedEvery = 0;
    company(setup);
    alter({QStringLiteral("ALTER TABLE ARTICULO DROP ARTI_DES")});

    struct Case {
        const char *label;
        bool boxShownBefore;
    };
    for (const Case &c : {Case{"first run", false}, Case{"after a run with rows", true}}) {
        if (c.boxShownBefore) {
            alter({QStringLiteral("ALTER TABLE ARTICULO ADD ARTI_DES VARCHAR(60)")});
            f8();
            ASSERT_EQ(w->DBGridEh2->shownRowCount(), 3);
            alter({QStringLiteral("ALTER TABLE ARTICULO DROP ARTI_DES")});
        }
        window().showBanner(QStringLiteral("Conectando..."));
        f8();
        EXPECT_EQ(boxKinds(), std::vector<messages::BoxKind>{messages::BoxKind::Error}) << c.label;
        if (!boxes.empty())
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("ARTI_DES"))) << boxes[0].text.toStdString();
        EXPECT_FALSE(w->CRepcliente->active()) << c.label;
        EXPECT_EQ(w->DBGridEh2->shownRowCount(), 0) << c.label;
        EXPECT_EQ(w->GroupBox3->isHidden(), !c.boxShownBefore) << c.label;
        EXPECT_FALSE(w->Panel5->isHidden()) << c.label << ": the banner stays as the failure left it";
        EXPECT_EQ(w->Panel5->caption(), QStringLiteral("Conectando...")) << c.label;
    }
}

TEST_F(MissingList, ChangesMadeInTheGridAreGoneAfterF8FromTheGrid)
{
    testsupport::CompanySetup setup;
    setup.articles = 4;
    setup.picturedEvery = 0;
    company(setup);
    const Listed original = unpictured(setup);
    Tfcargafoto &win = shown();
    f8();
    ASSERT_EQ(listed(), original);

    QAbstractItemModel *model = win.DBGridEh2->model();
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("cambiado")));
    win.CRepcliente->deleteRecord(2);
    win.CRepcliente->appendRecord({QStringLiteral("NUEVO"), QStringLiteral("fila nueva")});
    ASSERT_NE(listed(), original);

    win.DBGridEh2->setFocus();
    ASSERT_TRUE(win.DBGridEh2->hasFocus());
    boxes.clear();
    press(Qt::Key_F8);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(listed(), original);
    EXPECT_TRUE(win.DBGridEh2->hasFocus());
    // Nothing of it reached the database.
    const DataPacket stored = testsupport::selectAll(path, QStringLiteral("SELECT ARTI_COD, ARTI_DES FROM ARTICULO ORDER BY ARTI_COD"));
    Listed inDatabase;
    for (const Row &r : stored.rows)
        inDatabase.emplace_back(r[0].toString(), r[1].toString());
    EXPECT_EQ(inDatabase, original);
}

TEST_F(MissingList, AnyMouseButtonFocusesTheGridAndOnlyItOpensThePopupMenu)
{
    testsupport::CompanySetup setup;
    setup.articles = 3;
    setup.picturedEvery = 0;
    company(setup);
    Tfcargafoto &win = shown();
    f8();
    win.GrEncontrados->show();
    win.GroupBox3->show();
    QWidget *focusAtMenu = nullptr;
    QObject::connect(win.PopupMenu1, &QMenu::aboutToShow, [&] { focusAtMenu = QApplication::focusWidget(); });

    // Presses go through the window, as the platform delivers them.
    const auto pressOn = [&](QWidget *target, Qt::MouseButton button) {
        win.Dir->setFocus();
        focusAtMenu = nullptr;
        const QPoint at = target->mapTo(&win, target->rect().center());
        QTest::mousePress(win.windowHandle(), button, {}, at);
        QTest::mouseRelease(win.windowHandle(), button, {}, at);
    };
    struct Case {
        const char *label;
        QWidget *target;
        Qt::MouseButton button;
        bool menu;
    };
    const Case cases[] = {
        {"left on a cell", win.DBGridEh2->viewport(), Qt::LeftButton, false},
        {"middle on a cell", win.DBGridEh2->viewport(), Qt::MiddleButton, false},
        {"right on a cell", win.DBGridEh2->viewport(), Qt::RightButton, true},
        {"right on a title", win.DBGridEh2->horizontalHeader(), Qt::RightButton, true},
        {"right on the indicator", win.DBGridEh2->verticalHeader(), Qt::RightButton, true},
    };
    for (const Case &c : cases) {
        pressOn(c.target, c.button);
        EXPECT_TRUE(win.DBGridEh2->hasFocus() || focusAtMenu == win.DBGridEh2) << c.label;
        EXPECT_EQ(win.PopupMenu1->isVisible(), c.menu) << c.label;
        if (c.menu)
            EXPECT_EQ(focusAtMenu, win.DBGridEh2) << c.label << ": the grid is focused before the menu opens";
        win.PopupMenu1->hide();
    }

    // Nowhere else: the navigator, the button bar, the found list once the box over it is hidden.
    const auto nowhereElse = [&](QWidget *target) {
        pressOn(target, Qt::RightButton);
        EXPECT_FALSE(win.PopupMenu1->isVisible()) << target->objectName().toStdString();
        win.PopupMenu1->hide();
    };
    nowhereElse(win.DBNavigator2);
    nowhereElse(win.Panel1);
    win.GroupBox3->hide();
    nowhereElse(win.DBGridEh1->viewport());
    win.GroupBox3->show();

    // The context-menu key: the window hands it to the focused control (offscreen has no key for it).
    const auto menuKey = [&] {
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), win.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(win.windowHandle(), &key);
    };
    win.DBGridEh1->setFocus();
    menuKey();
    EXPECT_FALSE(win.PopupMenu1->isVisible()) << "over the found list";
    win.DBGridEh2->setFocus();
    menuKey();
    EXPECT_TRUE(win.PopupMenu1->isVisible()) << "over the missing list";
    win.PopupMenu1->hide();
}

// The connection asks for no character set (the module's line is empty): a UTF8 company holding a
// character that Windows-1252 lacks lists every row, each text its stored bytes read as
// Windows-1252, where asking for Windows-1252 made the whole list fail.
TEST_F(MissingList, AUtf8CompanyListsEveryRowAsItsStoredBytes)
{
    testsupport::CompanySetup setup;
    setup.articles = 8;
    setup.charset = QStringLiteral("UTF8");
    company(setup);
    ASSERT_EQ(fdm->Contavo->Params().value(QStringLiteral("ServerCharSet")), QString());
    change({insertArticle(QStringLiteral("B1"), QStringLiteral("x")),
            QStringLiteral("UPDATE ARTICULO SET ARTI_DES = CAST(x'CEA9206F686D' AS VARCHAR(60) CHARACTER SET UTF8) "
                           "WHERE ARTI_COD = 'B1'")}); // an omega, " ohm"
    Listed expected;
    for (const auto &[code, description] : unpictured(setup))
        expected.emplace_back(code, ansi::decode(description.toUtf8()));
    expected.emplace_back(QStringLiteral("B1"), ansi::decode("\xCE\xA9 ohm"));

    f8();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(listed(), expected);
}

// The same connection on a Windows-1252 company: "Ñ" and "€" go both ways unchanged, as a file's
// code to the lookup and the insert, and from the database to the list and an export.
TEST_F(MissingList, Windows1252TextsGoBothWaysUnchanged)
{
    testsupport::CompanySetup setup;
    setup.articles = 2;
    setup.picturedEvery = 0;
    company(setup);
    const QString code = QStringLiteral("Ñ€1");
    change({insertArticle(code, QStringLiteral("Señal €"))});
    const QString pictures = tmp.filePath(QStringLiteral("fotos"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    QFile file(QDir(pictures).filePath(code + QStringLiteral(".jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8 foto");
    file.close();

    Tfcargafoto &win = shown();
    importFolder(pictures);
    EXPECT_TRUE(boxes.empty());
    // Stored under the code's Windows-1252 bytes.
    EXPECT_EQ(picturesUnder("D18031"), 1);

    f8();
    EXPECT_TRUE(boxes.empty());
    const Listed expected = {{QStringLiteral("A0001"), testsupport::articleDescription(1)},
                             {QStringLiteral("A0002"), testsupport::articleDescription(2)},
                             {code, QStringLiteral("Señal €")}};
    EXPECT_EQ(listed(), expected);

    win.DBGridEh2->setFocus();
    win.ppmSelectAllClick(nullptr);
    EXPECT_TRUE(saveSelection(QStringLiteral("lista.txt"), 1).endsWith("\r\n\xD1\x80" "1\tSe\xF1" "al \x80"));
}

// The five bytes Windows-1252 leaves undefined, in a code and a description: the code found by
// a raw file name through the lookup, and every byte back in the list, the clipboard and an export.
TEST_F(MissingList, EveryStoredByteComesBackFromTheListToTheClipboardAndTheExport)
{
    testsupport::CompanySetup setup;
    setup.articles = 1;
    setup.picturedEvery = 0;
    company(setup);
    change({insertArticle(QStringLiteral("B1"), QStringLiteral("x")),
            QStringLiteral("UPDATE ARTICULO SET ARTI_COD = CAST(x'4281' AS VARCHAR(15) CHARACTER SET WIN1252), "
                           "ARTI_DES = CAST(x'7881798D8F909D7A' AS VARCHAR(60) CHARACTER SET WIN1252) "
                           "WHERE ARTI_COD = 'B1'")});
    const QByteArray row = "B\x81\tx\x81y\x8D\x8F\x90\x9Dz";

    const QString pictures = tmp.filePath(QStringLiteral("fotos"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QByteArray raw = QFile::encodeName(pictures) + "/B\x81.jpg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "\xFF\xD8", 2), 2);
    ::close(fd);
    Tfcargafoto &win = shown();
    importFolder(pictures);
    ::unlink(raw.constData());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(picturesUnder("4281"), 1);

    f8();
    EXPECT_TRUE(boxes.empty());
    const Listed expected = {{QStringLiteral("A0001"), testsupport::articleDescription(1)},
                             {QStringLiteral("B\u0081"), QStringLiteral("x\u0081y\u008D\u008F\u0090\u009Dz")}};
    EXPECT_EQ(listed(), expected);

    win.DBGridEh2->setFocus();
    win.ppmSelectAllClick(nullptr);
    win.ppmCopyClick(nullptr);
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->data(QString::fromLatin1(clipboard_formats::text8)).endsWith(row));
    EXPECT_TRUE(clip->text().endsWith(ansi::decode(row)));

    EXPECT_EQ(saveSelection(QStringLiteral("lista.txt"), 1).toHex(' '), (QByteArray("C\xF3" "digo\tDescripci\xF3n\r\nA0001\t") +
                                          ansi::encode(testsupport::articleDescription(1)) + "\r\n" + row)
                                             .toHex(' '));
}

// A UTF-8 company read byte for byte: Á, Í, Ï, Ð and Ý, whose second bytes are among those five,
// are exported as the UTF-8 they were stored as.
TEST_F(MissingList, AUtf8CompanysTextsAreExportedAsTheirStoredBytes)
{
    testsupport::CompanySetup setup;
    setup.articles = 1;
    setup.picturedEvery = 0;
    setup.charset = QStringLiteral("UTF8");
    company(setup);
    change({insertArticle(QStringLiteral("B1"), QStringLiteral("x")),
            QStringLiteral("UPDATE ARTICULO SET ARTI_DES = CAST(x'C3814349444F20C38DC38FC390C39D' AS VARCHAR(60) "
                           "CHARACTER SET UTF8) WHERE ARTI_COD = 'B1'")}); // ÁCIDO ÍÏÐÝ
    Tfcargafoto &win = shown();
    f8();
    EXPECT_TRUE(boxes.empty());
    win.DBGridEh2->setFocus();
    win.ppmSelectAllClick(nullptr);
    const QByteArray written = saveSelection(QStringLiteral("lista.csv"), 2);
    EXPECT_TRUE(written.endsWith("\r\n\"B1\";\"\xC3\x81" "CIDO \xC3\x8D\xC3\x8F\xC3\x90\xC3\x9D\""))
        << written.toHex(' ').toStdString();
}
