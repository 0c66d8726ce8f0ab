#pragma once
// The x87 80-bit extended format carried out in software, for processors without it.
//
// A value is a sign, a 15-bit biased exponent and a 64-bit significand whose top bit is the
// explicit integer bit: set for normal numbers, clear for zeros and subnormals (exponent 0), set
// for infinities (significand 2^63) and NaNs (exponent 7FFF). Every operation rounds its exact
// result once to nearest, ties to even, at 64 bits of significand, with gradual underflow, as
// the x87 unit does with precision control at 64 bits and all exceptions masked. Results are
// always in one of these canonical encodings; the x87's unnormals and pseudo-denormals are never
// produced, and FromBits expects none.
//
// The three faults that matter to the program are kept as sticky flags per thread, raised where
// the x87 unit raises them: invalid operation (any operation on a signalling NaN, ∞ − ∞, 0 · ∞,
// 0 / 0, ∞ / ∞, an ordered comparison with any NaN, a conversion to an integer out of range),
// division of a finite non-zero value by zero, and overflow (a rounded result beyond the format's
// range, also when a value is rounded to double). Underflow, denormal operands and inexact
// results are not recorded.

#include "model/Uint128.h"

#include <bit>
#include <cstdint>
#include <limits>

// The bits of the fault flags, the same as the x87 status word's.
enum TExtendedFault : unsigned {
    ExtendedInvalid = 0x01,
    ExtendedDivisionByZero = 0x04,
    ExtendedOverflow = 0x08,
};

// The flags raised on this thread since they were last cleared.
unsigned ExtendedFaults();
void ClearExtendedFaults();

class TExtended {
public:
    constexpr TExtended() = default;
    // Conversions into the format are exact (a signalling NaN is quietened and raises invalid),
    // and implicit, as they are between the built-in floating types.
    TExtended(double Value);
    constexpr TExtended(std::int32_t Value) : TExtended(std::int64_t{Value}) {}
    constexpr TExtended(std::int64_t Value);

    static constexpr TExtended FromBits(std::uint16_t SignExponent, std::uint64_t Significand) {
        return Make(static_cast<std::uint32_t>(SignExponent >> 15), SignExponent & MaxExponent, Significand);
    }
    constexpr std::uint16_t SignExponent() const {
        return static_cast<std::uint16_t>(Neg << 15 | static_cast<std::uint32_t>(Exp));
    }
    constexpr std::uint64_t Significand() const { return Sig; }

    // Rounded to nearest, ties to even; beyond the double range it becomes an infinity and
    // raises overflow.
    explicit operator double() const;

    [[gnu::always_inline]] friend TExtended operator+(TExtended A, TExtended B) { return Add(A, B, 0); }
    [[gnu::always_inline]] friend TExtended operator-(TExtended A, TExtended B) { return Add(A, B, 1); }
    friend TExtended operator*(TExtended A, TExtended B);
    friend TExtended operator/(TExtended A, TExtended B);
    friend constexpr TExtended operator-(TExtended A) { return Make(A.Neg ^ 1, A.Exp, A.Sig); }
    TExtended& operator+=(TExtended B) { return *this = *this + B; }
    TExtended& operator-=(TExtended B) { return *this = *this - B; }
    TExtended& operator*=(TExtended B) { return *this = *this * B; }
    TExtended& operator/=(TExtended B) { return *this = *this / B; }

    // Equality is quiet (invalid only for a signalling NaN); the ordering comparisons raise invalid
    // for every NaN. A NaN is unordered with everything, itself included.
    friend bool operator==(TExtended A, TExtended B);
    friend bool operator<(TExtended A, TExtended B) { return Ordered(A, B) && Less(A, B); }
    friend bool operator>(TExtended A, TExtended B) { return Ordered(A, B) && Less(B, A); }
    friend bool operator<=(TExtended A, TExtended B) { return Ordered(A, B) && !Less(B, A); }
    friend bool operator>=(TExtended A, TExtended B) { return Ordered(A, B) && !Less(A, B); }

