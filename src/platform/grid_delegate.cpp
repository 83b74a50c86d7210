/*
 * Draws and edits the cells of a TDBGridEh. Styling marks the current cell as selected, or every
 * cell when the grid selects all, and tints the rest of the current row. Columns set to show check
 * boxes are drawn as a box, flipped by a left click and given no text editor. The box's state
 * comes from comparing the cell text with the column's first two keys. Other cells are edited in a
 * frameless line edit, and the dataset's field checks the typed text before the model gets it.
 */
#include "platform/grid_delegate.h"

#include "platform/errors.h"
#include "platform/list_grid.h"
#include "platform/messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

GridDelegate::GridDelegate(TDBGridEh *grid) : QStyledItemDelegate(grid), grid_(grid) {}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QModelIndex current = grid_->currentIndex();
    const bool all = grid_->selectionKind() == TDBGridEh::Selection::All;
    if (all || index == current) {
        option->state |= QStyle::State_Selected;
    } else if (current.isValid() && index.row() == current.row()) {
        // The rest of the current row: a light tint of the highlight.
        QColor tint = option->palette.color(QPalette::Highlight);
        const QColor base = option->palette.color(QPalette::Base);
        // The tint is one part highlight to three parts base: a highlight of (0, 120, 215) on a
        // white base of (255, 255, 255) gives (191, 221, 245).
        tint = QColor((tint.red() + 3 * base.red()) / 4, (tint.green() + 3 * base.green()) / 4,
                      (tint.blue() + 3 * base.blue()) / 4);
        option->backgroundBrush = tint;
    }
    // The view draws selection only while active; the grid shows it the same either way.
    option->state |= QStyle::State_Active;
}

QRect GridDelegate::checkBoxRect(const QStyleOptionViewItem &option) const
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    // The rectangle is the style's check indicator size, centered in the cell and mirrored for
    // right-to-left layouts.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TDBGridEh::Column *column = grid_->columnOfField(index.column());
    if (!column || !column->checkboxes) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The background and selection are drawn without the value's text, since the box stands for
    // it.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    QStyleOptionButton box;
    box.rect = checkBoxRect(option);
    box.state = QStyle::State_Enabled;
    const QString value = index.data(Qt::DisplayRole).toString();
    // The first key shows as checked and the second as unchecked. Any other text, an empty one
    // included, shows the partial state.
    if (column->keyList.size() > 0 && value == column->keyList.at(0))
        box.state |= QStyle::State_On;
    else if (column->keyList.size() > 1 && value == column->keyList.at(1))
        box.state |= QStyle::State_Off;
    else
        box.state |= QStyle::State_NoChange;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

bool GridDelegate::toggle(QAbstractItemModel *model, const QModelIndex &index) const
{
    const TDBGridEh::Column *column = grid_->columnOfField(index.column());
    if (!column || !column->checkboxes || column->keyList.size() < 2)
        return false;
    // A value that matches neither key counts as unchecked, so a click stores the first key.
    const bool checked = index.data(Qt::DisplayRole).toString() == column->keyList.at(0);
    return model->setData(index, column->keyList.at(checked ? 1 : 0), Qt::EditRole);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    const TDBGridEh::Column *column = grid_->columnOfField(index.column());
    if (column && column->checkboxes) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Only a left-button release inside the box flips it; a release elsewhere in the cell
            // is not consumed.
            if (me->button() == Qt::LeftButton && checkBoxRect(option).contains(me->position().toPoint()))
                return toggle(model, index);
        }
        // No text editor on a check box; a double click only flips it once.
        return event->type() == QEvent::MouseButtonDblClick;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const TDBGridEh::Column *column = grid_->columnOfField(index.column());
    // Check box cells get no editor, so the view opens none.
    if (column && column->checkboxes)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (TClientDataSet *ds = grid_->dataSet()) {
        const auto &fields = ds->fields();
        if (size_t(index.column()) < fields.size()) {
            const FieldDef &f = fields[size_t(index.column())];
            // The cell's column index is taken as the field's index. A text field with a size caps
            // the typed length, to 10 characters for a size of 10.
            if (familyOf(f.type) == FieldFamily::Text && f.size > 0)
                edit->setMaxLength(f.size);
        }
    }
    (void)option;
    return edit;
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    TClientDataSet *ds = grid_->dataSet();
    if (!edit || !ds)
        return;
    // The field is set before the model. When it throws, the error is shown and setData is never
    // reached, so the cell keeps its old value.
    try {
        ds->fieldValue(index.column(), edit->text()); // tells the operator what the field refuses
    } catch (const Exception &e) {
        messages::showError(e.message());
        return;
    }
    model->setData(index, edit->text(), Qt::EditRole);
}
