#pragma once
// Counts in Czech words: the form a noun takes after a number, and the number with its thousands
// set apart as in the window's own messages ("10 000").

#include "model/NumberEntry.h"

#include <QString>

#include <cstddef>

// One after 1, Few after 2 to 4, Many after 0 and 5 or more: "1 položka", "3 položky", "5 položek".
inline QString CzechForm(std::size_t N, const QString& One, const QString& Few, const QString& Many) {
    return N == 1 ? One : (N >= 2 && N <= 4 ? Few : Many);
}

inline QString GroupedCount(std::size_t N) {
    return QString::fromStdU16String(FormatCount(N));
}
