// The software extended type against the x87 unit, bit for bit and flag for flag.
//
// On x86 every operation runs twice, once in software and once on the x87 unit as the compiler
// uses it for long double, over a table of edge operands and a seeded random sweep. Elsewhere the
// sweep is still checked: a digest of its results, taken on the x87 unit, must come out the same.

#include "model/Extended.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__x86_64__) && __LDBL_MANT_DIG__ == 64
#define REGRESE_HAVE_X87 1
#include <cfenv>
#endif

namespace {

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

TExtended Bits(std::uint16_t SignExponent, std::uint64_t Significand) {
    return TExtended::FromBits(SignExponent, Significand);
}

// The value Significand · 2^(Exponent − 63), Significand's top bit set: Exponent is the one a hex
// literal 0x1.…p+Exponent shows.
TExtended Normal(bool Negative, int Exponent, std::uint64_t Significand) {
    return Bits(static_cast<std::uint16_t>((Negative ? 0x8000 : 0) | (Exponent + TExtended::Bias)),
                Significand);
}

enum class TOp {
    Add,
    Subtract,
    Multiply,
    Divide,
    Less,
    LessEqual,
    Equal,
    ToDouble,
    ToInt64,
    FromDouble,
    FromInt64
};
constexpr TOp BinaryOps[] = {TOp::Add,  TOp::Subtract,  TOp::Multiply, TOp::Divide,
                             TOp::Less, TOp::LessEqual, TOp::Equal};
constexpr TOp UnaryOps[] = {TOp::ToDouble, TOp::ToInt64};

// The outcome of one operation: the result's bits (an extended value, a double, an integer or a
// truth value) and the fault flags it raised.
struct TOutcome {
    std::uint16_t High = 0;
    std::uint64_t Low = 0;
    unsigned Faults = 0;
    bool operator==(const TOutcome&) const = default;
};

TOutcome Of(TExtended E, unsigned Faults) {
    return {E.SignExponent(), E.Significand(), Faults};
}

// A and B are extended operands; a conversion from double or int64 reads the raw 64 bits of
// B's significand as its source.
TOutcome Software(TOp O, TExtended A, TExtended B) {
    ClearExtendedFaults();
    switch (O) {
    case TOp::Add: {
        const TExtended r = A + B;
        return Of(r, ExtendedFaults());
    }
    case TOp::Subtract: {
        const TExtended r = A - B;
        return Of(r, ExtendedFaults());
    }
    case TOp::Multiply: {
        const TExtended r = A * B;
        return Of(r, ExtendedFaults());
    }
    case TOp::Divide: {
        const TExtended r = A / B;
        return Of(r, ExtendedFaults());
    }
    case TOp::Less: {
        const bool r = A < B;
        return {0, r, ExtendedFaults()};
    }
    case TOp::LessEqual: {
        const bool r = A <= B;
        return {0, r, ExtendedFaults()};
    }
    case TOp::Equal: {
        const bool r = A == B;
        return {0, r, ExtendedFaults()};
    }
    case TOp::ToDouble: {
        const double r = static_cast<double>(A);
        return {0, std::bit_cast<std::uint64_t>(r), ExtendedFaults()};
    }
    case TOp::ToInt64: {
        const std::int64_t r = RoundToInt64(A);
        return {0, static_cast<std::uint64_t>(r), ExtendedFaults()};
    }
    case TOp::FromDouble: {
        const TExtended r(std::bit_cast<double>(B.Significand()));
        return Of(r, ExtendedFaults());
    }
    case TOp::FromInt64: {
        const TExtended r(static_cast<std::int64_t>(B.Significand()));
        return Of(r, ExtendedFaults());
    }
    }
    return {};
}

#ifdef REGRESE_HAVE_X87

long double Native(TExtended E) {
    long double v = 0;
    const std::uint64_t sig = E.Significand();
    const std::uint16_t se = E.SignExponent();
    std::memcpy(&v, &sig, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
    return v;
}

TOutcome OfNative(long double V, unsigned Faults) {
    TOutcome o;
    std::memcpy(&o.Low, &V, 8);
    std::memcpy(&o.High, reinterpret_cast<const char*>(&V) + 8, 2);
    o.Faults = Faults;
    return o;
}

// The x87 status word's exception bits, cleared before and read after the operation. The operands
// go through memory that the clearing may touch, and the result through memory that the reading
// may read, so the arithmetic stays between the two.
struct TX87Flags {
    TX87Flags() { asm volatile("fnclex" ::: "memory"); }
    unsigned Read() const {
        std::uint16_t status;
        asm volatile("fnstsw %0" : "=m"(status)::"memory");
        return status & (ExtendedInvalid | ExtendedDivisionByZero | ExtendedOverflow);
    }
};

template <class T> T Launder(T V) {
    asm volatile("" : "+m"(V)::"memory");
    return V;
}

TOutcome X87(TOp O, TExtended EA, TExtended EB) {
    volatile long double a = Native(EA), b = Native(EB);
    volatile std::uint64_t raw = EB.Significand();
    const TX87Flags flags;
    switch (O) {
    case TOp::Add: {
        const long double r = Launder<long double>(a + b);
        return OfNative(r, flags.Read());
    }
    case TOp::Subtract: {
        const long double r = Launder<long double>(a - b);
        return OfNative(r, flags.Read());
    }
    case TOp::Multiply: {
        const long double r = Launder<long double>(a * b);
        return OfNative(r, flags.Read());
    }
    case TOp::Divide: {
        const long double r = Launder<long double>(a / b);
        return OfNative(r, flags.Read());
    }
    case TOp::Less: {
        const bool r = Launder<bool>(a < b);
        return {0, r, flags.Read()};
    }
    case TOp::LessEqual: {
        const bool r = Launder<bool>(a <= b);
        return {0, r, flags.Read()};
    }
    case TOp::Equal: {
        const bool r = Launder<bool>(a == b);
        return {0, r, flags.Read()};
    }
    case TOp::ToDouble: {
        const double r = Launder<double>(static_cast<double>(a));
        return {0, std::bit_cast<std::uint64_t>(r), flags.Read()};
    }
    case TOp::ToInt64: {
        const long long r = Launder<long long>(llrintl(a));
        return {0, static_cast<std::uint64_t>(r), flags.Read()};
    }
    case TOp::FromDouble: {
        const long double r = Launder<long double>(static_cast<long double>(std::bit_cast<double>(raw)));
        return OfNative(r, flags.Read());
    }
    case TOp::FromInt64: {
        const long double r = Launder<long double>(static_cast<long double>(static_cast<std::int64_t>(raw)));
        return OfNative(r, flags.Read());
    }
    }
    return {};
}

#endif

// The sweep's operands: every class of value, with exponents clustered where the rounding of a
// sum, a product, a store to double or a conversion to an integer has its cases, and significands
// that carry or tie.
class TOperandSource {
public:
    explicit TOperandSource(std::uint64_t Seed) : State(Seed) {}

    std::uint64_t Next() {
        // splitmix64: fast and good enough to spread the cases.
        std::uint64_t z = (State += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }

    std::uint64_t Significand() {
        const std::uint64_t r = Next();
        const unsigned k = static_cast<unsigned>(r & 63);
        switch ((r >> 6) & 7) {
        case 0: // a run of ones below the top: carries
            return ~std::uint64_t{0} << k;
        case 1: // the top bit and a few low ones: ties and near-ties
            return IntegerBit | (Next() >> (63 - k / 4)) | (std::uint64_t{1} << k) >> 1;
        case 2: // ones in the top, zeros below: exact results
            return IntegerBit | (Next() & (~std::uint64_t{0} << k));
        case 3:
            return IntegerBit | (std::uint64_t{1} << 10) | (Next() & 0x3ff); // double ties
        default:
            return IntegerBit | Next();
        }
    }

    TExtended Operand(int Near) {
        const std::uint64_t r = Next();
        const std::uint16_t sign = (r & 1) != 0 ? std::uint16_t{0x8000} : std::uint16_t{0};
        const int spread = static_cast<int>((r >> 8) & 127) - 64;
        int exponent;
        switch ((r >> 1) & 31) {
        case 0:
            return Bits(sign, 0);
        case 1:
            return Bits(sign | 0x7fff, IntegerBit);
        case 2:
            return Bits(sign | 0x7fff, IntegerBit | (Next() >> 1) | 1);
        case 3:
            return Bits(sign, Significand() >> (1 + ((r >> 16) % 63)));
        case 4:
            exponent = 1 + std::abs(spread);
            break;
        case 5:
            exponent = 0x7ffe - std::abs(spread);
            break;
        case 6:
        case 7:
            exponent = TExtended::Bias + 1023 + spread / 4;
            break;
        case 8:
        case 9:
            exponent = TExtended::Bias - 1022 - std::abs(spread);
            break;
        case 10:
        case 11:
            exponent = TExtended::Bias + 62 + spread / 8;
            break;
        case 12:
        case 13:
            return TExtended(std::bit_cast<double>(Next()));
        default:
            // Near the other operand, where sums cancel and ties are close.
            exponent = Near + spread / ((r >> 20) & 1 ? 16 : 1);
            break;
        }
        exponent = std::clamp(exponent, 1, 0x7ffe);
        return Bits(static_cast<std::uint16_t>(sign | exponent), Significand());
    }

    // Operands for one operation: A, then B near it.
    void Pair(TExtended& A, TExtended& B) {
        A = Operand(TExtended::Bias + static_cast<int>(Next() % 200) - 100);
        const int near = (A.SignExponent() & 0x7fff) == 0 ? 1 : A.SignExponent() & 0x7fff;
        B = Operand(near);
    }

    // A raw 64-bit source for a conversion from double or int64: B's significand, or any bits.
    TExtended Raw(TExtended B) { return Bits(0, Next() % 2 == 0 ? B.Significand() : Next()); }

private:
    std::uint64_t State;
};

constexpr TOp SweepOps[] = {TOp::Add,      TOp::Subtract,  TOp::Multiply,   TOp::Divide,
                            TOp::Add,      TOp::Subtract,  TOp::Multiply,   TOp::Divide,
                            TOp::Less,     TOp::LessEqual, TOp::Equal,      TOp::ToDouble,
                            TOp::ToDouble, TOp::ToInt64,   TOp::FromDouble, TOp::FromInt64};

// Folds one outcome into a digest.
std::uint64_t Mix(std::uint64_t Digest, const TOutcome& O) {
    for (const std::uint64_t v : {std::uint64_t{O.High}, O.Low, std::uint64_t{O.Faults}}) {
        Digest ^= v;
        Digest *= 0x100000001b3;
        Digest ^= Digest >> 29;
    }
    return Digest;
}

// The sweep from a seed: calls Check(op, a, b) for each operation and returns the digest of the
// software results.
template <class Checker> std::uint64_t Sweep(std::uint64_t Seed, std::int64_t Count, Checker Check) {
    TOperandSource source(Seed);
    std::uint64_t digest = 0xcbf29ce484222325;
    TExtended a, b;
    for (std::int64_t i = 0; i < Count; ++i) {
        if (i % 16 == 0)
            source.Pair(a, b);
        const TOp op = SweepOps[i % 16];
        const TExtended second = op == TOp::FromDouble || op == TOp::FromInt64 ? source.Raw(b) : b;
        const TOutcome soft = Software(op, a, second);
        Check(op, a, second, soft);
        digest = Mix(digest, soft);
    }
    return digest;
}

// The digest of the first DigestCount operations of the sweep from seed 1, as the x87 unit gives them.
constexpr std::int64_t DigestCount = 1 << 20;
constexpr std::uint64_t X87Digest = 0x6a5f5944d4189902;

TEST(TExtended, NamedResults) {
    struct Case {
        const char* Name;
        TExtended Result;
        std::uint16_t High;
        std::uint64_t Low;
    };
    const TExtended one(1), ten(10), three(3);
    const Case cases[] = {
        {"one tenth rounds up in the last place", one / ten, 0x3ffb, 0xcccccccccccccccd},
        {"one third rounds down", one / three, 0x3ffd, 0xaaaaaaaaaaaaaaab},
        {"1 + 2^-64 ties to even, down", one + Normal(false, -64, IntegerBit), 0x3fff, IntegerBit},
        {"(1 + 2^-63) + 2^-64 ties to even, up",
         Normal(false, 0, IntegerBit + 1) + Normal(false, -64, IntegerBit), 0x3fff, IntegerBit + 2},
        {"all ones and half an ulp tie up into the next power of two",
         Normal(false, 0, ~std::uint64_t{0}) + Normal(false, -64, IntegerBit), 0x4000, IntegerBit},
        {"neighbours subtracted, the larger second",
         Normal(false, 0, IntegerBit + 1) - Normal(false, 0, IntegerBit + 3), 0xbfc1, IntegerBit},
        {"neighbours subtracted, all 64 places but the last cancelled",
         Normal(false, 0, IntegerBit + 1) - Normal(false, 0, IntegerBit), 0x3fc0, IntegerBit},
        {"product of 2^64 − 1 significands",
         Normal(false, 0, ~std::uint64_t{0}) * Normal(false, 0, ~std::uint64_t{0}), 0x4000,
         0xfffffffffffffffe},
        {"largest finite doubled overflows", Bits(0x7ffe, ~std::uint64_t{0}) * TExtended(2), 0x7fff,
         IntegerBit},
        {"smallest normal halved is subnormal", Bits(1, IntegerBit) / TExtended(2), 0, IntegerBit >> 1},
        {"smallest subnormal halved ties to zero", Bits(0, 1) / TExtended(2), 0, 0},
        {"three smallest subnormals halved tie up to two", Bits(0, 3) / TExtended(2), 0, 2},
        {"-0 + +0 is +0", TExtended(-0.0) + TExtended(0.0), 0, 0},
        {"-0 - +0 is -0", TExtended(-0.0) - TExtended(0.0), 0x8000, 0},
        {"x − x is +0", TExtended(0.1) - TExtended(0.1), 0, 0},
        {"0 / 0 is the indefinite NaN", TExtended(0) / TExtended(0), 0xffff, 0xc000000000000000},
        {"int64 minimum", TExtended(std::numeric_limits<std::int64_t>::min()), 0xc03e, IntegerBit},
        {"smallest subnormal double", TExtended(0x1p-1074), 0x3bcd, IntegerBit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Result.SignExponent(), c.High);
        EXPECT_EQ(c.Result.Significand(), c.Low);
    }
}

TEST(TExtended, NamedConversionsAndFlags) {
    struct Case {
        const char* Name;
        TExtended Value;
        double Double;
        std::int64_t Integer;
        unsigned DoubleFaults;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"halfway above the largest double overflows", Normal(false, 1023, 0xfffffffffffffc00), inf,
         std::numeric_limits<std::int64_t>::min(), ExtendedOverflow},
        {"just below halfway is the largest double", Normal(false, 1023, 0xfffffffffffffbff),
         std::numeric_limits<double>::max(), std::numeric_limits<std::int64_t>::min(), 0},
        {"2.5 ties to 2", TExtended(2.5), 2.5, 2, 0},
        {"-0.5 ties to 0", TExtended(-0.5), -0.5, 0, 0},
        {"3.5 ties to 4", TExtended(3.5), 3.5, 4, 0},
        {"half the smallest subnormal double ties to zero", Normal(false, -1075, IntegerBit), 0.0, 0, 0},
        {"just over it rounds up", Normal(false, -1075, IntegerBit + 1), 0x1p-1074, 0, 0},
        {"2^63 − 1/2 ties to 2^63, out of range", Normal(false, 62, ~std::uint64_t{0}), 0x1p63,
         std::numeric_limits<std::int64_t>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearExtendedFaults();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(c.Value)),
                  std::bit_cast<std::uint64_t>(c.Double));
        EXPECT_EQ(ExtendedFaults(), c.DoubleFaults);
        EXPECT_EQ(RoundToInt64(c.Value), c.Integer);
    }
}

TEST(TExtended, FaultsAreStickyUntilCleared) {
    ClearExtendedFaults();
    static_cast<void>(TExtended(1) / TExtended(0));
    static_cast<void>(TExtended(1) + TExtended(2));
    EXPECT_EQ(ExtendedFaults(), ExtendedDivisionByZero);
    static_cast<void>(TExtended(0) / TExtended(0));
    EXPECT_EQ(ExtendedFaults(), ExtendedDivisionByZero | ExtendedInvalid);
    ClearExtendedFaults();
    EXPECT_EQ(ExtendedFaults(), 0u);
}

// Every extended operation the sweep makes in software, digested, against the x87 unit's digest.
TEST(TExtended, SweepDigestIsTheX87s) {
    const std::uint64_t digest = Sweep(1, DigestCount, [](TOp, TExtended, TExtended, const TOutcome&) {});
    EXPECT_EQ(digest, X87Digest) << std::hex << digest;
}

#ifdef REGRESE_HAVE_X87

const char* Name(TOp O) {
    constexpr const char* Names[] = {
        "+", "-", "*", "/", "<", "<=", "==", "to double", "to int64", "from double", "from int64"};
    return Names[static_cast<int>(O)];
}

std::string Describe(const TOutcome& O) {
    char text[80];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64 " flags %x", O.High, O.Low, O.Faults);
    return text;
}

