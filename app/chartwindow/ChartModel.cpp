/*
 * Turns a view prepared for a straight line into the picture of a fitted curve. A missing, refused
 * or empty fit leaves the items without a line; otherwise the view either takes over the model's
 * coordinates or keeps its own and gains a curve function. The curve and band functions share
 * ownership of the fit, so they can still be evaluated after ApplyModel has returned.
 */
#include "app/chartwindow/ChartModel.h"

#include "chart/Shown.h"
#include "stats/ModelFit.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Marks a value that could not be computed; NaN is unequal even to itself, so it has to be tested
// with isnan.
constexpr double None = std::numeric_limits<double>::quiet_NaN();

QString Text(const std::u16string& Value) {
    return QString::fromStdU16String(Value);
}

// A number as the chart's equation writes it, with a true minus.
QString Signed(double Value, char16_t Separator) {
    QString text = Shown(Value, Separator);
    // Only a leading sign is replaced: "-0,462" becomes "−0,462", while a minus further on stays
    // as Shown wrote it.
    if (text.startsWith(u'-'))
        text.replace(0, 1, u"−"_s);
    return text;
}

// A value for the picture: beyond the double range a curve leaves the plot, below it it is 0.
double Drawn(double Value) {
    switch (KindOf(Value)) {
    case TValueKind::Large:
        return std::signbit(Value) ? -HUGE_VAL : HUGE_VAL;
    case TValueKind::Small:
        return 0.0;
    default:
        return Value;
    }
}

// "y = 1,41·e^(0,462·x)", "y = 2,02·x^1,002", "y = 4,43·ln x + 1,61".
QString ModelEquation(const TModelFit& Fit, char16_t Separator) {
    const double a = Fit.Stats.A, b = Fit.Stats.B;
    switch (Fit.Model) {
    case TModel::Exponential:
        return u"y = %1·e^(%2·x)"_s.arg(Signed(Drawn(Fit.C), Separator), Signed(Fit.K, Separator));
    case TModel::Power:
        return u"y = %1·x^%2"_s.arg(Signed(Drawn(Fit.C), Separator), Signed(Fit.K, Separator));
    case TModel::Logarithm:
        // The logarithm is a line in ln x, so "y = 4,43·x + 1,61" needs only its x replaced.
        return EquationText(a, b, false, Separator).replace(u"·x"_s, u"·ln x"_s);
    case TModel::Line:
        break;
    }
    return EquationText(a, b, !Fit.Stats.Intercept, Separator);
}

// The line in the model's coordinates: "ln y = 0,462·x + 0,347", "ln y = 1,002·ln x + 0,705".
QString CarriedEquation(const TModelFit& Fit, char16_t Separator) {
    QString text = EquationText(Fit.Stats.A, Fit.Stats.B, false, Separator);
    if (LogOfX(Fit.Model))
        text.replace(u"·x"_s, u"·ln x"_s);
    // This relies on EquationText starting with "y"; a power has both replacements made, an
    // exponential only this one.
    if (LogOfY(Fit.Model))
        text.replace(0, 1, u"ln y"_s);
    return text;
}

// The intervals of the line, in the coordinates the chart shows.
void SetBands(TChartView& View, const std::shared_ptr<const TModelFit>& Fit, bool Linearised) {
    View.Bands = [fit = Fit, Linearised](double X) {
        try {
            // Linearised, X is already in the model's coordinates and the line's own prediction
            // fits; otherwise PredictModel takes X in the data's units.
            const TPrediction p = Linearised ? Predict(fit->Stats, X) : PredictModel(*fit, X);
            return TBandEdges{Drawn(p.CiLo), Drawn(p.CiHi), Drawn(p.PiLo), Drawn(p.PiHi)};
        } catch (const EFloatingPointError&) {
            return TBandEdges{None, None, None, None};
        }
    };
}

} // namespace

void ApplyModel(TChartView& View, const std::shared_ptr<const TModelFit>& Fit, bool Linearised) {
    auto model = std::make_shared<TChartModel>();
    // The linearised view below points into Fit's arrays, so the model holds a share of Fit to
    // keep them alive.
    model->Keep = Fit;
    // Remembers whether the caller wanted bands before dropping the straight line's, which must
    // not survive the early return either.
    const bool bands = static_cast<bool>(View.Bands);
    View.Bands = nullptr;
    if (!Fit || Fit->Refused || Fit->Stats.N < 1) {
        View.HasFit = false;
        if (Fit && Fit->Refused)
            model->Note = Text(RefusalText(Fit->Model, *Fit->Refused, View.Separator));
        View.Model = std::move(model);
        return;
    }
    const char16_t sep = View.Separator;
    const QString r2 = u"R² = %1 v jednotkách y · R² přímky = %2"_s.arg(Shown(Fit->RSquaredOrig, sep),
                                                                        Shown(Fit->RSquaredLin, sep));
    model->Note = Text(MinimisedText(Fit->Model));
    if (Linearised) {
        View.X = {Fit->X.data(), Fit->X.size()};
        View.Y = {Fit->Y.data(), Fit->Y.size()};
        View.Fit = Fit->Line;
        View.TitleX = Text(CarriedTitle(Fit->Model, true, View.TitleX.toStdU16String()));
        View.TitleY = Text(CarriedTitle(Fit->Model, false, View.TitleY.toStdU16String()));
        model->Legend << CarriedEquation(*Fit, sep) << u"tj. "_s + ModelEquation(*Fit, sep) << r2;
    } else {
        // Fit is captured by value, as a further share; a fault at one X gives NaN there and
        // leaves other points computable.
        model->Curve = [Fit](double X) {
            try {
                return Drawn(PredictModel(*Fit, X).Y);
            } catch (const EFloatingPointError&) {
                return None;
            }
        };
        model->Legend << ModelEquation(*Fit, sep) << r2;
        // Least squares is done in the model's coordinates: what shows it is drawn there.
        if (View.Layers.Residuals || View.Layers.Squares || View.Layers.OwnLine)
            model->Note += u" Odchylky, čtverce a vlastní přímka jsou v linearizovaných osách."_s;
        // Cleared only after the note has read these switches; the change touches this view alone,
        // not the window's own layers.
        View.Layers.Residuals = View.Layers.Squares = View.Layers.OwnLine = false;
    }
    if (Fit->OriginIgnored)
        model->Legend << Text(OriginIgnoredText(Fit->Model));
    View.ThroughOrigin = false;
    // Bands come back only if the view had them, now computed in the coordinates chosen above.
    if (bands)
        SetBands(View, Fit, Linearised);
    View.Model = std::move(model);
}