    friend constexpr bool IsNan(TExtended A) { return A.Exp == MaxExponent && (A.Sig << 1) != 0; }
    friend constexpr bool IsFinite(TExtended A) { return A.Exp != MaxExponent; }
    friend constexpr bool SignBit(TExtended A) { return A.Neg != 0; }
    friend constexpr TExtended Abs(TExtended A) { return Make(0, A.Exp, A.Sig); }
    // The nearest integer, ties to even; a NaN, an infinity or a value outside the 64-bit range
    // raises invalid and gives the integer indefinite, -2^63.
    friend std::int64_t RoundToInt64(TExtended A);

    static constexpr int Bias = 16383;
    static constexpr int MaxExponent = 0x7fff;

private:
    using Wide = Unsigned128;

    // Negative is 0 or 1, Exponent the field, 0 to 7FFF.
    static constexpr TExtended Make(std::uint32_t Negative, int Exponent, std::uint64_t Significand) {
        TExtended e;
        e.Sig = Significand;
        e.Exp = Exponent;
        e.Neg = Negative;
        return e;
    }
    constexpr int Exponent() const { return Exp; }

    // A finite value as Significand · 2^(Exponent − Bias − 63) with the top bit of the significand
    // set, so that subnormals take exponents below 1; a zero has significand 0.
    struct TUnpacked {
        bool Negative;
        int Exponent;
        std::uint64_t Significand;
    };
    static TUnpacked Unpack(TExtended A) {
        if (A.Exp != 0 || A.Sig == 0)
            return {SignBit(A), A.Exp, A.Sig};
        const int shift = std::countl_zero(A.Sig);
        return {SignBit(A), 1 - shift, A.Sig << shift};
    }

    // Rounds Significand · 2^(Exponent − Bias − 127), whose top bit (bit 127) is set, to the format.
    // A result below the normal range is shifted into a subnormal first, with the bits shifted out
    // kept as one sticky bit, and then rounded once.
    static TExtended Round(bool Negative, int Exponent, Wide Significand) {
        if (Exponent <= 0) {
            const int shift = 1 - Exponent;
            Significand = shift >= 128
                              ? Wide{Significand != 0}
                              : (Significand >> shift) | Wide{(Significand & ((Wide{1} << shift) - 1)) != 0};
            Exponent = 0;
        }
        std::uint64_t high = static_cast<std::uint64_t>(Significand >> 64);
        const std::uint64_t low = static_cast<std::uint64_t>(Significand);
        constexpr std::uint64_t Half = std::uint64_t{1} << 63;
        // Up when above half, or at half with an odd last bit; written without a branch, as the
        // way a rounding goes is as good as random.
        const std::uint64_t up =
            static_cast<std::uint64_t>(low > Half) | (static_cast<std::uint64_t>(low == Half) & high);
        high += up;
        if (high < up) {
            high = Half;
            ++Exponent;
        }
        // A subnormal that rounds up into the integer bit has become the smallest normal number.
        if (Exponent == 0 && (high & Half) != 0)
            Exponent = 1;
        if (Exponent >= MaxExponent)
            return Overflow(Negative);
        return Make(Negative ? 1 : 0, Exponent, high);
    }

