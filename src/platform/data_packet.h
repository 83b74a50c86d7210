#pragma once
// What a provider hands a client dataset: the columns of a result and all its rows.
// Knows nothing of SQL; the data layer fills it, the in-memory datasets read it.
#include <QString>
#include <QVariant>
#include <vector>

// The kinds a column or field can have. Values travel as QVariant:
// texts as QString (already decoded from Windows-1252), whole numbers as int or qlonglong,
// Date/Time/DateTime/TimeStamp as QDate/QTime/QDateTime, FMTBcd and Float as double,
// Blob as QByteArray, Memo as QString; a null is an invalid QVariant.
enum class FieldType {
    String,     // variable-length text
    FixedChar,  // fixed-length text
    Smallint,
    Integer,
    Largeint,
    Date,
    Time,
    DateTime,
    TimeStamp,
    FMTBcd,     // exact decimal with precision and scale
    Float,
    Blob,       // binary large object
    Memo,       // text large object
};

// Families that a persistent field may be bound to (the binding rule of the datasets):
// a field accepts a column of its own family only.
enum class FieldFamily { Text, Whole, Largeint, DateTime, TimeStamp, Decimal, Float, LargeObject };

FieldFamily familyOf(FieldType type);
// The platform's name of a kind, for error texts ("String", "Integer", "Blob"...).
QString fieldTypeName(FieldType type);

struct ColumnDesc {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;      // characters for texts
    int precision = 0; // decimals
    int scale = 0;
};

using Row = std::vector<QVariant>;

struct DataPacket {
    std::vector<ColumnDesc> columns;
    std::vector<Row> rows;
};

// A parameter of a query as a provider reports it and a client dataset holds it.
struct ParamDesc {
    QString name;
    FieldType type = FieldType::String;
    QVariant value;
};
using ParamList = std::vector<ParamDesc>;
