#include "chartscale/ChartScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The largest power of ten whose double is finite and exact enough to take in one operation.
constexpr int OneStepPower = 300;

// Units × 10^Power, correctly rounded where |Power| ≤ 22: a negative power divides by an exact
// power of ten, so 3 × 10^-1 is the double nearest 0.3. Beyond ±300 the power is taken in two
// steps, since 10^Power itself is no double there (10^-330 is 0, 10^310 infinite).
double Decimal(double Units, int Power) {
    if (Power < -OneStepPower)
        return Units / std::pow(10.0, OneStepPower) / std::pow(10.0, -Power - OneStepPower);
    if (Power > OneStepPower)
        return Units * std::pow(10.0, OneStepPower) * std::pow(10.0, Power - OneStepPower);
    return Power < 0 ? Units / std::pow(10.0, -Power) : Units * std::pow(10.0, Power);
}

// The multiple of 10^Power that makes a step of Step: 1, 2 or 5.
double Multiple(const TAxisScale& Scale) {
    return std::nearbyint(Decimal(Scale.Step, -Scale.Power));
}

// At most this many ticks on an axis: more would not be read, and the labels would touch.
constexpr double MaxTicks = 12.0;

// The distance of neighbouring doubles at the larger end of the range: a step of a few of them is
// the finest whose ticks are still distinct doubles, each rounded as it is.
double Ulp(double Lo, double Hi) {
    const double m = std::fmax(std::fabs(Lo), std::fabs(Hi));
    return m - std::nextafter(m, 0.0);
}

// A value moved by Delta, held within the doubles (Delta never overflows, the sum may).
double Moved(double Value, double Delta) {
    const double moved = Value + Delta;
    return std::isfinite(moved) ? moved : std::copysign(std::numeric_limits<double>::max(), moved);
}

// The first tick at or above Value (Up), or the last at or below it: the quotient rounded, then
// corrected for the rounding of the division itself by looking at the ticks beside it. The value is
// scaled by the power rather than divided by the step, which among the denormals is no more than a
// few bits of a power of ten.
double Index(double Value, double Multiple, int Power, bool Up) {
    const double quotient = Decimal(Value, -Power) / Multiple;
    double n = Up ? std::ceil(quotient) : std::floor(quotient);
    // Beyond 2^52 neighbouring integers are no longer all doubles; no scale of ours gets there.
    if (!(std::fabs(n) < 0x1p52))
        return n;
    const auto tick = [&](double I) { return Decimal(I * Multiple, Power); };
    if (Up) {
        if (tick(n) < Value)
            n += 1.0;
        else if (tick(n - 1.0) >= Value)
            n -= 1.0;
    } else {
        if (tick(n) > Value)
            n -= 1.0;
        else if (tick(n + 1.0) <= Value)
            n += 1.0;
    }
    return n;
}

struct TStep {
    double Multiple;
    int Power;
};

// The next coarser nice step: 1 → 2 → 5 → 10.
TStep Coarser(TStep Step) {
    if (Step.Multiple == 1.0)
        return {2.0, Step.Power};
    if (Step.Multiple == 2.0)
        return {5.0, Step.Power};
    return {1.0, Step.Power + 1};
}

// The nice step nearest a tick distance of Span / Ticks, from their logarithms, so that neither a
// span of denormals nor one near the largest double overflows or vanishes on the way.
TStep NiceStep(double Span, int Ticks) {
    const double raw = std::log10(Span) - std::log10(static_cast<double>(Ticks));
    int power = static_cast<int>(std::floor(raw));
    const double fraction = std::pow(10.0, raw - power);
    double multiple = 10.0;
    if (fraction < 1.5)
        multiple = 1.0;
    else if (fraction < 3.5)
        multiple = 2.0;
    else if (fraction < 7.5)
        multiple = 5.0;
    if (multiple == 10.0) {
        multiple = 1.0;
        ++power;
    }
    return {multiple, power};
}

} // namespace

