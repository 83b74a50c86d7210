// The folder import through the window, on a real company database.
#include "platform/list_grid.h"
#include "window/folder_import.h"
#include "window/folder_import_fixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    for (qsizetype i = size / 4 * 4; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The found list's grid: its codes in the order shown, the current one marked with a star.
QStringList gridRows(TDBGridEh &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.shownRowCount(); ++r)
        rows << grid.cellText(r, 0) + (r == grid.currentShownRow() ? "*" : "");
    return rows;
}

} // namespace

TEST_F(FolderImportTest, NamesDecideWhichFilesAreStoredAndUnderWhichCode)
{
    const QString fifteen = QStringLiteral("ABCDEFGHIJKLMNO");
    addArticles({"A1", "A2", "A3", "A4", "A5", fifteen, "", "X", QStringLiteral("Ñ1"), "F1"});
    const QString dir = folder("fotos");
    struct Entry {
        QString name;
        QString storedAs; // null: not stored
    } entries[] = {
        {"A1.jpg", "A1"},
        {"A2.JPG", {}},        // the search ignores case, the extension test does not
        {"A3.jpeg", {}},
        {"A4.B.jpg", "A4"},    // code up to the first dot, extension from the last
        {fifteen + ".jpg", fifteen},
        {fifteen + "P.jpg", {}}, // 16 characters
        {".jpg", ""},          // hidden, empty code, looked up like any other
        {QStringLiteral("Ñ1.jpg"), QStringLiteral("Ñ1")},
        {QStringLiteral("中.jpg"), {}}, // no Windows-1252 code names an article
        {"NOART.jpg", {}},
        {"A5", {}},            // no dot: the whole name is the code, the extension is empty
    };
    for (const Entry &e : entries)
        writeFile(dir, e.name, e.name.toUtf8());
    ASSERT_TRUE(QDir(dir).mkdir("X.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/F1.jpg").constData(), 0600), 0); // must not hang the run
    writeFile(dir + "/X.jpg", "X.jpg", "inside");

    run(dir);

    std::map<QString, QByteArray> expected;
    for (const Entry &e : entries)
        if (!e.storedAs.isNull())
            expected[e.storedAs] = e.name.toUtf8();
    const auto rows = stored();
    std::map<QString, QByteArray> got;
    for (const auto &[code, p] : rows) {
        EXPECT_EQ(p.item, 1) << code.toStdString();
        got[code] = p.image;
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rows.size(), expected.size());
    QStringList codes = listed();
    codes.sort();
    QStringList want;
    for (const auto &[code, _] : expected)
        want << code;
    want.sort();
    EXPECT_EQ(codes, want);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderImportTest, NamesThatAreNotUtf8AreReadAsWindows1252)
{
    addArticles({QStringLiteral("Ñ01"), QStringLiteral("Ñ04")});
    const QString dir = folder("fotos");
    // Names as unpacked from a Windows archive: bytes that are no UTF-8.
    struct Entry {
        QByteArray raw;
        QString storedAs; // null: not stored
    } entries[] = {
        {"\xD1" "01.jpg", QStringLiteral("Ñ01")},
        {"\xC9" "02.jpg", {}},                   // É02 names no article
        {"\x81" "03.jpg", {}},                   // U+0081 03 names no article
        {"\xC3\x91" "04.jpg", QStringLiteral("Ñ04")}, // UTF-8, read as such
        {"A0001.jpg", "A0001"},
    };
    // Qt cannot remove what it cannot list: the test removes these files itself.
    struct RawFiles {
        std::vector<QByteArray> paths;
        ~RawFiles()
        {
            for (const QByteArray &p : paths)
                ::unlink(p.constData());
        }
    } made;
    for (const Entry &e : entries) {
        const QByteArray path = QFile::encodeName(dir) + '/' + e.raw;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        made.paths.push_back(path);
        EXPECT_EQ(::write(fd, e.raw.constData(), size_t(e.raw.size())), e.raw.size());
        ::close(fd);
    }

    run(dir);

    std::map<QString, QByteArray> expected, got;
    for (const Entry &e : entries)
        if (!e.storedAs.isNull())
            expected[e.storedAs] = e.raw;
    for (const auto &[code, p] : stored())
        got[code] = p.image;
    EXPECT_EQ(got, expected);
    QStringList codes = listed();
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"A0001", QStringLiteral("Ñ01"), QStringLiteral("Ñ04")}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderImportTest, StoresBytesUnchangedAndListsTheNewestFirst)
{
    const QString dir = folder("fotos");
    const std::map<QString, QByteArray> files = {
        {"A0001.jpg", {}},
        {"A0002.jpg", randomBytes(6 * 1024 * 1024 + 5, 7)},
        {"A0003.jpg", QByteArray("\x00\xFF\r\n\x1A", 5)},
    };
    for (const auto &[name, bytes] : files)
        writeFile(dir, name, bytes);

    run(dir); // no trailing separator: the run adds it to the field

    EXPECT_EQ(w->Dir->text(), dir + "/");
    const auto rows = stored();
    ASSERT_EQ(rows.size(), files.size());
    for (const auto &[name, bytes] : files) {
        const auto it = rows.find(FolderImport::codeOf(name));
        ASSERT_NE(it, rows.end()) << name.toStdString();
        EXPECT_EQ(it->second.image.size(), bytes.size()) << name.toStdString();
        EXPECT_TRUE(it->second.image == bytes) << name.toStdString();
    }
    const DataPacket names = testsupport::selectAll(company, "SELECT COUNT(*) FROM FOTOS_ARTICULO WHERE FTAR_NOMBRE IS NULL");
    EXPECT_EQ(names.rows.at(0).at(0).toInt(), 3);

    QStringList newestFirst;
    for (const QString &name : walkOrder(dir))
        newestFirst.prepend(FolderImport::codeOf(name));
    EXPECT_EQ(listed(), newestFirst);
    EXPECT_EQ(w->CEncontrados->currentRow(), 0);
    // The grid caught up with the whole run: every row, newest first and current.
    newestFirst[0] += "*";
    EXPECT_EQ(gridRows(*w->DBGridEh1), newestFirst);
    EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Panel5->isVisibleTo(w.get()));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderImportTest, SecondRunListsOnlyItsOwnCodes)
{
    const QString first = folder("uno"), second = folder("dos");
    writeFile(first, "A0001.jpg", "1");
    writeFile(first, "A0002.jpg", "2");
    writeFile(second, "A0003.jpg", "3");

    run(first);
    EXPECT_EQ(listed().size(), 2);
    run(second + "/"); // a text that ends in the separator is left as it is

    EXPECT_EQ(w->Dir->text(), second + "/");
    EXPECT_EQ(listed(), QStringList{"A0003"});
    EXPECT_EQ(keysOf(stored()), (std::set<QString>{"A0001", "A0002", "A0003"}));
}

