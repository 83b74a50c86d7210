#pragma once
// The find dialog of a list grid (Ctrl+F): looks for a text in one column from the current row on.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDBGridEh;

class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(TDBGridEh *grid);
    // Fills the column list from the grid and starts on its current column.
    void prepare();

    QLineEdit *textEdit() const { return text_; }
    QComboBox *columnBox() const { return column_; }
    QComboBox *matchBox() const { return match_; }
    QCheckBox *caseBox() const { return case_; }

public slots:
    // Moves the grid to the next match; a plain message when there is none.
    bool findNext();

private:
    TDBGridEh *grid_;
    QLineEdit *text_;
    QComboBox *column_;
    QComboBox *match_;
    QCheckBox *case_;
};
