/*
 * Pins the exact bytes that each export writer produces from the fixtures in export_fixture.h:
 * plain text, CSV, HTML, RTF and XLS. Each writer's write() turns a whole GridSelection into one
 * QByteArray, with characters outside ASCII as single bytes, so the expected values are literal
 * byte strings or hex. Text and CSV cover the focused cell alone, HTML and RTF cover fonts,
 * colours, alignment and escaping, and XLS covers null versus empty cells and the sheet's row
 * limit. One test checks that writing twice with the same writer object gives identical output.
 */
#include "export_fixture.h"
#include "window/export/export_as_csv.h"
#include "window/export/export_as_html.h"
#include "window/export/export_as_rtf.h"
#include "window/export/export_as_text.h"
#include "window/export/export_as_xls.h"

#include <gtest/gtest.h>

namespace {

// Lines of a document whose lines all end in CR LF.
QByteArray crlfLines(std::initializer_list<const char *> lines)
{
    // Appends CR LF after every line, the last one included, matching how the HTML writer ends its
    // final line.
    QByteArray out;
    for (const char *line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// Builds a fresh writer for each call, so no state from an earlier write can reach the result.
template <class Writer>
QByteArray written(const GridSelection &selection)
{
    Writer writer;
    return writer.write(selection);
}

} // namespace

// Line breaks come only between rows, so the last row ends without CR LF. A null cell and an empty
// text both give nothing between the tabs, and accented letters come out as one byte each, with ó
// as F3.
TEST(TextExport, WholeListTabsBetweenCellsCrLfBetweenLinesNoneAtTheEnd)
{
    EXPECT_EQ(written<TDBGridEhExportAsText>(wholeListFixture()),
              QByteArray("C\xF3" "digo\tDescripci\xF3n\r\n"
                         "A1\tTuerca \"grande\"; 1/2\r\n"
                         "B&2<\t\r\n"
                         "\tback\\slash {x} \xF1"));
}

// Fields are separated by ';' and every field is quoted, even an empty one. A quote inside a value
// is written twice, so the semicolon in the "Tuerca" value stays inside its field.
TEST(CsvExport, WholeListEveryValueQuotedInnerQuotesDoubled)
{
    EXPECT_EQ(written<TDBGridEhExportAsCSV>(wholeListFixture()),
              QByteArray("\"C\xF3" "digo\";\"Descripci\xF3n\"\r\n"
                         "\"A1\";\"Tuerca \"\"grande\"\"; 1/2\"\r\n"
                         "\"B&2<\";\"\"\r\n"
                         "\"\";\"back\\slash {x} \xF1\""));
}

// With one column and no title, the output is that single value alone with no line ending; a null
// and an empty text give the same bytes.
TEST(TextAndCsvExport, FocusedCellAloneIsTheWholeFile)
{
    struct Case {
        GridCell cell;
        QByteArray text, csv;
    } cases[] = {
        {QStringLiteral("Tuerca \"grande\"; 1/2"), "Tuerca \"grande\"; 1/2",
         "\"Tuerca \"\"grande\"\"; 1/2\""},
        {std::nullopt, "", "\"\""},
        {QString(), "", "\"\""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(written<TDBGridEhExportAsText>(focusedCellFixture(c.cell)), c.text);
        EXPECT_EQ(written<TDBGridEhExportAsCSV>(focusedCellFixture(c.cell)), c.csv);
    }
}

// An empty first row still produces its CR LF, so the output is "\r\nx" rather than "x".
TEST(TextExport, EmptyFirstLineStillSeparatedFromTheNext)
{
    GridSelection s = focusedCellFixture(QString());
    s.rows.push_back({QStringLiteral("x")});
    EXPECT_EQ(written<TDBGridEhExportAsText>(s), QByteArray("\r\nx"));
}

// The table's BGCOLOR is the button-face colour; data cells carry the window colour, and all cells
// use the window text colour. Empty and null cells get &nbsp;, while quotes, '&' and '<' become
// entities and backslash and braces pass through unchanged. Italic and underline wrap title text,
// and bold and strike-out wrap cell text.
TEST(HtmlExport, WholeList)
{
    EXPECT_EQ(
        written<TDBGridEhExportAsHTML>(wholeListFixture()),
        crlfLines({
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">",
            "<HTML>",
            "<HEAD>",
            "<TITLE>DBGridEh2</TITLE>",
            "</HEAD>",
            "<BODY>",
            "<TABLE BORDER=1 CELLSPACING=1 CELLPADDING=1 BGCOLOR=\"#F0F0F0\">",
            "<TR>",
            "<TD WIDTH=82 ALIGN=LEFT><FONT FACE=\"MS Sans Serif\" SIZE=1 POINT-SIZE=8 "
            "COLOR=\"#000080\"><I><U>C\xF3" "digo</U></I></FONT></TD>",
            "<TD WIDTH=201 ALIGN=LEFT><FONT FACE=\"MS Sans Serif\" SIZE=1 POINT-SIZE=8 "
            "COLOR=\"#000080\"><I><U>Descripci\xF3n</U></I></FONT></TD>",
            "</TR>",
            "<TR>",
            "<TD WIDTH=82 ALIGN=LEFT BGCOLOR=\"#FFFFE0\"><FONT FACE=\"Arial Narrow\" SIZE=1 "
            "POINT-SIZE=8 COLOR=\"#000080\"><B><S>A1</S></B></FONT></TD>",
            "<TD WIDTH=201 ALIGN=LEFT BGCOLOR=\"#FFFFE0\"><FONT FACE=\"Arial Narrow\" SIZE=1 "
            "POINT-SIZE=8 COLOR=\"#000080\"><B><S>Tuerca &quot;grande&quot;; 1/2</S></B></FONT></TD>",
            "</TR>",
            "<TR>",
            "<TD WIDTH=82 ALIGN=LEFT BGCOLOR=\"#FFFFE0\"><FONT FACE=\"Arial Narrow\" SIZE=1 "
            "POINT-SIZE=8 COLOR=\"#000080\"><B><S>B&amp;2&lt;</S></B></FONT></TD>",
            "<TD WIDTH=201 ALIGN=LEFT BGCOLOR=\"#FFFFE0\"><FONT FACE=\"Arial Narrow\" SIZE=1 "
            "POINT-SIZE=8 COLOR=\"#000080\"><B><S>&nbsp;</S></B></FONT></TD>",
            "</TR>",
            "<TR>",
            "<TD WIDTH=82 ALIGN=LEFT BGCOLOR=\"#FFFFE0\"><FONT FACE=\"Arial Narrow\" SIZE=1 "
            "POINT-SIZE=8 COLOR=\"#000080\"><B><S>&nbsp;</S></B></FONT></TD>",
            "<TD WIDTH=201 ALIGN=LEFT BGCOLOR=\"#FFFFE0\"><FONT FACE=\"Arial Narrow\" SIZE=1 "
            "POINT-SIZE=8 COLOR=\"#000080\"><B><S>back\\slash {x} \xF1</S></B></FONT></TD>",
            "</TR>",
            "</TABLE>",
            "</BODY>",
            "</HTML>",
        }));
}

// The grid name and titles are escaped like cell text, '>' included. AlignRight combined with a
// vertical flag still gives ALIGN=RIGHT, and a 14-point font gives SIZE=4 with POINT-SIZE=14. A
// font with no styles adds no style tags.
TEST(HtmlExport, AlignmentSizeAndEntitiesInTitlesAndGridName)
{
    GridSelection s;
    s.gridName = QStringLiteral("a<b>&\"c\"");
    s.columns = {{QStringLiteral("x>y"), 40, Qt::AlignRight | Qt::AlignVCenter},
                 {QStringLiteral("z"), 50, Qt::AlignHCenter}};
    s.titleFont = QFont(QStringLiteral("Arial"), 14);
    s.windowTextColor = QColor(0x12, 0x34, 0x56);
    s.titleRow = true;
    const QByteArray html = written<TDBGridEhExportAsHTML>(s);
    EXPECT_TRUE(html.contains("<TITLE>a&lt;b&gt;&amp;&quot;c&quot;</TITLE>\r\n"));
    EXPECT_TRUE(html.contains("<TD WIDTH=40 ALIGN=RIGHT><FONT FACE=\"Arial\" SIZE=4 POINT-SIZE=14 "
                              "COLOR=\"#123456\">x&gt;y</FONT></TD>\r\n"));
    EXPECT_TRUE(html.contains("<TD WIDTH=50 ALIGN=CENTER>"));
}

// Fonts and colours enter their tables in order of first use, so the title font is f0 and the cell
// font f1. After black and white come button face, text colour and window colour at 2, 3 and 4.
// The second cell edge is the running sum 1180 + 2894 = 4074.
TEST(RtfExport, WholeListTablesByFirstUseAndCellEdgesInTwips)
{
    // 100 dpi: 82 px are 1180.8 twips, 201 px 2894.4; each width is cut before they are added.
    TDBGridEhExportAsRTF writer(100);
    // Every cell gets a single-width border on all four sides, written before its shading and
    // right edge.
    const char *border = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                         "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
    // Titles are shaded with colour 2 and data rows with colour 4, using the same index for both
    // cells of a row.
    auto edges = [&](int shade) {
        const QByteArray pat = "\\clcbpat" + QByteArray::number(shade);
        return QByteArray(border) + pat + "\\cellx1180\r\n" + border + pat + "\\cellx4074\r\n";
    };
    // \fs16 is 8 points, since RTF counts font size in half-points; \cf3 is the text colour.
    const QByteArray title = "\\pard\\intbl\\ql{\\f0\\fs16\\cf3\\i\\ul ";
    const QByteArray cell = "\\pard\\intbl\\ql{\\f1\\fs16\\cf3\\b\\strike ";
    // A backslash and braces in cell text are escaped with a backslash, accented letters become
    // \'hh, and a null or empty cell leaves its group empty.
    const QByteArray expected =
        "{\\rtf1\\ansi\\deff0\r\n"
        "{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil Arial Narrow;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
        "\\red240\\green240\\blue240;\\red0\\green0\\blue128;\\red255\\green255\\blue224;}\r\n"
        "\\trowd\\trgaph40\r\n" + edges(2) +
        title + "C\\'f3digo}\\cell\r\n" + title + "Descripci\\'f3n}\\cell\r\n\\row\r\n"
        "\\trowd\\trgaph40\r\n" + edges(4) +
        cell + "A1}\\cell\r\n" + cell + "Tuerca \"grande\"; 1/2}\\cell\r\n\\row\r\n"
        "\\trowd\\trgaph40\r\n" + edges(4) +
        cell + "B&2<}\\cell\r\n" + cell + "}\\cell\r\n\\row\r\n"
        "\\trowd\\trgaph40\r\n" + edges(4) +
        cell + "}\\cell\r\n" + cell + "back\\\\slash \\{x\\} \\'f1}\\cell\r\n\\row\r\n"
        "\\pard\r\n}";
    EXPECT_EQ(writer.write(wholeListFixture()), expected);
}

TEST(RtfExport, FocusedCellNumbersItsOwnFontAndColoursFirst)
{
    // At 96 dpi, 201 px become 201 × 1440 / 96 = 3015 twips.
    TDBGridEhExportAsRTF writer(96);
    const QByteArray rtf = writer.write(focusedCellFixture(QStringLiteral("{a}")));
    // Without a title row, the cell font is the first one used, so it takes number 0.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil Arial Narrow;}}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
                             "\\red240\\green240\\blue240;\\red255\\green255\\blue224;"
                             "\\red0\\green0\\blue128;}"));
    EXPECT_TRUE(rtf.contains("\\clcbpat3\\cellx3015\r\n")); // 201 px at 96 dpi
    // Here the window colour is used before the text colour, so the shading is 3 and the text
    // colour 4, the reverse of the whole-list order.
    EXPECT_TRUE(rtf.contains("{\\f0\\fs16\\cf4\\b\\strike \\{a\\}}\\cell"));
    EXPECT_FALSE(rtf.contains("MS Sans Serif")); // no title row, so no title font
}

TEST(RtfExport, EscapesAndAlignment)
{
    struct Case {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("a\\b{c}d"), "a\\\\b\\{c\\}d"},
        {QStringLiteral("ñ€"), "\\'f1\\'80"},
        {QStringLiteral("a\tb\r\nc\nd"), "a\\tab b\\line c\\line d"},
    };
    // A tab becomes \tab, and each CR LF or lone LF becomes \line. A space ends each control word
    // so the next letter is not read as part of it, and ñ and € become \'f1 and \'80.
    for (const Case &c : cases)
        EXPECT_EQ(rtfEscape(c.text), c.rtf) << c.text.toStdString();

