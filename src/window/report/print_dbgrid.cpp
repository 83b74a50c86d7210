/*
 * Prints the grid report. TPrintDBGridEh holds the rows, the columns, the paragraphs before and
 * after the table, the page header and the title. print() sets the margins, opens a painter and
 * hands all of it to ReportLayout. ReportLayout works in printer device pixels. It converts the
 * columns' screen widths by the ratio of printer to screen resolution and scales the whole table
 * down when it is wider than the page. It moves a running y down the page and starts a new page,
 * with its header and rules, when the next row or trailing paragraph would not fit. print() keeps
 * the number of pages laid out.
 */
#include "window/report/print_dbgrid.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextLayout>

namespace {

// This resolution is used when there is no primary screen to ask.
constexpr qreal kScreenDpi = 96;

// The second paragraph has empty text but still adds one 8-point line's height, because
// paragraphHeight measures every run's font.
ReportText beforeGridStored()
{
    return {
        {Qt::AlignHCenter, {{QStringLiteral("Busqueda de Artículos"), QStringLiteral("Arial"), 14, true}}},
        {Qt::AlignLeft, {{QString(), QStringLiteral("MS Sans Serif"), 8, false}}},
    };
}

// print() replaces "%[Today]" only in a copy, so the stored text keeps the key for the next print.
ReportText afterGridStored()
{
    return {{Qt::AlignLeft,
             {{QStringLiteral("Impreso: "), QStringLiteral("Arial"), 10, true},
              {QStringLiteral("%[Today]"), QStringLiteral("Arial"), 8, true}}}};
}

// Lays the report out page by page. Lengths are device pixels of the printer; the table is laid
// out at its own size and drawn scaled when it is wider than the page.
class ReportLayout {
public:
    ReportLayout(QPainter &painter, QPrinter &printer, const TPrintDBGridEh &report)
        : p_(painter), printer_(printer), r_(report), grid_(report.grid())
    {
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        width_ = page.width();
        height_ = page.height();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal screenDpi = screen ? screen->logicalDotsPerInchX() : kScreenDpi;
        qreal tableWidth = 0;
        for (const GridColumn &c : grid_.columns) {
            // A column 120 screen pixels wide, on a 600 dpi printer and a 96 dpi screen, becomes
            // 120 * 600 / 96 = 750 device pixels.
            columnWidths_.push_back(c.width * printer.resolution() / screenDpi);
            tableWidth += columnWidths_.back();
        }
        tableWidth_ = tableWidth;
        // The table is only ever shrunk, never enlarged. For example, a table 6000 pixels wide on
        // a page 4500 wide gets a scale of 0.75; a narrower table keeps 1.
        scale_ = tableWidth > width_ ? width_ / tableWidth : 1.0;
        pad_ = mm(0.6);
    }

    int run(const ReportText &before, const ReportText &after)
    {
        startPage();
        for (const ReportParagraph &paragraph : before)
            drawParagraph(paragraph);
        drawTableHead();
        for (const GridRow &row : grid_.rows) {
            QStringList texts;
            for (const GridCell &cell : row)
                texts << cell.value_or(QString());
            const qreal h = rowHeight(texts, cellFont());
            // h is in table units, so it is scaled before it is compared with the page. A row that
            // does not fit on a page that has no row yet is drawn there anyway, so a row taller
            // than a page cannot start new pages forever. Each new page repeats the table head.
            if (y_ + h * scale_ > height_ && rowsOnPage_ > 0) {
                startPage();
                drawTableHead();
            }
            drawTableRow(texts, cellFont(), grid_.windowColor, h);
            ++rowsOnPage_;
        }
        // This leaves a 2 mm gap between the table and the trailing paragraphs.
        y_ += mm(2);
        for (const ReportParagraph &paragraph : after) {
            if (y_ + paragraphHeight(paragraph) > height_)
                startPage();
            drawParagraph(paragraph);
        }
        // pages_ counts every page started, including the first.
        return pages_;
    }

private:
    // At 600 dpi, 2 mm gives 2 * 600 / 25.4 ≈ 47 device pixels.
    qreal mm(qreal millimetres) const { return millimetres * printer_.resolution() / 25.4; }

