#pragma once
// The item list and the fit's result compared bit for bit, so that a -0 or a NaN payload counts.
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Doubles and 32-bit counts only: no padding bytes for memcmp to trip over.
static_assert(sizeof(TItemList) == 2 * sizeof(TItemList::X) + 2 * sizeof(std::int32_t));
static_assert(sizeof(TFitResult) == 11 * sizeof(double));

template <typename T> bool SameBits(const T& A, const T& B) {
    static_assert(std::is_same_v<T, TItemList> || std::is_same_v<T, TFitResult>);
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(&A, &B, sizeof(T)) == 0;
}
