/*
 * Keeps a whole table in memory and shows it through the table-model overrides. open asks the
 * provider for a packet, and bind matches the declared fields to its columns by name and family
 * before the rows move into a deque. Posted values pass through coerce and the required check; the
 * check helpers guard access by index. Inserts and appends made while a Batch lives share one
 * model reset, and catchUp, called first by the other changing methods, ends it and reports the
 * current row. current_ follows insertions and removals, and currentRowChanged reports its moves.
 */
#include "platform/client_dataset.h"

#include "platform/errors.h"
#include "platform/field_values.h"

#include <iterator>

namespace {

// Also raised by createDataSet when no field is declared.
const QString kNoProvider = QStringLiteral("Missing data provider or data packet");

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Case-insensitive; with duplicate names the first column wins.
int columnIndex(const std::vector<ColumnDesc> &columns, const QString &name)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The packet's rows, moved; the packet's own list is freed at once rather than with the packet.
std::deque<Row> takeRows(std::vector<Row> &rows)
{
    std::deque<Row> taken(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<Row>().swap(rows);
    return taken;
}

} // namespace

TClientDataSet::TClientDataSet(const QString &name, QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(name);
}

void TClientDataSet::addField(const FieldDef &field)
{
    // fields_ mirrors declared_ while closed, so the column count follows each added field.
    checkInactive();
    beginResetModel();
    declared_.push_back(field);
    fields_ = declared_;
    endResetModel();
}

// Searches fields_, so after an open without persistent fields the packet's own columns are found.
int TClientDataSet::fieldIndex(const QString &fieldName) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TClientDataSet::fetchParams()
{
    if (!provider_)
        throw EDatabaseError(kNoProvider);
    // An empty answer keeps the current list and any values already set in it.
    ParamList fetched = provider_->getParams();
    if (!fetched.empty())
        params_ = std::move(fetched);
}

void TClientDataSet::setParamAsText(const QString &paramName, const QString &value)
{
    for (ParamDesc &p : params_) {
        if (p.name.compare(paramName, Qt::CaseInsensitive) == 0) {
            p.type = FieldType::String;
            p.value = value;
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(paramName));
}

TClientDataSet::Rows TClientDataSet::bind(DataPacket &packet, std::vector<FieldDef> &fields) const
{
    const auto &columns = packet.columns;
    // Without persistent fields, every column becomes a field that is not required, and the rows
    // are taken as they come.
    if (declared_.empty()) {
        for (const ColumnDesc &c : columns)
            fields.push_back({c.name, c.type, c.size, false, {}});
        return takeRows(packet.rows);
    }
    fields = declared_;
    // source[i] is the packet column that feeds field i.
    std::vector<int> source(fields.size());
    // Fields A,B over columns B,A give source {1,0}, so sameLayout turns false and the rows are
    // reordered.
    bool sameLayout = columns.size() == fields.size();
    for (size_t i = 0; i < fields.size(); ++i) {
        FieldDef &f = fields[i];
        const int c = columnIndex(columns, f.name);
        if (c < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(f.name));
        const ColumnDesc &col = columns[size_t(c)];
        if (familyOf(col.type) != familyOf(f.type))
            throw EDatabaseError(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                                     .arg(f.name, fieldTypeName(f.type), fieldTypeName(col.type)));
        // Narrows a text field to a smaller reported column size: declared 40, column 30, gives
        // 30.
        if (familyOf(f.type) == FieldFamily::Text && col.size > 0 && col.size < f.size)
            f.size = col.size;
        source[i] = c;
        sameLayout = sameLayout && c == int(i);
    }
    if (sameLayout)
        return takeRows(packet.rows);
    // Reorder in place of the packet, row by row, so the packet's rows are freed as we go.
    Rows rows;
    for (Row &in : packet.rows) {
        Row out(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            if (size_t(source[i]) < in.size())
                out[i] = std::move(in[size_t(source[i])]);
        // Frees the packet's row at once.
        Row().swap(in);
        rows.push_back(std::move(out));
    }
    return rows;
}

void TClientDataSet::open()
{
    // Ends a held-back reset before another reset can begin.
    catchUp();
    if (active_)
        return;
    if (!provider_)
        throw EDatabaseError(kNoProvider);
    // getRecords and bind may throw; nothing has changed yet, so the dataset stays closed.
    DataPacket packet = provider_->getRecords(commandText_, params_);
    std::vector<FieldDef> fields;
    Rows rows = bind(packet, fields);
    beginResetModel();
    fields_ = std::move(fields);
    dynamicFields_ = declared_.empty();
    rows_ = std::move(rows);
    // Every row gets exactly one cell per field, so indexing by field stays in range.
    for (Row &r : rows_)
        r.resize(fields_.size());
    active_ = true;
    current_ = rows_.empty() ? -1 : 0;
    endResetModel();
    emit currentRowChanged(current_);
}

void TClientDataSet::createDataSet()
{
    catchUp();
    checkInactive();
    if (declared_.empty())
        throw EDatabaseError(kNoProvider);
    beginResetModel();
    fields_ = declared_;
    rows_.clear();
    active_ = true;
    current_ = -1;
    endResetModel();
    emit currentRowChanged(current_);
}

void TClientDataSet::close()
{
    catchUp();
    if (!active_)
        return;
    beginResetModel();
    // Swapping with an empty deque releases its memory.
    Rows().swap(rows_);
    active_ = false;
    current_ = -1;
    // Packet fields and sizes narrowed by bind go; the declared ones return.
    fields_ = declared_;
    dynamicFields_ = false;
    endResetModel();
    emit currentRowChanged(current_);
}

void TClientDataSet::emptyDataSet()
{
    catchUp();
    checkActive();
    beginResetModel();
    Rows().swap(rows_);
    current_ = -1;
    endResetModel();
    emit currentRowChanged(current_);
}

void TClientDataSet::setCurrentRow(int row)
{
    checkActive();
    // -1 passes only when there are no rows.
    if (!(row == -1 && rows_.empty()))
        checkRow(row);
    moveCurrent(row);
}

void TClientDataSet::moveCurrent(int row)
{
    catchUp();
    // No signal when the row does not change.
    if (current_ == row)
        return;
    current_ = row;
    emit currentRowChanged(row);
}

Row TClientDataSet::postedRow(const Row &values) const
{
    Row row(fields_.size());
    // Values short of the field count leave the rest null, and extra values are ignored; the
    // required check then covers every field.
    for (size_t i = 0; i < fields_.size() && i < values.size(); ++i)
        row[i] = fieldvalues::coerce(fields_[i], values[i]);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].required && isNull(row[i]))
            throw missingValueError(fields_[i]);
    return row;
}

int TClientDataSet::missingRequired(int row) const
{
    // The row must exist; the dataset's state is not checked.
    checkRow(row);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].required && isNull(rows_[size_t(row)][i]))
            return int(i);
    return -1;
}

