// The operator's side of a list grid: keys, mouse presses, incremental search, the find dialog,
// inserting and deleting rows, tooltips for cut texts.
#include "platform/grid_delegate.h"
#include "platform/grid_find_dialog.h"
#include "platform/grid_sort_proxy.h"
#include "platform/list_grid.h"
#include "platform/messages.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTextDocument>
#include <QToolTip>

namespace {

// Typing more within this time goes on with the same search text.
constexpr qint64 kSearchPauseMs = 1500;

bool isMovementKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
    }
}

} // namespace

void TDBGridEh::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (state() == EditingState) {
        // What the editor leaves: movement keys end the edit as usual; Enter commits through the
        // delegate, which then goes on to the next cell (closeEditor).
        if (isMovementKey(key))
            clearGridSelection();
        QTableView::keyPressEvent(event);
        return;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_Insert:
            if (editActions_ & geaCopyEh)
                emit copyRequested();
            event->accept(); // the view's own copy must not run either way
            return;
        case Qt::Key_A:
            if (editActions_ & geaSelectAllEh)
                emit selectAllRequested();
            event->accept();
            return;
        case Qt::Key_F: openFindDialog(); return;
        case Qt::Key_Delete: deleteCurrentRow(); return;
        default: break;
        }
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Insert) {
        insertBlankRow();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & ~Qt::ShiftModifier)) {
        clearGridSelection();
        moveToNextCell();
        return;
    }
    if (isMovementKey(key)) {
        clearGridSelection();
        QTableView::keyPressEvent(event);
        return;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Space && currentIndex().isValid()
        && delegate_->toggle(model(), currentIndex()))
        return;
    if (mods == Qt::NoModifier && key == Qt::Key_Backspace && !search_.isEmpty()) {
        search_.chop(1);
        searchClock_.start();
        return;
    }
    const QString text = event->text();
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty()
        && text.at(0).isPrint()) {
        incrementalSearch(text);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGridEh::mousePressEvent(QMouseEvent *event)
{
    // Any button focuses the grid first, so a popup opened by a right click finds it focused.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    // A right click keeps a whole-grid selection: the cell it moves to lies inside it.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        clearGridSelection();
    QTableView::mousePressEvent(event);
}

void TDBGridEh::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter in an editor commits and goes on to the next cell, as Enter does outside one. The view
    // closes editors with the same hint when the current row moves; that is no Enter.
    if (hint == QAbstractItemDelegate::SubmitModelCache && !changingCurrent_)
        moveToNextCell();
}

bool TDBGridEh::incrementalSearch(const QString &typed)
{
    if (!searchClock_.isValid() || searchClock_.elapsed() > kSearchPauseMs)
        search_.clear();
    searchClock_.start();
    const QString wanted = search_ + typed;
    int field = currentIndex().column();
    if (field < 0)
        field = shownField(0);
    if (field < 0)
        return false;
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        const QModelIndex i = proxy_->index(r, field);
        if (i.data(Qt::DisplayRole).toString().startsWith(wanted, Qt::CaseInsensitive)) {
            searching_ = true;
            setCurrentIndex(i);
            scrollTo(i);
            searching_ = false;
            search_ = wanted;
            return true;
        }
    }
    QApplication::beep(); // the character is not taken
    return false;
}

