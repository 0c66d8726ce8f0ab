/*
 * Checks how typed hand calculations are read and judged. The first tests take single values:
 * whether a typed number agrees with an exact one at its own precision, and which texts are
 * refused. The last one runs whole calculations on one small data set through ComputeFit,
 * ComputeStatistics and CheckHandCalculation, and compares the verdict of each step, the first
 * mistake and the causes behind a wrong a.
 */
#include "activities/HandCheck.h"

#include "tests/model/ItemLists.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* Name;
    double Exact;
    const char16_t* Typed;
    bool Right;
};

// Each row is a value typed at some precision beside the exact value it should stand for.
const Case AgreeCases[] = {
    {"two decimals rounded right", 2.1695, u"2,17", true},
    {"two decimals one too high", 2.1695, u"2,18", false},
    {"one decimal", 2.1695, u"2,2", true},
    {"whole number", 2.1695, u"2", true},
    {"every digit", 2.1695, u"2,1695", true},
    {"four decimals off by one", 2.1695, u"2,1694", false},
    {"a trailing zero is a typed digit", 2.1695, u"2,171", false},
    {"half a unit away is still right", 2.1645, u"2,165", true},
    {"a point as separator", 2.1695, u"2.17", true},
    {"the true minus", -2.1695, u"−2,17", true},
    {"a minus the value does not have", 2.1695, u"-2,17", false},
    {"digit groups", 1234.46, u"1 234,5", true},
    {"an exponent widens the unit", 1234.0, u"1,2e3", true},
    {"an exponent, too far", 1260.0, u"1,2e3", false},
    {"a whole number within a half", 120.4, u"120", true},
    {"a whole number beyond a half", 120.6, u"120", false},
    {"a decimal the binary value only nears", 0.6, u"0,6", true},
    {"a value with many digits", 0.1 + 0.2, u"0,3", true},
};

// The rows amount to a tolerance of half a unit of the last typed digit. "2,17" allows 0.005 and
// 2.1695 is 0.0005 away, while "2,18" is 0.0105 away. "1,2e3" has a unit of 100 and allows 50, so
// 1234 agrees and 1260 does not.
TEST(HandCheck, AgreesAtTheTypedPrecision) {
    for (const Case& c : AgreeCases) {
        SCOPED_TRACE(c.Name);
        // The result is optional, so it is asserted before it is dereferenced; a text that cannot
        // be read ends the test there and skips the remaining rows.
        const auto typed = ReadTyped(c.Typed);
        ASSERT_TRUE(typed);
        EXPECT_EQ(Agrees(*typed, c.Exact), c.Right);
    }
}

TEST(HandCheck, RefusesWhatIsNoNumber) {
    for (const char16_t* text : {u"", u"abc", u"2,1,3", u"1e", u"1e12345", u",", u"2x"}) {
        // The trace shows only the length of the text, so "1e" and "2x" both appear as 2.
        SCOPED_TRACE(std::u16string(text).size());
        EXPECT_FALSE(ReadTyped(text));
    }
}

using enum TVerdict;

// Typed and Verdicts run in parallel in the order of TStep, so a new step needs an entry at the
// same place in both arrays of every case.
struct TCalculationCase {
    const char* Name;
    bool Origin;
    // Σx, Σy, Σxy, Σx², D, Sxx, Sxy, a, b, R² as typed.
    std::array<std::u16string, StepCount> Typed;
    // Wrong is a mistake made in that step; Consequence is a value that differs from the exact one
    // but follows from wrong values typed earlier. Empty also stands for a step that is not asked
    // for, even if something was typed there.
    std::array<TVerdict, StepCount> Verdicts;
    // Names the first step judged Wrong, not a Consequence, and stays empty when entries are only
    // right, empty or unreadable. With both Σx and a Wrong it is Σx.
    std::optional<TStep> FirstWrong;
    // The causes of the consequence in step A.
    std::vector<TStep> CausesOfA;
};

