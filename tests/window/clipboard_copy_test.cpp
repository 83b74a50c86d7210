/*
 * Checks that one copy of a grid selection puts several renderings on the clipboard: Unicode and
 * ANSI text, CSV, RTF and the program's own binary grid form. Each rendering must match what the
 * matching export writer produces, and must appear under every name it goes by.
 * readGridInterchange reads the grid form back and must give nothing for input that is cut short,
 * has extra bytes, has another header or holds impossible counts. copyToClipboard replaces every
 * format the clipboard held before, and when it gets no clipboard it throws EClipboardException
 * and leaves the system clipboard as it was.
 */
#include "export_fixture.h"
#include "platform/ansi.h"
#include "platform/errors.h"
#include "window/clipboard_copy.h"
#include "window/export/export_as_csv.h"
#include "window/export/export_as_rtf.h"
#include "window/export/export_as_text.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Joins each column title with its width as "title/width", so column lists compare in one
// EXPECT_EQ.
QStringList titlesOf(const GridSelection &s)
{
    QStringList out;
    for (const GridColumn &c : s.columns)
        out << c.title + u'/' + QString::number(c.width);
    return out;
}

// Compares the title row flag, the columns and every row. Rows hold optional cells, so a null cell
// differs from an empty text.
void expectSameCells(const GridSelection &read, const GridSelection &written)
{
    EXPECT_EQ(read.titleRow, written.titleRow);
    EXPECT_EQ(titlesOf(read), titlesOf(written));
    EXPECT_EQ(read.rows, written.rows);
}

} // namespace

// The renderings the export writers make of the same cells, each under every name it goes by.
TEST(ClipboardRenderings, EveryFormHoldsTheSameCells)
{
    struct Case {
        const char *name;
        GridSelection selection;
        QString text;      // what a Unicode paste gives
        QByteArray csv;
    };
    // The CSV cells are separated by semicolons and each is quoted, with inner quotes doubled,
    // rows joined by CRLF, no final line end and Windows-1252 bytes. An empty focused cell is
    // still one quoted empty field.
    const Case cases[] = {
        {"focused cell", focusedCellFixture(QStringLiteral("Tuerca \"grande\"; 1/2")),
         QStringLiteral("Tuerca \"grande\"; 1/2"), "\"Tuerca \"\"grande\"\"; 1/2\""},
        {"empty focused cell", focusedCellFixture(QString()), QString(), "\"\""},
        {"whole grid", wholeListFixture(),
         QStringLiteral("Código\tDescripción\r\nA1\tTuerca \"grande\"; 1/2\r\nB&2<\t\r\n\tback\\slash {x} ñ"),
         "\"C\xF3" "digo\";\"Descripci\xF3n\"\r\n\"A1\";\"Tuerca \"\"grande\"\"; 1/2\"\r\n\"B&2<\";\"\"\r\n"
         "\"\";\"back\\slash {x} \xF1\""},
    };
    using namespace clipboard_formats;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QMimeData> data(clipboardRenderings(c.selection));
        const QByteArray rtfBytes = TDBGridEhExportAsRTF().write(c.selection);

        EXPECT_EQ(data->text(), c.text);
        // The 8-bit text is the Unicode text encoded as ANSI and equals the plain-text export byte
        // for byte.
        EXPECT_EQ(data->data(text8), ansi::encode(c.text));
        EXPECT_EQ(data->data(text8), TDBGridEhExportAsText().write(c.selection));
        EXPECT_EQ(data->data(csv), c.csv);
        EXPECT_EQ(data->data(csvName), c.csv);
        EXPECT_EQ(data->data(csv), TDBGridEhExportAsCSV().write(c.selection));
        EXPECT_TRUE(rtfBytes.startsWith("{\\rtf"));
        EXPECT_EQ(data->data(rtf), rtfBytes);
        EXPECT_EQ(data->data(rtfApplication), rtfBytes);
        EXPECT_EQ(data->data(rtfName), rtfBytes);
        EXPECT_EQ(data->data(gridName), data->data(grid));
        const std::optional<GridSelection> own = readGridInterchange(data->data(gridName));
        ASSERT_TRUE(own.has_value());
        expectSameCells(*own, c.selection);
    }
}