    GridSelection s = focusedCellFixture(QStringLiteral("x"));
    // Right and centred columns map to \qr and \qc, as left maps to \ql above.
    s.columns = {{QStringLiteral("n"), 10, Qt::AlignRight}, {QStringLiteral("m"), 10, Qt::AlignHCenter}};
    s.rows = {{QStringLiteral("1"), QStringLiteral("2")}};
    const QByteArray rtf = TDBGridEhExportAsRTF(96).write(s);
    EXPECT_TRUE(rtf.contains("\\pard\\intbl\\qr{"));
    EXPECT_TRUE(rtf.contains("\\pard\\intbl\\qc{"));
}

TEST(XlsExport, WholeListLabelsBlanksAndRowNumbers)
{
    // Each record is labelled with its row and column. Comparing toHex(' ') on both sides makes a
    // mismatch readable byte by byte. The null cell gets a record of a different kind from the
    // empty text.
    const QByteArray expected = QByteArray::fromHex(
        "0908 0800 0000 1000 0000 0000"                          // BOF
        "0402 0e00 0000 0000 0000 0600 43f3 6469 676f"           // 0,0 Código
        "0402 1300 0000 0100 0000 0b00 4465 7363 7269 7063 69f3 6e" // 0,1 Descripción
        "0402 0a00 0100 0000 0000 0200 4131"                     // 1,0 A1
        "0402 1c00 0100 0100 0000 1400"                          // 1,1 ...
        "5475 6572 6361 2022 6772 616e 6465 223b 2031 2f32"
        "0402 0c00 0200 0000 0000 0400 4226 323c"                // 2,0 B&2<
        "0102 0600 0200 0100 1700"                               // 2,1 null
        "0402 0800 0300 0000 0000 0000"                          // 3,0 empty text
        "0402 1800 0300 0100 0000 1000"                          // 3,1 ...
        "6261 636b 5c73 6c61 7368 207b 787d 20f1"
        "0a00 0000");                                            // EOF
    EXPECT_EQ(written<TDBGridEhExportAsXLS>(wholeListFixture()).toHex(' '), expected.toHex(' '));
}

