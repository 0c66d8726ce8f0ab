/*
 * Prints a finished fit as lines of text and reads the numbers given as arguments. Computed values
 * go through ShortestText, so a missing or out-of-range one is spelled the same way in the
 * statistics, the item lines and the predictions. In the other direction, ParseArgument turns an
 * argument into a parse outcome, and two public functions each report one side of it: the value,
 * or whether it overflowed.
 */
#include "cli/StatisticsOutput.h"

#include "model/NumberEntry.h"
#include "stats/Influence.h"
#include "stats/StatisticsTable.h"
#include "textfile/TextFile.h"

#include <charconv>
#include <cmath>

std::string ShortestText(double Value) {
    const char* sign = std::signbit(Value) ? "-" : "";
    // The kind is settled first, so that only ordinary numbers reach the conversion to digits
    // below.
    switch (KindOf(Value)) {
    case TValueKind::Missing:
        return "---";
    case TValueKind::Large:
        return sign + std::string("too-large");
    case TValueKind::Small:
        return sign + std::string("too-small");
    case TValueKind::Number:
        break;
    }
    // A zero without its sign.
    if (Value == 0.0)
        return "0";
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 40 always suffice and the error code is not checked. to_chars writes no terminating NUL,
    // hence the string is built from the end pointer.
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, Value).ptr);
}

namespace {

void Line(std::ostream& Out, const char* Name, double Value) {
    Out << Name << " = " << ShortestText(Value) << '\n';
}

// A p-value below what a double holds with its digits reads as a bound, never as 0.
void PLine(std::ostream& Out, const char* Name, double Value) {
    if (KindOf(Value) == TValueKind::Small)
        Out << Name << " = <" << ShortestText(PFloor) << '\n';
    else
        Line(Out, Name, Value);
}

void Pair(std::ostream& Out, const std::string& Name, double Lo, double Hi) {
    Out << Name << " = " << ShortestText(Lo) << ' ' << ShortestText(Hi) << '\n';
}

} // namespace

void PrintStatistics(const TStatistics& Stats, std::ostream& Out) {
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
    PLine(Out, "p_a", Stats.PA);
    if (b)
        PLine(Out, "p_b", Stats.PB);
    Line(Out, "level", Stats.Level);
    Pair(Out, "ci_a", Stats.CiALo, Stats.CiAHi);
    if (b)
        Pair(Out, "ci_b", Stats.CiBLo, Stats.CiBHi);
    Line(Out, "F", Stats.F);
    PLine(Out, "p_F", Stats.PF);
    // Why values read "---", and what R² through the origin measures: the window's notes.
    for (const std::u16string& note : StatisticsNotes(Stats))
        Out << "# " << EncodeUtf8(note) << '\n';
}

void PrintItems(const TItemList& Items, const TStatistics& Stats, std::ostream& Out) {
    const TInfluence influence = ComputeInfluence(Items, Stats);
    // The count of residuals sets the number of lines; the fitted values and the influence columns
    // are read at the same k and must be at least as long.
    for (std::size_t k = 0; k < Stats.Residuals.size(); ++k) {
        // The list counts its items from 1 and the result vectors from 0: the first line pairs
        // Items.X[1] with Fitted[0].
        const auto i = static_cast<std::int32_t>(k + 1);
        Out << "item[" << i << "] =";
        for (double v : {Items.X[i], Items.Y[i], Stats.Fitted[k], Stats.Residuals[k], influence.Leverage[k],
                         influence.Standardised[k], influence.Cook[k]})
            Out << ' ' << ShortestText(v);
        Out << '\n';
    }
}

void PrintPrediction(double X0, const TPrediction& Prediction, std::ostream& Out) {
    // Formatted once, so the three lines name the same point alike: an X0 of 2.50 gives y(2.5),
    // ci_y(2.5) and pi_y(2.5).
    const std::string x = ShortestText(X0);
    Out << "y(" << x << ") = " << ShortestText(Prediction.Y) << '\n';
    Pair(Out, "ci_y(" + x + ")", Prediction.CiLo, Prediction.CiHi);
    Pair(Out, "pi_y(" + x + ")", Prediction.PiLo, Prediction.PiHi);
}

namespace {

ParseOutcome ParseArgument(std::string_view Text) {
    std::u16string text;
    for (char c : Text) {
        // Only ASCII can spell a number; anything else is refused as a stray character.
        if (static_cast<unsigned char>(c) >= 0x80)
            return {ParseStatus::Rejected, 0.0};
        // Below 0x80 a byte and its UTF-16 unit have the same value, so widening is enough and no
        // decoding is needed.
        text += static_cast<char16_t>(c);
    }
    return ParseNumber(text, u',');
}

} // namespace

std::optional<double> ReadArgumentNumber(std::string_view Text) {
    // Overflow and rejection both come back as nothing here; a caller that must word them
    // differently asks ReadArgumentOverflows, which parses the same text again.
    const ParseOutcome parsed = ParseArgument(Text);
    if (parsed.Status != ParseStatus::Accepted)
        return std::nullopt;
    return parsed.Value;
}

bool ReadArgumentOverflows(std::string_view Text) {
    return ParseArgument(Text).Status == ParseStatus::Overflow;
}