TAxisScale NiceScale(double Lo, double Hi, int Ticks) {
    constexpr double largest = std::numeric_limits<double>::max();
    if (!(Lo <= Hi) || !std::isfinite(Lo) || !std::isfinite(Hi)) {
        Lo = 0.0;
        Hi = 10.0;
    }
    if (Lo == Hi) {
        const double half = Lo == 0.0 ? 1.0 : std::fabs(Lo) / 2.0;
        Lo = Moved(Lo, -half);
        Hi = Moved(Hi, half);
        // Half the smallest denormal is no double: the neighbours then.
        if (Lo == Hi) {
            Lo = std::nextafter(Lo, -largest);
            Hi = std::nextafter(Hi, largest);
        }
    }
    // Halves, so that the span of -1e308 to 1e308 does not overflow; a span of denormals, whose
    // halves may round away, is taken whole.
    const double halfSpan = Hi / 2.0 - Lo / 2.0;
    const double span = std::isfinite(Hi - Lo) ? Hi - Lo : 2.0 * halfSpan;
    const double margin = std::isfinite(span) ? span / 20.0 : halfSpan / 10.0;
    const double lo = Moved(Lo, -margin), hi = Moved(Hi, margin);
    // The ticks cut the range with its margins.
    const double widened = hi - lo;
    TStep step = NiceStep(std::isfinite(widened) ? widened : largest, Ticks < 2 ? 2 : Ticks);
    // Never finer than a few doubles apart, so that the ticks stay distinct and the quotients
    // below stay exact: a span of a few ulps gets the finest axis the doubles there allow.
    const double finest = 8.0 * Ulp(Lo, Hi);
    while (Decimal(step.Multiple, step.Power) < finest)
        step = Coarser(step);
    for (;;) {
        const double size = Decimal(step.Multiple, step.Power);
        const auto tick = [&step](double N) { return Decimal(N * step.Multiple, step.Power); };
        double first = Index(lo, step.Multiple, step.Power, false);
        double last = Index(hi, step.Multiple, step.Power, true);
        // An end beyond the largest double is no tick: the axis ends at the largest double. Two
        // ticks at least, the second taken on the side where the doubles go on.
        double shownFirst = std::isfinite(tick(first)) ? first : first + 1.0;
        double shownLast = std::isfinite(tick(last)) ? last : last - 1.0;
        if (shownLast < shownFirst + 1.0) {
            if (std::isfinite(tick(shownFirst + 1.0)))
                last = shownLast = shownFirst + 1.0;
            else
                first = shownFirst = shownFirst - 1.0;
        }
        if (shownLast - shownFirst + 1.0 <= MaxTicks || !std::isfinite(size)) {
            const double min = tick(first), max = tick(last);
            return {std::isfinite(min) ? min : -largest, std::isfinite(max) ? max : largest, size,
                    step.Power};
        }
        step = Coarser(step);
    }
}

std::vector<double> TickValues(const TAxisScale& Scale) {
    const double multiple = Multiple(Scale);
    // The multiples of the step from Min to Max; an end that is no tick (the largest double) is
    // left without one.
    const double first = Index(Scale.Min, multiple, Scale.Power, true);
    const double last = Index(Scale.Max, multiple, Scale.Power, false);
    std::vector<double> ticks;
    // Never more ticks than a screen can show, whatever a degenerate scale says.
    for (double n = first; n <= last && ticks.size() < 1000; n += 1.0)
        ticks.push_back(Decimal(n * multiple, Scale.Power));
    return ticks;
}

