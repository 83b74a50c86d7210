#include "platform/grid_sort_proxy.h"

#include "platform/field_values.h"

GridSortProxy::GridSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Edits and inserted rows take their place in the order at once, as in the list itself.
    setDynamicSortFilter(true);
}

void GridSortProxy::setDataSet(TClientDataSet *dataSet)
{
    dataSet_ = dataSet;
    keys_.clear();
    setSourceModel(dataSet);
    sort(-1);
}

void GridSortProxy::setKeys(std::vector<Key> keys)
{
    keys_ = std::move(keys);
    // lessThan reads the keys itself; the column and order given to sort() only switch it on.
    sort(-1);
    if (!keys_.empty())
        sort(0, Qt::AscendingOrder);
}

const GridSortProxy::Key *GridSortProxy::keyFor(int field) const
{
    for (const Key &k : keys_)
        if (k.field == field)
            return &k;
    return nullptr;
}

bool GridSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int l = left.row();
    const int r = right.row();
    if (dataSet_) {
        const auto &fields = dataSet_->fields();
        for (const Key &k : keys_) {
            if (k.field < 0 || size_t(k.field) >= fields.size())
                continue;
            const int c = fieldvalues::compare(fields[size_t(k.field)].type, dataSet_->cell(l, k.field),
                                               dataSet_->cell(r, k.field), collator_);
            if (c != 0)
                return k.order == Qt::AscendingOrder ? c < 0 : c > 0;
        }
    }
    return l < r;
}
