/*
 * Tests the grid report by printing it to an A4 PDF in a temporary folder and reading the text
 * back one page at a time, so every check is on what actually landed on paper. Each test builds a
 * GridSelection with articles(), hands it and any date substitution to a TPrintDBGridEh, calls
 * print() and then compares the page texts with expectInOrder or contains. The last test sends the
 * same report through a print preview instead, to check that the page count the report records
 * matches the pages the preview shows.
 */
#include "pdf_text.h"
#include "window/report/print_dbgrid.h"

#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString testRoot()
{
    // Lets a run place its temporary folders under CARGAFOT_TEST_TMP; when that variable is unset
    // or empty the system temporary folder is used.
    const QString root = qEnvironmentVariable("CARGAFOT_TEST_TMP");
    return root.isEmpty() ? QDir::tempPath() : root;
}

// Builds a two-column selection of count rows. For example, articles(2) gives the rows ART0001
// with Tornillo 1 and ART0002 with Tornillo 2, while count 0 leaves only the column titles.
GridSelection articles(int count, const QString &description = QStringLiteral("Tornillo"))
{
    GridSelection s;
    s.gridName = QStringLiteral("DBGridEh2");
    s.columns = {{QStringLiteral("Código"), 100, Qt::AlignLeft},
                 {QStringLiteral("Descripción"), 250, Qt::AlignLeft}};
    s.titleFont = QFont(QStringLiteral("MS Sans Serif"), 8);
    s.cellFont = QFont(QStringLiteral("Arial Narrow"), 8);
    s.titleRow = true;
    // Codes are zero-padded to four digits, so up to 9999 they sort in the same order as their
    // numbers.
    for (int i = 1; i <= count; ++i)
        s.rows.push_back({QStringLiteral("ART%1").arg(i, 4, 10, QChar(u'0')),
                          description + QStringLiteral(" %1").arg(i)});
    return s;
}

// The report as pdftotext reads it back, one text per page.
class PrintedReport : public ::testing::Test {
protected:
    // Returns one text per page of the PDF. A failing print() is recorded as a test failure, but
    // the file is still read back.
    QStringList print(TPrintDBGridEh &report)
    {
        const QString pdf = dir_.filePath("report.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        EXPECT_TRUE(report.print(&printer));
        return pdfPages(pdf);
    }

    // Each test gets its own folder under testRoot(), which is removed with the fixture; every
    // print within one test writes over the same report.pdf.
    QTemporaryDir dir_{testRoot() + "/report-XXXXXX"};
};

} // namespace

TEST_F(PrintedReport, OneRowIsOnePageWithEveryPartInOrder)
{
    TPrintDBGridEh report;
    report.setGrid(articles(1));
    // The key replaces %[Today] in the text after the grid; the last check makes sure no
    // unreplaced key reaches the page.
    report.setSubstitutions({{QStringLiteral("%[Today]"), QStringLiteral("14/12/2025")}});
    const QStringList pages = print(report);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(report.lastPageCount(), 1);
    expectInOrder(pages[0], {"Page. 1", "Busqueda de Artículos", "Title", "Código", "Descripción",
                             "ART0001", "Tornillo 1", "Impreso: 14/12/2025"});
    EXPECT_FALSE(pages[0].contains("%[Today]"));
}

TEST_F(PrintedReport, LongListRepeatsHeaderBandAndTitlesOnEveryPage)
{
    TPrintDBGridEh report;
    // The 150 rows must break over at least two pages. Each page repeats its number and the column
    // titles, only the first carries the heading and only the last the printed date.
    report.setGrid(articles(150));
    report.setSubstitutions({{QStringLiteral("%[Today]"), QStringLiteral("01/02/2026")}});
    const QStringList pages = print(report);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(report.lastPageCount(), pages.size());

    QString all;
    for (int i = 0; i < pages.size(); ++i) {
        expectInOrder(pages[i], {QStringLiteral("Page. %1").arg(i + 1), "Title", "Código",
                                 "Descripción"});
        EXPECT_EQ(pages[i].contains("Busqueda de Artículos"), i == 0) << i;
        EXPECT_EQ(pages[i].contains("Impreso:"), i == pages.size() - 1) << i;
        all += pages[i];
    }
    // Every row once, in the order of the list.
    QStringList codes;
    for (int i = 1; i <= 150; ++i)
        codes << QStringLiteral("ART%1").arg(i, 4, 10, QChar(u'0'));
    expectInOrder(all, codes);
    // Order alone would let a row through that is printed twice, so one row from the middle is
    // also counted exactly once.
    EXPECT_EQ(all.count("ART0075"), 1);
    expectInOrder(pages.last(), {"ART0150", "Impreso: 01/02/2026"});
}

