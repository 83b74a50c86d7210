/*
 * Builds the clipboard content for a grid selection: text, CSV and RTF from the export writers,
 * plus a binary interchange stream, all in one QMimeData. The stream holds a tag, a version, the
 * title-row flag, the column titles and widths, a row count, then one cell per column in each row,
 * written as a null flag and, when present, the text. readGridInterchange reads the same order
 * back and rejects a wrong tag or version, counts the remaining bytes cannot hold, a failed read
 * or trailing bytes. copyGridSelection fetches the application clipboard and passes the grid's
 * selection to copyToClipboard.
 */
#include "window/clipboard_copy.h"

#include "platform/ansi.h"
#include "platform/errors.h"
#include "window/export/export_as_csv.h"
#include "window/export/export_as_rtf.h"
#include "window/export/export_as_text.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

namespace {

// Only the characters are written; the terminating null is left out by using sizeof minus one.
constexpr char kMagic[] = "CARGAFOT-GRID";
constexpr qint32 kVersion = 1;
// Writer and reader pin the same stream version so that strings and flags are encoded alike in
// both.
constexpr auto kStreamVersion = QDataStream::Qt_6_0;

// Bytes that each item takes at least in the stream, to refuse counts that the rest cannot hold
// before looping over them.
constexpr qint64 kMinColumnBytes = 4 + 4; // title length, width
// A bool takes one byte in the stream.
constexpr qint64 kMinCellBytes = 1;       // null flag

} // namespace

QByteArray gridInterchange(const GridSelection &selection)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out.writeRawData(kMagic, int(sizeof kMagic - 1));
    out << kVersion << selection.titleRow << quint32(selection.columns.size());
    for (const GridColumn &column : selection.columns)
        out << column.title << qint32(column.width);
    // Rows without a column hold nothing, so none is written.
    out << quint32(selection.columns.empty() ? 0 : selection.rows.size());
    for (const GridRow &row : selection.rows) {
        // Every row as wide as the columns, so the reader needs no count per row.
        for (size_t c = 0; c < selection.columns.size(); ++c) {
            // A short row is padded with an empty but non-null text; cells beyond the column count
            // are dropped.
            const GridCell cell = c < row.size() ? row[c] : GridCell(QString());
            out << bool(cell.has_value());
            if (cell)
                out << *cell;
        }
    }
    return bytes;
}

std::optional<GridSelection> readGridInterchange(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QByteArray magic(int(sizeof kMagic - 1), '\0');
    // The tag is checked before any count is read, so foreign bytes under the same format name
    // stop here.
    if (in.readRawData(magic.data(), int(magic.size())) != magic.size() || magic != kMagic)
        return std::nullopt;
    // Bytes not yet read. Example: 1000 columns need at least 8000 bytes, so a 100-byte rest is
    // refused before any column is read.
    auto left = [&] { return qint64(bytes.size()) - in.device()->pos(); };

    qint32 version = 0;
    GridSelection s;
    quint32 columns = 0;
    in >> version >> s.titleRow >> columns;
    if (in.status() != QDataStream::Ok || version != kVersion || qint64(columns) * kMinColumnBytes > left())
        return std::nullopt;
    for (quint32 c = 0; c < columns; ++c) {
        GridColumn column;
        qint32 width = 0;
        in >> column.title >> width;
        column.width = width;
        s.columns.push_back(column);
    }
    quint32 rows = 0;
    in >> rows;
    // This mirrors the writer, which writes a row count of zero whenever there are no columns.
    if (in.status() != QDataStream::Ok || (columns == 0 && rows != 0)
        || qint64(rows) * columns * kMinCellBytes > left())
        return std::nullopt;
    // The loop stops once a read fails; the check after it then rejects the whole form.
    for (quint32 r = 0; r < rows && in.status() == QDataStream::Ok; ++r) {
        GridRow row;
        for (quint32 c = 0; c < columns; ++c) {
            bool present = false;
            in >> present;
            GridCell cell;
            if (present) {
                QString text;
                in >> text;
                cell = text;
            }
            row.push_back(std::move(cell));
        }
        s.rows.push_back(std::move(row));
    }
    // Trailing bytes mean the form is not one complete selection, so it is refused.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return s;
}

QMimeData *clipboardRenderings(const GridSelection &selection)
{
    using namespace clipboard_formats;
    const QByteArray text = TDBGridEhExportAsText().write(selection);
    const QByteArray csvBytes = TDBGridEhExportAsCSV().write(selection);
    const QByteArray rtfBytes = TDBGridEhExportAsRTF().write(selection);

    // The QMimeData goes to the caller; setMimeData on a clipboard takes ownership of it.
    auto *data = new QMimeData;
    // The Unicode text is the 8-bit one read back, so both hold the same characters.
    data->setText(ansi::decode(text));
    data->setData(QString::fromLatin1(text8), text);
    data->setData(QString::fromLatin1(csv), csvBytes);
    // The same bytes go under each name listed for that format, so a reader asking for either name
    // gets identical content.
    data->setData(QString::fromLatin1(csvName), csvBytes);
    data->setData(QString::fromLatin1(rtf), rtfBytes);
    data->setData(QString::fromLatin1(rtfApplication), rtfBytes);
    data->setData(QString::fromLatin1(rtfName), rtfBytes);
    const QByteArray own = gridInterchange(selection);
    data->setData(QString::fromLatin1(grid), own);
    data->setData(QString::fromLatin1(gridName), own);
    return data;
}

QClipboard *applicationClipboard()
{
    // A clipboard exists only under a GUI application; with a plain core application, or none,
    // nullptr is returned.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

void copyToClipboard(QClipboard *clipboard, const GridSelection &selection)
{
    // The check comes before the renderings are built, so a failure leaves the clipboard
    // untouched.
    if (!clipboard)
        throw EClipboardException(QStringLiteral("Cannot open clipboard"));
    // One change: the clipboard takes the whole set at once and drops what it held.
    clipboard->setMimeData(clipboardRenderings(selection), QClipboard::Clipboard);
}

void copyGridSelection(const TDBGridEh &grid, bool wholeGrid)
{
    QClipboard *clipboard = applicationClipboard();
    // Checked here as well, so the selection is not even built when there is no clipboard.
    if (!clipboard)
        throw EClipboardException(QStringLiteral("Cannot open clipboard"));
    copyToClipboard(clipboard, selectionOf(grid, wholeGrid));
}
