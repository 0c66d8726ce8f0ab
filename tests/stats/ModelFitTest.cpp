#include "stats/ModelFit.h"
#include "stats/ModelTable.h"

#include "tests/model/ItemLists.h"
#include "tests/regression/SameBits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct TRPrediction {
    double X;
    TPrediction P; // ŷ, the confidence interval, the prediction interval, in the original units
};

struct TRCase {
    const char* Name;
    TModel Model;
    std::vector<double> X, Y;
    double A, B, RSquared, SeA, SeB, S, C, K, RSquaredOrig;
    std::vector<TRPrediction> At;
};

#include "tests/stats/ModelValues.inc"

std::unique_ptr<TItemList> ListOf(const std::vector<double>& X, const std::vector<double>& Y) {
    std::vector<TItem> items;
    for (std::size_t i = 0; i < X.size(); ++i)
        items.push_back({X[i], Y[i]});
    return MakeList(items);
}

void ExpectNear(const char* Name, double Expected, double Actual) {
    if (std::isnan(Expected)) {
        EXPECT_TRUE(std::isnan(Actual)) << Name << ": " << Actual;
        return;
    }
    EXPECT_NEAR(Actual, Expected, 1e-12 * std::fabs(Expected)) << Name;
}

// R's lm() on log(y) ~ x, log(y) ~ log(x) and y ~ log(x), and its predict() carried back.
TEST(ModelFitTest, AgreesWithR) {
    for (const TRCase* c : RCases) {
        SCOPED_TRACE(c->Name);
        const auto list = ListOf(c->X, c->Y);
        const TModelFit fit = FitModel(*list, c->Model, false, 0.95);
        ASSERT_FALSE(fit.Refused);
        ExpectNear("a", c->A, fit.Stats.A);
        ExpectNear("b", c->B, fit.Stats.B);
        ExpectNear("fit a", c->A, fit.Line.Slope);
        ExpectNear("fit b", c->B, fit.Line.Intercept);
        ExpectNear("R2", c->RSquared, fit.RSquaredLin);
        ExpectNear("se_a", c->SeA, fit.Stats.SeA);
        ExpectNear("se_b", c->SeB, fit.Stats.SeB);
        ExpectNear("s", c->S, fit.Stats.S);
        ExpectNear("c", c->C, fit.C);
        ExpectNear("k", c->K, fit.K);
        ExpectNear("R2_orig", c->RSquaredOrig, fit.RSquaredOrig);
        for (const TRPrediction& at : c->At) {
            SCOPED_TRACE(at.X);
            const TPrediction p = PredictModel(fit, at.X);
            ExpectNear("y", at.P.Y, p.Y);
            ExpectNear("ci lo", at.P.CiLo, p.CiLo);
            ExpectNear("ci hi", at.P.CiHi, p.CiHi);
            ExpectNear("pi lo", at.P.PiLo, p.PiLo);
            ExpectNear("pi hi", at.P.PiHi, p.PiHi);
        }
    }
}

// The curves' intervals come back from ln y: wider above ŷ than below it.
TEST(ModelFitTest, IntervalsCarriedBackAreAsymmetric) {
    const auto list = ListOf(pressure_exp.X, pressure_exp.Y);
    const TPrediction p = PredictModel(FitModel(*list, TModel::Exponential, false, 0.95), 150.0);
    EXPECT_GT(p.PiHi - p.Y, p.Y - p.PiLo);
    EXPECT_GT(p.CiHi - p.Y, p.Y - p.CiLo);
}

// The straight line through the model is the plain statistics, bit for bit, with or without the
// origin; a curve is fitted with its intercept and says that the origin was not taken.
TEST(ModelFitTest, LineIsThePlainFitAndOnlyTheLineLeavesTheIntercept) {
    const auto list = MakeList({{1, 2}, {2, 4.5}, {3, 5}, {4, 8.25}});
    for (bool origin : {false, true}) {
        SCOPED_TRACE(origin);
        TFitResult plain{};
        ComputeFit(*list, origin, plain);
        const TStatistics stats = ComputeStatistics(*list, origin, plain, 0.95);
        const TModelFit line = FitModel(*list, TModel::Line, origin, 0.95);
        EXPECT_TRUE(SameBits(plain, line.Line));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(stats.A), std::bit_cast<std::uint64_t>(line.Stats.A));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(stats.S), std::bit_cast<std::uint64_t>(line.Stats.S));
        EXPECT_EQ(line.RSquaredOrig, stats.RSquared);
        EXPECT_FALSE(line.OriginIgnored);
        EXPECT_TRUE(std::isnan(line.C));

        const TModelFit curve = FitModel(*list, TModel::Exponential, origin, 0.95);
        EXPECT_EQ(curve.OriginIgnored, origin);
        EXPECT_TRUE(curve.Stats.Intercept);
        EXPECT_EQ(curve.Stats.B, FitModel(*list, TModel::Exponential, false, 0.95).Stats.B);
    }
}

