#include "model/Extended.h"

namespace {

thread_local unsigned Faults = 0;

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

// The x87's default NaN, the "real indefinite", is negative.
constexpr TExtended Indefinite = TExtended::FromBits(0xffff, IntegerBit | QuietBit);

bool IsSignalling(TExtended A) {
    return IsNan(A) && (A.Significand() & QuietBit) == 0;
}

TExtended Quiet(TExtended A) {
    return TExtended::FromBits(A.SignExponent(), A.Significand() | QuietBit);
}

TExtended Infinity(bool Negative) {
    return TExtended::FromBits(Negative ? 0xffff : 0x7fff, IntegerBit);
}

TExtended Zero(bool Negative) {
    return TExtended::FromBits(Negative ? 0x8000 : 0, 0);
}

} // namespace

unsigned ExtendedFaults() {
    return Faults;
}

void ClearExtendedFaults() {
    Faults = 0;
}

void TExtended::Raise(unsigned Raised) {
    Faults |= Raised;
}

TExtended TExtended::Overflow(bool Negative) {
    Raise(ExtendedOverflow);
    return Infinity(Negative);
}

namespace {

// The x87's choice when an operand is a NaN: a quiet NaN before a signalling one, of two alike
// the one with the larger significand, the result always quiet; a signalling NaN raises invalid.
TExtended PropagateNan(TExtended A, TExtended B, void (*Raise)(unsigned)) {
    if (IsSignalling(A) || IsSignalling(B))
        Raise(ExtendedInvalid);
    if (!IsNan(B))
        return Quiet(A);
    if (!IsNan(A))
        return Quiet(B);
    const bool quietA = !IsSignalling(A), quietB = !IsSignalling(B);
    if (quietA != quietB)
        return quietA ? A : B;
    if (A.Significand() != B.Significand())
        return Quiet(A.Significand() > B.Significand() ? A : B);
    return Quiet(SignBit(A) ? B : A);
}

} // namespace

TExtended TExtended::AddSpecial(TExtended A, TExtended B, bool Subtract) {
    if (IsNan(A) || IsNan(B))
        return PropagateNan(A, B, Raise);
    const bool negativeB = SignBit(B) != Subtract;
    if (IsFinite(A))
        return Infinity(negativeB);
    if (IsFinite(B) || SignBit(A) == negativeB)
        return A;
    Raise(ExtendedInvalid);
    return Indefinite;
}

TExtended TExtended::MultiplySpecial(TExtended A, TExtended B) {
    if (IsNan(A) || IsNan(B))
        return PropagateNan(A, B, Raise);
    if (A.Sig == 0 || B.Sig == 0) {
        Raise(ExtendedInvalid);
        return Indefinite;
    }
    return Infinity(SignBit(A) != SignBit(B));
}

TExtended TExtended::DivideSpecial(TExtended A, TExtended B) {
    if (IsNan(A) || IsNan(B))
        return PropagateNan(A, B, Raise);
    const bool negative = SignBit(A) != SignBit(B);
    if (IsFinite(A))
        return Zero(negative);
    if (IsFinite(B))
        return Infinity(negative);
    Raise(ExtendedInvalid);
    return Indefinite;
}

TExtended TExtended::DivideByZero(TExtended A, TExtended B) {
    if (A.Sig == 0) {
        Raise(ExtendedInvalid);
        return Indefinite;
    }
    Raise(ExtendedDivisionByZero);
    return Infinity(SignBit(A) != SignBit(B));
}

