/*
 * Checks TUint128 arithmetic, shifts and comparisons in two ways. A table of hand-worked results
 * covers the places where the two 64-bit halves affect each other, and runs with any compiler.
 * Where the compiler offers its own 128-bit integer, random operands are also run through both
 * types and compared. Both tests split results with Words.
 */
#include "model/Uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

struct TWords {
    std::uint64_t High;
    std::uint64_t Low;
};

// The conversion to 64 bits keeps the low half. The high half relies on the shift by 64, so an
// error in that shift would show up in other cases as well.
TWords Words(TUint128 Value) {
    return {static_cast<std::uint64_t>(Value >> 64), static_cast<std::uint64_t>(Value)};
}

} // namespace

// Exact results where carries, borrows and shifts cross the middle of the number.
TEST(TUint128Test, CarriesCrossTheMiddle) {
    struct Case {
        const char* Name;
        TUint128 Result;
        TWords Expected;
    };
    // The low half full, 2^64 - 1, so adding 1 must carry into the high half. Its square is 2^128
    // - 2^65 + 1, which is high 2^64 - 2 and low 1.
    const TUint128 ones{~std::uint64_t{0}};
    const Case cases[] = {
        {"carry", ones + 1, {1, 0}},
        {"borrow", TUint128{1, 0} - 1, {0, ~std::uint64_t{0}}},
        {"wrap", TUint128{} - 1, {~std::uint64_t{0}, ~std::uint64_t{0}}},
        {"square", ones * ones, {0xFFFFFFFFFFFFFFFEu, 1}},
        {"shift left 63", TUint128{3} << 63, {1, 0x8000000000000000u}},
        {"shift left 64", TUint128{5} << 64, {5, 0}},
        {"shift left 128", TUint128{5} << 128, {0, 0}},
        {"shift right 65", TUint128{6, 0} >> 65, {0, 3}},
        {"shift right 1", TUint128{1, 0} >> 1, {0, 0x8000000000000000u}},
        {"quotient", TUint128{1, 0} / 3, {0, 0x5555555555555555u}},
        {"remainder", TUint128{1, 0} % 3, {0, 1}},
        {"quotient above 64 bits", TUint128{7, 5} / 2, {3, 0x8000000000000002u}},
        {"negative int", TUint128{-1}, {~std::uint64_t{0}, ~std::uint64_t{0}}},
        {"bool", TUint128{true}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Words(c.Result).High, c.Expected.High);
        EXPECT_EQ(Words(c.Result).Low, c.Expected.Low);
    }
    EXPECT_TRUE(TUint128(1, 0) > ones);
    // The high halves decide even though the low half on the left is larger.
    EXPECT_TRUE(TUint128(0, 2) < TUint128(1, 1));
    EXPECT_TRUE(TUint128(0, 2) <= TUint128(1, 1));
    EXPECT_TRUE(TUint128(3, 4) <= TUint128(3, 4));
    EXPECT_FALSE(TUint128(1, 0) <= ones);
    EXPECT_EQ(TUint128(3, 4), TUint128(3, 4));
}

#ifdef __SIZEOF_INT128__
// Where the compiler has the type, every operation agrees with it on many random operands.
TEST(TUint128Test, AgreesWithTheCompilersType) {
    // __extension__ keeps pedantic builds from warning about the non-standard type.
    __extension__ typedef unsigned __int128 Native;
    std::mt19937_64 random(20261215);
    const auto same = [](TUint128 Ours, Native Theirs) {
        const TWords w = Words(Ours);
        return w.High == static_cast<std::uint64_t>(Theirs >> 64) &&
               w.Low == static_cast<std::uint64_t>(Theirs);
    };
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 63 varies the width of the high half, so small and large operands both
        // occur.
        const std::uint64_t ah = random() >> (random() % 64), al = random();
        // Every other divisor fits in 64 bits. Setting the lowest bit keeps b from being zero,
        // which division and remainder need.
        const std::uint64_t bh = i % 2 == 0 ? 0 : random() >> (random() % 64), bl = random() | 1;
        // Stays below 128 because shifting the native type by its full width is undefined; the
        // table above covers 128 for TUint128.
        const int shift = static_cast<int>(random() % 128);
        const TUint128 a{ah, al}, b{bh, bl};
        const Native na = (Native{ah} << 64) | al, nb = (Native{bh} << 64) | bl;
        SCOPED_TRACE(i);
        ASSERT_TRUE(same(a + b, na + nb));
        ASSERT_TRUE(same(a - b, na - nb));
        ASSERT_TRUE(same(a * b, na * nb));
        ASSERT_TRUE(same(a / b, na / nb));
        ASSERT_TRUE(same(a % b, na % nb));
        ASSERT_TRUE(same(a << shift, na << shift));
        ASSERT_TRUE(same(a >> shift, na >> shift));
        ASSERT_TRUE(same(a ^ b, na ^ nb));
        ASSERT_TRUE(same(~a & b, ~na & nb));
        ASSERT_EQ(a < b, na < nb);
        ASSERT_EQ(b <= a, nb <= na);
    }
}
#endif
