#pragma once
// A provider that hands out a packet given by the test and remembers what it was asked.
#include "platform/client_dataset.h"
#include "platform/errors.h"

#include <optional>

class FakeProvider : public DataProvider {
public:
    DataPacket packet;
    ParamList params;
    std::optional<QString> failure; // getRecords raises EDatabaseError with this text
    QString lastCommandText;
    ParamList lastParams;
    int calls = 0;

    ParamList getParams() override { return params; }
    DataPacket getRecords(const QString &commandText, const ParamList &given) override
    {
        ++calls;
        lastCommandText = commandText;
        lastParams = given;
        if (failure)
            throw EDatabaseError(*failure);
        return packet;
    }
};

inline ColumnDesc textColumn(const QString &name, int size)
{
    return {name, FieldType::String, size, 0, 0};
}

inline Row textRow(std::initializer_list<const char *> cells)
{
    Row r;
    for (const char *c : cells)
        r.emplace_back(c ? QVariant(QString::fromUtf8(c)) : QVariant());
    return r;
}

