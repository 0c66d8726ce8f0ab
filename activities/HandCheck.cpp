/*
 * Reads the pupil's texts as numbers with a precision and gives each step of the calculation a
 * verdict. CheckHandCalculation parses every text with ReadTyped, lays the readable values over
 * the exact ones and then walks the steps in the order of TStep. At each step it compares the
 * typed value with the exact one and, failing that, with what the pupil's earlier values give. The
 * walk must keep that order, because a step's causes are looked up among verdicts already given.
 */
#include "activities/HandCheck.h"

#include <cmath>
#include <initializer_list>

namespace {

int Index(TStep Step) {
    return static_cast<int>(Step);
}

// Ordinary, no-break, thin and narrow no-break spaces; a tab is not among them and makes a text
// unreadable.
bool IsSpace(char16_t C) {
    return C == u' ' || C == u'\u00a0' || C == u'\u2009' || C == u'\u202f';
}

long double PowerOfTen(int Exponent) {
    return std::pow(10.0L, static_cast<long double>(Exponent));
}

// The exponent after "e": a sign and at most four digits.
std::optional<int> ReadExponent(std::u16string_view Text) {
    bool negative = false;
    if (!Text.empty() && (Text[0] == u'-' || Text[0] == u'+' || Text[0] == u'\u2212')) {
        negative = Text[0] != u'+';
        Text.remove_prefix(1);
    }
    // Four digits at most keep the value within an int, whatever is typed.
    if (Text.empty() || Text.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char16_t c : Text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// The values a pupil calculates with: what they typed where it reads, else the exact one.
struct TOwnValues {
    std::array<double, StepCount> Value;
    double operator[](TStep Step) const { return Value[static_cast<std::size_t>(Index(Step))]; }
};

// One way to compute a step from earlier ones.
struct TCandidate {
    double Value;
    std::initializer_list<TStep> From;
};

// Measures R² from the residuals of the line given, so it also holds for an A and B that are not
// the least-squares ones; a poor line can give a negative value. When no Y differs from the mean,
// the ratio has no meaning and the result is NotAvailable.
double ResidualRSquared(std::span<const double> X, std::span<const double> Y, double A, double B,
                        double MeanY) {
    double sse = 0.0, sst = 0.0;
    for (std::size_t i = 0; i < X.size() && i < Y.size(); ++i) {
        const double e = Y[i] - A * X[i] - B;
        sse += e * e;
        sst += (Y[i] - MeanY) * (Y[i] - MeanY);
    }
    return sst > 0.0 ? 1.0 - sse / sst : NotAvailable;
}

// Listed in the order of TStep, because the steps index this array by their enumerator.
std::array<double, StepCount> ExactValues(const TStatistics& S) {
    return {S.SumX, S.SumY, S.SumXY, S.SumXX, S.D, S.Sxx, S.Sxy, S.A, S.B, S.RSquared};
}

} // namespace

// Collects the digits into one whole mantissa and counts the decimals, so that the unit of the
// last digit is a single power of ten. For "1,2e3" the mantissa is 12 with one decimal, the unit
// 10^(3 − 1) = 100, the value 1200 and the half unit 50.
std::optional<TTypedNumber> ReadTyped(std::u16string_view Text) {
    std::u16string plain;
    for (char16_t c : Text)
        if (!IsSpace(c))
            plain += c;
    std::u16string_view rest = plain;
    bool negative = false;
    if (!rest.empty() && (rest[0] == u'-' || rest[0] == u'+' || rest[0] == u'\u2212')) {
        negative = rest[0] != u'+';
        rest.remove_prefix(1);
    }
    long double mantissa = 0.0L;
    int digits = 0, decimals = 0;
    bool separator = false;
    while (!rest.empty()) {
        const char16_t c = rest[0];
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10.0L + static_cast<long double>(c - u'0');
            ++digits;
            decimals += separator ? 1 : 0;
        } else if ((c == u',' || c == u'.') && !separator) {
            separator = true;
        } else {
            break;
        }
        rest.remove_prefix(1);
    }
    if (digits == 0 || digits > 30)
        return std::nullopt;
    int exponent = 0;
    if (!rest.empty()) {
        if (rest[0] != u'e' && rest[0] != u'E')
            return std::nullopt;
        const auto e = ReadExponent(rest.substr(1));
        if (!e)
            return std::nullopt;
        exponent = *e;
    }
    const long double unit = PowerOfTen(exponent - decimals);
    const long double value = mantissa * unit;
    // An exponent such as −9999 can shrink the unit to zero, which would leave no precision to
    // compare with.
    if (!std::isfinite(value) || !(unit > 0.0L))
        return std::nullopt;
    return TTypedNumber{negative ? -value : value, unit / 2.0L};
}

bool Agrees(const TTypedNumber& Typed, double Exact) {
    if (!std::isfinite(Exact))
        return false;
    const long double exact = Exact;
    // The term relative to the exact value matters when many digits are typed: past about 17 of
    // them the half unit is finer than a double can resolve, and a correct value could fail.
    const long double room = Typed.HalfUnit * (1.0L + 1e-6L) + 1e-12L * std::fabs(exact);
    return std::fabs(Typed.Value - exact) <= room;
}

bool HasStep(TStep Step, bool Intercept) {
    return Intercept || (Step != TStep::D && Step != TStep::Sxx && Step != TStep::Sxy && Step != TStep::B);
}

THandCheck CheckHandCalculation(const TStatistics& Exact, std::span<const double> X,
                                std::span<const double> Y,
                                const std::array<std::u16string, StepCount>& Typed) {
    THandCheck check;
    const auto exact = ExactValues(Exact);
    std::array<std::optional<TTypedNumber>, StepCount> typed;
    // Starting from the exact values means that an empty or unreadable step doesn't spoil the
    // recomputation of later ones.
    TOwnValues own{exact};
    for (std::size_t i = 0; i < exact.size(); ++i) {
        typed[i] = ReadTyped(Typed[i]);
        if (typed[i])
            own.Value[i] = static_cast<double>(typed[i]->Value);
    }
    const double n = Exact.N;
    const bool intercept = Exact.Intercept;
    using enum TStep;
    // Gives the ways to compute a step from the pupil's values, each with the steps it draws on,
    // which all precede Step in TStep. The four sums have none, so a wrong sum can't be a
    // consequence.
    auto candidates = [&](TStep Step) -> std::vector<TCandidate> {
        switch (Step) {
        case D:
            return {{n * own[SumXX] - own[SumX] * own[SumX], {SumXX, SumX}}};
        case Sxx:
            return {{own[SumXX] - own[SumX] * own[SumX] / n, {SumXX, SumX}}};
        case Sxy:
            return {{own[SumXY] - own[SumX] * own[SumY] / n, {SumXY, SumX, SumY}}};
        case A:
            if (!intercept)
                return {{own[SumXY] / own[SumXX], {SumXY, SumXX}}};
            return {{(n * own[SumXY] - own[SumX] * own[SumY]) / own[D], {SumXY, SumX, SumY, D}},
                    {own[Sxy] / own[Sxx], {Sxy, Sxx}}};
        case B:
            return {{(own[SumY] - own[A] * own[SumX]) / n, {SumY, A, SumX}}};
        case RSquared: {
            const double b = intercept ? own[B] : 0.0;
            const double r2 = ResidualRSquared(X, Y, own[A], b, Exact.MeanY);
            if (!intercept)
                return {{r2, {A}}};
            const double num = n * own[SumXY] - own[SumX] * own[SumY];
            const double syy = n * Exact.SumYY - own[SumY] * own[SumY];
            // The second way is the shortcut from the sums; Σy² comes from the exact statistics,
            // as it is not a step the pupil types.
            return {{r2, {A, B}}, {num * num / (own[D] * syy), {SumXY, SumX, SumY, D}}};
        }
        default:
            return {};
        }
    };
    for (int i = 0; i < StepCount; ++i) {
        const auto step = static_cast<TStep>(i);
        TStepCheck& c = check.Steps[static_cast<std::size_t>(i)];
        c.Exact = HasStep(step, intercept) ? exact[static_cast<std::size_t>(i)] : NotAvailable;
        const auto cands = candidates(step);
        if (!cands.empty())
            c.FromOwn = cands.front().Value;
        const auto& t = typed[static_cast<std::size_t>(i)];
        if (!HasStep(step, intercept) || Typed[static_cast<std::size_t>(i)].empty())
            continue;
        if (!t) {
            c.Verdict = TVerdict::Unreadable;
            continue;
        }
        if (Agrees(*t, c.Exact)) {
            c.Verdict = TVerdict::Right;
            continue;
        }
        c.Verdict = TVerdict::Wrong;
        for (const TCandidate& cand : cands) {
            // The first way that agrees settles the verdict, and FromOwn then shows that way's
            // value in place of the first one's.
            if (!Agrees(*t, cand.Value))
                continue;
            c.Verdict = TVerdict::Consequence;
            c.FromOwn = cand.Value;
            for (TStep from : cand.From) {
                // Only steps judged wrong are named, so Causes stays empty when the difference
                // comes merely from the rounding of right earlier values.
                const TVerdict v = check.Steps[static_cast<std::size_t>(Index(from))].Verdict;
                if (v == TVerdict::Wrong || v == TVerdict::Consequence)
                    c.Causes.push_back(from);
            }
            break;
        }
        if (c.Verdict == TVerdict::Wrong && !check.FirstWrong)
            check.FirstWrong = step;
    }
    return check;
}

std::u16string_view StepName(TStep Step) {
    static constexpr std::u16string_view names[] = {u"Σx",  u"Σy",  u"Σxy", u"Σx²", u"D",
                                                    u"Sxx", u"Sxy", u"a",   u"b",   u"R²"};
    // The index is unchecked, and the names must stay in the order of TStep.
    return names[Index(Step)];
}

std::u16string_view StepFormula(TStep Step, bool Intercept) {
    switch (Step) {
    case TStep::SumX:
        return u"Σx = x₁ + x₂ + … + xₙ";
    case TStep::SumY:
        return u"Σy = y₁ + y₂ + … + yₙ";
    case TStep::SumXY:
        return u"Σxy = x₁·y₁ + x₂·y₂ + … + xₙ·yₙ";
    case TStep::SumXX:
        return u"Σx² = x₁² + x₂² + … + xₙ²";
    case TStep::D:
        return u"D = n·Σx² − (Σx)²";
    case TStep::Sxx:
        return u"Sxx = Σx² − (Σx)²/n";
    case TStep::Sxy:
        return u"Sxy = Σxy − Σx·Σy/n";
    case TStep::A:
        return Intercept ? u"a = (n·Σxy − Σx·Σy) / D = Sxy / Sxx" : u"a = Σxy / Σx²";
    case TStep::B:
        return u"b = (Σy − a·Σx) / n";
    case TStep::RSquared:
        return u"R² = 1 − Σ(y − ŷ)² / Σ(y − ȳ)²";
    }
    return {};
}