// The first item the model cannot take is named, in the program's numbers, and nothing is fitted.
TEST(ModelFitTest, ValuesTheModelCannotTakeNameTheFirstItem) {
    struct Case {
        const char* Name;
        TModel Model;
        std::vector<TItem> Items;
        const char16_t* Message;
    };
    const Case cases[] = {
        {"exp, y < 0",
         TModel::Exponential,
         {{1, 2}, {2, 3}, {-3, -1.5}, {4, 0}},
         u"Položka 3 má y = −1,5: exponenciála potřebuje y > 0."},
        {"exp, y = 0, x < 0 fine",
         TModel::Exponential,
         {{-1, 2}, {2, 0}},
         u"Položka 2 má y = 0: exponenciála potřebuje y > 0."},
        {"power, x first", TModel::Power, {{1, 2}, {0, -1}}, u"Položka 2 má x = 0: mocnina potřebuje x > 0."},
        {"power, y",
         TModel::Power,
         {{1, 2}, {2, -0.25}},
         u"Položka 2 má y = −0,25: mocnina potřebuje y > 0."},
        {"log, x",
         TModel::Logarithm,
         {{1, -2}, {2, -3}, {-1e-300, 1}},
         u"Položka 3 má x = −1E-300: logaritmus potřebuje x > 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto list = MakeList(c.Items);
        const TModelFit fit = FitModel(*list, c.Model, false, 0.95);
        ASSERT_TRUE(fit.Refused);
        EXPECT_EQ(RefusalText(c.Model, *fit.Refused, u','), c.Message);
        EXPECT_EQ(fit.Stats.N, 0);
        EXPECT_TRUE(fit.X.empty());
        EXPECT_TRUE(std::isnan(PredictModel(fit, 1.0).Y));
    }
    // The line and the logarithm take any y; the exponential any x.
    const auto negative = MakeList({{-1, -2}, {2, -3}});
    EXPECT_FALSE(FitModel(*negative, TModel::Line, false, 0.95).Refused);
    const auto positiveX = MakeList({{1, -2}, {2, -3}});
    EXPECT_FALSE(FitModel(*positiveX, TModel::Logarithm, false, 0.95).Refused);
}

// c = e^b beyond the double range, and a prediction below it, are marked, never ∞ or 0; an x the
// model cannot take predicts nothing.
TEST(ModelFitTest, ValuesBeyondTheDoubleRangeAreMarked) {
    const auto list = MakeList({{1, 1e300}, {2, 1e150}});
    const TModelFit fit = FitModel(*list, TModel::Exponential, false, 0.95);
    EXPECT_EQ(KindOf(fit.C), TValueKind::Large);
    EXPECT_EQ(KindOf(PredictModel(fit, 10.0).Y), TValueKind::Small);
    EXPECT_NEAR(PredictModel(fit, 1.5).Y, 1e225, 1e225 * 1e-12);

    const auto power = MakeList({{1, 2}, {2, 3}, {4, 5}});
    const TModelFit curve = FitModel(*power, TModel::Power, false, 0.95);
    EXPECT_TRUE(std::isnan(PredictModel(curve, 0.0).Y));
    EXPECT_TRUE(std::isnan(PredictModel(curve, -2.0).PiHi));
}

TEST(ModelFitTest, NamesReadBack) {
    for (TModel m : Models)
        EXPECT_EQ(ModelNamed(ModelName(m)), m);
    EXPECT_FALSE(ModelNamed("Exp"));
    EXPECT_FALSE(ModelNamed(""));
    EXPECT_EQ(CarriedTitle(TModel::Power, true, u"rychlost"), u"ln rychlost");
    EXPECT_EQ(CarriedTitle(TModel::Exponential, true, u"t"), u"t");
    EXPECT_EQ(CarriedTitle(TModel::Exponential, false, u"p"), u"ln p");
}

} // namespace

namespace {

// The rows of a curve: its own first (c and k only where the model has them), then its line's, in
// the table's numbers; the notes say which line those are, or why nothing could be fitted.
TEST(ModelTableTest, RowsAndNotesOfACurve) {
    const auto list = MakeList({{1, 2}, {2, 4.5}, {3, 5}, {4, 9}});
    struct Case {
        TModel Model;
        std::vector<std::u16string> Names;
    } const cases[] = {
        {TModel::Exponential, {u"Model", u"c", u"k = a", u"R² v jednotkách y", u"R² přímky (R²_lin)"}},
        {TModel::Power, {u"Model", u"c", u"k = a", u"R² v jednotkách y", u"R² přímky (R²_lin)"}},
        {TModel::Logarithm, {u"Model", u"R² v jednotkách y", u"R² přímky (R²_lin)"}},
        {TModel::Line, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModelName(c.Model)));
        const TModelFit fit = FitModel(*list, c.Model, true, 0.95);
        const std::vector<TStatisticsRow> rows = ModelStatisticsRows(fit, u',', 6);
        const std::vector<TStatisticsRow> line = StatisticsRows(fit.Stats, u',', 6);
        ASSERT_EQ(rows.size(), c.Names.size() + line.size());
        for (std::size_t i = 0; i < c.Names.size(); ++i)
            EXPECT_EQ(rows[i].Name, c.Names[i]);
        EXPECT_EQ(rows.back().Value, line.back().Value);
        const std::vector<std::u16string> notes = ModelNotes(fit, u',');
        EXPECT_EQ(notes.size(), c.Model == TModel::Line ? 0U : 2U);
    }
    const TModelFit exp = FitModel(*list, TModel::Exponential, false, 0.95);
    EXPECT_EQ(ModelRows(exp, u',', 6)[1].Value, FormatStatistic(exp.C, u',', 6));
    EXPECT_EQ(ModelNotes(exp, u',').front(),
              u"a, b, R² a další řádky pod parametry křivky patří přímce ln y = a·x + b v osách x a ln y. "
              u"Minimalizuje se Σ(ln y − ln ŷ)², ne Σ(y − ŷ)².");

    const auto bad = MakeList({{1, 2}, {2, -3}});
    const TModelFit refused = FitModel(*bad, TModel::Power, false, 0.95);
    EXPECT_TRUE(ModelStatisticsRows(refused, u',', 6).empty());
    EXPECT_EQ(ModelNotes(refused, u','),
              std::vector<std::u16string>{u"Položka 2 má y = −3: mocnina potřebuje y > 0."});
}

} // namespace