bool TDBGridEh::findNext(const QString &text, int shownColumn, FindMatch match, bool caseSensitive)
{
    const int field = shownField(shownColumn);
    const int rows = proxy_->rowCount();
    if (field < 0 || rows == 0 || text.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int start = currentIndex().isValid() ? currentIndex().row() + 1 : 0;
    for (int n = 0; n < rows; ++n) {
        const int r = (start + n) % rows;
        const QModelIndex i = proxy_->index(r, field);
        const QString cell = i.data(Qt::DisplayRole).toString();
        bool found = false;
        switch (match) {
        case FindMatch::Anywhere: found = cell.contains(text, cs); break;
        case FindMatch::WholeCell: found = cell.compare(text, cs) == 0; break;
        case FindMatch::StartOfCell: found = cell.startsWith(text, cs); break;
        }
        if (found) {
            setCurrentIndex(i);
            scrollTo(i);
            return true;
        }
    }
    return false;
}

void TDBGridEh::openFindDialog()
{
    if (!findDialog_)
        findDialog_ = new GridFindDialog(this);
    findDialog_->prepare();
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

void TDBGridEh::moveToNextCell()
{
    const std::vector<int> shown = shownFields();
    const QModelIndex cur = currentIndex();
    if (shown.empty() || proxy_->rowCount() == 0)
        return;
    if (!cur.isValid()) {
        setCurrentIndex(proxy_->index(0, shown.front()));
        return;
    }
    const auto it = std::find(shown.begin(), shown.end(), cur.column());
    if (it != shown.end() && it + 1 != shown.end())
        setCurrentIndex(proxy_->index(cur.row(), *(it + 1)));
    else if (cur.row() + 1 < proxy_->rowCount())
        setCurrentIndex(proxy_->index(cur.row() + 1, shown.front()));
}

void TDBGridEh::insertBlankRow()
{
    TClientDataSet *ds = dataSet();
    if (!ds || !ds->active())
        return;
    const QModelIndex cur = currentIndex();
    const int at = cur.isValid() ? proxy_->mapToSource(cur).row() : 0;
    syncing_ = true;
    const bool inserted = ds->insertRows(at, 1);
    syncing_ = false;
    if (!inserted)
        return;
    const int field = cur.isValid() ? cur.column() : shownField(0);
    // Moving onto the new row may drop an earlier untouched one, which shifts the rows.
    const QPersistentModelIndex fresh(ds->index(at, 0));
    setCurrentIndex(proxy_->mapFromSource(ds->index(at, std::max(field, 0))));
    pendingInsert_ = fresh;
}

bool TDBGridEh::dropUntouchedInsert(const QModelIndex &current)
{
    TClientDataSet *ds = dataSet();
    if (!ds || !pendingInsert_.isValid())
        return false;
    const int row = pendingInsert_.row();
    if (current.isValid() && proxy_->mapToSource(current).row() == row)
        return false;
    bool touched = false;
    for (int f = 0; f < ds->columnCount() && !touched; ++f)
        touched = ds->value(row, f).isValid();
    if (!touched) {
        pendingInsert_ = QPersistentModelIndex();
        syncing_ = true;
        ds->removeRows(row, 1);
        syncing_ = false;
        return false;
    }
    // Leaving the row posts it: a required field left empty refuses it, as it refuses an edited
    // cell, and the row stays current.
    if (const int f = ds->missingRequired(row); f >= 0) {
        const bool wasSyncing = syncing_;
        syncing_ = true;
        selectionModel()->setCurrentIndex(proxy_->mapFromSource(ds->index(row, f)), QItemSelectionModel::NoUpdate);
        ds->setCurrentRow(row);
        syncing_ = wasSyncing;
        messages::showError(TClientDataSet::missingValueError(ds->fields()[size_t(f)]).message());
        return true;
    }
    pendingInsert_ = QPersistentModelIndex();
    return false;
}

void TDBGridEh::deleteCurrentRow()
{
    TClientDataSet *ds = dataSet();
    const QModelIndex cur = currentIndex();
    if (!ds || !ds->active() || !cur.isValid())
        return;
    if (!messages::confirm(QStringLiteral("¿Borrar el registro?")))
        return;
    const int row = proxy_->mapToSource(cur).row();
    if (pendingInsert_.isValid() && pendingInsert_.row() == row)
        pendingInsert_ = QPersistentModelIndex();
    ds->deleteRecord(row);
}

bool TDBGridEh::event(QEvent *event)
{
    // A right click on a title or the indicator is passed up to the grid, whose scroll area would
    // drop it; it belongs to the grid as much as one on a cell, so it takes the cells' path.
    if (event->type() == QEvent::ContextMenu) {
        auto *e = static_cast<QContextMenuEvent *>(event);
        if (e->reason() != QContextMenuEvent::Keyboard) {
            QContextMenuEvent onCells(e->reason(), viewport()->mapFrom(this, e->pos()), e->globalPos(), e->modifiers());
            const bool handled = viewportEvent(&onCells);
            e->setAccepted(onCells.isAccepted());
            return handled;
        }
    }
    return QTableView::event(event);
}

bool TDBGridEh::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex i = indexAt(help->pos());
    const QString text = i.data(Qt::DisplayRole).toString();
    const QRect rect = visualRect(i);
    // The delegate leaves a margin on either side of the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    if (i.isValid() && !text.isEmpty() && fontMetrics().horizontalAdvance(text) > rect.width() - 2 * margin)
        // A tooltip guesses markup from the text's start; a cell's text is shown as it stands.
        QToolTip::showText(help->globalPos(),
                           Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text,
                           viewport(), rect);
    else
        QToolTip::hideText();
    return true;
}