EDatabaseError TClientDataSet::missingValueError(const FieldDef &field)
{
    return EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(field.name));
}

void TClientDataSet::insertRecord(const Row &values)
{
    checkActive();
    Row row = postedRow(values);
    // With no current row the record goes first. The old current row moves to at+1, so the new one
    // takes index at.
    const int at = current_ < 0 ? 0 : current_;
    // Inside a batch the insert signals are skipped; holdBack has begun the reset that catchUp
    // ends.
    if (holdBack()) {
        rows_.insert(rows_.begin() + at, std::move(row));
        current_ = at;
        return;
    }
    beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, std::move(row));
    endInsertRows();
    current_ = at; // a new row now stands at this index
    emit currentRowChanged(at);
}

void TClientDataSet::appendRecord(const Row &values)
{
    checkActive();
    Row row = postedRow(values);
    // The size before the push is the new row's index.
    const int at = int(rows_.size());
    if (holdBack()) {
        rows_.push_back(std::move(row));
        current_ = at;
        return;
    }
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
    current_ = at;
    emit currentRowChanged(at);
}

TClientDataSet::Batch::~Batch()
{
    // Only the outermost batch ends the reset; nested ones just count down.
    if (--dataSet_.batches_ == 0)
        dataSet_.catchUp();
}

bool TClientDataSet::holdBack()
{
    if (batches_ == 0)
        return false;
    // One reset covers the whole batch: a hundred appends give one begin and one end.
    if (!heldBack_) {
        beginResetModel();
        heldBack_ = true;
    }
    return true;
}

void TClientDataSet::catchUp()
{
    if (!heldBack_)
        return;
    heldBack_ = false;
    endResetModel();
    // Reported even when unchanged, since the views saw none of the moves.
    emit currentRowChanged(current_);
}

void TClientDataSet::deleteRecord(int row)
{
    checkActive();
    checkRow(row);
    // checkRow has already validated the row, so removeRows proceeds and moves the current row.
    removeRows(row, 1);
}

QVariant TClientDataSet::value(int row, int field) const
{
    checkActive();
    checkRow(row);
    checkField(field);
    return rows_[size_t(row)][size_t(field)];
}

QVariant TClientDataSet::fieldValue(int field, const QVariant &value) const
{
    checkField(field);
    const FieldDef &f = fields_[size_t(field)];
    // Converts and cuts the value to the field, then rejects a null for a required field.
    QVariant v = fieldvalues::coerce(f, value);
    if (f.required && isNull(v))
        throw missingValueError(f);
    return v;
}

void TClientDataSet::setValue(int row, int field, const QVariant &value)
{
    catchUp();
    checkActive();
    checkRow(row);
    // fieldValue checks the field index and may throw, leaving the cell unchanged.
    rows_[size_t(row)][size_t(field)] = fieldValue(field, value);
    const QModelIndex i = index(row, field);
    emit dataChanged(i, i);
}