TExtended TExtended::AddGeneral(TExtended A, TExtended B, bool Subtract) {
    if (!IsFinite(A) || !IsFinite(B))
        return AddSpecial(A, B, Subtract);
    if (Subtract)
        B = -B;
    if (B.Sig == 0) {
        // x + 0 is x, except that −0 + +0 is +0 when rounding to nearest.
        if (A.Sig == 0)
            return Make(A.Neg & B.Neg, 0, 0);
        return A;
    }
    if (A.Sig == 0)
        return B;
    const TUnpacked first = Unpack(A), second = Unpack(B);
    // The larger magnitude first.
    const bool swap = first.Exponent < second.Exponent ||
                      (first.Exponent == second.Exponent && first.Significand < second.Significand);
    const TUnpacked a{swap ? second.Negative : first.Negative, swap ? second.Exponent : first.Exponent,
                      swap ? second.Significand : first.Significand};
    const TUnpacked b{swap ? first.Negative : second.Negative, swap ? first.Exponent : second.Exponent,
                      swap ? first.Significand : second.Significand};
    // Both significands sit with their top bit at bit 126, leaving room for a carry above and 63
    // bits below; the smaller one shifts right, the bits it loses beyond bit 0 kept as one sticky
    // bit. Only an alignment of more than 63 places loses bits, and then the difference loses at
    // most one leading place, so the sticky bit stays far below the rounding position.
    const Wide x = Wide{a.Significand} << 63;
    Wide y = Wide{b.Significand} << 63;
    const int d = a.Exponent - b.Exponent;
    if (d >= 128)
        y = 1;
    else if (d > 63)
        y = (y >> d) | Wide{(y & ((Wide{1} << d) - 1)) != 0};
    else
        y >>= d;
    // x − y as x + (−y) in two's complement; x ≥ y, so nothing wraps.
    const Wide flip = a.Negative == b.Negative ? 0 : ~Wide{0};
    const Wide sum = x + ((y ^ flip) - flip);
    if (sum == 0)
        return TExtended();
    const std::uint64_t high = static_cast<std::uint64_t>(sum >> 64);
    const int zeros =
        high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    return Round(a.Negative, a.Exponent + 1 - zeros, sum << zeros);
}

TExtended TExtended::AddSlow(std::uint64_t SigA, int ExpA, std::uint32_t NegA, std::uint64_t SigB, int ExpB,
                             std::uint32_t NegB) {
    return AddGeneral(Make(NegA, ExpA, SigA), Make(NegB, ExpB, SigB), false);
}

TExtended TExtended::SubtractSlow(std::uint64_t SigA, int ExpA, std::uint32_t NegA, std::uint64_t SigB,
                                  int ExpB, std::uint32_t NegB) {
    return AddGeneral(Make(NegA, ExpA, SigA), Make(NegB, ExpB, SigB), true);
}

TExtended TExtended::MultiplySlow(std::uint64_t SigA, int ExpA, std::uint32_t NegA, std::uint64_t SigB,
                                  int ExpB, std::uint32_t NegB) {
    const TExtended A = Make(NegA, ExpA, SigA), B = Make(NegB, ExpB, SigB);
    if (!IsFinite(A) || !IsFinite(B))
        return MultiplySpecial(A, B);
    const bool negative = SignBit(A) != SignBit(B);
    if (A.Sig == 0 || B.Sig == 0)
        return Make(negative ? 1 : 0, 0, 0);
    const TUnpacked a = Unpack(A), b = Unpack(B);
    Wide product = Wide{a.Significand} * b.Significand;
    // A product of significands below 2 has its top bit one place lower.
    const int low = 1 - static_cast<int>(product >> 127);
    product <<= low;
    const int exponent = a.Exponent + b.Exponent - Bias + 1 - low;
    return Round(negative, exponent, product);
}

bool TExtended::Unordered(TExtended A, TExtended B, bool Signalling) {
    if (!IsNan(A) && !IsNan(B))
        return false;
    if (Signalling || IsSignalling(A) || IsSignalling(B))
        Raise(ExtendedInvalid);
    return true;
}

