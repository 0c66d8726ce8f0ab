// The command line's --stats, --at and --level: what they ask for, and the lines they print.
#include "cli/CommandLine.h"
#include "cli/StatisticsOutput.h"
#include "stats/Statistics.h"
#include "tests/cli/CommandLineTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>

namespace {

using TMode = TCommandLine::TMode;

TEST(StatisticsCommandLine, OptionsAndTheirValues) {
    struct Case {
        std::vector<std::string> Arguments;
        TMode Mode;
        bool Stats;
        double Level;
        std::vector<double> At;
    } const cases[] = {
        {{"--fit", "d.csv", "--stats"}, TMode::Fit, true, 0.95, {}},
        {{"--stats", "--fit", "d.csv", "--origin"}, TMode::Fit, true, 0.95, {}},
        {{"--fit", "d.csv", "--at", "2,5", "--at", "-1e3", "--at", "0.5"},
         TMode::Fit,
         false,
         0.95,
         {2.5, -1000, 0.5}},
        {{"--fit", "d.csv", "--level", "0,99"}, TMode::Fit, false, 0.99, {}},
        {{"--fit", "d.csv", "--stats", "--level", "0.9", "--at", "3"}, TMode::Fit, true, 0.9, {3}},
        // The level as the window writes it, in percent; 99,9 % is the double nearest 0.999.
        {{"--fit", "d.csv", "--level", "95"}, TMode::Fit, false, 0.95, {}},
        {{"--fit", "d.csv", "--level", "95 %"}, TMode::Fit, false, 0.95, {}},
        {{"--fit", "d.csv", "--level", "95\u00a0%"}, TMode::Fit, false, 0.95, {}},
        {{"--fit", "d.csv", "--level", "99,9%"}, TMode::Fit, false, 0.999, {}},
        // Below the double range x is 0, as the window's fields read it.
        {{"--fit", "d.csv", "--at", "1e-400"}, TMode::Fit, false, 0.95, {0.0}},
        // Each refused: the usage, exit code 2.
        {{"--stats", "d.csv"}, TMode::Usage, false, 0, {}},
        {{"--at", "2", "d.csv"}, TMode::Usage, false, 0, {}},
        {{"--level", "0.9"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--at"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--at", "abc"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--at", "1e999"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--at", "2,5,"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level", "0"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level", "1"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level", "100 %"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level", "0 %"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level", "95 %%"}, TMode::Usage, false, 0, {}},
        {{"--fit", "d.csv", "--level", "-0.5"}, TMode::Usage, false, 0, {}},
    };
    ExpectParsed(cases, [](const TCommandLine& Line, const Case& C) {
        EXPECT_EQ(Line.Stats, C.Stats);
        EXPECT_EQ(Line.Level, C.Level);
        EXPECT_EQ(Line.At, C.At);
    });
}

// A number too large is told from a text that is no number.
TEST(StatisticsCommandLine, AtBeyondTheRangeSaysSo) {
    EXPECT_EQ(ParseCommandLine({"--fit", "d.csv", "--at", "1e400"}).Error,
              "--at 1e400: the number lies beyond the double range (Floating point overflow)");
    EXPECT_EQ(ParseCommandLine({"--fit", "d.csv", "--at", "x"}).Error, "--at needs a number");
}

TEST(StatisticsCommandLine, ShortestTextReadsBack) {
    struct Case {
        double Value;
        const char* Text;
    } const cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.5, "2.5"},
        {-1e-5, "-1e-05"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "---"},
        // Never "-0"; beyond the double range in words.
        {-0.0, "0"},
        {TooLarge, "too-large"},
        {OutOfRange(TValueKind::Small, true), "-too-small"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortestText(c.Value), c.Text);
}

class TStatisticsFitTest : public TFitFileTest {
protected:
    int Fit(const std::string& Bytes, std::vector<std::string> Options) {
        Prepare(Bytes);
        // Goes in front so that a test names only the options it is about: {"--at", "1"} becomes
        // --fit, Path, --at, 1. Options is a copy, so the caller's list is unaffected.
        Options.insert(Options.begin(), {"--fit", Path});
        return RunFit(ParseCommandLine(Options), Out, Err);
    }
};

// The worked example, checked by hand: SSE = 1/6, s = √(1/6), se(a) = s/√2, t_a = √27, F = 27.
// The p values come from the C library's functions through Boost.Math, whose last bit differs
// between C libraries: they are compared within two units in the last place of the exact values
// (p = 1 − 2/π·atan|t| at one degree of freedom), and stand as "p" in the text.
TEST_F(TStatisticsFitTest, WorkedExample) {
    EXPECT_EQ(Fit("1;2\n2;3\n3;5\n", {"--stats", "--at", "2,5"}), 0);
    const std::map<std::string, double> exactP = {
        {"p_a", 0x1.efc53f1c85bd9p-4}, {"p_b", 0x1.5fff4375ea6f4p-1}, {"p_F", 0x1.efc53f1c85bd9p-4}};
    std::string text;
    std::istringstream lines(Out.str());
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find(" = "));
        if (const auto p = exactP.find(name); p != exactP.end()) {
            SCOPED_TRACE(line);
            const double value = std::stod(line.substr(name.size() + 3));
            EXPECT_LE(std::fabs(value - p->second), 2.0 * (std::nextafter(p->second, 1.0) - p->second));
            line = name + " = p";
        }
        text += line + "\n";
    }
    EXPECT_EQ(text, "n = 3\n"
                    "a = 1.5\n"
                    "b = 0.3333333333333333\n"
                    "R2 = 0.9642857142857143\n"
                    "R2adj = 0.9285714285714286\n"
                    "r = 0.9819805060619657\n"
                    "SSE = 0.16666666666666666\n"
                    "s = 0.408248290463863\n"
                    "se_a = 0.28867513459481287\n"
                    "se_b = 0.6236095644623235\n"
                    "t_a = 5.196152422706632\n"
                    "t_b = 0.5345224838248488\n"
                    "p_a = p\n"
                    "p_b = p\n"
                    "level = 0.95\n"
                    "ci_a = -2.1679653624044786 5.167965362404479\n"
                    "ci_b = -7.59037746816168 8.257044134828346\n"
                    "F = 27\n"
                    "p_F = p\n"
                    "y(2.5) = 4.083333333333333\n"
                    "ci_y(2.5) = 0.5715238650559848 7.595142801610682\n"
                    "pi_y(2.5) = -2.1809100799673082 10.347576746633974\n");
    EXPECT_EQ(Err.str(), "");
}