TEST(ClipboardRenderings, UnicodeTextIsTheAnsiTextReadBack)
{
    // A character without a Windows-1252 byte is "?" in both texts, so both paste the same.
    const std::unique_ptr<QMimeData> data(clipboardRenderings(focusedCellFixture(QStringLiteral("Ω €"))));
    // Ω has no Windows-1252 byte and becomes "?", while € is byte 0x80.
    EXPECT_EQ(data->data(clipboard_formats::text8), QByteArray("? \x80"));
    EXPECT_EQ(data->text(), QStringLiteral("? €"));
}

TEST(GridInterchange, RoundTripKeepsNullsApartFromEmptyTexts)
{
    GridSelection s = wholeListFixture();
    // A row with a null cell and an empty text. Text and CSV render both as empty, and only the
    // grid form keeps them apart.
    s.rows.push_back({std::nullopt, QString()});
    const std::optional<GridSelection> read = readGridInterchange(gridInterchange(s));
    ASSERT_TRUE(read.has_value());
    expectSameCells(*read, s);
    // In the fixture, row 1 column 1 is null and row 2 column 0 is an empty text.
    EXPECT_FALSE(read->rows[1][1].has_value());
    EXPECT_TRUE(read->rows[2][0].has_value());

    GridSelection none;
    // An empty selection, with no columns and no rows, also round-trips.
    const std::optional<GridSelection> empty = readGridInterchange(gridInterchange(none));
    ASSERT_TRUE(empty.has_value());
    expectSameCells(*empty, none);
}

// Another program may put any bytes under the same name: nothing but a whole form is read.
TEST(GridInterchange, AnythingButACompleteFormIsRefused)
{
    const QByteArray good = gridInterchange(wholeListFixture());
    // Every strict prefix, the empty one included, is refused, as are an extra trailing byte and a
    // changed first header byte.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(readGridInterchange(good.left(n)).has_value()) << "first " << n << " bytes";
    EXPECT_FALSE(readGridInterchange(good + '\0').has_value());
    QByteArray otherMagic = good;
    otherMagic[0] = 'X';
    EXPECT_FALSE(readGridInterchange(otherMagic).has_value());

    // Counts far beyond what the bytes can hold end the reading at once.
    auto forged = [](qint32 version, quint32 columns, quint32 rows) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out.writeRawData("CARGAFOT-GRID", 13);
        out << version << false << columns;
        if (columns == 0)
            out << rows;
        return bytes;
    };
    EXPECT_TRUE(readGridInterchange(forged(1, 0, 0)).has_value());
    EXPECT_FALSE(readGridInterchange(forged(2, 0, 0)).has_value());
    EXPECT_FALSE(readGridInterchange(forged(1, 0xFFFFFFFF, 0)).has_value());
    EXPECT_FALSE(readGridInterchange(forged(1, 0, 0xFFFFFFFF)).has_value());
}

TEST(ClipboardCopy, ReplacesEveryFormatTheClipboardHeld)
{
    QClipboard *clipboard = applicationClipboard();
    ASSERT_NE(clipboard, nullptr);
    auto *before = new QMimeData;
    before->setHtml(QStringLiteral("<b>otro</b>"));
    before->setText(QStringLiteral("otro programa"));
    before->setData(QStringLiteral("application/x-other"), "x");
    // The clipboard first holds HTML, text and a foreign format.
    clipboard->setMimeData(before);

    copyToClipboard(clipboard, focusedCellFixture(QStringLiteral("A1")));
    const QMimeData *now = clipboard->mimeData();
    ASSERT_NE(now, nullptr);
    using namespace clipboard_formats;
    QStringList expected{QStringLiteral("text/plain"), text8, csv, csvName, rtf, rtfApplication, rtfName,
                         grid, gridName};
    QStringList formats = now->formats();
    formats.sort();
    expected.sort();
    // Afterwards there are exactly the nine formats of the copy, and none of the earlier ones are
    // left.
    EXPECT_EQ(formats, expected);
    EXPECT_EQ(now->text(), QStringLiteral("A1"));
}

TEST(ClipboardCopy, NoClipboardRaisesAndChangesNothing)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    try {
        // A null clipboard must throw before anything is written, and the system clipboard keeps
        // "antes".
        copyToClipboard(nullptr, focusedCellFixture(QStringLiteral("A1")));
        FAIL() << "no error";
    } catch (const EClipboardException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open clipboard"));
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
}
