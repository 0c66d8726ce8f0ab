#include "stats/ModelFit.h"

#include "model/NumberEntry.h"
#include "regression/AccurateLine.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

using Extended = ExtendedReal;

struct TModelWords {
    TModel Model;
    std::string_view Name;
    const char16_t* Caption;
    const char16_t* Noun; // the subject of "… potřebuje y > 0"
    const char16_t* Minimised;
};

constexpr TModelWords Words[] = {
    {TModel::Line, "linear", u"přímka y = a·x + b", u"přímka", u"Minimalizuje se Σ(y − ŷ)²."},
    {TModel::Exponential, "exp", u"exponenciála y = c·e^(k·x)", u"exponenciála",
     u"Minimalizuje se Σ(ln y − ln ŷ)², ne Σ(y − ŷ)²."},
    {TModel::Power, "power", u"mocnina y = c·x^k", u"mocnina",
     u"Minimalizuje se Σ(ln y − ln ŷ)², ne Σ(y − ŷ)²."},
    {TModel::Logarithm, "log", u"logaritmus y = a·ln x + b", u"logaritmus",
     u"Minimalizuje se Σ(y − ŷ)² v osách ln x a y."},
};

const TModelWords& WordsOf(TModel Model) {
    for (const TModelWords& w : Words)
        if (w.Model == Model)
            return w;
    return Words[0];
}

// e^V for a value of the line's coordinates; an exact result beyond the double range is marked as
// the statistics mark theirs, never shown as ∞ or 0.
double Raised(double V) {
    if (std::isnan(V) || KindOf(V) != TValueKind::Number)
        return V;
    const double e = std::exp(V);
    if (std::isinf(e) && std::isfinite(V))
        return TooLarge;
    if (e < DBL_MIN && std::isfinite(V))
        return TooSmall;
    return e;
}

// A value of the line's y coordinate back in the original units.
double Back(TModel Model, double V) {
    return LogOfY(Model) ? Raised(V) : V;
}

// 1 − Σ(y − ŷ)²/Σ(y − ȳ)² in the original units, the sums about the mean in the extended type.
double OriginalRSquared(const TItemList& Items, const TModelFit& Fit) {
    const std::int32_t n = Items.Count;
    if (n < 1 || Fit.Stats.Fitted.size() != static_cast<std::size_t>(n))
        return NotAvailable;
    Extended sum = 0;
    for (std::int32_t i = 1; i <= n; ++i)
        sum += Extended(Items.Y[i]);
    const Extended mean = sum / Extended(static_cast<double>(n));
    Extended sst = 0, sse = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const Extended d = Extended(Items.Y[i]) - mean;
        const double fitted = Back(Fit.Model, Fit.Stats.Fitted[static_cast<std::size_t>(i - 1)]);
        if (KindOf(fitted) != TValueKind::Number)
            return NotAvailable;
        const Extended e = Extended(Items.Y[i]) - Extended(fitted);
        sst += d * d;
        sse += e * e;
    }
    if (!(sst > Extended(0)))
        return NotAvailable;
    return static_cast<double>(Extended(1.0) - sse / sst);
}

// Logarithms lie far from zero compared with their spread (ln 58 … ln 72 is 4.06 … 4.28), where
// the running sums of the fit lose digits that the line of the sums about the means keeps: ln
// height against ln weight loses three. The main window never shows a curve's line, so the
// curves take the better line; the straight line keeps the fit's bits.
void TakeCentredLine(const std::vector<double>& X, const std::vector<double>& Y, TFitResult& Fit) {
    Extended sumX = 0, sumY = 0;
    for (std::size_t i = 0; i < X.size(); ++i) {
        sumX += Extended(X[i]);
        sumY += Extended(Y[i]);
    }
    const Extended n(static_cast<double>(X.size()));
    TCentredSums sums(static_cast<double>(sumX / n), static_cast<double>(sumY / n));
    for (std::size_t i = 0; i < X.size(); ++i)
        sums.Add(X[i], Y[i]);
    TLine line{};
    if (!CentredLine(sums, line))
        return;
    Fit.Slope = line.A;
    Fit.Intercept = line.B;
}

} // namespace

std::string_view ModelName(TModel Model) {
    return WordsOf(Model).Name;
}

std::optional<TModel> ModelNamed(std::string_view Name) {
    for (const TModelWords& w : Words)
        if (w.Name == Name)
            return w.Model;
    return std::nullopt;
}

std::u16string ModelCaption(TModel Model) {
    return WordsOf(Model).Caption;
}

bool LogOfX(TModel Model) {
    return Model == TModel::Power || Model == TModel::Logarithm;
}

bool LogOfY(TModel Model) {
    return Model == TModel::Exponential || Model == TModel::Power;
}

