#include "platform/grid_headers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

GridTitleHeader::GridTitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setTextElideMode(Qt::ElideRight);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit titleClicked(logical, pressModifiers_); });
}

void GridTitleHeader::setMarkerSource(std::function<std::optional<Qt::SortOrder>(int)> source)
{
    markers_ = std::move(source);
    viewport()->update();
}

void GridTitleHeader::mousePressEvent(QMouseEvent *event)
{
    pressModifiers_ = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

void GridTitleHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click comes only as this; its release still clicks the title.
    pressModifiers_ = event->modifiers();
    QHeaderView::mouseDoubleClickEvent(event);
}

void GridTitleHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->sortIndicator = QStyleOptionHeader::None;
    if (markers_) {
        if (const auto order = markers_(logicalIndex))
            // The style draws SortDown as the ascending arrow, as QHeaderView does itself.
            option->sortIndicator = *order == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                  : QStyleOptionHeader::SortUp;
    }
    // The styles of this Qt cut a long title at the column's edge instead of eliding it: elide it
    // here to the room its label has beside the marker.
    option->rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), viewport()->height());
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, option, this);
    option->text = option->fontMetrics.elidedText(option->text, textElideMode(), label.width());
}

GridIndicatorHeader::GridIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(true);
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
}

void GridIndicatorHeader::setCurrentRow(int row)
{
    if (row == current_)
        return;
    current_ = row;
    viewport()->update();
}

QSize GridIndicatorHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setWidth(12);
    return s;
}

void GridIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text.clear();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    if (logicalIndex != current_)
        return;
    painter->save();
    // The style may leave a clip behind it that is narrower than this thin column.
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::WindowText));
    const int h = std::min(rect.height() - 4, 8);
    const int x = rect.left() + (rect.width() - h / 2) / 2;
    const int y = rect.center().y() - h / 2;
    const QPointF triangle[3] = {QPointF(x, y), QPointF(x, y + h), QPointF(x + h / 2.0 + 1, y + h / 2.0)};
    painter->drawPolygon(triangle, 3);
    painter->restore();
}
