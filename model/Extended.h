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
        TExtended e;
        e.Sig = Significand;
        e.SignExp = SignExponent;
        return e;
    }
    constexpr std::uint16_t SignExponent() const { return SignExp; }
    constexpr std::uint64_t Significand() const { return Sig; }

    // Rounded to nearest, ties to even; beyond the double range it becomes an infinity and
    // raises overflow.
    explicit operator double() const;

    [[gnu::always_inline]] friend TExtended operator+(TExtended A, TExtended B) { return Add(A, B, false); }
    [[gnu::always_inline]] friend TExtended operator-(TExtended A, TExtended B) { return Add(A, B, true); }
    friend TExtended operator*(TExtended A, TExtended B);
    friend TExtended operator/(TExtended A, TExtended B);
    friend constexpr TExtended operator-(TExtended A) { return FromBits(A.SignExp ^ SignBitMask, A.Sig); }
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

    friend constexpr bool IsNan(TExtended A) { return A.Exponent() == MaxExponent && (A.Sig << 1) != 0; }
    friend constexpr bool IsFinite(TExtended A) { return A.Exponent() != MaxExponent; }
    friend constexpr bool SignBit(TExtended A) { return (A.SignExp & SignBitMask) != 0; }
    friend constexpr TExtended Abs(TExtended A) { return FromBits(A.SignExp & ~SignBitMask & 0xffff, A.Sig); }
    // The nearest integer, ties to even; a NaN, an infinity or a value outside the 64-bit range
    // raises invalid and gives the integer indefinite, -2^63.
    friend std::int64_t RoundToInt64(TExtended A);

    static constexpr int Bias = 16383;
    static constexpr int MaxExponent = 0x7fff;

private:
    static constexpr std::uint16_t SignBitMask = 0x8000;
    using Wide = Unsigned128;

    constexpr int Exponent() const { return SignExp & MaxExponent; }

    // A finite value as Significand · 2^(Exponent − Bias − 63) with the top bit of the significand
    // set, so that subnormals take exponents below 1; a zero has significand 0.
    struct TUnpacked {
        bool Negative;
        int Exponent;
        std::uint64_t Significand;
    };
    static TUnpacked Unpack(TExtended A) {
        const int e = A.Exponent();
        if (e != 0 || A.Sig == 0)
            return {SignBit(A), e, A.Sig};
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
        return FromBits(static_cast<std::uint16_t>((Negative ? SignBitMask : 0) | Exponent), high);
    }

    // An exponent field of a normal number, neither zero (zeros, subnormals) nor all ones.
    static constexpr bool IsNormalExponent(int Exponent) {
        return static_cast<unsigned>(Exponent - 1) < MaxExponent - 1;
    }
    // An exponent that stays normal when the rounding carries into it.
    static constexpr bool IsRoundedNormal(int Exponent) {
        return static_cast<unsigned>(Exponent - 1) < MaxExponent - 2;
    }
    // Exponents at least 256 places from both ends of the range, where sums of numbers at most 64
    // places apart neither overflow nor become subnormal.
    static constexpr bool IsMidRange(int Exponent) {
        return static_cast<unsigned>(Exponent - 256) <= MaxExponent - 512;
    }
    // Round for a result that neither underflows nor overflows: SignExponent is the result's
    // field before rounding, High has its top bit set and Low holds the exact bits below it.
    static TExtended RoundNormal(int SignExponent, std::uint64_t High, std::uint64_t Low) {
        // Up when above half, or at half with an odd last bit: when the bits below, plus just
        // under half and the last bit, carry.
        const std::uint64_t below = Low + ((std::uint64_t{1} << 63) - 1 + (High & 1));
        const std::uint64_t rounded = High + static_cast<std::uint64_t>(below < Low);
        // All ones rounding up wraps to zero: the significand becomes 2^63 and the exponent grows.
        if (rounded == 0) [[unlikely]]
            return FromBits(static_cast<std::uint16_t>(SignExponent + 1), std::uint64_t{1} << 63);
        return FromBits(static_cast<std::uint16_t>(SignExponent), rounded);
    }

    static void Raise(unsigned Raised);
    static TExtended Overflow(bool Negative);
    // Operations with an infinity or a NaN among the operands, and their faults.
    static TExtended AddSpecial(TExtended A, TExtended B, bool Subtract);
    static TExtended MultiplySpecial(TExtended A, TExtended B);
    static TExtended DivideSpecial(TExtended A, TExtended B);
    static TExtended DivideByZero(TExtended A, TExtended B);
    static bool Unordered(TExtended A, TExtended B, bool Signalling);
    static TExtended FromDoubleSpecial(std::uint64_t Bits);
    static double ToDoubleSpecial(TExtended A);

    static TExtended Add(TExtended A, TExtended B, bool Subtract);
    // Every case Add and the multiplication leave out of their common one.
    static TExtended AddGeneral(TExtended A, TExtended B, bool Subtract);
    static TExtended MultiplyGeneral(TExtended A, TExtended B);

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
    std::uint16_t SignExp = 0;
};

constexpr TExtended::TExtended(std::int64_t Value) {
    if (Value == 0)
        return;
    const bool negative = Value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    const int shift = std::countl_zero(magnitude);
    Sig = magnitude << shift;
    SignExp = static_cast<std::uint16_t>((negative ? SignBitMask : 0) | (Bias + 63 - shift));
}

