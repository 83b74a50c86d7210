/*
 * Draws the three bar-button pictures and the application icon at run time with QPainter, in fixed
 * pixel coordinates on transparent pixmaps of fixed size. Each public function makes its own
 * canvas and painter. drawPhoto draws a framed landscape sized to whatever rectangle it gets, and
 * it is shared by assign and application.
 */
#include "window/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace glyphs {
namespace {

// A new QPixmap's pixels are undefined, so it is cleared to transparent; parts that are not
// painted then show whatever lies behind the picture.
QPixmap canvas(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// A small landscape photograph: frame, sky, sun and a hill.
void drawPhoto(QPainter &p, const QRect &r)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const QRect in = r.adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(135, 190, 235));
    p.drawRect(in);
    p.setBrush(QColor(250, 200, 40));
    // The sun is a quarter of the inner height, but at least 3 pixels. For assign's QRect(2, 6,
    // 17, 14), the inner rectangle is 10 high, 10 / 4 = 2, so the sun is 3. For application's
    // 22-high rectangle, 18 / 4 gives 4.
    const int sun = std::max(3, in.height() / 4);
    p.drawEllipse(QRect(in.right() - sun - 1, in.top() + 2, sun, sun));
    QPainterPath hill;
    // The hill's path starts one pixel below the bottom left and ends one pixel past right().
    // QRect's right() and bottom() are the last pixel inside, so without the +1 the fill would
    // leave the last column and row sky-coloured.
    hill.moveTo(in.bottomLeft() + QPoint(0, 1));
    hill.lineTo(in.left() + in.width() / 3, in.top() + in.height() / 2);
    hill.lineTo(in.left() + in.width() * 2 / 3, in.bottom() - in.height() / 4);
    hill.lineTo(in.right() + 1, in.top() + in.height() / 3);
    hill.lineTo(in.right() + 1, in.bottom() + 1);
    hill.closeSubpath();
    p.setBrush(QColor(70, 150, 60));
    p.drawPath(hill);
}

} // namespace

QPixmap assign()
{
    QPixmap pm = canvas(46, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The article card on the right.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(255, 250, 225));
    // The half-pixel coordinates put a 1-pixel pen on whole pixels, so antialiasing does not blur
    // the card's edge into two grey pixels. The same holds for the ruled lines at y 18, 21 and 24.
    p.drawRect(QRectF(27.5, 4.5, 16, 23));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y = 18; y <= 24; y += 3)
        p.drawLine(QPointF(30, y + 0.5), QPointF(41, y + 0.5));
    // The photograph on the left, and the arrow that puts it on the card.
    drawPhoto(p, QRect(2, 6, 17, 14));
    p.setPen(QPen(QColor(20, 110, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 25), QPointF(31, 12));
    p.setBrush(QColor(20, 110, 20));
    p.setPen(Qt::NoPen);
    QPolygonF head;
    // The triangle's tip (35, 9) lies beyond the line's end (31, 12), so the round cap stays
    // hidden under the head.
    head << QPointF(35, 9) << QPointF(27, 10) << QPointF(32, 16.5);
    p.drawPolygon(head);
    return pm;
}

QPixmap missing()
{
    QPixmap pm = canvas(46, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet with rows.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 2.5, 24, 27));
    p.setPen(QPen(QColor(40, 70, 160), 1.5));
    // Four ruled rows are drawn, at y 8, 13, 18 and 23.
    for (int y = 8; y <= 24; y += 5)
        p.drawLine(QPointF(12, y), QPointF(28, y));
    // An empty picture frame with a question mark over its corner.
    p.setPen(QPen(QColor(190, 30, 30), 1.5, Qt::DashLine));
    // The frame is drawn after the sheet and overlaps its lower right corner. Its alpha of 220
    // lets the rows under it show faintly.
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(QRectF(24.5, 13.5, 16, 14));
    QFont f(QStringLiteral("Arial"));
    // A pixel size keeps the question mark the same size in the fixed 46 x 32 pixmap, whatever the
    // screen's resolution.
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(190, 30, 30));
    p.drawText(QRectF(24.5, 13.5, 16, 14), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

QPixmap cancel()
{
    QPixmap pm = canvas(46, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 20, 20), 1));
    p.setBrush(QColor(215, 45, 40));
    p.drawEllipse(QRectF(9, 2, 28, 28));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Both strokes cross at (23, 16), the centre of the disc.
    p.drawLine(QPointF(17, 10), QPointF(29, 22));
    p.drawLine(QPointF(29, 10), QPointF(17, 22));
    return pm;
}

QPixmap application()
{
    QPixmap pm = canvas(48, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A folder...
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 190, 60));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(3.5, 10.5, 18, 8), 2, 2);
    p.drawPath(tab);
    p.drawRoundedRect(QRectF(3.5, 14.5, 41, 29), 3, 3);
    // ...with a photograph coming out of it.
    p.setRenderHint(QPainter::Antialiasing, false);
    drawPhoto(p, QRect(14, 3, 28, 22));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(250, 210, 90));
    p.drawRoundedRect(QRectF(3.5, 22.5, 41, 21), 3, 3);
    return pm;
}

} // namespace glyphs