    QFont printFont(qreal points, bool bold) const
    {
        QFont f(r_.printFontName());
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    // A grid font under the print font's name: size and marks kept.
    QFont asPrintFont(const QFont &font) const
    {
        QFont f = font;
        f.setFamilies({r_.printFontName()});
        // A font set in pixels reports a point size of -1, so such a grid font prints at 8 points.
        f.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 8);
        return f;
    }
    QFont titleFont() const { return asPrintFont(grid_.titleFont); }
    QFont cellFont() const { return asPrintFont(grid_.cellFont); }

    void startPage()
    {
        // painter.begin already opened the first page, so only the pages after it need newPage().
        // With the default header, page 3 reads "Page. 3".
        if (pages_ > 0)
            printer_.newPage();
        ++pages_;
        rowsOnPage_ = 0;
        y_ = 0;
        const QFont font = printFont(8, false);
        QString header = r_.pageHeaderText();
        header.replace(QStringLiteral("&[Page]"), QString::number(pages_));
        const qreal h = QFontMetricsF(font, &printer_).height();
        p_.setFont(font);
        p_.setPen(grid_.windowTextColor);
        p_.drawText(QRectF(0, 0, width_, h), Qt::AlignHCenter | Qt::AlignTop, header);
        QPen line(grid_.windowTextColor, mm(0.2));
        p_.setPen(line);
        const qreal first = h + mm(1);
        p_.drawLine(QPointF(0, first), QPointF(width_, first));
        p_.drawLine(QPointF(0, first + mm(0.7)), QPointF(width_, first + mm(0.7)));
        // Two rules 0.7 mm apart are drawn under the header, and the content starts 3 mm below the
        // second one.
        y_ = first + mm(0.7) + mm(3);
    }

    qreal paragraphHeight(const ReportParagraph &paragraph) const
    {
        qreal h = 0;
        for (const ReportRun &run : paragraph.runs)
            h = std::max(h, QFontMetricsF(printFont(run.pointSize, run.bold), &printer_).height());
        return h;
    }

    // Runs side by side on one baseline.
    void drawParagraph(const ReportParagraph &paragraph)
    {
        // All runs share one baseline at the tallest ascent, so the 10-point "Impreso: " and the
        // 8-point date line up. The summed advance positions the paragraph for centred or right
        // alignment.
        qreal ascent = 0, total = 0;
        for (const ReportRun &run : paragraph.runs) {
            const QFontMetricsF fm(printFont(run.pointSize, run.bold), &printer_);
            ascent = std::max(ascent, fm.ascent());
            total += fm.horizontalAdvance(run.text);
        }
        qreal x = 0;
        if (paragraph.alignment & Qt::AlignHCenter)
            x = (width_ - total) / 2;
        else if (paragraph.alignment & Qt::AlignRight)
            x = width_ - total;
        p_.setPen(grid_.windowTextColor);
        for (const ReportRun &run : paragraph.runs) {
            const QFont font = printFont(run.pointSize, run.bold);
            p_.setFont(font);
            p_.drawText(QPointF(x, y_ + ascent), run.text);
            x += QFontMetricsF(font, &printer_).horizontalAdvance(run.text);
        }
        y_ += paragraphHeight(paragraph);
    }

    // Wraps at word boundaries, or inside a word too long for the width.
    qreal layoutText(QTextLayout &layout, qreal width, Qt::Alignment alignment) const
    {
        // Only the horizontal bits are passed on, because the lines are placed vertically by hand
        // below.
        QTextOption option(alignment & Qt::AlignHorizontal_Mask);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal h = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width is kept at 1 pixel or more, so a column no wider than twice its padding
            // still gets a positive line width.
            line.setLineWidth(std::max<qreal>(width, 1));
            line.setPosition(QPointF(0, h));
            h += line.height();
        }
        layout.endLayout();
        // A cell is always at least one line of its font tall, so an empty cell does not collapse
        // its row.
        return std::max(h, QFontMetricsF(layout.font(), &printer_).height());
    }

    static QString lineBreaks(QString text)
    {
        // QTextLayout breaks lines at QChar::LineSeparator. "\r\n" is replaced first, so it gives
        // one break and not two.
        text.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
        text.replace(u'\n', QChar(QChar::LineSeparator));
        text.replace(u'\r', QChar(QChar::LineSeparator));
        return text;
    }