std::u16string CarriedTitle(TModel Model, bool IsX, std::u16string_view Title) {
    const bool log = IsX ? LogOfX(Model) : LogOfY(Model);
    return log ? u"ln " + std::u16string(Title) : std::u16string(Title);
}

std::u16string MinimisedText(TModel Model) {
    return WordsOf(Model).Minimised;
}

std::u16string OriginIgnoredText(TModel Model) {
    return u"Průchod nulou má smysl jen u přímky; " + std::u16string(WordsOf(Model).Noun) +
           u" se počítá s absolutním členem.";
}

std::u16string AsymmetricText(TModel Model) {
    if (!LogOfY(Model))
        return {};
    return u"Intervaly jsou převedeny zpět z ln y, proto nejsou kolem ŷ souměrné; ŷ = e^(ln ŷ) je medián, "
           u"ne průměr.";
}

std::optional<TModelRefusal> FirstRefused(const TItemList& Items, TModel Model) {
    const bool x = LogOfX(Model), y = LogOfY(Model);
    if (!x && !y)
        return std::nullopt;
    for (std::int32_t i = 1; i <= Items.Count; ++i) {
        // NaN cannot be in the list, but it is refused all the same: its logarithm is no value.
        if (x && !(Items.X[i] > 0.0))
            return TModelRefusal{i, true, Items.X[i]};
        if (y && !(Items.Y[i] > 0.0))
            return TModelRefusal{i, false, Items.Y[i]};
    }
    return std::nullopt;
}

std::u16string RefusalText(TModel Model, const TModelRefusal& Refusal, char16_t Separator) {
    std::u16string value = FormatNumber(Refusal.Value, Separator);
    if (!value.empty() && value.front() == u'-')
        value.replace(0, 1, u"−");
    return u"Položka " + FormatCount(static_cast<std::size_t>(Refusal.Item)) + u" má " +
           (Refusal.IsX ? u"x" : u"y") + u" = " + value + u": " + NeedsPositiveText(Model, Refusal.IsX);
}

std::u16string NeedsPositiveText(TModel Model, bool IsX) {
    return std::u16string(WordsOf(Model).Noun) + u" potřebuje " + (IsX ? u"x" : u"y") + u" > 0.";
}

double CarriedX(TModel Model, double X) {
    if (!LogOfX(Model))
        return X;
    return X > 0.0 ? std::log(X) : NotAvailable;
}

TModelFit FitModel(const TItemList& Items, TModel Model, bool ThroughOrigin, double Level) {
    TModelFit fit;
    fit.Model = Model;
    const bool origin = ThroughOrigin && Model == TModel::Line;
    fit.OriginIgnored = ThroughOrigin && !origin;
    fit.Refused = FirstRefused(Items, Model);
    fit.Stats.Intercept = !origin;
    if (fit.Refused || Items.Count < 1)
        return fit;
    // The list is too large for the stack.
    auto carried = std::make_unique<TItemList>();
    carried->Count = Items.Count;
    carried->Current = Items.Current;
    const auto n = static_cast<std::size_t>(Items.Count);
    fit.X.resize(n);
    fit.Y.resize(n);
    for (std::int32_t i = 1; i <= Items.Count; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        fit.X[k] = carried->X[i] = LogOfX(Model) ? std::log(Items.X[i]) : Items.X[i];
        fit.Y[k] = carried->Y[i] = LogOfY(Model) ? std::log(Items.Y[i]) : Items.Y[i];
    }
    ComputeFit(*carried, origin, fit.Line);
    if (Model != TModel::Line)
        TakeCentredLine(fit.X, fit.Y, fit.Line);
    fit.Stats = ComputeStatistics(*carried, origin, fit.Line, Level);
    fit.Line.RSquared = fit.Stats.RSquared;
    fit.RSquaredLin = fit.Stats.RSquared;
    if (LogOfY(Model)) {
        fit.C = Raised(fit.Stats.B);
        fit.K = fit.Stats.A;
    }
    fit.RSquaredOrig = Model == TModel::Line ? fit.Stats.RSquared : OriginalRSquared(Items, fit);
    return fit;
}

TPrediction PredictModel(const TModelFit& Fit, double X) {
    const double u = CarriedX(Fit.Model, X);
    if (std::isnan(u) || Fit.Refused)
        return {NotAvailable, NotAvailable, NotAvailable, NotAvailable, NotAvailable};
    const TPrediction p = Predict(Fit.Stats, u);
    return {Back(Fit.Model, p.Y), Back(Fit.Model, p.CiLo), Back(Fit.Model, p.CiHi), Back(Fit.Model, p.PiLo),
            Back(Fit.Model, p.PiHi)};
}