TEST_F(FolderImportTest, RefusedRowsAreReportedByReasonAndTheRunGoesOn)
{
    // A0005 already has item 1; A0001 comes twice, so the key refuses whichever is sent second; a
    // trigger of the company refuses A0006.
    testsupport::runSql(company, {
        "INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_IMAGEN) VALUES ('A0005', 1, 'old')",
        "CREATE EXCEPTION E_FOTO 'foto no admitida'",
    });
    testsupport::runSql(company, {"CREATE TRIGGER T_FOTO FOR FOTOS_ARTICULO BEFORE INSERT AS BEGIN "
                                  "IF (NEW.ARTI_COD = 'A0006') THEN EXCEPTION E_FOTO; END"});
    const QString dir = folder("fotos");
    writeFile(dir, "A0001.jpg", "first");
    writeFile(dir, "A0001.x.jpg", "second");
    writeFile(dir, "A0005.jpg", "new");
    writeFile(dir, "A0006.jpg", "six");
    writeFile(dir, "A0007.jpg", "seven");

    run(dir);

    const auto rows = stored();
    ASSERT_EQ(rows.count("A0001"), 1u);
    QString firstSent;
    QStringList duplicates; // in the order of the search
    for (const QString &name : walkOrder(dir)) {
        const QString code = FolderImport::codeOf(name);
        if (code == "A0005" || (code == "A0001" && !firstSent.isEmpty()))
            duplicates << code;
        if (code == "A0001" && firstSent.isEmpty())
            firstSent = name;
    }
    EXPECT_EQ(rows.find("A0001")->second.image, firstSent == "A0001.jpg" ? QByteArray("first") : QByteArray("second"));
    EXPECT_EQ(rows.find("A0005")->second.image, QByteArray("old"));
    EXPECT_EQ(rows.count("A0006"), 0u);
    EXPECT_EQ(rows.count("A0007"), 1u);

    QStringList codes = listed();
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"A0001", "A0007"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
    EXPECT_EQ(boxes[0].text.toStdString(),
              QStringLiteral("La base de datos rechazó 3 imágenes:\n"
                             "Imagen ya guardada (clave PK_FOTOS_ARTICULO): %1\n"
                             "Excepción de la base de datos (E_FOTO: foto no admitida): A0006")
                  .arg(duplicates.join(", "))
                  .toStdString());

    // Nothing of a refused row is left pending: the next run stores over the same connection.
    const QString more = folder("mas");
    writeFile(more, "A0008.jpg", "eight");
    run(more);
    EXPECT_EQ(listed(), QStringList{"A0008"});
    EXPECT_EQ(stored().count("A0008"), 1u);
}

