/*
 * Implements the window's own widgets: a layout that stacks top- and bottom-aligned children
 * against the container's edges and gives what remains to client children, a panel drawn with
 * shaded bevels and a centred caption, a group box that paints an etched frame through its title,
 * and line edits and combo boxes framed by one mid-tone rectangle. The flat widgets call
 * drawFlatLine after their base class has painted, so the line lies over the base drawing.
 * FlatCombo builds on DropDown, which acts on wheel turns only while it has the focus.
 */
#include "window/cargafoto_widgets.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>
#include <QWidget>
#include <qdrawutil.h>

namespace {

// Paints over whatever the widget already drew, so it must run after the base paintEvent; the
// rectangle is shrunk by one at the right and bottom so the one-pixel outline stays inside the
// widget.
void drawFlatLine(QWidget *w)
{
    QPainter p(w);
    p.setPen(w->palette().color(QPalette::Mid));
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

// A proxy style that changes only the password echo character; every other hint is answered by the
// base style.
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar c) : c_(c) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return c_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar c_;
};

} // namespace

// Margins and spacing are zeroed because setGeometry applies inset_ itself and places children
// edge to edge.
AlignLayout::AlignLayout(QWidget *container, QMargins inset) : QLayout(container), inset_(inset)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The window has no size limits; the layout must not impose any.
    setSizeConstraint(QLayout::SetNoConstraint);
}

// Each item in entries_ is owned here, whether addAligned made it or Qt handed it to addItem; an
// item returned by takeAt is no longer in the list and is not deleted.
AlignLayout::~AlignLayout()
{
    for (Entry &e : entries_)
        delete e.item;
}

void AlignLayout::addAligned(QWidget *widget, Align align)
{
    addChildWidget(widget);
    // The extent is the widget's height at the moment it is added; later height changes are not
    // picked up, so a 30-pixel toolbar keeps 30 pixels however the window is resized.
    entries_.push_back({new QWidgetItem(widget), align, widget->height()});
    invalidate();
}

void AlignLayout::addItem(QLayoutItem *item)
{
    // Items that Qt adds through addItem become client entries with no extent.
    entries_.push_back({item, alClient, 0});
}

int AlignLayout::count() const
{
    return int(entries_.size());
}

QLayoutItem *AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? entries_[size_t(index)].item : nullptr;
}

QLayoutItem *AlignLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = entries_[size_t(index)].item;
    // Only the entry is removed; the item passes to the caller.
    entries_.erase(entries_.begin() + index);
    return item;
}

QSize AlignLayout::sizeHint() const
{
    // Reports the container's current size, so the layout never asks it to grow or shrink.
    const QWidget *w = parentWidget();
    return w ? w->size() : QSize();
}

QSize AlignLayout::minimumSize() const
{
    return {0, 0};
}

void AlignLayout::setGeometry(const QRect &)
{
    // Measured from the container's own rectangle: a group box's style margins are not ours.
    QWidget *container = parentWidget();
    if (!container)
        return;
    // Example: a 400x300 container with an inset of 2 gives free (2,2) 396x296; a top child of
    // extent 30 gets rows 2 to 31 and free starts at 32; a bottom child of extent 20 gets y = 297
    // + 1 - 20 = 278, and free ends at 277; a client child gets (2,32) 396x246.
    QRect free = container->rect().marginsRemoved(inset_);
    QLayout::setGeometry(free);
    // Top and bottom children take their edges in the order they were added; a hidden one takes none.
    for (const Entry &e : entries_) {
        if (e.item->isEmpty())
            continue;
        if (e.align == alTop) {
            e.item->setGeometry(QRect(free.left(), free.top(), free.width(), e.extent));
            free.setTop(free.top() + e.extent);
        } else if (e.align == alBottom) {
            e.item->setGeometry(QRect(free.left(), free.bottom() + 1 - e.extent, free.width(), e.extent));
            free.setBottom(free.bottom() - e.extent);
        }
    }
    // Client entries are placed in a second pass, after every edge is taken, so their place in
    // entries_ does not matter; several client children all get the same rectangle, and a height
    // that edges overran is clamped to zero.
    for (const Entry &e : entries_) {
        if (e.align == alClient && !e.item->isEmpty())
            e.item->setGeometry(QRect(free.topLeft(), QSize(free.width(), std::max(0, free.height()))));
    }
}

BevelPanel::BevelPanel(QWidget *parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void BevelPanel::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

// The inner bevel sits one pixel inside the raised outer one, and the caption is centred in the
// rectangle inside the innermost bevel drawn.
void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    qDrawShadeRect(&p, r, palette(), false, 1);
    if (inner_ != bvNone) {
        r.adjust(1, 1, -1, -1);
        qDrawShadeRect(&p, r, palette(), inner_ == bvLowered, 1);
    }
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
}

FramedBox::FramedBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    setAutoFillBackground(true);
}

// The frame starts half a font height down, so with a 16-pixel font its top line is at y 8 and
// crosses the title's middle; the title area is then filled with the window colour to hide the
// line behind the text.
void FramedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const int lineTop = fm.height() / 2;
    QRect frame = rect().adjusted(0, lineTop, 0, 0);
    qDrawShadeRect(&p, frame, palette(), true, 1);
    if (title().isEmpty())
        return;
    const QRect text(8, 0, fm.horizontalAdvance(title()) + 2, fm.height());
    p.fillRect(text, palette().color(QPalette::Window));
    // A disabled box draws its title in the disabled palette's text colour.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextHideMnemonic, title());
}

FlatEdit::FlatEdit(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setTextMargins(2, 0, 1, 0);
}

// The style is parented to the edit, so it is deleted with it, and it applies to this edit only.
void FlatEdit::setPasswordCharacter(QChar c)
{
    auto *style = new PasswordCharStyle(c);
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void FlatEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    drawFlatLine(this);
}

DropDown::DropDown(QWidget *parent) : QComboBox(parent)
{
    // Strong focus means click or Tab only, so a wheel turn cannot take the focus.
    setFocusPolicy(Qt::StrongFocus);
}

// An ignored wheel event goes on to the parent, so turning the wheel over an unfocused list still
// scrolls whatever contains it.
void DropDown::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

FlatCombo::FlatCombo(QWidget *parent) : DropDown(parent)
{
    setFrame(false);
}

// The highlight is drawn over the base painting in the edit field shrunk by a pixel at the top and
// bottom, and the text is set two pixels in; editable combos are skipped because their line edit
// draws its own text.
void FlatCombo::paintEvent(QPaintEvent *event)
{
    DropDown::paintEvent(event);
    // Without its frame nothing else would show that the list has the focus.
    if (hasFocus() && !isEditable()) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).adjusted(0, 1, 0, -1);
        QPainter p(this);
        p.fillRect(field, palette().brush(QPalette::Highlight));
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, currentText());
    }
    drawFlatLine(this);
}
