#pragma once
// How a persistent field takes, shows and orders its values.
#include "platform/client_dataset.h"

class QCollator;

namespace fieldvalues {

// The value a field holds after being set to `value`: texts cut to the field's size, an empty text
// is null, other kinds converted from text. EConvertError when a text is no value of the kind.
QVariant coerce(const FieldDef &field, const QVariant &value);

// The field's display text; empty for null.
QString text(const FieldDef &field, const QVariant &value);

// Numbers and dates are right aligned, everything else left.
bool rightAligned(FieldType type);

// Orders two values of one field: null first, texts by the collator. <0, 0, >0.
int compare(FieldType type, const QVariant &a, const QVariant &b, const QCollator &collator);

} // namespace fieldvalues
