/*
 * Checks the table that ties the save dialog's filter to the export formats. exportFormatAt maps a
 * 1-based filter index to an extension and a writer factory. exportFilter and exportNameFilters
 * render the same five entries for the dialog, and withExtension appends the chosen extension only
 * when the name's last three characters differ from it.
 */
#include "window/export/export_as_csv.h"
#include "window/export/export_as_html.h"
#include "window/export/export_as_rtf.h"
#include "window/export/export_as_text.h"
#include "window/export/export_as_xls.h"
#include "window/export/export_formats.h"

#include <gtest/gtest.h>
#include <typeinfo>

TEST(ExportFormats, FilterIndexGivesExtensionAndWriter)
{
    // writer holds a type_info reference, so the test can compare it with the dynamic type of
    // whatever makeWriter returns.
    struct Case {
        int index;
        const char *extension;
        const std::type_info &writer;
    } cases[] = {
        {1, "txt", typeid(TDBGridEhExportAsText)}, {2, "csv", typeid(TDBGridEhExportAsCSV)},
        {3, "htm", typeid(TDBGridEhExportAsHTML)}, {4, "rtf", typeid(TDBGridEhExportAsRTF)},
        {5, "xls", typeid(TDBGridEhExportAsXLS)},
    };
    for (const Case &c : cases) {
        // Indexes start at 1, as a dialog's filter index does: 1 is text and 5 is XLS.
        const ExportFormat *format = exportFormatAt(c.index);
        ASSERT_NE(format, nullptr) << c.index;
        EXPECT_EQ(format->extension, QLatin1String(c.extension));
        const auto writer = format->makeWriter();
        // typeid on the dereferenced object yields its dynamic type, so a factory that returns the
        // wrong subclass fails here.
        EXPECT_EQ(typeid(*writer), c.writer) << c.index;
    }
    // Zero, one past the last entry and a negative index all give nullptr.
    for (int index : {0, 6, -1})
        EXPECT_EQ(exportFormatAt(index), nullptr) << index;
}

TEST(ExportFormats, DialogFilter)
{
    // Each entry is a description, then '|', then an upper-case pattern; entries are joined by '|'
    // with no trailing separator.
    EXPECT_EQ(exportFilter(),
              QStringLiteral("Archivo texto (*.txt)|*.TXT|Valores separados por comas (*.csv)|*.CSV|"
                             "Archivo HTML (*.htm)|*.HTM|Texto con formato (*.rtf)|*.RTF|"
                             "Libro de Microsoft Excel (*.xls)|*.XLS"));
    EXPECT_EQ(exportNameFilters().size(), 5);
    // value(2) is zero-based, so it is the third description, HTML, and it carries no pattern
    // after it.
    EXPECT_EQ(exportNameFilters().value(2), QStringLiteral("Archivo HTML (*.htm)"));
}

TEST(ExportFormats, ExtensionAddedWhenTheLastThreeCharactersDiffer)
{
    struct Case {
        const char *name, *extension, *result;
    } cases[] = {
        {"/tmp/LISTA.CSV", "csv", "/tmp/LISTA.CSV"},        // other letter case: kept
        {"/tmp/listacsv", "csv", "/tmp/listacsv"},          // no dot looked at
        {"/tmp/lista.txt", "csv", "/tmp/lista.txt.csv"},
        {"/tmp/x.html", "htm", "/tmp/x.html.htm"},          // TML is not HTM
        {"/tmp/Articulossinfoto", "xls", "/tmp/Articulossinfoto.xls"},
        {"/tmp/a.RtF", "rtf", "/tmp/a.RtF"},
        {"xl", "xls", "xl.xls"},                            // shorter: compared whole
        {"", "txt", ".txt"},
    };
    // "lista.txt" ends in "txt", not "csv", so ".csv" is appended; "LISTA.CSV" ends in "CSV",
    // which is equal ignoring case, so it stays; the empty name differs and becomes ".txt".
    for (const Case &c : cases)
        EXPECT_EQ(withExtension(QString::fromUtf8(c.name), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.result))
            << c.name;
    // Only a to z change case: an accented letter does not match its capital.
    EXPECT_EQ(withExtension(QStringLiteral("/tmp/a.ñtx"), QStringLiteral("Ñtx")),
              QStringLiteral("/tmp/a.ñtx.Ñtx"));
}
