#pragma once
// The sorted view of a list grid: rows ordered by a list of (field, order) keys over the rows that
// the client dataset holds; ties, and no key at all, keep the dataset's own (load) order.
#include "platform/client_dataset.h"

#include <QCollator>
#include <QSortFilterProxyModel>
#include <vector>

class GridSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    struct Key {
        int field;
        Qt::SortOrder order;
    };

    explicit GridSortProxy(QObject *parent = nullptr);

    void setDataSet(TClientDataSet *dataSet);
    TClientDataSet *dataSet() const { return dataSet_; }

    const std::vector<Key> &keys() const { return keys_; }
    void setKeys(std::vector<Key> keys);
    // The marker of a field: its order, or nothing when it is not a key.
    const Key *keyFor(int field) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    TClientDataSet *dataSet_ = nullptr;
    std::vector<Key> keys_;
    QCollator collator_;
};
