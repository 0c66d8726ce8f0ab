#pragma once
// A number as every window and chart shows it: FormatNumber's text with the user's decimal separator.

#include "model/NumberEntry.h"

#include <QString>

inline QString Shown(double Value, char16_t Separator) {
    return QString::fromStdU16String(FormatNumber(Value, Separator));
}

// At the significant digits the side windows show (15 reads as above).
inline QString Shown(double Value, char16_t Separator, int Digits) {
    return QString::fromStdU16String(FormatDigits(Value, Separator, Digits));
}

// The same as the class chart prints it, for a class to read: a true minus sign (U+2212), also in
// the exponent.
inline QString ShownInChart(double Value, char16_t Separator, int Digits) {
    return Shown(Value, Separator, Digits).replace(u'-', QChar(0x2212));
}

// The value a field showing Value stores when it is saved: Value at the 15 digits it is shown in.
inline double AsShown(double Value, char16_t Separator) {
    return ParseNumber(FormatNumber(Value, Separator), Separator).Value;
}
