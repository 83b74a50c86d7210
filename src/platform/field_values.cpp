/*
 * Decides how a persistent field's values are stored, shown, aligned and ordered, dispatching on
 * the field's kind and mostly on its family. An invalid or null QVariant is treated as null
 * throughout. An assigned value is converted to the kind the field holds, and text that is no
 * value of that kind raises EConvertError. Decimal numbers are shown with the current locale's
 * decimal point and read with it first, with the C locale as a second reading.
 */
#include "platform/field_values.h"

#include "platform/errors.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <limits>

namespace fieldvalues {
namespace {

QString decimalText(double d)
{
    // Fifteen significant digits are used, so 0.1 shows as 0.1. QString::number always writes '.',
    // which is swapped here for the locale's point, giving 3,5 where the point is a comma.
    QString s = QString::number(d, 'g', 15);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        s.replace(QLatin1Char('.'), point);
    return s;
}

double parseDecimal(const QString &s, bool *ok)
{
    // The text is tried with the current locale first. Text it refuses is read again with the C
    // locale, and ok reports that second attempt.
    double d = QLocale().toDouble(s, ok);
    if (!*ok)
        d = QLocale::c().toDouble(s, ok);
    return d;
}

template <typename T>
int order(const T &a, const T &b)
{
    // Needs only operator< and yields -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QVariant coerce(const FieldDef &field, const QVariant &value)
{
    // A null gives a null for every kind. An empty text counts as null too, even for text fields.
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString s = isText ? value.toString() : QString();
    if (isText && s.isEmpty())
        return {};
    switch (familyOf(field.type)) {
    case FieldFamily::Text: {
        QString t = value.toString();
        // A size of 0 means no limit; with size 3, "abcd" is stored as "abc".
        if (field.size > 0 && t.size() > field.size)
            t.truncate(field.size);
        return t;
    }
    case FieldFamily::Whole:
    case FieldFamily::Largeint: {
        bool ok = false;
        const qlonglong n = isText ? s.trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        // Every whole kind but Largeint has to fit an int, so 3000000000 passes for Largeint but
        // raises EConvertError for Integer.
        const bool fits = field.type == FieldType::Largeint
                          || (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max());
        if (!ok || !fits)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        if (field.type == FieldType::Largeint)
            return n;
        return int(n);
    }
    case FieldFamily::Decimal:
    case FieldFamily::Float: {
        bool ok = false;
        // Text such as " 2.5 " is trimmed and read through parseDecimal; other variants are
        // converted directly.
        const double d = isText ? parseDecimal(s.trimmed(), &ok) : value.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
        return d;
    }
    case FieldFamily::DateTime:
    case FieldFamily::TimeStamp: {
        if (field.type == FieldType::Date) {
            // The ISO form is tried first, then the locale's short date form, and only text gets
            // the second try.
            QDate d = isText ? QDate::fromString(s.trimmed(), Qt::ISODate) : value.toDate();
            if (!d.isValid() && isText)
                d = QLocale().toDate(s.trimmed(), QLocale::ShortFormat);
            if (!d.isValid())
                throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(value.toString()));
            return d;
        }
        if (field.type == FieldType::Time) {
            // Times are read only in ISO form, with no fallback to the locale.
            QTime t = isText ? QTime::fromString(s.trimmed(), Qt::ISODate) : value.toTime();
            if (!t.isValid())
                throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(value.toString()));
            return t;
        }
        // DateTime and TimeStamp share this path: the ISO form first, then the locale's short
        // form.
        QDateTime dt = isText ? QDateTime::fromString(s.trimmed(), Qt::ISODate) : value.toDateTime();
        if (!dt.isValid() && isText)
            dt = QLocale().toDateTime(s.trimmed(), QLocale::ShortFormat);
        if (!dt.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value.toString()));
        return dt;
    }
    case FieldFamily::LargeObject:
        if (field.type == FieldType::Memo)
            return value.toString();
        return value.toByteArray();
    }
    // Only a family outside the enumerators gets here, and the value passes through unchanged.
    return value;
}

QString text(const FieldDef &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.type) {
    case FieldType::FMTBcd:
    // Decimals go through decimalText and times use a fixed 24-hour form. Large objects show a
    // placeholder instead of their content.
    case FieldType::Float: return decimalText(value.toDouble());
    case FieldType::Date: return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case FieldType::Time: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
    case FieldType::TimeStamp: return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    case FieldType::Memo: return QStringLiteral("(MEMO)");
    default: return value.toString();
    }
}

bool rightAligned(FieldType type)
{
    // Only the four number families are right aligned; dates, texts and large objects stay left.
    switch (familyOf(type)) {
    case FieldFamily::Whole:
    case FieldFamily::Largeint:
    case FieldFamily::Decimal:
    case FieldFamily::Float: return true;
    default: return false;
    }
}

int compare(FieldType type, const QVariant &a, const QVariant &b, const QCollator &collator)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // A null sorts before any value and equals another null: a null a against a value b gives
    // order(false, true), which is -1.
    if (aNull || bNull)
        return order(!aNull, !bNull);
    switch (familyOf(type)) {
    case FieldFamily::Text: {
        const int c = collator.compare(a.toString(), b.toString());
        // When the collator calls two texts equal, the code-point comparison still orders them, so
        // the sort keeps a fixed order between them.
        return c != 0 ? c : QString::compare(a.toString(), b.toString());
    }
    case FieldFamily::Whole:
    case FieldFamily::Largeint: return order(a.toLongLong(), b.toLongLong());
    case FieldFamily::Decimal:
    case FieldFamily::Float: return order(a.toDouble(), b.toDouble());
    case FieldFamily::DateTime:
    case FieldFamily::TimeStamp:
        if (type == FieldType::Date)
            return order(a.toDate(), b.toDate());
        if (type == FieldType::Time)
            return order(a.toTime(), b.toTime());
        return order(a.toDateTime(), b.toDateTime());
    case FieldFamily::LargeObject:
        if (type == FieldType::Memo)
            return collator.compare(a.toString(), b.toString());
        // Blobs are ordered by their byte count only. Memos are ordered by the collator, without
        // the tie-break that texts get.
        return order(a.toByteArray().size(), b.toByteArray().size());
    }
    return 0;
}

} // namespace fieldvalues
