/*
 * Builds 128-bit arithmetic from two 64-bit words, passing carries, borrows and shifted-out bits
 * between them. The operators take their operands by value and return new values. Quotient and
 * remainder both come from DivMod, which runs on the shifts, the comparison and the subtraction
 * defined before it. The alias at the end picks the type, so code written against Unsigned128 must
 * keep to operations both types offer.
 */
#pragma once
// An unsigned 128-bit integer for compilers without unsigned __int128 (32-bit targets such as
// i386): the operations the software extended type uses, with the same results, wrapping modulo
// 2^128. Division is bit by bit; it serves where speed matters less than having the type at all.

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

class TUint128 {
public:
    constexpr TUint128() = default;
    constexpr TUint128(std::uint64_t Value) : Low(Value) {} // NOLINT(google-explicit-constructor)
    constexpr TUint128(std::uint64_t HighPart, std::uint64_t LowPart) : High(HighPart), Low(LowPart) {}
    // Takes the other integer types, so that a negative value is sign-extended as in a built-in
    // conversion: -1 sets both words to all ones instead of leaving High at 0.
    template <std::integral T>
    requires(!std::same_as<T, std::uint64_t>) constexpr TUint128(
        T Value) // NOLINT(google-explicit-constructor)
        : High(SignFill(Value)), Low(static_cast<std::uint64_t>(Value)) {}

    // Narrowing drops High, which is why it has to be asked for with a cast.
    explicit constexpr operator std::uint64_t() const { return Low; }
    explicit constexpr operator int() const { return static_cast<int>(Low); }
    explicit constexpr operator bool() const { return (High | Low) != 0; }

    friend constexpr TUint128 operator~(TUint128 A) { return {~A.High, ~A.Low}; }
    friend constexpr TUint128 operator|(TUint128 A, TUint128 B) { return {A.High | B.High, A.Low | B.Low}; }
    friend constexpr TUint128 operator&(TUint128 A, TUint128 B) { return {A.High & B.High, A.Low & B.Low}; }
    friend constexpr TUint128 operator^(TUint128 A, TUint128 B) { return {A.High ^ B.High, A.Low ^ B.Low}; }
    friend constexpr TUint128 operator+(TUint128 A, TUint128 B) {
        // The low sum has wrapped exactly when it is smaller than an operand, and that is the
        // carry: all ones plus 1 gives 0, so High gains 1.
        const std::uint64_t low = A.Low + B.Low;
        return {A.High + B.High + static_cast<std::uint64_t>(low < A.Low), low};
    }
    friend constexpr TUint128 operator-(TUint128 A, TUint128 B) {
        return {A.High - B.High - static_cast<std::uint64_t>(A.Low < B.Low), A.Low - B.Low};
    }
    friend constexpr TUint128 operator<<(TUint128 A, int Shift) {
        if (Shift >= 128)
            return {};
        if (Shift >= 64)
            return {A.Low << (Shift - 64), 0};
        // A zero shift must leave here, since 64 - Shift below would be 64, an undefined shift for
        // a 64-bit word.
        if (Shift == 0)
            return A;
        return {(A.High << Shift) | (A.Low >> (64 - Shift)), A.Low << Shift};
    }
    friend constexpr TUint128 operator>>(TUint128 A, int Shift) {
        if (Shift >= 128)
            return {};
        if (Shift >= 64)
            return {0, A.High >> (Shift - 64)};
        if (Shift == 0)
            return A;
        return {A.High >> Shift, (A.Low >> Shift) | (A.High << (64 - Shift))};
    }
    friend constexpr TUint128 operator*(TUint128 A, TUint128 B) {
        // The low 128 bits of the product, from 32-bit halves of the low words.
        const std::uint64_t a0 = A.Low & 0xFFFFFFFFu, a1 = A.Low >> 32;
        const std::uint64_t b0 = B.Low & 0xFFFFFFFFu, b1 = B.Low >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        // Three terms below 2^32 cannot overflow 64 bits; what exceeds 32 bits here is the carry
        // that goes into high.
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        const std::uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFFu);
        const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        // A.High * B.High is left out because it counts in units of 2^128, which wrap away.
        return {high + A.High * B.Low + A.Low * B.High, low};
    }
    friend constexpr TUint128 operator/(TUint128 A, TUint128 B) {
        TUint128 remainder;
        return DivMod(A, B, remainder);
    }
    friend constexpr TUint128 operator%(TUint128 A, TUint128 B) {
        TUint128 remainder;
        DivMod(A, B, remainder);
        return remainder;
    }

    friend constexpr bool operator==(TUint128 A, TUint128 B) = default;
    friend constexpr bool operator<(TUint128 A, TUint128 B) {
        return A.High != B.High ? A.High < B.High : A.Low < B.Low;
    }
    friend constexpr bool operator>(TUint128 A, TUint128 B) { return B < A; }
    friend constexpr bool operator<=(TUint128 A, TUint128 B) { return !(B < A); }

    constexpr TUint128& operator<<=(int Shift) { return *this = *this << Shift; }
    constexpr TUint128& operator>>=(int Shift) { return *this = *this >> Shift; }

private:
    template <std::integral T> static constexpr std::uint64_t SignFill(T Value) {
        if constexpr (std::is_signed_v<T>)
            return Value < 0 ? ~std::uint64_t{0} : 0;
        else
            return 0;
    }

    // Schoolbook division, one bit of the quotient per step from the dividend's top bit.
    static constexpr TUint128 DivMod(TUint128 A, TUint128 B, TUint128& Remainder) {
        TUint128 quotient;
        Remainder = TUint128{};
        // For a zero dividend countl_zero gives 64, so top is -1, the loop is skipped and both
        // results stay 0.
        const int top = A.High != 0 ? 127 - std::countl_zero(A.High) : 63 - std::countl_zero(A.Low);
        for (int bit = top; bit >= 0; --bit) {
            // Before this shift Remainder is at most the dividend bits taken so far, 127 at the
            // most, so no bit is lost. For 7 / 2 it becomes 1, 3 and 3, the last two each reduced
            // by 2, giving quotient 3 and remainder 1.
            Remainder = (Remainder << 1) | ((A >> bit) & TUint128{1});
            quotient <<= 1;
            if (!(Remainder < B)) {
                Remainder = Remainder - B;
                quotient = quotient | TUint128{1};
            }
        }
        return quotient;
    }

    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};

// The compiler's own type where it has one, as it is faster; TUint128 elsewhere.
#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Unsigned128;
#else
using Unsigned128 = TUint128;
#endif
