/*
 * Turns a range of values into an axis with round steps, and that axis into tick positions, labels
 * and snapped values. NiceScale builds the TAxisScale; TickValues and SnapToStep recover the 1, 2
 * or 5 from its Step and Power, which must therefore agree. Positions are whole numbers of
 * 10^Power, scaled once at the end, so rounding errors do not add up from tick to tick.
 */
#include "classchart/ChartScale.h"

#include <charconv>
#include <cmath>

namespace {

// Units × 10^Power, correctly rounded: a negative power divides by an exact power of ten
// (exact up to 10^22), so 3 × 10^-1 is the double nearest 0.3.
double Decimal(double Units, int Power) {
    return Power < 0 ? Units / std::pow(10.0, -Power) : Units * std::pow(10.0, Power);
}

// The multiple of 10^Power that makes a step of Step: 1, 2 or 5.
double Multiple(const TAxisScale& Scale) {
    return std::nearbyint(Scale.Step / std::pow(10.0, Scale.Power));
}

} // namespace

TAxisScale NiceScale(double Lo, double Hi, int Ticks) {
    // Written as a negation so that a NaN at either end also lands on the default axis.
    if (!(Lo <= Hi)) {
        Lo = 0.0;
        Hi = 10.0;
    }
    if (Lo == Hi) {
        // 4 alone becomes 2 to 6, and 0 alone becomes -1 to 1.
        const double half = Lo == 0.0 ? 1.0 : std::fabs(Lo) / 2.0;
        Lo -= half;
        Hi += half;
    }
    double span = Hi - Lo;
    // Values near the ends of the double range: the axis spans what it can without overflowing.
    if (!std::isfinite(span) || span > 1e300) {
        Lo = std::fmax(Lo, -1e300);
        Hi = std::fmin(Hi, 1e300);
        span = Hi - Lo;
    }
    Lo -= span / 20.0;
    Hi += span / 20.0;
    const double raw = (Hi - Lo) / static_cast<double>(Ticks < 2 ? 2 : Ticks);
    int power = static_cast<int>(std::floor(std::log10(raw)));
    const double fraction = raw / std::pow(10.0, power);
    double multiple = 10.0;
    // For 0 to 10 and 5 ticks the margin gives -0.5 to 10.5, raw and fraction are 2.2, and the
    // step becomes 2; rounding outwards then puts the ends at -2 and 12.
    if (fraction < 1.5)
        multiple = 1.0;
    else if (fraction < 3.5)
        multiple = 2.0;
    else if (fraction < 7.5)
        multiple = 5.0;
    // Ten units of one power are one unit of the next: a raw step of 8 becomes 10 with Power 1.
    if (multiple == 10.0) {
        multiple = 1.0;
        ++power;
    }
    const double step = Decimal(multiple, power);
    const double first = std::floor(Lo / step);
    const double last = std::ceil(Hi / step);
    return {Decimal(first * multiple, power), Decimal(last * multiple, power), step, power};
}

std::vector<double> TickValues(const TAxisScale& Scale) {
    const double multiple = Multiple(Scale);
    const double first = std::nearbyint(Scale.Min / Scale.Step);
    const double last = std::nearbyint(Scale.Max / Scale.Step);
    std::vector<double> ticks;
    // Never more ticks than a screen can show, whatever a degenerate scale says.
    for (double n = first; n <= last && ticks.size() < 1000; n += 1.0)
        ticks.push_back(Decimal(n * multiple, Scale.Power));
    return ticks;
}

std::u16string TickLabel(double Value, const TAxisScale& Scale, char16_t Separator) {
    const int decimals = Scale.Power < 0 ? -Scale.Power : 0;
    char buffer[400];
    const double shown = Value == 0.0 ? 0.0 : Value; // no "-0"
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(shown), std::chars_format::fixed, decimals);
    std::u16string label;
    if (shown < 0.0)
        label += u'\u2212';
    for (const char* c = buffer; c != result.ptr; ++c)
        label += *c == '.' ? Separator : static_cast<char16_t>(*c);
    return label;
}

double SnapToStep(double Value, const TAxisScale& Scale) {
    const double multiple = Multiple(Scale);
    // With a step of 0.5 the quantum is 0.005: 2.3478261 is about 469.57 quanta, rounds to 470 and
    // returns as 2350 / 1000 = 2.35.
    const double quantum = Decimal(multiple, Scale.Power - 2);
    const double units = std::nearbyint(Value / quantum);
    return Decimal(units * multiple, Scale.Power - 2);
}

double SumOfSquares(std::span<const double> X, std::span<const double> Y, double Slope, double Intercept) {
    long double sum = 0.0L;
    for (std::size_t i = 0; i < X.size() && i < Y.size(); ++i) {
        const long double d = static_cast<long double>(Y[i]) -
                              (static_cast<long double>(Slope) * X[i] + static_cast<long double>(Intercept));
        sum += d * d;
    }
    return static_cast<double>(sum);
}