namespace {

// Tick labels of an axis below 10^-4 or from 10^9 up are written as a number times a power of ten
// ("5·10⁻³²⁴", "1,5·10³⁰⁵"): three hundred zeros, or twelve, are no number a class can read.
constexpr int SmallestPlainExponent = -4;
constexpr int LargestPlainExponent = 8;

void AppendDigits(std::u16string& Label, const char* First, const char* Last, char16_t Separator) {
    for (const char* c = First; c != Last; ++c)
        Label += *c == '.' ? Separator : *c == '-' ? u'\u2212' : static_cast<char16_t>(*c);
}

// The whole part in groups of three from five digits on, set apart by a no-break space
// ("600 000 000", "12 500", but "2024"), as Czech writes numbers.
void AppendGrouped(std::u16string& Label, const char* First, const char* Last, char16_t Separator) {
    const char* point = std::find(First, Last, '.');
    const auto whole = point - First;
    for (const char* c = First; c != point; ++c) {
        const auto left = whole - (c - First);
        if (c != First && whole >= 5 && left % 3 == 0)
            Label += u'\u00a0';
        Label += static_cast<char16_t>(*c);
    }
    AppendDigits(Label, point, Last, Separator);
}

constexpr char16_t Superscripts[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";

// The decimal exponent of a value other than zero: 2 for 123, -3 for 0.005.
int ExponentOf(double Magnitude) {
    return static_cast<int>(std::floor(std::log10(Magnitude)));
}

} // namespace

std::u16string TickLabel(double Value, const TAxisScale& Scale, char16_t Separator) {
    char buffer[400];
    const double shown = Value == 0.0 ? 0.0 : Value; // no "-0"
    std::u16string label;
    if (shown < 0.0)
        label += u'\u2212';
    const double magnitude = std::fabs(shown);
    // One form for the whole axis, chosen by its larger end.
    const double end = std::fmax(std::fabs(Scale.Min), std::fabs(Scale.Max));
    const int axis = end > 0.0 && std::isfinite(end) ? ExponentOf(end) : 0;
    if (axis >= SmallestPlainExponent && axis <= LargestPlainExponent) {
        const int decimals = Scale.Power < 0 ? -Scale.Power : 0;
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals);
        AppendGrouped(label, buffer, result.ptr, Separator);
        return label;
    }
    if (magnitude == 0.0)
        return u"0";
    // As many digits as the step needs, and the exponent without leading zeros.
    const int digits = std::clamp(ExponentOf(magnitude) - Scale.Power, 0, 16);
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    // A power of ten whole reads 1·10¹³, not 1,0·10¹³, beside 9·10¹².
    std::size_t last = e;
    if (text.substr(0, e).find('.') != std::string_view::npos) {
        while (text[last - 1] == '0')
            --last;
        if (text[last - 1] == '.')
            --last;
    }
    AppendDigits(label, text.data(), text.data() + last, Separator);
    label += u"·10";
    if (text[e + 1] == '-')
        label += u'⁻';
    std::string_view power = text.substr(e + 2);
    while (power.size() > 1 && power.front() == '0')
        power.remove_prefix(1);
    for (char c : power)
        label += Superscripts[c - '0'];
    return label;
}

double SnapToStep(double Value, const TAxisScale& Scale) {
    const double multiple = Multiple(Scale);
    const int power = Scale.Power - 2;
    // Far down among the denormals a hundredth of the step has few bits left; the value is scaled
    // up by the power instead, as the ticks are counted.
    const double units = power < -OneStepPower ? std::nearbyint(Decimal(Value, -power) / multiple)
                                               : std::nearbyint(Value / Decimal(multiple, power));
    const double snapped = Decimal(units * multiple, power);
    // Where a hundredth of the step is finer than the doubles there (or the value is at the end of
    // them), the value stays as it is.
    if (!std::isfinite(units) || std::fabs(units) > 0x1p52 || !std::isfinite(snapped))
        return Value;
    return snapped;
}

double SnapToDigits(double Value, const TAxisScale& Scale, int Digits) {
    const double end = std::fmax(std::fabs(Scale.Min), std::fabs(Scale.Max));
    if (!(end > 0.0) || !std::isfinite(end))
        return SnapToStep(Value, Scale);
    const int power = ExponentOf(end) - std::max(Digits, 1) + 1;
    if (power <= Scale.Power - 2)
        return SnapToStep(Value, Scale);
    const double snapped = Decimal(std::nearbyint(Decimal(Value, -power)), power);
    return std::isfinite(snapped) ? snapped : Value;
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