// With no title row, the single cell sits at row 0, column 0, between the same opening and closing
// records as the whole list.
TEST(XlsExport, FocusedCellIsRowZeroColumnZero)
{
    const QByteArray bof = QByteArray::fromHex("0908 0800 0000 1000 0000 0000");
    const QByteArray eof = QByteArray::fromHex("0a00 0000");
    struct Case {
        GridCell cell;
        QByteArray record;
    } cases[] = {
        {QStringLiteral("Ab"), QByteArray::fromHex("0402 0a00 0000 0000 0000 0200 4162")},
        {QString(), QByteArray::fromHex("0402 0800 0000 0000 0000 0000")},
        {std::nullopt, QByteArray::fromHex("0102 0600 0000 0000 1700")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(written<TDBGridEhExportAsXLS>(focusedCellFixture(c.cell)).toHex(' '),
                  (bof + c.record + eof).toHex(' '));
}

TEST(Export, AWriterUsedTwiceStartsAfresh)
{
    TDBGridEhExportAsRTF rtf(96);
    TDBGridEhExportAsXLS xls;
    TDBGridEhExportAsText text;
    // Each writer is driven through the base class twice. The RTF tables, numbered by first use,
    // must be rebuilt for each write rather than carried over.
    for (TDBGridEhExport *writer : std::initializer_list<TDBGridEhExport *>{&rtf, &xls, &text}) {
        const QByteArray first = writer->write(wholeListFixture());
        EXPECT_EQ(writer->write(wholeListFixture()), first);
    }
}

// With a title row the sheet holds 65535 records, 65536 rows in all; without one it holds 65536
// records. One row more refuses the whole selection.
TEST(XlsExport, ASelectionLongerThanTheSheetIsRefusedWholeNeverCut)
{
    struct Case {
        int records;
        bool titleRow;
        const char *refusedWith; // the row count in the message; null when it fits
    } cases[] = {
        {65535, true, nullptr},   // the last record is row 65535
        {65536, false, nullptr},
        {65536, true, "65.537"},
        {100000, true, "100.001"},
    };
    for (const Case &c : cases) {
        GridSelection s = focusedCellFixture(QStringLiteral("x"));
        s.titleRow = c.titleRow;
        // assign replaces the fixture's single row with c.records copies of a one-cell row.
        s.rows.assign(size_t(c.records), GridRow{QStringLiteral("x")});
        TDBGridEhExportAsXLS xls;
        try {
            const QByteArray bytes = xls.write(s);
            // Reaching this point with refusedWith set means a selection that should have been
            // refused was written.
            EXPECT_FALSE(c.refusedWith) << c.records;
            // Both fitting cases fill the sheet: the last cell is row 65535, column 0, then EOF.
            EXPECT_EQ(bytes.right(17).toHex(' '),
                      QByteArray::fromHex("0402 0900 ffff 0000 0000 0100 78 0a00 0000").toHex(' '))
                << c.records;
        } catch (const ESheetTooLong &e) {
            // When a case that should fit throws, the test stops here.
            ASSERT_TRUE(c.refusedWith) << c.records;
            // The count includes the title row and uses '.' as the thousands separator, so 65536
            // records plus a title read as 65.537.
            EXPECT_EQ(e.message(), QStringLiteral("La selección tiene %1 filas (con la de títulos) y una hoja "
                                                  "de Excel admite como máximo 65.536. No se guardó nada: "
                                                  "guárdela como texto, CSV, HTML o RTF, que no tienen ese límite.")
                                       .arg(QLatin1String(c.refusedWith)));
        }
    }
}