std::string Describe(TOp O, TExtended A, TExtended B) {
    char text[120];
    std::snprintf(text, sizeof text, "%s with %04x:%016" PRIx64 " and %04x:%016" PRIx64, Name(O),
                  A.SignExponent(), A.Significand(), B.SignExponent(), B.Significand());
    return text;
}

// Edge operands: both signs of each.
std::vector<TExtended> EdgeOperands() {
    const std::vector<TExtended> positive = {
        Bits(0, 0),                                   // zero
        Bits(0, 1),                                   // smallest subnormal
        Bits(0, 2),                                   //
        Bits(0, IntegerBit - 1),                      // largest subnormal
        Bits(0, IntegerBit >> 1),                     //
        Bits(1, IntegerBit),                          // smallest normal
        Bits(1, ~std::uint64_t{0}),                   //
        Bits(2, IntegerBit),                          //
        Bits(0x7ffe, ~std::uint64_t{0}),              // largest finite
        Bits(0x7ffe, IntegerBit),                     //
        Bits(0x7ffd, ~std::uint64_t{0}),              //
        Normal(false, 0, IntegerBit),                 // one
        Normal(false, 0, IntegerBit + 1),             // one and an ulp
        Normal(false, 0, IntegerBit + 0x400),         // one and half a double ulp
        Normal(false, 0, IntegerBit + 0xc00),         // ties to even upwards on the store to double
        Normal(false, 0, IntegerBit + 0x401),         // just past the double tie
        Normal(false, 0, ~std::uint64_t{0}),          // 2^64 − 1 significand
        Normal(false, -1, IntegerBit),                // one half
        Normal(false, -1, IntegerBit + 1),            //
        Normal(false, 1, 0xc000000000000000),         // three
        Normal(false, 1, 0xa000000000000000),         // 2.5, a tie for the integers
        Normal(false, 2, 0xe000000000000000),         // 7
        Normal(false, -4, 0xcccccccccccccccd),        // 0.1
        Normal(false, 1, 0xaaaaaaaaaaaaaaab),         //
        Normal(false, 63, IntegerBit),                // 2^63, one past the int64 range
        Normal(false, 62, ~std::uint64_t{0}),         // 2^63 − 1/2
        Normal(false, 63, ~std::uint64_t{0}),         // 2^64 − 1
        Normal(false, 64, IntegerBit),                //
        Normal(false, 1023, ~std::uint64_t{0} << 11), // largest double
        Normal(false, 1023, 0xfffffffffffffc00),      // halfway to 2^1024: overflows on the store
        Normal(false, 1023, 0xfffffffffffffbff),      // just below it: the largest double
        Normal(false, 1024, IntegerBit),              //
        Normal(false, -1022, IntegerBit),             // smallest normal double
        Normal(false, -1023, ~std::uint64_t{0}),      // just below it
        Normal(false, -1074, IntegerBit),             // smallest subnormal double
        Normal(false, -1075, IntegerBit),             // half of it: a tie to zero
        Normal(false, -1075, IntegerBit + 1),         // just over half: rounds up
        Normal(false, -1076, ~std::uint64_t{0}),      //
        Normal(false, -1060, 0xabcdef0123456789),     // subnormal double with a tie far down
        Normal(false, -16382, 0xc000000000000001),    //
        Normal(false, 16383, 0xc000000000000001),     //
        Normal(false, 8191, IntegerBit),              // squares to the top of the range
        Normal(false, -8191, IntegerBit),             //
        Bits(0x7fff, IntegerBit),                     // infinity
        Bits(0x7fff, 0xc000000000000000),             // quiet NaN
        Bits(0x7fff, 0xc000000000000001),             //
        Bits(0x7fff, 0x8000000000000001),             // signalling NaN
        Bits(0x7fff, 0xa000000000000000),             //
    };
    std::vector<TExtended> all;
    for (const TExtended e : positive) {
        all.push_back(e);
        all.push_back(-e);
    }
    return all;
}

