#pragma once
// TDBGridEh stand-in: the behaviour both lists of the window share, over a TClientDataSet.
// Titles are buttons that set sort markers on one or more columns (sorted in memory, back to load
// order when no marker is left), incremental search, a find dialog, column resize and move, Enter to
// the next cell, whole-row highlight, tooltips for cut texts, an indicator column, editing in memory.
// Its selection is nothing or the whole grid.
//
// Sort markers: a click on a title marks that column ascending, or reverses its marker; the other
// markers stay, so several columns can sort at once (the first marked is the main key). A click
// with Ctrl held on a marked title removes its marker; with none left the rows are in load order.
#include "platform/client_dataset.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPersistentModelIndex>
#include <QTableView>
#include <vector>

class QSortFilterProxyModel;
class GridSortProxy;
class GridTitleHeader;
class GridIndicatorHeader;
class GridDelegate;
class GridFindDialog;
class QToolButton;

class TDBGridEh : public QTableView {
    Q_OBJECT
public:
    enum EditAction { geaCopyEh = 0x1, geaSelectAllEh = 0x2 };
    enum class Selection { None, All }; // gstNon, gstAll

    struct Column {
        QString fieldName;
        int width = -1;             // pixels; -1: the grid's default for the field
        bool checkboxes = false;    // drawn as a check box over keyList
        QStringList keyList;        // checked value first, unchecked second ("S", "N")
    };

    explicit TDBGridEh(QWidget *parent = nullptr);

    void setDataSet(TClientDataSet *dataSet);      // the data source's data set
    TClientDataSet *dataSet() const;
    void setColumns(const std::vector<Column> &columns);

    // The font of the column titles (the grid's own font is QWidget::font()).
    void setTitleFont(const QFont &font);
    QFont titleFont() const;

    void setEditActions(int actions);
    int editActions() const;

    Selection selectionKind() const;
    void selectAllRows();          // whole-grid selection; nothing when it is already
    void clearGridSelection();

    // What a copy, an export or a report reads, in what the operator sees:
    // visible columns in display order, rows in the order shown (a sort included).
    int shownColumnCount() const;
    QString columnTitle(int shownColumn) const;
    int columnWidth(int shownColumn) const;         // pixels
    Qt::Alignment columnAlignment(int shownColumn) const;
    int shownRowCount() const;
    QVariant cellValue(int shownRow, int shownColumn) const;   // null stays null
    QString cellText(int shownRow, int shownColumn) const;     // display text
    int currentShownRow() const;
    int currentShownColumn() const;
    void setCurrentShownRow(int row);

    // The sort markers, main key first.
    struct SortMarker {
        QString fieldName;
        Qt::SortOrder order;
    };
    std::vector<SortMarker> sortMarkers() const;

    // Find dialog (Ctrl+F): moves to the next row after the current one, round to the top, whose cell
    // in the shown column holds the text; false when none does.
    enum class FindMatch { Anywhere, WholeCell, StartOfCell };
    bool findNext(const QString &text, int shownColumn, FindMatch match, bool caseSensitive);
    GridFindDialog *findDialog() const { return findDialog_; } // nullptr until first opened

    // The grid column showing a field (its check-box settings); nullptr when it has none of its own.
    const Column *columnOfField(int field) const;

signals:
    // The grid's own edit-action keys: Ctrl+C / Ctrl+Insert, Ctrl+A (only when the action is allowed).
    void copyRequested();
    void selectAllRequested();
    // The current row moved (in the order shown); -1 when there is none.
    void currentShownRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::vector<int> shownFields() const; // logical sections in display order, hidden ones left out
    int shownField(int shownColumn) const;
    QModelIndex sourceIndex(int shownRow, int shownColumn) const;
    int defaultColumnWidth(int field) const;
    void applyColumns();
    void rememberColumns(); // after the operator moved or resized one
    void titleClicked(int field, Qt::KeyboardModifiers modifiers);
    void followDataSet(int row);
    void afterReset();
    bool incrementalSearch(const QString &typed);
    void moveToNextCell();
    void insertBlankRow();
    void deleteCurrentRow();
    // Leaving an inserted row: dropped when nothing was typed in, refused (true: the row is made
    // current again) while a required field is empty.
    bool dropUntouchedInsert(const QModelIndex &current);
    void openFindDialog();
    void updateRowHeight();

    GridSortProxy *proxy_;
    GridTitleHeader *titles_;
    GridIndicatorHeader *indicator_;
    GridDelegate *delegate_;
    GridFindDialog *findDialog_ = nullptr;
    std::vector<Column> columns_;
    bool customColumns_ = false;
    int editActions_ = 0;
    Selection selection_ = Selection::None;
    bool syncing_ = false;  // the grid and the data set are following each other
    bool applying_ = false; // the grid is laying out its own columns
    bool searching_ = false;
    bool changingCurrent_ = false;
    QString search_;
    QElapsedTimer searchClock_;
    QPersistentModelIndex pendingInsert_; // a row inserted with Insert that nothing was typed into yet
};

// TDBNavigator stand-in: first, previous, next and last, moving the current row of a grid's list.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget *parent = nullptr);
    void setGrid(TDBGridEh *grid);

private:
    void updateButtons();

    TDBGridEh *grid_ = nullptr;
    QToolButton *first_;
    QToolButton *prior_;
    QToolButton *next_;
    QToolButton *last_;
};
