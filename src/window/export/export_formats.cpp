/*
 * Keeps the five export formats in one static table, built on the first call. The dialog's filter
 * text, the Qt name filters and the 1-based index lookup are all derived from that table, so their
 * orders always match. Each entry's writer comes from a make<> instance that builds a fresh writer
 * on every call.
 */
#include "window/export/export_formats.h"

#include "window/export/export_as_csv.h"
#include "window/export/export_as_html.h"
#include "window/export/export_as_rtf.h"
#include "window/export/export_as_text.h"
#include "window/export/export_as_xls.h"

namespace {

template <class Writer>
std::unique_ptr<TDBGridEhExport> make()
{
    return std::make_unique<Writer>();
}

// Only the ASCII letters change; an accented letter compares as it is.
QString upperAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

} // namespace

const std::array<ExportFormat, 5> &exportFormats()
{
    static const std::array<ExportFormat, 5> formats{{
        {QStringLiteral("Archivo texto (*.txt)"), QStringLiteral("*.TXT"), QStringLiteral("txt"),
         &make<TDBGridEhExportAsText>},
        {QStringLiteral("Valores separados por comas (*.csv)"), QStringLiteral("*.CSV"),
         QStringLiteral("csv"), &make<TDBGridEhExportAsCSV>},
        {QStringLiteral("Archivo HTML (*.htm)"), QStringLiteral("*.HTM"), QStringLiteral("htm"),
         &make<TDBGridEhExportAsHTML>},
        {QStringLiteral("Texto con formato (*.rtf)"), QStringLiteral("*.RTF"),
         QStringLiteral("rtf"), &make<TDBGridEhExportAsRTF>},
        {QStringLiteral("Libro de Microsoft Excel (*.xls)"), QStringLiteral("*.XLS"),
         QStringLiteral("xls"), &make<TDBGridEhExportAsXLS>},
    }};
    return formats;
}

const ExportFormat *exportFormatAt(int filterIndex)
{
    // Index 1 is text and 5 is XLS; 0, 6 or a negative index give null.
    if (filterIndex < 1 || filterIndex > int(exportFormats().size()))
        return nullptr;
    return &exportFormats()[filterIndex - 1];
}

QString exportFilter()
{
    QStringList parts;
    for (const ExportFormat &f : exportFormats())
        parts << f.entry << f.mask;
    // The result starts "Archivo texto (*.txt)|*.TXT|Valores ...", with every entry followed by
    // its mask.
    return parts.join(u'|');
}

QStringList exportNameFilters()
{
    QStringList entries;
    for (const ExportFormat &f : exportFormats())
        entries << f.entry;
    return entries;
}

QString withExtension(const QString &fileName, const QString &extension)
{
    // Examples with csv: "datos.CSV" is kept, "datos" becomes "datos.csv", and the two-character
    // "cs" becomes "cs.csv", since its whole name differs from the extension.
    if (upperAscii(fileName.right(3)) == upperAscii(extension))
        return fileName;
    return fileName + u'.' + extension;
}