// Raw 64-bit sources for the conversions from double and from int64.
constexpr std::uint64_t EdgeSources[] = {
    0,
    IntegerBit,
    1,
    0x000fffffffffffff,
    0x0010000000000000,
    0x7fefffffffffffff,
    0x7ff0000000000000,
    0x7ff8000000000000,
    0x7ff0000000000001,
    0x7ff4000000000000,
    0xfff8000000000001,
    0x3ff0000000000000,
    0xbfb999999999999a,
    ~std::uint64_t{0},
    0x7fffffffffffffff,
    0x8000000000000001,
};

// How many operations the sweep makes in the test run; REGRESE_EXTENDED_SWEEP overrides it (the
// long run takes 1000000000). Sanitizers slow it down tenfold, so it is smaller there.
std::int64_t SweepCount() {
    if (const char* text = std::getenv("REGRESE_EXTENDED_SWEEP"))
        return std::strtoll(text, nullptr, 10);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    return 10'000'000;
#else
    return 100'000'000;
#endif
}

void Compare(TOp O, TExtended A, TExtended B, const TOutcome& Soft, int& Failures) {
    const TOutcome hard = X87(O, A, B);
    if (Soft == hard || Failures >= 20)
        return;
    ++Failures;
    ADD_FAILURE() << Describe(O, A, B) << ": software " << Describe(Soft) << ", x87 " << Describe(hard);
}