TEST_F(FolderImportTest, AnUnreadableFileEndsTheRunWithTheBoxThenTheListOfWhatWasCommitted)
{
    const QString dir = folder("fotos");
    writeFile(dir, "A0001.jpg", "1");
    ASSERT_TRUE(QFile::link(dir + "/gone.bin", dir + "/A0002.jpg")); // a link to nothing
    writeFile(dir, "A0003.jpg", "3");
    writeFile(dir, "A0004.jpg", "4");

    run(dir);

    QStringList before; // what the run sent before it met the link
    for (const QString &name : walkOrder(dir)) {
        if (name == "A0002.jpg")
            break;
        before.prepend(FolderImport::codeOf(name));
    }
    EXPECT_EQ(listed(), before);
    std::set<QString> committed(before.begin(), before.end());
    EXPECT_EQ(keysOf(stored()), committed);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
    EXPECT_TRUE(boxes[0].text.contains(dir + "/A0002.jpg")) << boxes[0].text.toStdString();
    EXPECT_TRUE(bannerAtBox[0]); // the box first, then the list replaces the banner
    EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Panel5->isVisibleTo(w.get()));
}

TEST_F(FolderImportTest, TheGridShowsEveryListedCodeByTheTimeTheReportBoxIsUp)
{
    testsupport::runSql(company, {"INSERT INTO FOTOS_ARTICULO (ARTI_COD, FTAR_ITEM, FTAR_IMAGEN) VALUES ('A0002', 1, 'old')"});
    const QString dir = folder("fotos");
    for (const char *name : {"A0001.jpg", "A0002.jpg", "A0003.jpg", "A0004.jpg", "A0005.jpg", "A0006.jpg"})
        writeFile(dir, name, name);
    std::vector<QStringList> gridAtBox; // the box's own loop paints the window
    messages::setInterceptor([&](const messages::Box &box) {
        boxes.push_back(box);
        gridAtBox.push_back(gridRows(*w->DBGridEh1));
        return messages::IDOK;
    });
    QSignalSpy followed(w->DBGridEh1, &TDBGridEh::currentShownRowChanged);

    run(dir);

    // Emptied at the start, caught up at the end: not moved for each of the five stored rows.
    EXPECT_LE(followed.count(), 2);

    QStringList newestFirst;
    for (const QString &name : walkOrder(dir))
        if (name != "A0002.jpg")
            newestFirst.prepend(FolderImport::codeOf(name));
    EXPECT_EQ(listed(), newestFirst);
    newestFirst[0] += "*";
    ASSERT_EQ(boxes.size(), 1u); // the refused A0002
    EXPECT_EQ(gridAtBox[0], newestFirst);
    EXPECT_EQ(gridRows(*w->DBGridEh1), newestFirst);
}

