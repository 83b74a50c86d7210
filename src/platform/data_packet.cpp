/*
 * Maps each field kind to the family a persistent field may be bound to, and to the name that
 * error texts show for it, through two plain switches that keep no state.
 */
#include "platform/data_packet.h"

FieldFamily familyOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar: return FieldFamily::Text;
    case FieldType::Smallint:
    case FieldType::Integer: return FieldFamily::Whole;
    case FieldType::Largeint: return FieldFamily::Largeint;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: return FieldFamily::DateTime;
    case FieldType::TimeStamp: return FieldFamily::TimeStamp;
    case FieldType::FMTBcd: return FieldFamily::Decimal;
    case FieldType::Float: return FieldFamily::Float;
    case FieldType::Blob:
    case FieldType::Memo: return FieldFamily::LargeObject;
    }
    // Only a value outside the enumerators, such as an integer cast to FieldType, gets here, and
    // it falls back to the text family.
    return FieldFamily::Text;
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String: return QStringLiteral("String");
    case FieldType::FixedChar: return QStringLiteral("FixedChar");
    // The names keep the platform's spelling, so SmallInt and LargeInt differ in case from the
    // enumerators.
    case FieldType::Smallint: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Largeint: return QStringLiteral("LargeInt");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::TimeStamp: return QStringLiteral("TimeStamp");
    case FieldType::FMTBcd: return QStringLiteral("FMTBcd");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Memo: return QStringLiteral("Memo");
    }
    // A kind outside the enumerators gets an empty name.
    return {};
}
