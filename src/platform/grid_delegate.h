#pragma once
// Draws and edits the cells of a list grid: the current row highlighted as a whole and the current
// cell besides (every cell under a whole-grid selection), check-box columns, and editors that take
// only what the field can hold.
#include <QStyledItemDelegate>

class TDBGridEh;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(TDBGridEh *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Flips a check-box cell between the checked and the unchecked value; false for other cells.
    bool toggle(QAbstractItemModel *model, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QRect checkBoxRect(const QStyleOptionViewItem &option) const;

    TDBGridEh *grid_;
};
