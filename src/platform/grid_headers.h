#pragma once
// The two headers of a list grid: the title row, whose titles are buttons carrying sort markers,
// and the indicator column, which marks the current row with a triangle.
#include <QHeaderView>
#include <functional>
#include <optional>

class GridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridTitleHeader(QWidget *parent = nullptr);
    // Where the markers come from: the order of a section's marker, or nothing.
    void setMarkerSource(std::function<std::optional<Qt::SortOrder>(int logical)> source);

signals:
    // A click on a title, with the modifiers held when it was pressed.
    void titleClicked(int logical, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    std::function<std::optional<Qt::SortOrder>(int)> markers_;
    Qt::KeyboardModifiers pressModifiers_;
};

class GridIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicatorHeader(QWidget *parent = nullptr);
    void setCurrentRow(int row);
    int currentRow() const { return current_; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    int current_ = -1;
};
