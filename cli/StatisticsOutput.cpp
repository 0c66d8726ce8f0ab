/*
 * Writes the results of a fit as text and reads numbers given as arguments. The statistics and
 * interval bounds pass through Line and Pair to ShortestText, so all of them share one number
 * format; only the count is streamed directly. ReadArgumentNumber goes the other way and hands the
 * text to the window's own number parser. No state is kept between calls.
 */
#include "cli/StatisticsOutput.h"

#include "model/NumberEntry.h"

#include <charconv>
#include <cmath>

std::string ShortestText(double Value) {
    if (std::isnan(Value))
        return "---";
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code needs no check.
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, Value).ptr);
}

namespace {

void Line(std::ostream& Out, const char* Name, double Value) {
    Out << Name << " = " << ShortestText(Value) << '\n';
}

void Pair(std::ostream& Out, const std::string& Name, double Lo, double Hi) {
    Out << Name << " = " << ShortestText(Lo) << ' ' << ShortestText(Hi) << '\n';
}

} // namespace

void PrintStatistics(const TStatistics& Stats, std::ostream& Out) {
    // Without an intercept, lines are left out, not printed as `---`, so a reader must find values
    // by name, not by position.
    const bool b = Stats.Intercept;
    Out << "n = " << Stats.N << '\n';
    Line(Out, "a", Stats.A);
    if (b)
        Line(Out, "b", Stats.B);
    Line(Out, "R2", Stats.RSquared);
    if (b) {
        Line(Out, "R2adj", Stats.RSquaredAdj);
        Line(Out, "r", Stats.R);
    }
    Line(Out, "SSE", Stats.Sse);
    Line(Out, "s", Stats.S);
    Line(Out, "se_a", Stats.SeA);
    if (b)
        Line(Out, "se_b", Stats.SeB);
    Line(Out, "t_a", Stats.TA);
    if (b)
        Line(Out, "t_b", Stats.TB);
    Line(Out, "p_a", Stats.PA);
    if (b)
        Line(Out, "p_b", Stats.PB);
    Line(Out, "level", Stats.Level);
    Pair(Out, "ci_a", Stats.CiALo, Stats.CiAHi);
    if (b)
        Pair(Out, "ci_b", Stats.CiBLo, Stats.CiBHi);
    Line(Out, "F", Stats.F);
    Line(Out, "p_F", Stats.PF);
}

void PrintPrediction(double X0, const TPrediction& Prediction, std::ostream& Out) {
    const std::string x = ShortestText(X0);
    Out << "y(" << x << ") = " << ShortestText(Prediction.Y) << '\n';
    Pair(Out, "ci_y(" + x + ")", Prediction.CiLo, Prediction.CiHi);
    Pair(Out, "pi_y(" + x + ")", Prediction.PiLo, Prediction.PiHi);
}

std::optional<double> ReadArgumentNumber(std::string_view Text) {
    std::u16string text;
    for (char c : Text) {
        // Only ASCII can spell a number; anything else is refused as a stray character.
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
        // Below 0x80 a byte equals its UTF-16 unit, so widening is all the decoding needed.
        text += static_cast<char16_t>(c);
    }
    const ParseOutcome parsed = ParseNumber(text, u',');
    if (parsed.Status != ParseStatus::Accepted)
        return std::nullopt;
    return parsed.Value;
}