TEST(ExtendedAgainstX87, EdgeOperands) {
    const std::vector<TExtended> edges = EdgeOperands();
    int failures = 0;
    for (const TExtended a : edges) {
        for (const TOp op : UnaryOps)
            Compare(op, a, a, Software(op, a, a), failures);
        for (const TExtended b : edges)
            for (const TOp op : BinaryOps)
                Compare(op, a, b, Software(op, a, b), failures);
    }
    for (const std::uint64_t raw : EdgeSources)
        for (const TOp op : {TOp::FromDouble, TOp::FromInt64})
            Compare(op, TExtended(), Bits(0, raw), Software(op, TExtended(), Bits(0, raw)), failures);
}

TEST(ExtendedAgainstX87, SweepDigest) {
    int failures = 0;
    std::uint64_t hard = 0xcbf29ce484222325;
    Sweep(1, DigestCount,
          [&](TOp O, TExtended A, TExtended B, const TOutcome&) { hard = Mix(hard, X87(O, A, B)); });
    EXPECT_EQ(hard, X87Digest) << std::hex << hard;
    EXPECT_EQ(failures, 0);
}

TEST(ExtendedAgainstX87, RandomSweep) {
    const std::int64_t count = SweepCount();
    int failures = 0;
    Sweep(2026, count,
          [&](TOp O, TExtended A, TExtended B, const TOutcome& Soft) { Compare(O, A, B, Soft, failures); });
    std::printf("%lld operations compared\n", static_cast<long long>(count));
}

#endif

} // namespace
