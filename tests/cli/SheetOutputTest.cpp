// `regrese --worksheets` and `--variant`: the arguments, the files, the codes, and that a sheet's
// data fitted again give its row of the key.
#include "cli/SheetOutput.h"

#include "tests/classchart/GuiApplication.h"
#include "tests/cli/CommandLineTesting.h"
#include "tests/textfile/FolderTest.h"
#include "worksheets/ClassSheets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using TMode = TCommandLine::TMode;

// The rows stand on both sides of each limit: 1 and 200 sheets are taken, 0 and 201 refused; 5 and
// 12 items are taken, 4 and 13 refused. The seed goes up to 18446744073709551615, the largest
// 64-bit value, and one more is refused instead of wrapping to 0.
TEST(SheetCommandLine, ArgumentsOfWorksheetsAndVariant) {
    struct Case {
        std::vector<std::string> Arguments;
        TMode Mode;
        // A row that leaves these out expects the parser's own defaults, so a changed default has
        // to be changed here too.
        int Sheets = 0, Items = 8, Digits = 4;
        // SeedGiven tells `--seed 0` from no seed at all, as Seed is 0 in both.
        bool Origin = false, Measured = false, SeedGiven = false;
        unsigned long long Seed = 0;
    } const cases[] = {
        {{"--worksheets", "30", "listy"}, TMode::Worksheets, 30},
        {{"--worksheets", "1", "listy", "--seed", "18446744073709551615", "--items", "12", "--origin",
          "--measured", "--digits", "6"},
         TMode::Worksheets,
         1,
         12,
         6,
         true,
         true,
         true,
         18446744073709551615ull},
        {{"--seed", "0", "--worksheets", "200", "listy", "--items", "5"},
         TMode::Worksheets,
         200,
         5,
         4,
         false,
         false,
         true,
         0},
        {{"--variant", "7K2-Q9M"}, TMode::Variant},
        {{"--worksheets", "0", "listy"}, TMode::Usage},
        {{"--worksheets", "201", "listy"}, TMode::Usage},
        {{"--worksheets", "-3", "listy"}, TMode::Usage},
        {{"--worksheets", "30x", "listy"}, TMode::Usage},
        {{"--worksheets", "30"}, TMode::Usage},
        {{"--worksheets", "30", "a", "b"}, TMode::Usage},
        {{"--worksheets"}, TMode::Usage},
        {{"--worksheets", "30", "listy", "--items", "4"}, TMode::Usage},
        {{"--worksheets", "30", "listy", "--items", "13"}, TMode::Usage},
        {{"--worksheets", "30", "listy", "--seed", "18446744073709551616"}, TMode::Usage},
        {{"--worksheets", "30", "listy", "--seed", "-1"}, TMode::Usage},
        {{"--worksheets", "30", "listy", "--digits", "2"}, TMode::Usage},
        {{"--worksheets", "30", "listy", "--stats"}, TMode::Usage},
        {{"--seed", "5", "data.csv"}, TMode::Usage},
        {{"--fit", "data.csv", "--items", "5"}, TMode::Usage},
        {{"--variant", "7K2-Q9M", "--worksheets", "3", "x"}, TMode::Usage},
        {{"--variant", "7K2-Q9M", "data.csv"}, TMode::Usage},
        {{"--variant", "7K2-Q9M", "--origin"}, TMode::Usage},
        {{"--variant"}, TMode::Usage},
    };
    // The callback counts on running for accepted rows only: for a Usage row its else branch would
    // ask for the code 7K2-Q9M.
    ExpectParsed(cases, [](const TCommandLine& Line, const Case& C) {
        EXPECT_EQ(Line.Sheets, C.Sheets);
        EXPECT_EQ(Line.Items, C.Items);
        EXPECT_EQ(Line.Digits, C.Digits);
        EXPECT_EQ(Line.Origin, C.Origin);
        EXPECT_EQ(Line.Measured, C.Measured);
        EXPECT_EQ(Line.SeedGiven, C.SeedGiven);
        EXPECT_EQ(Line.Seed, C.Seed);
        if (C.Mode == TMode::Worksheets)
            EXPECT_EQ(Line.File, "listy");
        else
            EXPECT_EQ(Line.Code, "7K2-Q9M");
    });
}

class TSheetOutputTest : public TFolderTest {
protected:
    // The line comes from the real parser, so the fields not named here hold its defaults. The
    // fixed seed makes two runs comparable, and the 7 items are the n expected in each row of the
    // key.
    TCommandLine Sheets(int N, const std::string& Into, bool Origin) const {
        TCommandLine line =
            ParseCommandLine({"--worksheets", std::to_string(N), Into, "--seed", "2027", "--items", "7"});
        line.Origin = Origin;
        return line;
    }
    // "a = 1.5" of --fit's output as "1,5", as the key writes it.
    static std::string Value(const std::string& Output, const std::string& Name) {
        // Takes the first match, which is enough for the three lines a, b and R2; with the
        // statistics, "a = " would also occur inside "se_a = ".
        const std::size_t at = Output.find(Name + " = ");
        EXPECT_NE(at, std::string::npos) << Output;
        // The 3 is the length of " = ". In "a = 1.5\n" the name is at 0 and the line ends at 7, so
        // 7 - 0 - 1 - 3 = 3 characters are taken from position 4: "1.5".
        std::string value = Output.substr(at + Name.size() + 3, Output.find('\n', at) - at - Name.size() - 3);
        for (char& c : value)
            if (c == '.')
                c = ',';
        return value;
    }
    // Both streams keep what earlier calls wrote, so a test empties them before it compares their
    // whole text.
    std::ostringstream Out, Err;
};

