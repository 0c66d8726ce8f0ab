/*
 * Turns a finished TModelFit into display rows and Czech notes, computing nothing itself. Each
 * public function first deals with the straight line and with a refused fit, since FitModel
 * returns before any value is computed when an item is refused. The per-model wording comes from
 * one switch shared by the rows and the notes.
 */
#include "stats/ModelTable.h"

namespace {

struct TModelTexts {
    const char16_t* Line; // the line in the model's coordinates
    const char16_t* C;    // what c is
    const char16_t* K;    // what k is
};

TModelTexts TextsOf(TModel Model) {
    switch (Model) {
    case TModel::Exponential:
        return {u"přímce ln y = a·x + b v osách x a ln y", u"y při x = 0 (c = e^b)",
                u"o kolik vzroste ln y, když x vzroste o 1 (y se násobí e^k)"};
    // With k = 2, x up by 1 % multiplies y by 1.01² = 1.0201, about 2 %; the approximation worsens
    // as k grows.
    case TModel::Power:
        return {u"přímce ln y = a·ln x + b v osách ln x a ln y", u"y při x = 1 (c = e^b)",
                u"o kolik procent zhruba vzroste y, když x vzroste o 1 %"};
    case TModel::Logarithm:
        // C and K stay empty because ModelRows adds those rows only where LogOfY holds.
        return {u"přímce y = a·ln x + b v osách ln x a y", u"", u""};
    case TModel::Line:
        break;
    }
    return {u"", u"", u""};
}

} // namespace

std::vector<TStatisticsRow> ModelRows(const TModelFit& Fit, char16_t Separator, int Digits) {
    std::vector<TStatisticsRow> rows;
    if (Fit.Model == TModel::Line || Fit.Refused)
        return rows;
    const TModelTexts texts = TextsOf(Fit.Model);
    rows.push_back(
        {u"Model", ModelCaption(Fit.Model), u"křivka proložená přímkou v osách, kde z ní přímka je"});
    if (LogOfY(Fit.Model)) {
        rows.push_back({u"c", FormatStatistic(Fit.C, Separator, Digits), texts.C});
        rows.push_back({u"k = a", FormatStatistic(Fit.K, Separator, Digits), texts.K});
    }
    // For the logarithm y is not transformed, so this R² and the next agree up to rounding.
    rows.push_back({u"R² v jednotkách y", FormatStatistic(Fit.RSquaredOrig, Separator, Digits),
                    u"1 − Σ(y − ŷ)² / Σ(y − ȳ)² s ŷ z křivky"});
    rows.push_back({u"R² přímky (R²_lin)", FormatStatistic(Fit.RSquaredLin, Separator, Digits),
                    u"R² přímky v osách modelu, jak ho uvádějí tabulkové procesory u spojnice trendu"});
    return rows;
}

std::vector<TStatisticsRow> ModelStatisticsRows(const TModelFit& Fit, char16_t Separator, int Digits) {
    std::vector<TStatisticsRow> rows = ModelRows(Fit, Separator, Digits);
    // Stats of a refused fit hold no results, so the line's rows must not be appended.
    if (Fit.Refused)
        return rows;
    const std::vector<TStatisticsRow> line = StatisticsRows(Fit.Stats, Separator, Digits);
    rows.insert(rows.end(), line.begin(), line.end());
    return rows;
}

std::vector<std::u16string> ModelNotes(const TModelFit& Fit, char16_t Separator) {
    std::vector<std::u16string> notes;
    if (Fit.Model == TModel::Line)
        return notes;
    // Returns before the origin note: a refused curve gets the refusal alone, even with
    // OriginIgnored set.
    if (Fit.Refused) {
        notes.push_back(RefusalText(Fit.Model, *Fit.Refused, Separator));
        return notes;
    }
    notes.push_back(u"a, b, R² a další řádky pod parametry křivky patří " +
                    std::u16string(TextsOf(Fit.Model).Line) + u". " + MinimisedText(Fit.Model));
    if (Fit.OriginIgnored)
        notes.push_back(OriginIgnoredText(Fit.Model));
    return notes;
}