TEST_F(FolderImportTest, AMissingOrEmptyFolderIsReportedAndNothingRuns)
{
    const QString file = tmp.filePath("plain.txt");
    writeFile(tmp.path(), "plain.txt", "x");
    const QString missing = tmp.filePath("no/such");
    struct Case {
        QString typed;
        QString shown; // the folder text in the message and in the field afterwards
    } cases[] = {
        {"", ""}, // not the root folder
        {missing, missing + "/"},
        {file, file + "/"},
    };
    const QString ok = folder("ok");
    writeFile(ok, "A0001.jpg", "1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        w->GrEncontrados->setVisible(false);
        run(ok);
        ASSERT_EQ(listed().size(), 1);
        testsupport::runSql(company, {"DELETE FROM FOTOS_ARTICULO"});
        boxes.clear();

        run(c.typed);

        EXPECT_EQ(w->Dir->text(), c.shown);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, messages::BoxKind::Application);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].flags, messages::MB_ICONERROR);
        EXPECT_EQ(boxes[0].text, QStringLiteral("No existe el directorio:\r\r") + c.shown);
        EXPECT_TRUE(listed().isEmpty()); // emptied before the test of the folder
        EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get())); // keeps what it had
        EXPECT_FALSE(w->Panel5->isVisibleTo(w.get()));
        EXPECT_TRUE(stored().empty());
    }
}

// The columns are checked once per prepared statement: a connection to another company prepares
// anew, so a window that found the first company's tables right still checks the second's.
TEST_F(FolderImportTest, AnotherConnectionChecksTheTablesAgain)
{
    const QString dir = folder("fotos");
    writeFile(dir, "A0001.jpg", "1");
    run(dir);
    run(dir); // the same statements: refused as already stored, no new check
    ASSERT_EQ(stored().size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    boxes.clear();

    fdm->Contavo->setConnected(false);
    company = testsupport::createCompany(tmp.filePath("other"), "01", testsupport::CompanySetup{20, 0});
    testsupport::runSql(company, {"ALTER TABLE ARTICULO DROP ARTI_CUM"});
    fdm->Contavo->Params().setValue("Database", company);
    fdm->Contavo->setConnected(true);

    run(dir);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Field 'ARTI_CUM' not found");
    EXPECT_TRUE(stored().empty());
}

TEST_F(FolderImportTest, ATableThatDoesNotFitEndsTheRunBeforeAnythingIsStored)
{
    struct Case {
        const char *ddl;
        QString message;
    } cases[] = {
        {"ALTER TABLE ARTICULO DROP ARTI_CUM", "Field 'ARTI_CUM' not found"},
        {"ALTER TABLE ARTICULO ALTER ARTI_DIAS TYPE VARCHAR(20)",
         "Type mismatch for field 'ARTI_DIAS', expecting: Integer actual: String"},
        {"ALTER TABLE FOTOS_ARTICULO DROP FTAR_NOMBRE", "Field 'FTAR_NOMBRE' not found"},
    };
    const QString dir = folder("fotos");
    writeFile(dir, "A0001.jpg", "1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ddl);
        w.reset();
        fdm->Contavo->setConnected(false);
        company = testsupport::createCompany(tmp.filePath(QString("srv-%1").arg(&c - cases)), "01",
                                             testsupport::CompanySetup{20, 0});
        testsupport::runSql(company, {c.ddl});
        fdm->Contavo->Params().setValue("Database", company);
        fdm->Contavo->setConnected(true);
        window();
        boxes.clear();

        run(dir);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, messages::BoxKind::Error);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_TRUE(stored().empty());
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_TRUE(w->GrEncontrados->isVisibleTo(w.get()));
        EXPECT_FALSE(w->Panel5->isVisibleTo(w.get()));
    }
}