// Every row of klic.csv is what --fit makes of the data --variant prints for its code; the same
// seed writes the same key and prints the same codes.
TEST_F(TSheetOutputTest, VariantThroughFitGivesTheKey) {
    for (const bool origin : {false, true}) {
        SCOPED_TRACE(origin);
        const std::string folder = (Folder / (origin ? "o" : "b")).string();
        Out.str({});
        ASSERT_EQ(RunWorksheets(Sheets(25, folder, origin), Out, Err), 0) << Err.str();
        const std::string codes = Out.str();
        const std::string csv = Read(folder + "/klic.csv");
        for (int i = 1; i <= 25; ++i)
            EXPECT_TRUE(
                std::filesystem::is_regular_file(folder + "/" + SheetFileName(static_cast<std::size_t>(i))));
        std::istringstream rows(csv);
        std::string row;
        // getline drops only the LF, so the CR left in the header shows that the key's lines end
        // in CR LF.
        std::getline(rows, row);
        EXPECT_EQ(row, "kod;n;a;b;R2\r");
        int count = 0;
        while (std::getline(rows, row)) {
            ++count;
            row.pop_back(); // the CR
            const std::string code = row.substr(0, row.find(';'));
            // With the line end added, a code cut short at its end does not pass as a part of a
            // longer one.
            EXPECT_NE(codes.find(code + "\n"), std::string::npos) << code;
            std::ostringstream data, fit;
            // Only the code is handed over, without seed, item count or mode, so it alone must
            // bring back the sheet's data.
            ASSERT_EQ(RunVariant(ParseCommandLine({"--variant", code}), data, Err), 0);
            EXPECT_EQ(data.str().substr(0, 5), "X;Y\r\n");
            const std::string file = Write("d.csv", data.str());
            // The printed data are bare points, so the fit has to be told whether the line goes
            // through the origin.
            ASSERT_EQ(RunFit(file, origin, fit, Err), 0) << Err.str();
            EXPECT_EQ(row, code + ";7;" + Value(fit.str(), "a") + ";" + Value(fit.str(), "b") + ";" +
                               Value(fit.str(), "R2"));
        }
        // Without the count, a key with a header and no rows would pass the loop unchecked.
        EXPECT_EQ(count, 25);
        std::ostringstream again;
        // A second folder leaves the first key untouched.
        ASSERT_EQ(RunWorksheets(Sheets(25, folder + "-again", origin), again, Err), 0);
        EXPECT_EQ(again.str(), codes);
        EXPECT_EQ(Read(folder + "-again/klic.csv"), csv);
    }
}

// A code that is none, and a folder that cannot be one, exit with 2 and say why; nothing is
// printed.
TEST_F(TSheetOutputTest, BadCodeOrFolderExitsWithTwo) {
    // One character short, a 0 in first place, empty, one too many, and a letter outside ASCII.
    // The parser accepts them all as `--variant`; it is RunVariant that refuses them.
    for (const char* code : {"7K2-Q9", "0K2-Q9M", "", "7K2-Q9MM", "ŘK2-Q9M"}) {
        Out.str({});
        Err.str({});
        const TCommandLine line = ParseCommandLine({"--variant", code});
        ASSERT_EQ(line.Mode, TMode::Variant) << code;
        EXPECT_EQ(RunVariant(line, Out, Err), 2) << code;
        EXPECT_EQ(Out.str(), "");
        EXPECT_NE(Err.str().find("no sheet has this code"), std::string::npos) << Err.str();
    }
    const std::string file = Write("soubor", "x");
    // A file in the folder's place, a folder whose parent is missing, and a folder below a file.
    // The last two share a message, because in both the parent is no existing folder.
    for (const std::string& folder : {file, (Folder / "chybi" / "listy").string(), file + "/listy"}) {
        Out.str({});
        Err.str({});
        EXPECT_EQ(RunWorksheets(Sheets(3, folder, false), Out, Err), 2) << folder;
        EXPECT_EQ(Out.str(), "");
        EXPECT_NE(Err.str().find(folder == file ? "Není to složka" : "Složka, ve které má být, neexistuje"),
                  std::string::npos)
            << Err.str();
    }
    // The one entry is the file written above: a refused run leaves nothing behind, not even the
    // missing parent "chybi".
    EXPECT_EQ(Entries(), 1u);
}

} // namespace
