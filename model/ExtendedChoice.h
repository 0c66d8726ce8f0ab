#pragma once
// The type every extended-precision formula of the program is written in, chosen at build time.
//
// Where long double is the x87 80-bit format (x86), it is that native type: the x87 unit rounds
// each operation to nearest even at 64 bits and records the faults in its status word. Everywhere
// else, and on x86 too when REGRESE_SOFT_EXTENDED is defined, it is the software TExtended with
// the same bits and the same faults. Both come with the same small set of functions below, so
// that the fit, the number entry and the pixel mapping read the same either way.

#include "model/Extended.h"

#include <cstdint>

#if !defined(REGRESE_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
#define REGRESE_NATIVE_EXTENDED 1
#endif

#ifdef REGRESE_NATIVE_EXTENDED

#include <cfenv>
#include <cmath>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the native choice is the x87 extended format: 64-bit significand, 15-bit exponent");
static_assert(FE_INVALID == ExtendedInvalid && FE_DIVBYZERO == ExtendedDivisionByZero &&
              FE_OVERFLOW == ExtendedOverflow);

using ExtendedReal = long double;

// The fault flags of the floating-point environment, in TExtended's bits (the same on x86).
inline unsigned RaisedFaults() {
    return static_cast<unsigned>(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
}
inline void ClearFaults() {
    std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

inline bool IsNan(long double V) {
    return std::isnan(V);
}
inline bool IsFinite(long double V) {
    return std::isfinite(V);
}
inline bool SignBit(long double V) {
    return std::signbit(V);
}
inline long double Abs(long double V) {
    return std::fabs(V);
}
inline std::int64_t RoundToInt64(long double V) {
    return llrintl(V);
}

// Significand · 2^(Exponent − 63), for constants that need all 64 bits.
constexpr long double MakeExtended(std::uint64_t Significand, int Exponent) {
    long double scale = 1.0L;
    for (int e = Exponent - 63; e > 0; --e)
        scale *= 2.0L;
    for (int e = Exponent - 63; e < 0; ++e)
        scale *= 0.5L;
    return static_cast<long double>(Significand) * scale;
}

#else

using ExtendedReal = TExtended;

inline unsigned RaisedFaults() {
    return ExtendedFaults();
}
inline void ClearFaults() {
    ClearExtendedFaults();
}

// Significand · 2^(Exponent − 63), Significand's top bit set, for constants that need all 64 bits.
constexpr TExtended MakeExtended(std::uint64_t Significand, int Exponent) {
    return TExtended::FromBits(static_cast<std::uint16_t>(Exponent + TExtended::Bias), Significand);
}

#endif