TEST_F(TStatisticsFitTest, ThroughTheOriginTheLinesOfBAreLeftOut) {
    EXPECT_EQ(Fit("1;2\n2;3\n3;5\n", {"--stats", "--origin", "--level", "0,9"}), 0);
    std::vector<std::string> names;
    std::istringstream lines(Out.str());
    std::vector<std::string> notes;
    for (std::string line; std::getline(lines, line);)
        (line[0] == '#' ? notes : names).push_back(line.substr(0, line.find(" = ")));
    EXPECT_EQ(names, (std::vector<std::string>{"n", "a", "R2", "SSE", "s", "se_a", "t_a", "p_a", "level",
                                               "ci_a", "F", "p_F"}));
    EXPECT_NE(Out.str().find("level = 0.9\n"), std::string::npos);
    // What R² measures here, as the window says it.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"# R² je i u přímky počátkem počítán od průměru y, takže může vyjít "
                                        "záporný; R a NIST ho tu měří od nuly, proto se od nich liší, F je "
                                        "stejné jako v R."}));
}

// Without --stats the three lines stay as they are, the predictions follow.
TEST_F(TStatisticsFitTest, PredictionsFollowTheThreeLines) {
    // Two items lie exactly on y = 3x − 1, which leaves no degree of freedom to estimate the
    // scatter: the predictions exist, but both ends of each interval print as "---".
    EXPECT_EQ(Fit("1;2\n2;5\n", {"--at", "1", "--at", "0"}), 0);
    EXPECT_EQ(Out.str(), "a = 3\nb = -1\nR2 = 1\n"
                         "y(1) = 2\nci_y(1) = --- ---\npi_y(1) = --- ---\n"
                         "y(0) = -1\nci_y(0) = --- ---\npi_y(0) = --- ---\n");
}