    // Exponents at least 256 places from both ends of the range, where sums of numbers at most 64
    // places apart neither overflow nor become subnormal.
    // The bits of a double of exponent field Field (1 to 7FE) and Significand rounded half up at
    // the 53rd bit, without its sign. The integer bit and a carry out of the fraction run into the
    // exponent field, as they should; past the top exponent they give the bits of infinity.
    [[gnu::always_inline]] static std::uint64_t HalfUpDoubleBits(std::uint64_t Significand, int Field) {
        return (static_cast<std::uint64_t>(Field - 1) << 52) + (((Significand >> 10) + 1) >> 1);
    }
    // Whether the 11 bits that rounding to double drops are exactly half, a tie.
    static constexpr bool IsDoubleTie(std::uint64_t Significand) { return (Significand & 0x7ff) == 0x400; }
    static constexpr bool IsMidRange(int Exponent) {
        return static_cast<unsigned>(Exponent - 256) <= MaxExponent - 512;
    }
    // Whether two exponents both lie within 2^12 of the bias, so that their product is normal,
    // also after the rounding carries; one test for both, as an out-of-range one sets high bits.
    static constexpr bool AreProductRange(int First, int Second) {
        constexpr int Low = Bias + 1 - (1 << 12);
        return static_cast<unsigned>((First - Low) | (Second - Low)) < (1u << 13);
    }
    // Round for a result that neither underflows nor overflows: Exponent is the result's field
    // before rounding, High has its top bit set and Low holds the exact bits below it.
    [[gnu::always_inline]] static TExtended RoundNormal(std::uint32_t Negative, int Exponent,
                                                        std::uint64_t High, std::uint64_t Low) {
        // Up when the bits below reach half; a tie, exactly half, then clears the last bit, which
        // leaves it even either way.
        std::uint64_t rounded = High + (Low >> 63);
        if (Low == std::uint64_t{1} << 63) [[unlikely]]
            KeepBranch(rounded &= ~std::uint64_t{1});
        // All ones rounding up wraps to zero: the significand becomes 2^63 and the exponent grows.
        if (rounded == 0) [[unlikely]]
            return Make(Negative, Exponent + 1, std::uint64_t{1} << 63);
        return Make(Negative, Exponent, rounded);
    }
    // Keeps a rare step behind its branch: the compiler cannot look into the empty assembler
    // statement, so it cannot do the step on every pass and select its result with a conditional
    // move, which costs the common case the instructions of the rare one.
    template <class T> [[gnu::always_inline]] static void KeepBranch(T& Value) { asm("" : "+r"(Value)); }

    static void Raise(unsigned Raised);
    static TExtended Overflow(bool Negative);
    // Operations with an infinity or a NaN among the operands, and their faults.
    static TExtended AddSpecial(TExtended A, TExtended B, bool Subtract);
    static TExtended MultiplySpecial(TExtended A, TExtended B);
    static TExtended DivideSpecial(TExtended A, TExtended B);
    static TExtended DivideByZero(TExtended A, TExtended B);
    static bool Unordered(TExtended A, TExtended B, bool Signalling);
    static TExtended FromDoubleSpecial(std::uint64_t Bits);
    // The slow paths take the fields one by one, as a TExtended argument would have to be put
    // together in a register pair also on the fast path that rarely calls them.
    static double ToDoubleSpecial(std::uint64_t Sig, int Exp, std::uint32_t Neg);

    // Subtract is 0 or 1.
    static TExtended Add(TExtended A, TExtended B, std::uint32_t Subtract);
    // Every case Add and the multiplication leave out of their common one.
    static TExtended AddGeneral(TExtended A, TExtended B, bool Subtract);
    static TExtended AddSlow(std::uint64_t SigA, int ExpA, std::uint32_t NegA, std::uint64_t SigB, int ExpB,
                             std::uint32_t NegB);
    static TExtended SubtractSlow(std::uint64_t SigA, int ExpA, std::uint32_t NegA, std::uint64_t SigB,
                                  int ExpB, std::uint32_t NegB);
    static TExtended MultiplySlow(std::uint64_t SigA, int ExpA, std::uint32_t NegA, std::uint64_t SigB,
                                  int ExpB, std::uint32_t NegB);

