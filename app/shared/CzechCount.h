#pragma once
// Counts in Czech words: the form a noun takes after a number, and the number with its thousands
// set apart as in the window's own messages ("10 000").

#include "model/NumberEntry.h"

#include <QString>

#include <cstddef>

// CzechForm, the form after a count, is model/NumberEntry.h's, where the class chart finds it too.
inline QString GroupedCount(std::size_t N) {
    return QString::fromStdU16String(FormatCount(N));
}