// Equal y: R² is 0/0 and says why; Σy² beyond the double range is not printed and stops nothing.
TEST_F(TStatisticsFitTest, EqualYLeaveRSquaredUndefined) {
    const std::string items = "1;1e200\n2;1e200\n3;1e200\n";
    EXPECT_EQ(Fit(items, {"--stats"}), 0);
    EXPECT_NE(Out.str().find("\nR2 = ---\n"), std::string::npos);
    EXPECT_NE(Out.str().find("\nb = 1e+200\n"), std::string::npos);
    EXPECT_NE(Out.str().find("\n# R²: Nelze určit: všechna y jsou stejná"), std::string::npos);
    EXPECT_EQ(Err.str(), "");
    EXPECT_EQ(Fit(items, {}), 0);
    EXPECT_EQ(Out.str(), "a = 0\nb = 1E200\nR2 = 1\n");
}

// --items after the statistics: x, y, ŷ, e, then h = 1/3 + (x − 1)²/2, r and D, worked by hand:
// e = −½, 1, −½ about y = x/2 + ½, s² = 3/2, so r = ∓1 and D = 5/2, 1/4, 5/2 (within a rounding).
TEST_F(TStatisticsFitTest, ItemsFollowTheStatistics) {
    EXPECT_EQ(Fit("0;0\n1;2\n2;1\n", {"--stats", "--items", "--at", "1"}), 0);
    const std::string out = Out.str();
    const auto first = out.find("item[1] = "), at = out.find("y(1) = ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(out.find("p_F = "), first);
    EXPECT_LT(first, at);
    EXPECT_EQ(out.substr(first, at - first),
              "item[1] = 0 0 0.5 -0.5 0.8333333333333334 -1 2.5000000000000004\n"
              "item[2] = 1 2 1 1 0.3333333333333333 1 0.25000000000000006\n"
              "item[3] = 2 1 1.5 -0.5 0.8333333333333334 -1 2.5000000000000004\n");
    // Two items: both decide the line, no s; a perfect line: s = 0.
    EXPECT_EQ(Fit("1;2\n3;5\n", {"--stats", "--items"}), 0);
    EXPECT_NE(Out.str().find("\nitem[1] = 1 2 2 0 1 --- ---\nitem[2] = 3 5 5 0 1 --- ---\n"),
              std::string::npos);
    EXPECT_EQ(Fit("1;2\n2;3\n3;4\n", {"--stats", "--items", "--origin"}), 0);
    EXPECT_NE(Out.str().find("\nitem[3] = 3 4 "), std::string::npos);
    EXPECT_EQ(Fit("1;3\n2;5\n4;9\n", {"--stats", "--items"}), 0);
    EXPECT_NE(Out.str().find("\nitem[2] = 2 5 5 0 0.35714285714285715 --- ---\n"), std::string::npos);
    // Without --stats there is nothing to add to: the usage.
    EXPECT_EQ(ParseCommandLine({"--fit", "d.csv", "--items"}).Mode, TMode::Usage);
    EXPECT_EQ(ParseCommandLine({"--items", "d.csv"}).Mode, TMode::Usage);
    // Alone --items is this switch, before or after --stats; with a number it is the worksheets'
    // items on each sheet.
    EXPECT_TRUE(ParseCommandLine({"--fit", "d.csv", "--items", "--stats"}).ItemLines);
    const TCommandLine sheets = ParseCommandLine({"--worksheets", "3", "out", "--items", "6"});
    EXPECT_EQ(sheets.Mode, TMode::Worksheets);
    EXPECT_EQ(sheets.Items, 6);
    EXPECT_FALSE(sheets.ItemLines);
    EXPECT_EQ(ParseCommandLine({"--worksheets", "3", "out", "--items"}).Mode, TMode::Usage);
    EXPECT_EQ(ParseCommandLine({"--fit", "d.csv", "--stats", "--items", "6"}).Mode, TMode::Usage);
}

// Only a result beyond the double range is the fit's fault (exit code 1, nothing on standard
// output), never what leads to it: at 1e156, (x₀ − x̄)² is about 1e312.
TEST_F(TStatisticsFitTest, PredictionsFailOnlyBeyondTheRange) {
    const std::string items = "1;2\n2;3\n3;5\n4;5\n";
    EXPECT_EQ(Fit(items, {"--at", "1e156"}), 0);
    EXPECT_NE(Out.str().find("\ny(1e+156) = 1.1e+156\n"), std::string::npos) << Out.str();
    EXPECT_EQ(Fit(items, {"--at", "1.7e308"}), 1);
    EXPECT_EQ(Out.str(), "");
    EXPECT_EQ(Err.str(), "Floating point overflow\n");
}

} // namespace
