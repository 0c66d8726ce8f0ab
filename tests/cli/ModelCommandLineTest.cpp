// The command line's --model: the curves' lines, and the straight line's output untouched.
#include "cli/CommandLine.h"
#include "cli/StatisticsOutput.h"
#include "model/NumberEntry.h"
#include "stats/ModelFit.h"
#include "tests/cli/CommandLineTesting.h"
#include "tests/model/ItemLists.h"
#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using TMode = TCommandLine::TMode;

TEST(ModelCommandLine, OptionsAndTheirValues) {
    struct Case {
        std::vector<std::string> Arguments;
        TMode Mode;
        TModel Model;
    } const cases[] = {
        {{"--fit", "d.csv"}, TMode::Fit, TModel::Line},
        {{"--fit", "d.csv", "--model", "exp"}, TMode::Fit, TModel::Exponential},
        {{"--model=power", "--fit", "d.csv", "--stats"}, TMode::Fit, TModel::Power},
        {{"--fit", "d.csv", "--model", "log", "--at", "2"}, TMode::Fit, TModel::Logarithm},
        {{"--fit", "d.csv", "--model", "linear", "--origin"}, TMode::Fit, TModel::Line},
        // Refused: a name not of the four, none, without --fit, and a curve through the origin.
        {{"--fit", "d.csv", "--model", "Exp"}, TMode::Usage, TModel::Line},
        {{"--fit", "d.csv", "--model", "exponential"}, TMode::Usage, TModel::Line},
        {{"--fit", "d.csv", "--model"}, TMode::Usage, TModel::Line},
        {{"--fit", "d.csv", "--model="}, TMode::Usage, TModel::Line},
        {{"--model", "exp", "d.csv"}, TMode::Usage, TModel::Line},
        {{"--chart", "d.csv", "p.png", "--model", "exp"}, TMode::Usage, TModel::Line},
        {{"--fit", "d.csv", "--model", "exp", "--origin"}, TMode::Usage, TModel::Line},
    };
    ExpectParsed(cases, [](const TCommandLine& Line, const Case& C) { EXPECT_EQ(Line.Model, C.Model); });
}

class TModelFitTest : public TFitFileTest {
protected:
    int Fit(const std::string& Bytes, std::vector<std::string> Options) {
        Prepare(Bytes);
        Options.insert(Options.begin(), {"--fit", Path});
        const TCommandLine line = ParseCommandLine(Options);
        EXPECT_EQ(line.Mode, TMode::Fit) << line.Error;
        return RunFit(line, Out, Err);
    }
};

const std::string Data = "X;Y\n1;2\n2;4,5\n3;5\n4;9\n";

// --model linear is today's output, byte for byte, whatever else is asked.
TEST_F(TModelFitTest, LinearIsTheOutputWithoutIt) {
    const std::vector<std::vector<std::string>> options = {{},
                                                           {"--stats"},
                                                           {"--at", "2,5", "--at", "-1"},
                                                           {"--stats", "--level", "0.9", "--at", "3"},
                                                           {"--origin"},
                                                           {"--origin", "--stats", "--at", "0"}};
    for (const std::vector<std::string>& o : options) {
        SCOPED_TRACE(o.size());
        ASSERT_EQ(Fit(Data, o), 0);
        const std::string plain = Out.str();
        std::vector<std::string> with = o;
        with.insert(with.end(), {"--model", "linear"});
        ASSERT_EQ(Fit(Data, with), 0);
        EXPECT_EQ(Out.str(), plain);
        EXPECT_NE(plain.find("a = "), std::string::npos);
    }
}

std::string Number(double Value) {
    return EncodeUtf8(FormatNumber(Value, u'.'));
}

// model = NAME, the line's three lines in the model's coordinates, c and k where the model has
// them, R2_orig, then the predictions in the original units, each as the library gives it.
TEST_F(TModelFitTest, CurvesPrintTheModelsLines) {
    const auto list = MakeList({{1, 2}, {2, 4.5}, {3, 5}, {4, 9}});
    for (TModel m : {TModel::Exponential, TModel::Power, TModel::Logarithm}) {
        SCOPED_TRACE(std::string(ModelName(m)));
        const TModelFit fit = FitModel(*list, m, false, 0.95);
        ASSERT_EQ(Fit(Data, {"--model", std::string(ModelName(m)), "--at", "2.5"}), 0) << Err.str();
        std::string expected = "model = " + std::string(ModelName(m)) + "\n" +
                               "a = " + Number(fit.Line.Slope) + "\nb = " + Number(fit.Line.Intercept) +
                               "\nR2 = " + Number(fit.RSquaredLin) + "\n";
        if (m != TModel::Logarithm)
            expected += "c = " + Number(fit.C) + "\nk = " + Number(fit.K) + "\n";
        expected += "R2_orig = " + Number(fit.RSquaredOrig) + "\n";
        std::ostringstream prediction;
        PrintPrediction(2.5, PredictModel(fit, 2.5), prediction);
        EXPECT_EQ(Out.str(), expected + prediction.str());
        EXPECT_EQ(Err.str(), "");

        // With --stats the line's statistics in full, in the shortest form, and the model's after.
        ASSERT_EQ(Fit(Data, {"--model", std::string(ModelName(m)), "--stats"}), 0);
        std::ostringstream stats;
        PrintStatistics(fit.Stats, stats);
        std::string tail = m != TModel::Logarithm
                               ? "c = " + ShortestText(fit.C) + "\nk = " + ShortestText(fit.K) + "\n"
                               : std::string();
        tail += "R2_orig = " + ShortestText(fit.RSquaredOrig) + "\n";
        EXPECT_EQ(Out.str(), "model = " + std::string(ModelName(m)) + "\n" + stats.str() + tail);
    }
}

// An item or an --at value the model cannot take: exit code 2, its message, nothing on stdout.
TEST_F(TModelFitTest, ValuesTheModelCannotTakeExitWithTwo) {
    struct Case {
        const char* Data;
        std::vector<std::string> Options;
        const char* Message;
    } const cases[] = {
        {"1;2\n2;-1,5\n3;0\n", {"--model", "exp"}, "Položka 2 má y = −1.5: exponenciála potřebuje y > 0.\n"},
        {"1;2\n0;3\n", {"--model", "power", "--stats"}, "Položka 2 má x = 0: mocnina potřebuje x > 0.\n"},
        {"1;2\n2;3\n-4;3\n", {"--model", "log"}, "Položka 3 má x = −4: logaritmus potřebuje x > 0.\n"},
        {"1;2\n2;3\n4;5\n",
         {"--model", "power", "--at", "1", "--at", "0"},
         "--at 0: mocnina potřebuje x > 0.\n"},
        {"1;2\n2;3\n4;5\n", {"--model", "log", "--at", "-2"}, "--at -2: logaritmus potřebuje x > 0.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(Fit(c.Data, c.Options), 2);
        EXPECT_EQ(Err.str(), c.Message);
        EXPECT_EQ(Out.str(), "");
    }
    // The exponential takes any x, the logarithm any y.
    EXPECT_EQ(Fit("-1;2\n2;3\n", {"--model", "exp", "--at", "-5"}), 0);
    EXPECT_EQ(Fit("1;-2\n2;-3\n", {"--model", "log"}), 0);
}

} // namespace
