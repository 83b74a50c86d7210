#pragma once
// TDBGridEh stand-in: the behaviour both lists of the window share, over a TClientDataSet.
// Titles are buttons that set sort markers on one or more columns (sorted in memory, back to load
// order when no marker is left), incremental search, a find dialog, column resize and move, Enter to
// the next cell, whole-row highlight, tooltips for cut texts, an indicator column, editing in memory.
// Its selection is nothing or the whole grid.
#include "platform/client_dataset.h"

#include <QFont>
#include <QTableView>
#include <vector>

class QSortFilterProxyModel;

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

signals:
    // The grid's own edit-action keys: Ctrl+C / Ctrl+Insert, Ctrl+A (only when the action is allowed).
    void copyRequested();
    void selectAllRequested();
};

// TDBNavigator stand-in: first, previous, next and last, moving the current row of a grid's list.
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget *parent = nullptr);
    void setGrid(TDBGridEh *grid);
};
