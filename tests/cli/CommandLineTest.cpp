// The command line: what each form of it asks for, and `--fit` on the worked example.
#include "cli/CommandLine.h"
#include "model/ItemList.h"
#include "regression/Fit.h"
#include "tests/cli/CommandLineTesting.h"
#include "tests/regression/SameBits.h"

#include <gtest/gtest.h>

namespace {

using TMode = TCommandLine::TMode;

// The rows fix the parser's precedence. Options count in either order, so --origin may stand
// before or after --fit; "--" ends the options, so "-data.csv" after it is a file name; a lone "-"
// is a file name too; and -h wins although an unknown option follows it. An empty file name is
// refused in each form that takes one.
TEST(CommandLine, EachFormAsksForItsMode) {
    struct Case {
        std::vector<std::string> Arguments;
        TMode Mode;
        std::string File;
        bool Origin;
    } const cases[] = {
        {{}, TMode::Window, "", false},
        {{"data.csv"}, TMode::Window, "data.csv", false},
        {{"--fit", "data.csv"}, TMode::Fit, "data.csv", false},
        {{"--fit", "data.csv", "--origin"}, TMode::Fit, "data.csv", true},
        {{"--origin", "--fit", "data.csv"}, TMode::Fit, "data.csv", true},
        {{"--", "-data.csv"}, TMode::Window, "-data.csv", false},
        {{"-"}, TMode::Window, "-", false},
        {{"--help"}, TMode::Help, "", false},
        {{"-h", "--bogus"}, TMode::Help, "", false},
        {{"--version"}, TMode::Version, "", false},
        // Qt's own options are not the program's.
        {{"-reverse"}, TMode::Usage, "", false},
        {{"-style", "fusion"}, TMode::Usage, "", false},
        {{"-platform", "offscreen"}, TMode::Usage, "", false},
        {{"--bogus"}, TMode::Usage, "", false},
        {{"a.csv", "b.csv"}, TMode::Usage, "", false},
        {{"--fit"}, TMode::Usage, "", false},
        {{"--origin", "a.csv"}, TMode::Usage, "", false},
        {{""}, TMode::Usage, "", false},
        {{"--fit", ""}, TMode::Usage, "", false},
        {{"--", ""}, TMode::Usage, "", false},
    };
    // ExpectParsed calls this only for rows whose mode is not Usage. A refused line is checked for
    // its mode and a non-empty Error alone, so the File and Origin of those rows are not compared.
    ExpectParsed(cases, [](const TCommandLine& Line, const Case& C) {
        EXPECT_EQ(Line.File, C.File);
        EXPECT_EQ(Line.Origin, C.Origin);
    });
}

TEST(CommandLine, ChartTakesAFileAPictureAndASize) {
    struct Case {
        std::vector<std::string> Arguments;
        TMode Mode;
        std::string File, Picture;
        bool Origin;
        // Without --size the accepted rows expect 1200 by 800, so a change of the default size has
        // to be made here as well.
        int Width, Height;
    } const cases[] = {
        {{"--chart", "d.csv", "g.png"}, TMode::Chart, "d.csv", "g.png", false, 1200, 800},
        {{"--chart", "d.csv", "g.svg", "--origin"}, TMode::Chart, "d.csv", "g.svg", true, 1200, 800},
        {{"--size", "1920x1080", "--chart", "d.csv", "g.pdf"},
         TMode::Chart,
         "d.csv",
         "g.pdf",
         false,
         1920,
         1080},
        {{"--chart", "d.csv", "g.png", "--size=640x480"}, TMode::Chart, "d.csv", "g.png", false, 640, 480},
        // The extension is judged when the picture is written (exit code 2 there).
        {{"--chart", "d.csv", "g.gif"}, TMode::Chart, "d.csv", "g.gif", false, 1200, 800},
        {{"--chart", "d.csv"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "", "g.png"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "d.csv", "g.png", "h.png"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "--fit", "d.csv", "g.png"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "d.csv", "g.png", "--size"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "d.csv", "g.png", "--size", "10x10"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "d.csv", "g.png", "--size", "20000x100"}, TMode::Usage, "", "", false, 0, 0},
        {{"--chart", "d.csv", "g.png", "--size", "64X48"}, TMode::Usage, "", "", false, 0, 0},
        {{"--fit", "d.csv", "--size", "64x48"}, TMode::Usage, "", "", false, 0, 0},
    };
    // Refused rows do not get this far, so their empty names and zero sizes say nothing about what
    // the parser leaves in those fields.
    ExpectParsed(cases, [](const TCommandLine& Line, const Case& C) {
        EXPECT_EQ(Line.File, C.File);
        EXPECT_EQ(Line.Picture, C.Picture);
        EXPECT_EQ(Line.Origin, C.Origin);
        EXPECT_EQ(Line.Width, C.Width);
        EXPECT_EQ(Line.Height, C.Height);
    });
}

class TFitTest : public TFitFileTest {
protected:
    // Prepare rewrites the file and empties both streams first, so a test may call this repeatedly
    // and each check sees the last run alone. The result is the exit code.
    int Fit(const std::string& Bytes, bool Origin) {
        Prepare(Bytes);
        return RunFit(Path, Origin, Out, Err);
    }
};

// The worked example, in both modes, always with a decimal point whatever the file used.
TEST_F(TFitTest, WorkedExample) {
    // The means are 2 and 10/3, the sums of products about them 2 for xx and 3 for xy: the slope
    // is 3/2 and the intercept 10/3 - 3 = 1/3.
    EXPECT_EQ(Fit("X;Y\r\n1;2\r\n2;3\r\n3;5\r\n", false), 0);
    EXPECT_EQ(Out.str(), "a = 1.5\nb = 0.333333333333333\nR2 = 0.964285714285714\n");
    EXPECT_EQ(Err.str(), "");
    // Through the origin the slope is 23/14, the sum of xy over the sum of xx. R2 still measures
    // against the mean of y: 1 - 0.2142857/4.6666667 = 0.95408.
    EXPECT_EQ(Fit("1,0;2,0\n2;3\n3;5\n", true), 0);
    EXPECT_EQ(Out.str(), "a = 1.64285714285714\nb = 0\nR2 = 0.954081632653061\n");
}

TEST_F(TFitTest, FaultsGiveTheirExitCodes) {
    // The file reads well, but 1e200 squared exceeds a double's range, so the arithmetic fails:
    // code 1, where a file that cannot be used gives 2.
    EXPECT_EQ(Fit("1;2\n1e200;3\n", false), 1);
    EXPECT_EQ(Out.str(), "");
    EXPECT_EQ(Err.str(), "Floating point overflow\n");
    EXPECT_EQ(Fit("1;2\nabc;3\n", false), 2);
    EXPECT_EQ(Err.str(), "Soubor \"" + Path + "\" nelze načíst. Řádek 2: „abc“ není reálné číslo.\n");
    EXPECT_EQ(Fit("X;Y\r\n", false), 2);
    EXPECT_EQ(Err.str(), "Soubor \"" + Path + "\" neobsahuje žádné položky.\n");
}

// The command line fits a list of its own: the window's list and last fit stay as they were,
// bit for bit, whether the fit succeeds or fails.
TEST_F(TFitTest, LeavesTheWindowsListAndFitAlone) {
    ItemList = TItemList{};
    ItemList.AddItem();
    // Hexadecimal literals give exact values: 1.5 here, -0.125 for y and 5 for the slope below.
    // None of the fits run here yields a slope of 5, so an overwritten result would show.
    ItemList.StoreX(0x1.8p+0);
    ItemList.StoreY(-0x1p-3);
    FitResult = TFitResult{};
    FitResult.Slope = 0x1.4p+2;
    const TItemList listBefore = ItemList;
    const TFitResult fitBefore = FitResult;
    for (const char* file : {"X;Y\r\n1;2\r\n2;3\r\n3;5\r\n", "1;2\n1e200;3\n"}) {
        SCOPED_TRACE(file);
        Fit(file, false);
        EXPECT_TRUE(SameBits(ItemList, listBefore));
        EXPECT_TRUE(SameBits(FitResult, fitBefore));
    }
    // Both objects outlive the test, so they are emptied for whatever runs next in the process.
    // The EXPECT checks above do not return early, so a failed one still leads here.
    ItemList = TItemList{};
    FitResult = TFitResult{};
}

} // namespace