// x = 1 … 5, y = 2, 4, 5, 4, 5: Σx = 15, Σy = 20, Σxy = 66, Σx² = 55, Σy² = 86, D = 50, Sxx = 10,
// Sxy = 6, a = 0,6, b = 2,2, R² = 0,6; through the origin a = 66/55 = 1,2.
const TCalculationCase CalculationCases[] = {
    {"everything right",
     false,
     {u"15", u"20", u"66", u"55", u"50", u"10", u"6", u"0,6", u"2,2", u"0,6"},
     {Right, Right, Right, Right, Right, Right, Right, Right, Right, Right},
     std::nullopt,
     {}},
    {"right at coarse precisions",
     false,
     {u"15,0", u"20", u"66", u"55", u"50", u"", u"", u"0,6", u"2", u"0,60"},
     {Right, Right, Right, Right, Right, Empty, Empty, Right, Right, Right},
     std::nullopt,
     {}},
    // Σxy = 68 gives Sxy = 8, a = 40/50 = 0,8, b = (20 − 12)/5 = 1,6 and R² = 1 − 2,8/6 = 0,533.
    {"a wrong Σxy and what follows from it",
     false,
     {u"15", u"20", u"68", u"55", u"50", u"10", u"8", u"0,8", u"1,6", u"0,53"},
     {Right, Right, Wrong, Right, Right, Right, Consequence, Consequence, Consequence, Consequence},
     TStep::SumXY,
     {TStep::SumXY}},
    // D = 5·55 − 15² = 50 written as 60: a = 30/60 = 0,5 and b = (20 − 7,5)/5 = 2,5.
    {"a wrong D",
     false,
     {u"15", u"20", u"66", u"55", u"60", u"", u"", u"0,5", u"2,5", u""},
     {Right, Right, Right, Right, Wrong, Empty, Empty, Consequence, Consequence, Empty},
     TStep::D,
     {TStep::D}},
    // b = (20 − 0,7·15)/5 = 1,9 follows from the slip; R² was worked out right on its own.
    {"a slip in a alone",
     false,
     {u"15", u"20", u"66", u"55", u"50", u"", u"", u"0,7", u"1,9", u"0,6"},
     {Right, Right, Right, Right, Right, Empty, Empty, Wrong, Consequence, Right},
     TStep::A,
     {}},
    // Σx = 16 gives D = 5·55 − 256 = 19, and a = (330 − 320)/19 = 0,53, not 0,9.
    {"two mistakes of their own",
     false,
     {u"16", u"20", u"66", u"55", u"19", u"", u"", u"0,9", u"", u""},
     {Wrong, Right, Right, Right, Consequence, Empty, Empty, Wrong, Empty, Empty},
     TStep::SumX,
     {}},
    {"rounded too far",
     false,
     {u"15", u"20", u"66", u"55", u"50", u"", u"", u"0,61", u"", u""},
     {Right, Right, Right, Right, Right, Empty, Empty, Wrong, Empty, Empty},
     TStep::A,
     {}},
    {"not a number is no mistake",
     false,
     {u"x", u"20", u"", u"", u"", u"", u"", u"", u"", u""},
     {Unreadable, Right, Empty, Empty, Empty, Empty, Empty, Empty, Empty, Empty},
     std::nullopt,
     {}},
    // 68/55 = 1,236; D, Sxx, Sxy and b are not asked for through the origin.
    {"through the origin, a from a wrong Σxy",
     true,
     {u"15", u"20", u"68", u"55", u"50", u"10", u"6", u"1,24", u"2", u""},
     {Right, Right, Wrong, Right, Empty, Empty, Empty, Consequence, Empty, Empty},
     TStep::SumXY,
     {TStep::SumXY}},
};

TEST(HandCheck, VerdictsOfACalculation) {
    const auto list = MakeList({{1, 2}, {2, 4}, {3, 5}, {4, 4}, {5, 5}});
    // The same points as in the list above, in the same order; a change to one has to be made in
    // the other, or the statistics and the raw data would disagree.
    const double x[] = {1, 2, 3, 4, 5}, y[] = {2, 4, 5, 4, 5};
    for (const TCalculationCase& c : CalculationCases) {
        SCOPED_TRACE(c.Name);
        TFitResult fit{};
        // The fit comes first and with the same origin flag, because ComputeStatistics requires a
        // successful fit of these items in this mode.
        ComputeFit(*list, c.Origin, fit);
        const TStatistics stats = ComputeStatistics(*list, c.Origin, fit, 0.95);
        const THandCheck check = CheckHandCalculation(stats, x, y, c.Typed);
        for (int i = 0; i < StepCount; ++i) {
            // Adds the index of the step to a failure message, which would otherwise name only the
            // case.
            SCOPED_TRACE(i);
            EXPECT_EQ(check.Steps[static_cast<std::size_t>(i)].Verdict,
                      c.Verdicts[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(check.FirstWrong, c.FirstWrong);
        // Causes are compared only when a is a Consequence. In the other cases CausesOfA is left
        // empty and is not looked at, so it claims nothing about them.
        if (check.Steps[static_cast<std::size_t>(TStep::A)].Verdict == Consequence) {
            EXPECT_EQ(check.Steps[static_cast<std::size_t>(TStep::A)].Causes, c.CausesOfA);
        }
    }
}

} // namespace
