/*
 * Builds the RTF export in two stages. Each row is rendered at once into rows_, registering its
 * colours in colors_ and its font family in fonts_. writeDocumentEnd then writes the header with
 * the font and colour tables into out_, followed by the buffered rows. writeDocumentStart must run
 * first, since it resets the three members and seeds the colour table. The numbers that writeRow
 * puts after \clcbpat, \f and \cf are positions in those lists.
 */
#include "window/export/export_as_rtf.h"

#include "platform/ansi.h"

#include <QGuiApplication>
#include <QScreen>

QByteArray rtfEscape(const QString &text)
{
    const QByteArray bytes = ansi::encode(text);
    QByteArray escaped;
    escaped.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Bytes are read as unsigned so that characters from 128 up reach the last test instead of
        // turning negative.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\' || c == '{' || c == '}') {
            escaped += '\\';
            escaped += char(c);
        } else if (c == '\t') {
            escaped += "\\tab ";
        } else if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one break, so the LF is skipped; a lone CR or a lone LF also
            // gives one \line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            escaped += "\\line ";
        } else if (c > 127) {
            // The hex digits come out lower case, padded to two: byte 0xE9 gives \'e9.
            escaped += "\\'" + QByteArray::number(c, 16).rightJustified(2, '0');
        } else {
            escaped += char(c);
        }
    }
    return escaped;
}

namespace {

QByteArray alignWord(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return "\\qr";
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    return "\\ql";
}

QByteArray colorEntry(QRgb rgb)
{
    return "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
           "\\blue" + QByteArray::number(qBlue(rgb)) + ";";
}

} // namespace

TDBGridEhExportAsRTF::TDBGridEhExportAsRTF(int dpi) : dpi_(dpi)
{
    if (dpi_ <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen, 96 is used.
        dpi_ = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
    }
}

int TDBGridEhExportAsRTF::colorIndex(const QColor &color)
{
    // Alpha is masked off, so colours that differ only in transparency share one entry; a colour
    // already listed keeps its first index.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    qsizetype i = colors_.indexOf(rgb);
    if (i < 0) {
        colors_.append(rgb);
        i = colors_.size() - 1;
    }
    return int(i);
}

int TDBGridEhExportAsRTF::fontIndex(const QString &family)
{
    qsizetype i = fonts_.indexOf(family);
    if (i < 0) {
        fonts_.append(family);
        i = fonts_.size() - 1;
    }
    return int(i);
}

void TDBGridEhExportAsRTF::writeDocumentStart(const GridSelection &selection)
{
    // Black sits at 0, white at 1 and the button face at 2, so the title background finds index 2
    // without a new entry. Clearing also lets one writer make a second document from scratch.
    colors_ = {0x000000, 0xFFFFFF, selection.buttonFaceColor.rgb() & 0xFFFFFF};
    fonts_.clear();
    rows_.clear();
}

void TDBGridEhExportAsRTF::writeRow(const GridSelection &selection, const QStringList &texts,
                                    const QFont &font, const QColor &background)
{
    const int shade = colorIndex(background);
    const int ink = colorIndex(selection.windowTextColor);
    const int face = fontIndex(font.family());

    rows_ += "\\trowd\\trgaph40\r\n";
    int rightEdge = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // \cellx takes each cell's right edge, so the twips add up: two 64-pixel columns at 96 dpi
        // give 960 and then 1920.
        rightEdge += selection.columns[i].width * 1440 / dpi_; // each width cut to whole twips
        rows_ += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                 "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\clcbpat" +
                 QByteArray::number(shade) + "\\cellx" + QByteArray::number(rightEdge) + "\r\n";
    }

    // \fs counts half points, hence the doubling: a 9-point font gives \fs18.
    QByteArray format = "\\f" + QByteArray::number(face) + "\\fs" +
                        QByteArray::number(fontPoints(font) * 2) + "\\cf" + QByteArray::number(ink);
    if (font.bold())
        format += "\\b";
    if (font.italic())
        format += "\\i";
    if (font.strikeOut())
        format += "\\strike";
    if (font.underline())
        format += "\\ul";

    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Each text is wrapped in its own group, so the font and colour words end with the cell.
        rows_ += "\\pard\\intbl" + alignWord(selection.columns[i].alignment) + "{" + format + " " +
                 rtfEscape(texts[i]) + "}\\cell\r\n";
    }
    rows_ += "\\row\r\n";
}

void TDBGridEhExportAsRTF::writeTitleRow(const GridSelection &selection)
{
    QStringList titles;
    for (const GridColumn &column : selection.columns)
        titles << column.title;
    writeRow(selection, titles, selection.titleFont, selection.buttonFaceColor);
}

void TDBGridEhExportAsRTF::writeRecordRow(const GridSelection &selection, const GridRow &row)
{
    QStringList texts;
    for (size_t i = 0; i < row.size() && i < selection.columns.size(); ++i)
        texts << displayText(row[i]);
    writeRow(selection, texts, selection.cellFont, selection.windowColor);
}

void TDBGridEhExportAsRTF::writeDocumentEnd(const GridSelection &)
{
    // The header is written only now, since fonts_ and colors_ are complete only after every row;
    // \deff0 makes the first font registered the default.
    out_ += "{\\rtf1\\ansi\\deff0\r\n{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i)
        out_ += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfEscape(fonts_[i]) + ";}";
    out_ += "}\r\n{\\colortbl";
    for (QRgb rgb : colors_)
        out_ += colorEntry(rgb);
    out_ += "}\r\n";
    out_ += rows_;
    out_ += "\\pard\r\n}";
    // rows_ is emptied so the row text is not kept alongside the returned document.
    rows_.clear();
}
