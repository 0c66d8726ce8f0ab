// Finite data of every kind through the class chart's axes; aborts when an invariant breaks:
// - NiceScale's range is finite, not empty, and encloses every value;
// - its ticks are finite, strictly increasing, within the range, at least two and at most 12;
// - every tick's label is short enough to read (no three hundred zeros) and is a number;
// - a value snapped to the step stays finite and within a step of where it was.
// The first byte picks how the rest becomes values: raw doubles (every exponent), or a double and
// its neighbours a few ulps away (the spans the doubles barely resolve); the second, the ticks
// asked for. Undefined behaviour is the sanitizers' to find.

#include "chartscale/ChartScale.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* What, const std::vector<double>& Values) {
    std::fprintf(stderr, "invariant broken: %s; values:", What);
    for (double v : Values)
        std::fprintf(stderr, " %a", v);
    std::fprintf(stderr, "\n");
    std::abort();
}

std::vector<double> Values(const std::uint8_t* Data, std::size_t Size, bool Neighbours) {
    std::vector<double> values;
    std::uint64_t bits = 0;
    for (std::size_t at = 0; at + 8 <= Size && values.size() < 64; at += 8) {
        std::memcpy(&bits, Data + at, 8);
        const double v = std::bit_cast<double>(bits);
        if (!std::isfinite(v))
            continue;
        if (!Neighbours || values.empty()) {
            values.push_back(v);
            continue;
        }
        // A few ulps up or down from the first value.
        double moved = values.front();
        for (int i = 0; i < static_cast<int>(bits % 8); ++i)
            moved = std::nextafter(moved, (bits & 8) ? std::numeric_limits<double>::infinity()
                                                     : -std::numeric_limits<double>::infinity());
        if (std::isfinite(moved))
            values.push_back(moved);
    }
    return values;
}

void CheckAxis(const std::vector<double>& Values, int Ticks) {
    const auto [lo, hi] = Values.empty() ? std::pair{1.0, 0.0}
                                         : std::pair{*std::min_element(Values.begin(), Values.end()),
                                                     *std::max_element(Values.begin(), Values.end())};
    const TAxisScale scale = NiceScale(lo, hi, Ticks);
    if (!std::isfinite(scale.Min) || !std::isfinite(scale.Max) || !std::isfinite(scale.Step) ||
        !(scale.Min < scale.Max) || !(scale.Step > 0.0))
        Fail("the range is not a finite, non-empty interval", Values);
    for (double v : Values)
        if (v < scale.Min || v > scale.Max)
            Fail("a value lies outside the range", Values);
    const std::vector<double> ticks = TickValues(scale);
    if (ticks.size() < 2 || ticks.size() > 12)
        Fail("not from 2 to 12 ticks", Values);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (!std::isfinite(ticks[i]) || ticks[i] < scale.Min || ticks[i] > scale.Max)
            Fail("a tick outside the range", Values);
        if (i > 0 && !(ticks[i - 1] < ticks[i]))
            Fail("the ticks do not strictly increase", Values);
        const std::u16string label = TickLabel(ticks[i], scale, u',');
        if (label.empty() || label.size() > 30 ||
            label.find_first_not_of(u"0123456789,\u2212\u00a0·⁰¹²³⁴⁵⁶⁷⁸⁹⁻") != std::u16string::npos)
            Fail("a label that cannot be read", Values);
    }
    for (double v : Values) {
        const double snapped = SnapToStep(v, scale);
        if (!std::isfinite(snapped) || std::fabs(snapped - v) > scale.Step)
            Fail("a snapped value is not finite or moved more than a step", Values);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 2)
        return 0;
    const std::vector<double> values = Values(Data + 2, Size - 2, (Data[0] & 1) != 0);
    CheckAxis(values, static_cast<int>(Data[1]) - 16);
    return 0;
}
