/*
 * Builds the HTML export as one byte buffer, line by line through line(), which appends each text
 * plus CR LF to the shared out_. The base class's write() calls writeDocumentStart, then the title
 * row, then the record rows, then writeDocumentEnd. Both row kinds go through writeCell, which
 * gives every cell its own TD attributes and FONT element, so the page needs no style sheet.
 * Colours and escaping come from htmlColor and htmlEscape.
 */
#include "window/export/export_as_html.h"

#include "platform/ansi.h"

QByteArray htmlColor(const QColor &color)
{
    // Masking with 0xFFFFFF drops the alpha byte. The hex digits come out lower case and without
    // leading zeros, so they are padded to six and then raised: blue 0,0,255 gives "ff", then
    // "0000FF", then "#0000FF".
    return "#" + QByteArray::number(color.rgb() & 0xFFFFFF, 16).rightJustified(6, '0').toUpper();
}

QByteArray htmlEscape(const QString &text)
{
    // Encoding comes first and the escaping then works on bytes; the four replaced characters are
    // ASCII, so they are found the same way in either form.
    QByteArray bytes = ansi::encode(text);
    QByteArray escaped;
    escaped.reserve(bytes.size());
    for (char c : bytes) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

// Right wins over centre when both bits are set; any other alignment, justified included, is
// written as LEFT.
QByteArray alignName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return "RIGHT";
    if (alignment & Qt::AlignHCenter)
        return "CENTER";
    return "LEFT";
}

// HTML's own font sizes 1 to 7, for readers that ignore POINT-SIZE.
int htmlFontSize(int points)
{
    // Each limit closes one size: 11 points passes 8 and 10 and stops at 12, giving 3; anything
    // over 24 gives 7.
    static const int upTo[] = {8, 10, 12, 14, 18, 24};
    int size = 1;
    for (int limit : upTo) {
        if (points <= limit)
            return size;
        ++size;
    }
    return 7;
}

} // namespace

void TDBGridEhExportAsHTML::line(const QByteArray &text)
{
    out_ += text;
    out_ += "\r\n";
}

void TDBGridEhExportAsHTML::writeDocumentStart(const GridSelection &selection)
{
    line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">");
    line("<HTML>");
    line("<HEAD>");
    line("<TITLE>" + htmlEscape(selection.gridName) + "</TITLE>");
    line("</HEAD>");
    line("<BODY>");
    line("<TABLE BORDER=1 CELLSPACING=1 CELLPADDING=1 BGCOLOR=\"" +
         htmlColor(selection.buttonFaceColor) + "\">");
}

void TDBGridEhExportAsHTML::writeCell(const GridColumn &column, const QFont &font,
                                      const QColor &textColor, const QColor *background,
                                      const QString &text)
{
    QByteArray td = "<TD WIDTH=" + QByteArray::number(column.width) + " ALIGN=" +
                    alignName(column.alignment);
    if (background)
        td += " BGCOLOR=\"" + htmlColor(*background) + "\"";
    td += ">";

    const int points = fontPoints(font);
    QByteArray open = "<FONT FACE=\"" + htmlEscape(font.family()) + "\" SIZE=" +
                      QByteArray::number(htmlFontSize(points)) + " POINT-SIZE=" +
                      QByteArray::number(points) + " COLOR=\"" + htmlColor(textColor) + "\">";
    QByteArray close = "</FONT>";
    // Tags open in this order, and each closing tag is put in front of those before it, so they
    // nest: bold and italic give <B><I> ... </I></B></FONT>.
    const std::pair<bool, const char *> marks[] = {
        {font.bold(), "B"}, {font.italic(), "I"}, {font.underline(), "U"}, {font.strikeOut(), "S"}};
    for (const auto &[on, tag] : marks) {
        if (on) {
            open += QByteArray("<") + tag + ">";
            close.prepend(QByteArray("</") + tag + ">");
        }
    }
    // An empty text is written as &nbsp; so the TD never stands empty; this includes a null, since
    // displayText turns a null into an empty text.
    line(td + open + (text.isEmpty() ? QByteArray("&nbsp;") : htmlEscape(text)) + close + "</TD>");
}

void TDBGridEhExportAsHTML::writeTitleRow(const GridSelection &selection)
{
    line("<TR>");
    for (const GridColumn &column : selection.columns)
        writeCell(column, selection.titleFont, selection.windowTextColor, nullptr, column.title);
    line("</TR>");
}

void TDBGridEhExportAsHTML::writeRecordRow(const GridSelection &selection, const GridRow &row)
{
    line("<TR>");
    // Cells beyond the shorter of the row and the column list are dropped, since each cell needs
    // its column's width and alignment.
    for (size_t i = 0; i < row.size() && i < selection.columns.size(); ++i)
        writeCell(selection.columns[i], selection.cellFont, selection.windowTextColor,
                  &selection.windowColor, displayText(row[i]));
    line("</TR>");
}

void TDBGridEhExportAsHTML::writeDocumentEnd(const GridSelection &)
{
    line("</TABLE>");
    line("</BODY>");
    line("</HTML>");
}