    // The result is in unscaled table units: the tallest wrapped cell plus padding above and
    // below. Texts beyond the last column are ignored.
    qreal rowHeight(const QStringList &texts, const QFont &font) const
    {
        qreal h = 0;
        for (qsizetype i = 0; i < texts.size() && i < qsizetype(columnWidths_.size()); ++i) {
            QTextLayout layout(lineBreaks(texts[i]), font, &printer_);
            h = std::max(h, layoutText(layout, columnWidths_[i] - 2 * pad_, grid_.columns[i].alignment));
        }
        return h + 2 * pad_;
    }

    // Table parts are drawn in their own units, scaled as a whole.
    void beginTablePart()
    {
        // Drawing starts at 0 in table units from the current y. endTablePart advances y by the
        // scaled height, which keeps page and table units apart; the two calls must be paired for
        // save and restore.
        p_.save();
        p_.translate(0, y_);
        p_.scale(scale_, scale_);
    }
    void endTablePart(qreal height)
    {
        p_.restore();
        y_ += height * scale_;
    }

    void drawBox(const QRectF &box, const QColor &fill)
    {
        // The pen width is divided by the scale, so the border stays 0.1 mm wide on paper after
        // scaling.
        p_.setPen(QPen(grid_.windowTextColor, mm(0.1) / scale_));
        p_.setBrush(fill);
        p_.drawRect(box);
        p_.setBrush(Qt::NoBrush);
    }

    void drawTableRow(const QStringList &texts, const QFont &font, const QColor &fill, qreal h)
    {
        beginTablePart();
        qreal x = 0;
        for (qsizetype i = 0; i < qsizetype(columnWidths_.size()); ++i) {
            const qreal w = columnWidths_[i];
            drawBox(QRectF(x, 0, w, h), fill);
            // value(i) gives an empty text for a row shorter than the columns, so every box is
            // still drawn.
            QTextLayout layout(lineBreaks(texts.value(i)), font, &printer_);
            layoutText(layout, w - 2 * pad_, grid_.columns[i].alignment);
            p_.setPen(grid_.windowTextColor);
            layout.draw(&p_, QPointF(x + pad_, pad_));
            x += w;
        }
        endTablePart(h);
    }

    void drawTableHead()
    {
        const QFont font = titleFont();
        // The title band is one unwrapped line of the title font plus padding, spanning the whole
        // table width.
        const qreal band = QFontMetricsF(font, &printer_).height() + 2 * pad_;
        beginTablePart();
        drawBox(QRectF(0, 0, tableWidth_, band), grid_.buttonFaceColor);
        p_.setFont(font);
        p_.setPen(grid_.windowTextColor);
        p_.drawText(QRectF(0, 0, tableWidth_, band), Qt::AlignCenter, r_.title());
        endTablePart(band);

        QStringList titles;
        for (const GridColumn &c : grid_.columns)
            titles << c.title;
        drawTableRow(titles, font, grid_.buttonFaceColor, rowHeight(titles, font));
    }

    QPainter &p_;
    QPrinter &printer_;
    const TPrintDBGridEh &r_;
    const GridSelection &grid_;
    std::vector<qreal> columnWidths_;
    qreal tableWidth_ = 0;
    qreal width_ = 0, height_ = 0, scale_ = 1, pad_ = 0, y_ = 0;
    int pages_ = 0;
    int rowsOnPage_ = 0;
};

} // namespace

// The default page header carries the "&[Page]" key, which startPage replaces with each page's
// number.
TPrintDBGridEh::TPrintDBGridEh()
    : beforeGrid_(beforeGridStored()), afterGrid_(afterGridStored()),
      pageHeader_(QStringLiteral("Page. &[Page]")), title_(QStringLiteral("Title")),
      printFontName_(QStringLiteral("Arial"))
{
}

void TPrintDBGridEh::setGrid(GridSelection list)
{
    grid_ = std::move(list);
}

void TPrintDBGridEh::setSubstitutions(Substitutions substitutions)
{
    substitutions_ = std::move(substitutions);
}

bool TPrintDBGridEh::print(QPrinter *printer)
{
    const qreal m = marginMillimetres();
    // The margins are set before begin(), because ReportLayout reads the page rectangle from the
    // printer. When begin() fails, nothing is printed and the last page count stays as it was.
    printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // The stored texts keep their keys; the layout works on substituted copies.
    ReportLayout layout(painter, *printer, *this);
    // Each print makes fresh substituted copies of both paragraph lists.
    lastPageCount_ = layout.run(substituted(beforeGrid_, substitutions_),
                                substituted(afterGrid_, substitutions_));
    painter.end();
    return true;
}