QString TClientDataSet::displayText(int row, int field) const
{
    checkActive();
    checkRow(row);
    checkField(field);
    return fieldvalues::text(fields_[size_t(field)], rows_[size_t(row)][size_t(field)]);
}

bool TClientDataSet::locate(const QStringList &fieldNames, const QStringList &values)
{
    checkActive();
    // Each name needs exactly one value.
    if (fieldNames.size() != values.size())
        throw EDatabaseError(QStringLiteral("Locate needs one value per key field"));
    std::vector<int> keys;
    for (const QString &n : fieldNames) {
        const int f = fieldIndex(n);
        if (f < 0)
            throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(n));
        keys.push_back(f);
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
        bool match = true;
        for (size_t k = 0; k < keys.size() && match; ++k) {
            const QVariant &v = rows_[r][size_t(keys[k])];
            const FieldDef &f = fields_[size_t(keys[k])];
            // A null matches no text, not even an empty one.
            match = !isNull(v)
                    && (familyOf(f.type) == FieldFamily::Text ? v.toString() : fieldvalues::text(f, v))
                           == values[int(k)];
        }
        if (match) {
            // The first matching row from row 0 becomes current.
            moveCurrent(int(r));
            return true;
        }
    }
    return false;
}

void TClientDataSet::checkActive() const
{
    if (!active_)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TClientDataSet::checkInactive() const
{
    if (active_)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void TClientDataSet::checkRow(int row) const
{
    if (row < 0 || size_t(row) >= rows_.size())
        throw EDatabaseError(QStringLiteral("Record %1 out of range").arg(row));
}

void TClientDataSet::checkField(int field) const
{
    if (field < 0 || size_t(field) >= fields_.size())
        throw EDatabaseError(QStringLiteral("Field index %1 out of range").arg(field));
}

// --- table model ---

int TClientDataSet::rowCount(const QModelIndex &parent) const
{
    // A closed dataset shows no rows.
    return parent.isValid() || !active_ ? 0 : int(rows_.size());
}

int TClientDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant TClientDataSet::data(const QModelIndex &index, int role) const
{
    // Out-of-range indexes give an empty value rather than reaching into rows_.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const FieldDef &f = fields_[size_t(index.column())];
    const QVariant &v = rows_[size_t(index.row())][size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return fieldvalues::text(f, v);
    // A memo is edited as its whole stored text; other kinds start from the shown text.
    case Qt::EditRole: return f.type == FieldType::Memo ? v.toString() : fieldvalues::text(f, v);
    case Qt::TextAlignmentRole:
        return int((fieldvalues::rightAligned(f.type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

bool TClientDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    catchUp();
    // Only edits are stored; other roles and stale indexes return false.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return false;
    try {
        rows_[size_t(index.row())][size_t(index.column())] = fieldValue(index.column(), value);
    } catch (const Exception &) {
        return false; // the editor checks with fieldValue first and tells the operator
    }
    emit dataChanged(index, index);
    return true;
}

QVariant TClientDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || size_t(section) >= fields_.size())
        return {};
    const FieldDef &f = fields_[size_t(section)];
    // The label when set, else the field name.
    return f.displayLabel.isEmpty() ? f.name : f.displayLabel;
}

Qt::ItemFlags TClientDataSet::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Blob cells can be selected but not edited.
    if (fields_[size_t(index.column())].type != FieldType::Blob)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TClientDataSet::insertRows(int row, int count, const QModelIndex &parent)
{
    catchUp();
    if (parent.isValid() || !active_ || count <= 0 || row < 0 || size_t(row) > rows_.size())
        return false;
    beginInsertRows({}, row, row + count - 1);
    // New rows hold one null per field; they are neither coerced nor checked for required values.
    rows_.insert(rows_.begin() + row, size_t(count), Row(fields_.size()));
    endInsertRows();
    // The current row moves with rows inserted at or before it: current 3, two rows inserted at 1,
    // gives 5.
    if (current_ >= row) {
        current_ += count;
        emit currentRowChanged(current_);
    }
    return true;
}

bool TClientDataSet::removeRows(int row, int count, const QModelIndex &parent)
{
    catchUp();
    // The whole span must lie inside the rows.
    if (parent.isValid() || !active_ || count <= 0 || row < 0 || size_t(row + count) > rows_.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    // With rows 0..9, removing three from row 2 moves current 7 to 4. Current 3 falls inside the
    // span and becomes 2, the row that followed. Removing rows 8..9 with current 9 gives min(8, 7)
    // = 7.
    if (current_ >= row + count)
        current_ -= count;
    else if (current_ >= row) // the next row takes its place, or the new last one
        current_ = rows_.empty() ? -1 : std::min(row, int(rows_.size()) - 1);
    // Reported even when the index stays the same, since the row it points to may differ.
    emit currentRowChanged(current_);
    return true;
}
