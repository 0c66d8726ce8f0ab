#pragma once
// A number as every window and chart shows it: FormatNumber's text with the user's decimal separator.

#include "model/NumberEntry.h"

#include <QString>

inline QString Shown(double Value, char16_t Separator) {
    return QString::fromStdU16String(FormatNumber(Value, Separator));
}

// The value a field showing Value stores when it is saved: Value at the 15 digits it is shown in.
inline double AsShown(double Value, char16_t Separator) {
    return ParseNumber(FormatNumber(Value, Separator), Separator).Value;
}
