#pragma once
// "Kontrola výpočtu": the values a pupil worked out by hand, each checked at the precision it was
// typed with, so that 2,17 for 2,1695 is right and 2,18 is not. A typed value is right when it
// lies within half a unit of its last typed digit of the exact value (2,17 stands for anything
// from 2,165 to 2,175; 120 for 119,5 to 120,5; 1,2e3 for 1150 to 1250), with room of a millionth
// of that half unit and 10⁻¹² of the value for the rounding of the exact value itself.
//
// A wrong value that is right when recomputed from the pupil's own earlier values (a from a wrong
// Σxy) is a consequence, not a second mistake; the first wrong value in the order of the
// calculation is the one to look at.

#include "stats/Statistics.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The steps of the hand calculation, in the order it goes.
enum class TStep { SumX, SumY, SumXY, SumXX, D, Sxx, Sxy, A, B, RSquared };
inline constexpr int StepCount = 10;

enum class TVerdict {
    Empty,       // nothing typed
    Unreadable,  // not a number
    Right,       // within half a unit of the last typed digit
    Wrong,       // a mistake made in this step
    Consequence, // wrong, but right from the pupil's own earlier values
};

// A number as typed: its value and half a unit of its last digit. Either separator, a minus or
// "−", spaces between digit groups and an exponent ("1,5e3") are read.
struct TTypedNumber {
    long double Value;
    long double HalfUnit;
};
std::optional<TTypedNumber> ReadTyped(std::u16string_view Text);

// Whether Typed stands for Exact at its precision.
bool Agrees(const TTypedNumber& Typed, double Exact);

struct TStepCheck {
    TVerdict Verdict = TVerdict::Empty;
    double Exact = NotAvailable;
    // What the pupil's own earlier values give for this step (NaN where it has none).
    double FromOwn = NotAvailable;
    // The earlier steps that were wrong and lead here (for a consequence).
    std::vector<TStep> Causes;
};

struct THandCheck {
    std::array<TStepCheck, StepCount> Steps;
    std::optional<TStep> FirstWrong;
};

// The steps a calculation of this mode has: through the origin D, Sxx, Sxy and b are left out.
bool HasStep(TStep Step, bool Intercept);

// Typed holds the pupil's texts in the order of TStep; X and Y are the items the statistics
// belong to.
THandCheck CheckHandCalculation(const TStatistics& Exact, std::span<const double> X,
                                std::span<const double> Y,
                                const std::array<std::u16string, StepCount>& Typed);

// The step's name as the window shows it ("Σxy") and its formula in the mode.
std::u16string_view StepName(TStep Step);
std::u16string_view StepFormula(TStep Step, bool Intercept);
