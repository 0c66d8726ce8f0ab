#pragma once
// Curves fitted through a straight line: the exponential y = c·e^(k·x) as ln y = a·x + b, the
// power y = c·x^k as ln y = a·ln x + b and the logarithm y = a·ln x + b. The items are carried
// into those coordinates, the one least-squares fit of the program (ComputeFit, then
// ComputeStatistics) draws the line there, and the model's parameters, its R² in the original
// units and its predictions are read back from that line. So what is minimised is the sum of
// squares in the carried coordinates, Σ(ln y − ln ŷ)² for the exponential and the power: that is
// what a spreadsheet's trend line and R's lm(log(y) ~ x) do.

#include "model/ItemList.h"
#include "regression/Fit.h"
#include "stats/Statistics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TModel { Line, Exponential, Power, Logarithm };

inline constexpr TModel Models[] = {TModel::Line, TModel::Exponential, TModel::Power, TModel::Logarithm};

// The command line's names: linear, exp, power, log.
std::string_view ModelName(TModel Model);
std::optional<TModel> ModelNamed(std::string_view Name);
// What a class reads: "přímka y = a·x + b", "exponenciála y = c·e^(k·x)" …
std::u16string ModelCaption(TModel Model);
// Which coordinate the model takes the logarithm of.
bool LogOfX(TModel Model);
bool LogOfY(TModel Model);
// The axis titles in the carried coordinates: "ln " before Title where the model takes the
// logarithm, Title as it is elsewhere.
std::u16string CarriedTitle(TModel Model, bool IsX, std::u16string_view Title);
// What least squares minimises, one Czech sentence: "Minimalizuje se Σ(ln y − ln ŷ)²."
std::u16string MinimisedText(TModel Model);
// Why the line through the origin is not taken for a curve, one Czech sentence.
std::u16string OriginIgnoredText(TModel Model);
// That the intervals of a curve's prediction are not symmetric about ŷ, one Czech sentence.
std::u16string AsymmetricText(TModel Model);

// The first item whose value the model cannot take (a logarithm of a value ≤ 0).
struct TModelRefusal {
    std::int32_t Item = 0; // 1-based
    bool IsX = false;
    double Value = 0.0;
};
std::optional<TModelRefusal> FirstRefused(const TItemList& Items, TModel Model);
// "Položka 3 má y = −1,5: exponenciála potřebuje y > 0."
std::u16string RefusalText(TModel Model, const TModelRefusal& Refusal, char16_t Separator);
// "mocnina potřebuje x > 0."
std::u16string NeedsPositiveText(TModel Model, bool IsX);

struct TModelFit {
    TModel Model = TModel::Line;
    // Through the origin was asked for a curve, which is fitted with its intercept all the same.
    bool OriginIgnored = false;
    // The items the model cannot take; then nothing below is computed.
    std::optional<TModelRefusal> Refused;
    // The items in the carried coordinates, in list order.
    std::vector<double> X, Y;
    // The line through them: ComputeFit's result and the statistics of it, at the level. For a
    // curve a, b and R² are those of the sums about the means, which keep the digits that the
    // running sums lose on logarithms (values far from zero compared with their spread); the
    // straight line keeps the fit's bits, as the main window shows them.
    TFitResult Line{};
    TStatistics Stats;
    // c = e^b and k = a for the exponential and the power; not available for the others.
    double C = NotAvailable, K = NotAvailable;
    // R² of the line in the carried coordinates, and 1 − Σ(y − ŷ)²/Σ(y − ȳ)² in the original units
    // (the same for the line; not available when all y are equal).
    double RSquaredLin = NotAvailable, RSquaredOrig = NotAvailable;
};

// The model fitted to Items. ThroughOrigin applies to the line only. A fault of the fit throws
// EFloatingPointError, as ComputeFit and ComputeStatistics throw it; an empty list gives N = 0.
TModelFit FitModel(const TItemList& Items, TModel Model, bool ThroughOrigin, double Level);

// x carried into the line's coordinate; NaN where the model cannot take it.
double CarriedX(TModel Model, double X);
// ŷ of the model at X in the original units, with the line's intervals carried back (so not
// symmetric about ŷ for the exponential and the power); all NaN where the model cannot take X. A
// value beyond the double range is TooLarge, one below the normal doubles TooSmall.
TPrediction PredictModel(const TModelFit& Fit, double X);