// Subnormal doubles, which are normal numbers here, infinities and NaNs.
TExtended TExtended::FromDoubleSpecial(std::uint64_t Bits) {
    const std::uint64_t fraction = Bits & ((std::uint64_t{1} << 52) - 1);
    const auto negative = static_cast<std::uint32_t>(Bits >> 63);
    if ((Bits & (std::uint64_t{0x7ff} << 52)) == 0) {
        const int shift = std::countl_zero(fraction);
        return Make(negative, 1 - 1023 + Bias + 63 - 52 - shift, fraction << shift);
    }
    const TExtended e = Make(negative, MaxExponent, IntegerBit | (fraction << 11));
    if (fraction == 0)
        return e;
    if (IsSignalling(e))
        Raise(ExtendedInvalid);
    return Quiet(e);
}

// Zeros, infinities, NaNs, ties, the top binade of the doubles, where the rounding may overflow,
// and finite values outside the range of normal doubles.
double TExtended::ToDoubleSpecial(std::uint64_t Sig, int Exp, std::uint32_t Neg) {
    const TExtended A = Make(Neg, Exp, Sig);
    const std::uint64_t sign = SignBit(A) ? std::uint64_t{1} << 63 : 0;
    constexpr std::uint64_t InfinityBits = std::uint64_t{0x7ff} << 52;
    const int field = Exp - (Bias - 1023);
    if (static_cast<unsigned>(field - 1) < 0x7fe) {
        std::uint64_t bits = HalfUpDoubleBits(Sig, field);
        if (IsDoubleTie(Sig))
            bits &= ~std::uint64_t{1};
        if (bits == InfinityBits)
            Raise(ExtendedOverflow);
        return std::bit_cast<double>(sign | bits);
    }
    if (!IsFinite(A)) {
        if (!IsNan(A))
            return std::bit_cast<double>(sign | InfinityBits);
        if (IsSignalling(A))
            Raise(ExtendedInvalid);
        return std::bit_cast<double>(sign | InfinityBits | (std::uint64_t{1} << 51) |
                                     ((A.Sig >> 11) & ((std::uint64_t{1} << 52) - 1)));
    }
    if (A.Sig == 0)
        return std::bit_cast<double>(sign);
    const TUnpacked a = Unpack(A);
    const int exponent = a.Exponent - Bias;
    if (exponent > 1023) {
        Raise(ExtendedOverflow);
        return std::bit_cast<double>(sign | InfinityBits);
    }
    // A subnormal double or zero: the significand keeps the bits from 2^-1074 up.
    const int shift = -1011 - exponent;
    if (shift > 64)
        return std::bit_cast<double>(sign);
    const std::uint64_t kept = shift == 64 ? 0 : a.Significand >> shift;
    const std::uint64_t rest =
        shift == 64 ? a.Significand : a.Significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Rounding up into bit 52 gives the smallest normal double, whose bits these are too.
    const bool up = rest > half || (rest == half && (kept & 1) != 0);
    return std::bit_cast<double>(sign | (kept + (up ? 1 : 0)));
}

std::int64_t RoundToInt64(TExtended A) {
    constexpr std::int64_t IntegerIndefinite = std::numeric_limits<std::int64_t>::min();
    if (!IsFinite(A)) {
        TExtended::Raise(ExtendedInvalid);
        return IntegerIndefinite;
    }
    if (A.Sig == 0)
        return 0;
    const TExtended::TUnpacked a = TExtended::Unpack(A);
    const int exponent = a.Exponent - TExtended::Bias;
    if (exponent > 63) {
        TExtended::Raise(ExtendedInvalid);
        return IntegerIndefinite;
    }
    // Below one half in magnitude everything rounds to zero.
    if (exponent < -1)
        return 0;
    const int shift = 63 - exponent;
    std::uint64_t magnitude = a.Significand;
    if (shift > 0) {
        const std::uint64_t kept = shift == 64 ? 0 : a.Significand >> shift;
        const std::uint64_t rest =
            shift == 64 ? a.Significand : a.Significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        magnitude = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
    }
    if (magnitude > IntegerBit || (magnitude == IntegerBit && !a.Negative)) {
        TExtended::Raise(ExtendedInvalid);
        return IntegerIndefinite;
    }
    return a.Negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}
