#pragma once
// TClientDataSet stand-in: an in-memory table with persistent fields, fed all at once by a provider,
// and a Qt table model over it so that a list grid can show it.
// Knows nothing of SQL: a provider (data layer) hands it a DataPacket.
#include "platform/data_packet.h"
#include "platform/errors.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <deque>
#include <vector>

struct FieldDef {
    QString name;             // column it binds to
    FieldType type = FieldType::String;
    int size = 0;             // characters, for texts
    bool required = false;    // governs rows posted here, not rows read
    QString displayLabel;     // grid title; the name when empty
};

// What a client dataset asks of its provider (AS_GetParams, AS_GetRecords).
class DataProvider {
public:
    virtual ~DataProvider() = default;
    // The parameter list of the provider's query, or empty when it has none.
    virtual ParamList getParams() = 0;
    // Every row of the query, run with the given parameters. A provider that allows a command
    // text makes a non-empty one the text of its query first; one that does not ignores it.
    virtual DataPacket getRecords(const QString &commandText, const ParamList &params) = 0;
};

class TClientDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TClientDataSet(const QString &name, QObject *parent = nullptr);

    QString name() const { return objectName(); }

    // Persistent fields, in order. Must be declared while the dataset is closed.
    void addField(const FieldDef &field);
    const std::vector<FieldDef> &fields() const { return fields_; }
    int fieldIndex(const QString &fieldName) const; // -1 when there is none

    void setProvider(DataProvider *provider) { provider_ = provider; }
    DataProvider *provider() const { return provider_; }
    void setCommandText(const QString &text) { commandText_ = text; }
    const QString &commandText() const { return commandText_; }

    ParamList &params() { return params_; }
    // AS_GetParams: replaces the parameter list by the provider's when it reports one.
    void fetchParams();
    // Finds the parameter by name (EDatabaseError when none), makes it text and sets its value.
    void setParamAsText(const QString &paramName, const QString &value);

    // Asks the provider for all rows and binds the persistent fields by name and family
    // ("Field '%s' not found", type mismatch). Without persistent fields, the packet's columns
    // become the fields. An open that fails leaves the dataset closed. Opening an open one does nothing.
    void open();
    // Builds an empty, open table from the persistent fields; fails when already open.
    void createDataSet();
    // Drops the rows; a closed dataset stays closed.
    void close();
    void emptyDataSet();
    bool active() const { return active_; }

    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // The current row, in load order; -1 when there is none.
    int currentRow() const { return current_; }
    void setCurrentRow(int row);

    // Inserts a row before the current one and makes it current (Insert, set fields, Post).
    // Values follow the field order; a missing required value fails with
    // "Field '%s' must have a value" and inserts nothing.
    void insertRecord(const Row &values);
    void appendRecord(const Row &values);
    void deleteRecord(int row);

    // While a batch is open, rows inserted or appended reach the views as one reset when the last
    // batch closes, current row included, instead of a layout per row. Any other change lets the
    // views catch up first.
    class Batch {
    public:
        explicit Batch(TClientDataSet &dataSet) : dataSet_(dataSet) { ++dataSet_.batches_; }
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        TClientDataSet &dataSet_;
    };

    QVariant value(int row, int field) const;
    // The stored value without any check; for code that walks every row (sorting).
    const QVariant &cell(int row, int field) const { return rows_[size_t(row)][size_t(field)]; }
    void setValue(int row, int field, const QVariant &value);
    // The value a field takes when set to `value` (texts cut to its size, other kinds converted
    // from text), raising what setValue would: EConvertError, or "Field '%s' must have a value".
    QVariant fieldValue(int field, const QVariant &value) const;
    // The text a grid shows for a value: empty for null.
    QString displayText(int row, int field) const;
    // The first required field that the row leaves empty, or -1; with the error that posting the
    // row raises for it, "Field '%s' must have a value".
    int missingRequired(int row) const;
    static EDatabaseError missingValueError(const FieldDef &field);

    // Finds the first row, from the first on, whose fields equal the values exactly and makes it
    // current; leaves the current row alone when none matches. Fails on a closed dataset.
    bool locate(const QStringList &fieldNames, const QStringList &values);

    // QAbstractTableModel: one column per field, rows in load order; editable in memory.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

signals:
    void currentRowChanged(int row);

private:
    // A deque: the import puts every row at the front, where a vector would move all the others.
    using Rows = std::deque<Row>;

    void checkActive() const; // "Cannot perform this operation on a closed dataset"
    void checkInactive() const;
    void checkRow(int row) const;
    void checkField(int field) const;
    // Binds the persistent fields to the packet's columns and takes its rows; throws before
    // anything changes when a field has no column of its family.
    Rows bind(DataPacket &packet, std::vector<FieldDef> &fields) const;
    Row postedRow(const Row &values) const; // coerced and checked for required values
    void moveCurrent(int row);
    bool holdBack();  // true inside a batch: the change is told at its end
    void catchUp();   // tells the views what a batch held back

    int batches_ = 0;
    bool heldBack_ = false; // a reset has begun that the views have not yet seen the end of

    std::vector<FieldDef> declared_; // as declared; fields_ may be narrowed by the last open
    bool dynamicFields_ = false;     // fields_ came from the packet and go with the rows

    std::vector<FieldDef> fields_;
    Rows rows_;
    DataProvider *provider_ = nullptr;
    QString commandText_;
    ParamList params_;
    bool active_ = false;
    int current_ = -1;
};