inline TExtended::TExtended(double Value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(Value);
    // A normal double, exponent field 1 to 7FE: the arithmetic shift brings the sign down to bit
    // 15 beside the exponent field, which then takes this format's bias.
    if ((((bits >> 52) + 1) & 0x7fe) != 0) {
        Sig = (bits << 11) | (std::uint64_t{1} << 63);
        SignExp =
            static_cast<std::uint16_t>(((static_cast<std::int64_t>(bits) >> 52) & 0x87ff) + (Bias - 1023));
        return;
    }
    const std::uint16_t sign = (bits >> 63) != 0 ? SignBitMask : std::uint16_t{0};
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if ((bits & (std::uint64_t{0x7ff} << 52)) == 0) {
        // Zero, or a subnormal double, which is a normal number here.
        if (fraction == 0) {
            SignExp = sign;
            return;
        }
        const int shift = std::countl_zero(fraction);
        Sig = fraction << shift;
        SignExp = static_cast<std::uint16_t>(sign | (1 - 1023 + Bias + 63 - 52 - shift));
    } else {
        *this = FromDoubleSpecial(bits);
    }
}

// Inlined, because the common case is short and comes often; selections written without
// branches, as the signs and magnitudes of a running sum's terms follow no pattern a branch could
// learn.
[[gnu::always_inline]] inline TExtended TExtended::Add(TExtended A, TExtended B, bool Subtract) {
    const int ea = A.Exponent(), eb = B.Exponent();
    const int d = ea - eb;
    // The common case: normal numbers less than 64 places apart, whose exact sum fits 128 bits,
    // and far enough from both ends of the range that the sum stays normal.
    if (IsMidRange(ea) && static_cast<unsigned>(d + 63) <= 126) {
        const auto signExpB = static_cast<std::uint16_t>(B.SignExp ^ (Subtract ? SignBitMask : 0));
        // The larger magnitude first: in the canonical encodings magnitudes order as the exponent
        // fields and then the significands do.
        const bool swap = ((static_cast<Wide>(ea) << 64) | A.Sig) < ((static_cast<Wide>(eb) << 64) | B.Sig);
        const std::uint64_t big = swap ? B.Sig : A.Sig;
        const std::uint64_t small = swap ? A.Sig : B.Sig;
        const std::uint16_t signExp = swap ? signExpB : A.SignExp;
        const int shift = swap ? -d : d;
        // The larger significand's top bit at bit 126, the smaller one below it by the shift; the
        // smaller one negated (in two's complement, all bits flipped and one added) when the signs
        // differ.
        const Wide x = Wide{big} << 63;
        const auto differ = static_cast<std::uint64_t>((A.SignExp ^ signExpB) >> 15);
        const std::uint64_t flip = 0 - differ;
        const Wide y = (Wide{((small >> 1) >> shift) ^ flip} << 64) | ((small << (63 - shift)) ^ flip);
        const Wide sum = x + y + differ;
        const auto high = static_cast<std::uint64_t>(sum >> 64);
        // Unless the difference lost more than 63 places (or is zero).
        if (high != 0) {
            const int zeros = std::countl_zero(high);
            const auto low = static_cast<std::uint64_t>(sum);
            return RoundNormal(signExp + 1 - zeros, (high << zeros) | ((low >> 1) >> (63 - zeros)),
                               low << zeros);
        }
    }
    return AddGeneral(A, B, Subtract);
}

inline TExtended operator*(TExtended A, TExtended B) {
    const int ea = A.Exponent(), eb = B.Exponent();
    if (TExtended::IsNormalExponent(ea) && TExtended::IsNormalExponent(eb)) {
        using Wide = TExtended::Wide;
        const Wide product = Wide{A.Sig} * B.Sig;
        // A product of significands below 2 has its top bit one place lower.
        const auto top = static_cast<int>(product >> 127);
        const int exponent = ea + eb - TExtended::Bias + top;
        if (TExtended::IsRoundedNormal(exponent)) {
            const Wide normalised = product << (1 - top);
            return TExtended::RoundNormal(((A.SignExp ^ B.SignExp) & TExtended::SignBitMask) | exponent,
                                          static_cast<std::uint64_t>(normalised >> 64),
                                          static_cast<std::uint64_t>(normalised));
        }
    }
    return TExtended::MultiplyGeneral(A, B);
}

inline TExtended operator/(TExtended A, TExtended B) {
    if (!IsFinite(A) || !IsFinite(B))
        return TExtended::DivideSpecial(A, B);
    if (B.Sig == 0)
        return TExtended::DivideByZero(A, B);
    const bool negative = SignBit(A) != SignBit(B);
    if (A.Sig == 0)
        return TExtended::FromBits(negative ? TExtended::SignBitMask : 0, 0);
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
    return A.SignExp == B.SignExp && A.Sig == B.Sig;
}

inline TExtended::operator double() const {
    const int e = Exponent();
    // Normal doubles, the common case: exponents −1022 to 1023 before rounding.
    if (static_cast<unsigned>(e - (Bias - 1022)) <= 2045) {
        // Up when the 11 bits below, plus just under half and the last bit kept, carry.
        const std::uint64_t fraction = Sig >> 11;
        const std::uint64_t up = ((Sig & 0x7ff) + 0x3ff + (fraction & 1)) >> 11;
        // The integer bit and a carry out of the fraction run into the exponent field, as they
        // should; past the top exponent they give the bits of infinity, which is an overflow.
        const std::uint64_t bits = (static_cast<std::uint64_t>(e - Bias + 1022) << 52) + fraction + up;
        if (bits >= std::uint64_t{0x7ff} << 52) {
            Raise(ExtendedOverflow);
            return SignBit(*this) ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
        }
        return std::bit_cast<double>(bits | (static_cast<std::uint64_t>(SignExp & SignBitMask) << 48));
    }
    return ToDoubleSpecial(*this);
}