    static bool Ordered(TExtended A, TExtended B) {
        return (IsFinite(A) && IsFinite(B)) || !Unordered(A, B, true);
    }
    // A < B for two values that are not NaN. In the canonical encodings the magnitudes order as
    // the exponent fields and then the significands do.
    static bool Less(TExtended A, TExtended B) {
        if ((A.Sig | B.Sig) == 0)
            return false;
        if (SignBit(A) != SignBit(B))
            return SignBit(A);
        const Wide a = (static_cast<Wide>(A.Exponent()) << 64) | A.Sig;
        const Wide b = (static_cast<Wide>(B.Exponent()) << 64) | B.Sig;
        return SignBit(A) ? b < a : a < b;
    }

    std::uint64_t Sig = 0;
    // The exponent field and the sign (1 when negative) apart, so that no operation has to take
    // them apart or put them together.
    std::int32_t Exp = 0;
    std::uint32_t Neg = 0;
};

constexpr TExtended::TExtended(std::int64_t Value) {
    if (Value == 0)
        return;
    const bool negative = Value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    const int shift = std::countl_zero(magnitude);
    Sig = magnitude << shift;
    Exp = Bias + 63 - shift;
    Neg = negative ? 1 : 0;
}

[[gnu::always_inline]] inline TExtended::TExtended(double Value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(Value);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    // A normal double, exponent field 1 to 7FE, or a zero; the rest out of line.
    if (static_cast<unsigned>(field - 1) < 0x7fe) [[likely]] {
        Sig = (bits << 11) | (std::uint64_t{1} << 63);
        Exp = field + (Bias - 1023);
        Neg = static_cast<std::uint32_t>(bits >> 63);
    } else if ((bits << 1) == 0) {
        Neg = static_cast<std::uint32_t>(bits >> 63);
    } else {
        *this = FromDoubleSpecial(bits);
    }
}

// Inlined, because the common case is short and comes often.
[[gnu::always_inline]] inline TExtended TExtended::Add(TExtended A, TExtended B, std::uint32_t Subtract) {
    const std::uint32_t negativeB = B.Neg ^ Subtract;
    const int d = A.Exp - B.Exp;
    // The common case: normal numbers less than 64 places apart, whose exact sum fits 128 bits,
    // and far enough from both ends of the range that the sum stays normal.
    if (IsMidRange(A.Exp) && static_cast<unsigned>(d + 63) <= 126) [[likely]] {
        // The larger magnitude first: in the canonical encodings magnitudes order as the exponent
        // fields and then the significands do (the difference of the fields taken from 63 up, so
        // that it compares unsigned). The compiler makes the order a branch, which at one place
        // in a program mostly goes the same way, and which costs less than selecting each value.
        const bool swap = ((static_cast<Wide>(static_cast<std::uint32_t>(d + 63)) << 64) | A.Sig) <
                          ((static_cast<Wide>(63) << 64) | B.Sig);
        const std::uint64_t big = swap ? B.Sig : A.Sig;
        const std::uint64_t small = swap ? A.Sig : B.Sig;
        const int exponent = swap ? B.Exp : A.Exp;
        const std::uint32_t negative = swap ? negativeB : A.Neg;
        const int shift = swap ? -d : d;
        // The larger significand's top bit at bit 126, the smaller one below it by the shift; the
        // smaller one negated (in two's complement, all bits flipped and one added) when the signs
        // differ.
        const std::uint64_t differ = A.Neg ^ negativeB;
        const std::uint64_t flip = 0 - differ;
        const std::uint64_t yLow = (small << (63 - shift)) ^ flip;
        // Added to the larger one in two words. The larger one's low word is its last bit at bit
        // 63, which with the one of the negation, at bit 0, makes a single carry.
        const std::uint64_t low = yLow + ((big << 63) | differ);
        const std::uint64_t high =
            (big >> 1) + (((small >> 1) >> shift) ^ flip) + static_cast<std::uint64_t>(low < yLow);
        // Mostly the sum's top bit stays at bit 126: no carry out of the larger significand, no
        // place lost in a difference; a branch, as at one place in a program that too is mostly
        // so or mostly not.
        if ((high >> 62) == 1) [[likely]]
            return RoundNormal(negative, exponent, (high << 1) | (low >> 63), low << 1);
        // Any other place, unless the difference lost more than 63 (or is zero).
        if (high != 0) {
            const int zeros = std::countl_zero(high);
            return RoundNormal(negative, exponent + 1 - zeros, (high << zeros) | ((low >> 1) >> (63 - zeros)),
                               low << zeros);
        }
    }
    return Subtract != 0 ? SubtractSlow(A.Sig, A.Exp, A.Neg, B.Sig, B.Exp, B.Neg)
                         : AddSlow(A.Sig, A.Exp, A.Neg, B.Sig, B.Exp, B.Neg);
}

