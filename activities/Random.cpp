#include "activities/Random.h"

#include <cmath>
#include <utility>

double TRandom::Uniform() {
    return static_cast<double>(Engine() >> 11) * 0x1p-53;
}

std::uint64_t TRandom::Below(std::uint64_t Bound) {
    // The largest multiple of Bound that 2⁶⁴ holds; draws at or above it would favour the small
    // remainders.
    const std::uint64_t rest = (0 - Bound) % Bound;
    std::uint64_t draw = Engine();
    while (draw > ~std::uint64_t{0} - rest)
        draw = Engine();
    return draw % Bound;
}

double TRandom::Normal() {
    if (HasSpare) {
        HasSpare = false;
        return Spare;
    }
    double u = 0.0, v = 0.0, q = 0.0;
    do {
        u = 2.0 * Uniform() - 1.0;
        v = 2.0 * Uniform() - 1.0;
        q = u * u + v * v;
    } while (q >= 1.0 || q == 0.0);
    const double f = std::sqrt(-2.0 * std::log(q) / q);
    Spare = v * f;
    HasSpare = true;
    return u * f;
}

void TRandom::Shuffle(std::span<double> Values) {
    for (std::size_t i = Values.size(); i > 1; --i)
        std::swap(Values[i - 1], Values[static_cast<std::size_t>(Below(i))]); // below i: it fits
}