TEST_F(PrintedReport, EmptyListStillPrintsHeadingTitlesAndDate)
{
    TPrintDBGridEh report;
    report.setGrid(articles(0));
    report.setSubstitutions({{QStringLiteral("%[Today]"), QStringLiteral("14/12/2025")}});
    const QStringList pages = print(report);
    ASSERT_EQ(pages.size(), 1);
    expectInOrder(pages[0], {"Page. 1", "Busqueda de Artículos", "Title", "Código",
                             "Impreso: 14/12/2025"});
}

TEST_F(PrintedReport, SubstitutionIgnoresCaseAndTheStoredTextKeepsItsKey)
{
    TPrintDBGridEh report;
    report.setGrid(articles(1));
    // Two prints with the key in capitals show that the date changes with each print. The stored
    // text after the grid still holds the original %[Today] key, so printing never consumes it.
    for (const char *date : {"02/03/2026", "03/03/2026"}) {
        report.setSubstitutions({{QStringLiteral("%[TODAY]"), QString::fromLatin1(date)}});
        const QStringList pages = print(report);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Impreso: %1").arg(date))) << pages[0].toStdString();
        EXPECT_EQ(plainText(report.afterGridText()), QStringLiteral("Impreso: %[Today]"));
    }
    // The date takes the format of the key: Arial 8 bold after "Impreso: " in Arial 10 bold.
    const ReportParagraph &line = report.afterGridText().at(0);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[0].pointSize, 10);
    EXPECT_EQ(line.runs[1].pointSize, 8);
    EXPECT_TRUE(line.runs[1].bold);
    // substituted() returns a replaced copy in which the date sits in the run of the key and keeps
    // its 8 point size.
    const ReportText done = substituted(report.afterGridText(), report.substitutions());
    EXPECT_EQ(done.at(0).runs[1].text, QStringLiteral("03/03/2026"));
    EXPECT_EQ(done.at(0).runs[1].pointSize, 8);
}

TEST_F(PrintedReport, LongDescriptionWrapsIntoATallerRowInsteadOfBeingCut)
{
    QStringList words;
    for (int i = 1; i <= 40; ++i)
        words << QStringLiteral("palabra%1").arg(i);
    GridSelection list = articles(2);
    // The first row's description becomes 40 words joined by spaces, far wider than its 250-wide
    // column.
    list.rows[0][1] = words.join(u' ');
    TPrintDBGridEh report;
    report.setGrid(list);
    const QStringList pages = print(report);
    ASSERT_EQ(pages.size(), 1);
    // The trailing space in "palabra1 " keeps it from matching the start of palabra10 to
    // palabra19.
    expectInOrder(pages[0], {"ART0001", "palabra1 ", "palabra40", "ART0002"});
    // Wrapped: the words stand on several lines, every one of them printed.
    const QStringList lines = pages[0].split(u'\n');
    int linesWithWords = 0;
    for (const QString &l : lines)
        linesWithWords += l.contains("palabra") ? 1 : 0;
    // At least three lines holding a word show that the text wrapped rather than staying on one
    // cut line.
    EXPECT_GE(linesWithWords, 3);
    for (const QString &w : words)
        EXPECT_TRUE(pages[0].contains(QRegularExpression("\\b" + w + "\\b"))) << w.toStdString();
}

TEST_F(PrintedReport, WideTableIsScaledToThePageWidth)
{
    GridSelection list = articles(3);
    list.columns[0].width = 3000; // unscaled, the second column would start beyond the page
    list.rows[2][1] = QStringLiteral("fin de la fila");
    TPrintDBGridEh report;
    report.setGrid(list);
    const QStringList pages = print(report);
    ASSERT_EQ(pages.size(), 1);
    // The titles and the end of the last description can only all appear if the 3000-wide column
    // was shrunk to fit.
    expectInOrder(pages[0], {"Title", "Código", "Descripción", "ART0001", "ART0003", "fin de la fila"});
}

TEST(PrintPreview, PreviewShowsThePagesOfTheReport)
{
    TPrintDBGridEh report;
    report.setGrid(articles(150));
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewWidget preview(&printer);
    // updatePreview() emits paintRequested, and that runs print() on the preview's printer, so
    // lastPageCount reflects the pages the preview built.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter *p) { report.print(p); });
    preview.updatePreview();
    EXPECT_GE(report.lastPageCount(), 2);
    EXPECT_EQ(preview.pageCount(), report.lastPageCount());
}