[[gnu::always_inline]] inline TExtended operator*(TExtended A, TExtended B) {
    if (TExtended::AreProductRange(A.Exp, B.Exp)) [[likely]] {
        using Wide = TExtended::Wide;
        const Wide product = Wide{A.Sig} * B.Sig;
        const auto high = static_cast<std::uint64_t>(product >> 64);
        const auto low = static_cast<std::uint64_t>(product);
        // A product of significands below 2 has its top bit one place lower.
        const std::uint64_t top = high >> 63;
        const std::uint64_t shift = top ^ 1;
        return TExtended::RoundNormal(A.Neg ^ B.Neg, A.Exp + B.Exp - TExtended::Bias + static_cast<int>(top),
                                      (high << shift) | ((low >> 63) & shift), low << shift);
    }
    return TExtended::MultiplySlow(A.Sig, A.Exp, A.Neg, B.Sig, B.Exp, B.Neg);
}

inline TExtended operator/(TExtended A, TExtended B) {
    if (!IsFinite(A) || !IsFinite(B))
        return TExtended::DivideSpecial(A, B);
    if (B.Sig == 0)
        return TExtended::DivideByZero(A, B);
    const bool negative = SignBit(A) != SignBit(B);
    if (A.Sig == 0)
        return TExtended::Make(negative ? 1 : 0, 0, 0);
    const TExtended::TUnpacked a = TExtended::Unpack(A), b = TExtended::Unpack(B);
    // The quotient of the significands to 128 bits in two long divisions, the top bit at bit 127,
    // and the remainder as a sticky bit.
    using Wide = TExtended::Wide;
    int exponent = a.Exponent - b.Exponent + TExtended::Bias;
    Wide numerator = Wide{a.Significand} << 63;
    if (a.Significand < b.Significand) {
        numerator <<= 1;
        --exponent;
    }
    const Wide high = numerator / b.Significand;
    const Wide next = (numerator % b.Significand) << 64;
    const Wide low = next / b.Significand;
    const bool sticky = next % b.Significand != 0;
    return TExtended::Round(negative, exponent, (high << 64) | low | Wide{sticky});
}

inline bool operator==(TExtended A, TExtended B) {
    if (!IsFinite(A) || !IsFinite(B)) {
        if (TExtended::Unordered(A, B, false))
            return false;
    }
    if ((A.Sig | B.Sig) == 0)
        return true;
    return A.Neg == B.Neg && A.Exp == B.Exp && A.Sig == B.Sig;
}

[[gnu::always_inline]] inline TExtended::operator double() const {
    // The double's exponent field before rounding. Normal doubles below the top binade, the common
    // case, have 1 to 7FD: a carry of the rounding keeps them finite. A tie, which goes to even,
    // is rare and goes out of line too.
    const int field = Exp - (Bias - 1023);
    if (static_cast<unsigned>(field - 1) < 0x7fd && !IsDoubleTie(Sig)) [[likely]]
        return std::bit_cast<double>(HalfUpDoubleBits(Sig, field) | (static_cast<std::uint64_t>(Neg) << 63));
    return ToDoubleSpecial(Sig, Exp, Neg);
}
