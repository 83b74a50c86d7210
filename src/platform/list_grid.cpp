/*
 * Implements the list grid as a QTableView over a GridSortProxy that wraps the client dataset,
 * with its own title and indicator headers and a delegate. Model columns are dataset fields, so a
 * header's logical section is a field index. applyColumns hides, orders and sizes those sections
 * from the Column list or from defaults, and rememberColumns writes the operator's moves and
 * resizes back into that list. The current row flows both ways: followDataSet moves the view when
 * the dataset's row changes, currentChanged moves the dataset when the view's row changes, and
 * syncing_ stops each from echoing the other.
 */
#include "platform/list_grid.h"

#include "platform/field_values.h"
#include "platform/grid_delegate.h"
#include "platform/grid_headers.h"
#include "platform/grid_sort_proxy.h"

#include <QEvent>

TDBGridEh::TDBGridEh(QWidget *parent) : QTableView(parent)
{
    proxy_ = new GridSortProxy(this);
    titles_ = new GridTitleHeader(this);
    indicator_ = new GridIndicatorHeader(this);
    delegate_ = new GridDelegate(this);
    setHorizontalHeader(titles_);
    setVerticalHeader(indicator_);
    setItemDelegate(delegate_);
    setModel(proxy_);

    // Typing searches; editing starts with F2 or a double click only.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // The grid keeps its own selection (nothing or everything); the view only tracks the current cell.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(true);
    setFocusPolicy(Qt::StrongFocus);
    updateRowHeight();

    // The proxy's columns are the dataset's fields, so the header's logical index is the field
    // that keyFor looks up.
    titles_->setMarkerSource([this](int field) -> std::optional<Qt::SortOrder> {
        if (const GridSortProxy::Key *k = proxy_->keyFor(field))
            return k->order;
        return std::nullopt;
    });
    // A title sorts; it does not make its column current as the view's default would.
    disconnect(titles_, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(titles_, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    connect(titles_, &GridTitleHeader::titleClicked, this, &TDBGridEh::titleClicked);
    // applying_ keeps applyColumns' own moves and resizes from reaching rememberColumns, which
    // would otherwise store a half-built layout and switch customColumns_ on.
    connect(titles_, &QHeaderView::sectionMoved, this, [this] {
        if (!applying_)
            rememberColumns();
    });
    connect(titles_, &QHeaderView::sectionResized, this, [this] {
        if (!applying_)
            rememberColumns();
    });
    // A left press on the indicator moves the current row, like a left click on a cell.
    connect(indicator_, &QHeaderView::sectionPressed, this, [this] { clearGridSelection(); });
    // Any reset of the proxy, such as a new source dataset, re-lays the columns and re-seats the
    // current cell.
    connect(proxy_, &QAbstractItemModel::modelReset, this, &TDBGridEh::afterReset);
}

void TDBGridEh::setDataSet(TClientDataSet *dataSet)
{
    // Cuts every connection from the previous dataset to this grid, so a replaced dataset no
    // longer drives followDataSet.
    if (TClientDataSet *old = proxy_->dataSet())
        disconnect(old, nullptr, this, nullptr);
    proxy_->setDataSet(dataSet);
    if (dataSet)
        connect(dataSet, &TClientDataSet::currentRowChanged, this, &TDBGridEh::followDataSet);
    // Called here as well, after currentRowChanged is connected, so the layout and the current
    // cell match the new dataset.
    afterReset();
}

TClientDataSet *TDBGridEh::dataSet() const
{
    return proxy_->dataSet();
}

void TDBGridEh::setColumns(const std::vector<Column> &columns)
{
    columns_ = columns;
    customColumns_ = true;
    applyColumns();
}

void TDBGridEh::setTitleFont(const QFont &font)
{
    titles_->setFont(font);
}

QFont TDBGridEh::titleFont() const
{
    return titles_->font();
}

void TDBGridEh::setEditActions(int actions)
{
    editActions_ = actions;
}

int TDBGridEh::editActions() const
{
    return editActions_;
}

TDBGridEh::Selection TDBGridEh::selectionKind() const
{
    return selection_;
}

void TDBGridEh::selectAllRows()
{
    if (selection_ == Selection::All)
        return;
    selection_ = Selection::All;
    viewport()->update();
}

void TDBGridEh::clearGridSelection()
{
    if (selection_ == Selection::None)
        return;
    selection_ = Selection::None;
    viewport()->update();
}

// --- columns ---

std::vector<int> TDBGridEh::shownFields() const
{
    std::vector<int> out;
    const QHeaderView *h = horizontalHeader();
    // Walks visual positions, not logical ones. For example, with sections 0 to 3, section 2 moved
    // to the front and section 1 hidden, the result is {2, 0, 3}.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            out.push_back(logical);
    }
    return out;
}

int TDBGridEh::shownField(int shownColumn) const
{
    const std::vector<int> shown = shownFields();
    // Any position outside the shown columns gives -1, which callers treat as "no column".
    return shownColumn >= 0 && size_t(shownColumn) < shown.size() ? shown[size_t(shownColumn)] : -1;
}

const TDBGridEh::Column *TDBGridEh::columnOfField(int field) const
{
    const TClientDataSet *ds = dataSet();
    // Returns nothing while the layout is the default one. Names match case-insensitively, and the
    // first matching Column wins.
    if (!customColumns_ || !ds || field < 0 || size_t(field) >= ds->fields().size())
        return nullptr;
    const QString &name = ds->fields()[size_t(field)].name;
    for (const Column &c : columns_)
        if (c.fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

int TDBGridEh::defaultColumnWidth(int field) const
{
    const TClientDataSet *ds = dataSet();
    if (!ds || field < 0 || size_t(field) >= ds->fields().size())
        return horizontalHeader()->defaultSectionSize();
    const FieldDef &f = ds->fields()[size_t(field)];
    // Widths are counted in '0' digits, with 10 for families not listed. For example, a Text field
    // of size 5 with a 7-pixel digit gives 7*5+4 = 39, and a wider title such as "Description"
    // wins over that.
    int chars = 10;
    switch (familyOf(f.type)) {
    case FieldFamily::Text: chars = f.size > 0 ? f.size : 20; break;
    case FieldFamily::Largeint: chars = 15; break;
    case FieldFamily::Decimal:
    case FieldFamily::Float: chars = 16; break;
    case FieldFamily::DateTime:
    case FieldFamily::TimeStamp: chars = f.type == FieldType::Date ? 10 : 18; break;
    default: break;
    }
    const int cells = fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 4;
    const QString title = f.displayLabel.isEmpty() ? f.name : f.displayLabel;
    const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 4;
    return std::max(cells, titleWidth);
}

void TDBGridEh::applyColumns()
{
    QHeaderView *h = horizontalHeader();
    const TClientDataSet *ds = dataSet();
    const int count = h->count();
    std::vector<std::pair<int, int>> order; // field, width
    if (customColumns_ && ds) {
        for (const Column &c : columns_) {
            // Names unknown to the dataset, fields past the model's columns and repeated fields
            // are skipped. A width of 0 or less takes the default.
            const int field = ds->fieldIndex(c.fieldName);
            const bool seen = std::any_of(order.begin(), order.end(), [&](auto &p) { return p.first == field; });
            if (field >= 0 && field < count && !seen)
                order.emplace_back(field, c.width > 0 ? c.width : defaultColumnWidth(field));
        }
    } else {
        for (int field = 0; field < count; ++field)
            order.emplace_back(field, defaultColumnWidth(field));
    }
    applying_ = true;
    // Hiding every section first leaves any field missing from order hidden.
    for (int l = 0; l < count; ++l)
        h->setSectionHidden(l, true);
    for (size_t i = 0; i < order.size(); ++i) {
        const auto [field, width] = order[i];
        h->setSectionHidden(field, false);
        // Moving each field to position i in turn builds the order from left to right. For
        // example, with order {3, 1}, field 3 goes to position 0, then field 1 goes to position 1.
        h->moveSection(h->visualIndex(field), int(i));
        h->resizeSection(field, width);
    }
    applying_ = false;
}

void TDBGridEh::rememberColumns()
{
    const TClientDataSet *ds = dataSet();
    if (!ds)
        return;
    std::vector<Column> columns;
    // Hidden fields drop out. Known columns keep their check-box settings, and every width is
    // taken from the header.
    for (int field : shownFields()) {
        if (size_t(field) >= ds->fields().size())
            continue;
        Column c;
        if (const Column *known = columnOfField(field))
            c = *known;
        else
            c.fieldName = ds->fields()[size_t(field)].name;
        c.width = horizontalHeader()->sectionSize(field);
        columns.push_back(c);
    }
    columns_ = std::move(columns);
    // From here on the layout counts as custom, so later resets re-apply what the operator
    // arranged.
    customColumns_ = true;
}

void TDBGridEh::updateRowHeight()
{
    const int h = fontMetrics().height() + 4;
    // Lowers the minimum only when the new height is below it, since setDefaultSectionSize would
    // otherwise be held at the old minimum. For example, a 13-pixel font height gives rows of 17.
    verticalHeader()->setMinimumSectionSize(std::min(h, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(h);
}

void TDBGridEh::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
}

// --- sorting and the current row ---

void TDBGridEh::titleClicked(int field, Qt::KeyboardModifiers modifiers)
{
    if (!dataSet())
        return;
    // For example, with keys {A asc}, a click on B gives {A asc, B asc}, a click on A then gives
    // {A desc, B asc}, and Ctrl+click on A leaves {B asc}. Ctrl+click on an unmarked title changes
    // nothing.
    std::vector<GridSortProxy::Key> keys = proxy_->keys();
    auto it = std::find_if(keys.begin(), keys.end(), [&](const auto &k) { return k.field == field; });
    if (modifiers & Qt::ControlModifier) {
        if (it == keys.end())
            return;
        keys.erase(it);
    } else if (it != keys.end()) {
        it->order = it->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        keys.push_back({field, Qt::AscendingOrder});
    }
    proxy_->setKeys(std::move(keys));
    titles_->viewport()->update();
    // After re-sorting, the first shown row becomes current and the view returns to the top.
    setCurrentShownRow(0);
    scrollToTop();
}

std::vector<TDBGridEh::SortMarker> TDBGridEh::sortMarkers() const
{
    std::vector<SortMarker> out;
    const TClientDataSet *ds = dataSet();
    for (const GridSortProxy::Key &k : proxy_->keys())
        if (ds && size_t(k.field) < ds->fields().size())
            out.push_back({ds->fields()[size_t(k.field)].name, k.order});
    return out;
}

void TDBGridEh::afterReset()
{
    selection_ = Selection::None;
    search_.clear();
    applyColumns();
    const TClientDataSet *ds = dataSet();
    // With no dataset, or an inactive one, -1 leaves the grid with no current cell.
    followDataSet(ds && ds->active() ? ds->currentRow() : -1);
}

void TDBGridEh::followDataSet(int row)
{
    // When currentChanged pushes a row into the dataset, the dataset's currentRowChanged arrives
    // here while syncing_ is set and is ignored.
    if (syncing_)
        return;
    syncing_ = true;
    QModelIndex target;
    if (TClientDataSet *ds = dataSet(); ds && row >= 0 && row < ds->rowCount()) {
        int field = currentIndex().column();
        // Keeps the current column while it is still shown, otherwise takes the first shown one.
        // With no shown column, target stays invalid and the current cell is cleared.
        if (field < 0 || horizontalHeader()->isSectionHidden(field))
            field = shownField(0);
        if (field >= 0)
            target = proxy_->mapFromSource(ds->index(row, field));
    }
    // NoUpdate moves only the current index. The currentChanged that follows sees syncing_ and
    // does not write the row back to the dataset.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    if (target.isValid())
        scrollTo(target);
    syncing_ = false;
}

void TDBGridEh::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    changingCurrent_ = true;
    QTableView::currentChanged(current, previous);
    changingCurrent_ = false;
    indicator_->setCurrentRow(current.row());
    // The typed search text survives only moves made by the incremental search itself.
    if (!searching_)
        search_.clear();
    if (dropUntouchedInsert(current))
        return; // the inserted row took the current cell back, and with it what follows here
    TClientDataSet *ds = dataSet();
    if (!syncing_ && ds && ds->active() && current.isValid()) {
        syncing_ = true;
        // View rows are in sorted order, so the row goes through the proxy to reach the dataset's
        // own row number.
        ds->setCurrentRow(proxy_->mapToSource(current).row());
        syncing_ = false;
    }
    viewport()->update();
    emit currentShownRowChanged(current.isValid() ? current.row() : -1);
}

// --- what copy, export and report read ---

QModelIndex TDBGridEh::sourceIndex(int shownRow, int shownColumn) const
{
    const int field = shownField(shownColumn);
    // An unknown column, or a row outside the shown rows, gives an invalid index.
    if (field < 0 || shownRow < 0 || shownRow >= proxy_->rowCount())
        return {};
    return proxy_->mapToSource(proxy_->index(shownRow, field));
}

int TDBGridEh::shownColumnCount() const
{
    return int(shownFields().size());
}

QString TDBGridEh::columnTitle(int shownColumn) const
{
    return proxy_->headerData(shownField(shownColumn), Qt::Horizontal, Qt::DisplayRole).toString();
}

int TDBGridEh::columnWidth(int shownColumn) const
{
    const int field = shownField(shownColumn);
    return field < 0 ? 0 : horizontalHeader()->sectionSize(field);
}

Qt::Alignment TDBGridEh::columnAlignment(int shownColumn) const
{
    const TClientDataSet *ds = dataSet();
    const int field = shownField(shownColumn);
    if (ds && field >= 0 && size_t(field) < ds->fields().size()
        && fieldvalues::rightAligned(ds->fields()[size_t(field)].type))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

int TDBGridEh::shownRowCount() const
{
    return proxy_->rowCount();
}

QVariant TDBGridEh::cellValue(int shownRow, int shownColumn) const
{
    const QModelIndex i = sourceIndex(shownRow, shownColumn);
    // The source index carries the dataset's row and field, so a sort does not change which value
    // is read.
    return i.isValid() ? dataSet()->value(i.row(), i.column()) : QVariant();
}

QString TDBGridEh::cellText(int shownRow, int shownColumn) const
{
    const QModelIndex i = sourceIndex(shownRow, shownColumn);
    return i.isValid() ? dataSet()->displayText(i.row(), i.column()) : QString();
}

int TDBGridEh::currentShownRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TDBGridEh::currentShownColumn() const
{
    const std::vector<int> shown = shownFields();
    const auto it = std::find(shown.begin(), shown.end(), currentIndex().column());
    // Gives -1 when no cell is current or when its column is hidden.
    return currentIndex().isValid() && it != shown.end() ? int(it - shown.begin()) : -1;
}

void TDBGridEh::setCurrentShownRow(int row)
{
    // Rows outside the shown range are ignored. The column is chosen the same way as in
    // followDataSet.
    if (row < 0 || row >= proxy_->rowCount())
        return;
    int field = currentIndex().column();
    if (field < 0 || horizontalHeader()->isSectionHidden(field))
        field = shownField(0);
    if (field >= 0)
        setCurrentIndex(proxy_->index(row, field));
}
