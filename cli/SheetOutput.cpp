/*
 * Carries out the two commands that make a class's worksheets or bring one sheet back from its
 * code. Both write results to Out and messages to Err, and return the exit code. A folder or code
 * that cannot be used ends in 2 before any sheet is written or printed.
 */
#include "cli/SheetOutput.h"

#include "classchart/ChartExport.h"
#include "datafile/DataFile.h"
#include "textfile/TextFile.h"
#include "textfile/VisibleText.h"
#include "worksheets/ClassSheets.h"

#include <random>
#include <string>

int RunWorksheets(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
    if (const std::string why = PrepareFolder(Line.File); !why.empty()) {
        Err << "regrese: " << why << '\n';
        return 2;
    }
    TSheetSettings settings;
    settings.Items = Line.Items;
    settings.Kind = Line.Measured ? TNumberKind::Measured : TNumberKind::Whole;
    settings.Origin = Line.Origin;
    std::uint64_t seed = Line.Seed;
    if (!Line.SeedGiven) {
        std::random_device device;
        // Two 32-bit draws fill the 64-bit seed. The cast must come before the shift, since
        // shifting a 32-bit value by 32 is undefined.
        seed = static_cast<std::uint64_t>(device()) << 32 | device();
        // The codes alone make the sheets again; the seed makes the whole class again.
        Err << "regrese: --seed " << seed << '\n';
    }
    const std::vector<TSheet> sheets = MakeClass(Line.Sheets, seed, settings);
    try {
        WriteClassSheets(Line.File, sheets, Line.Digits);
    } catch (const ETextFileError& e) {
        Err << e.what() << '\n';
        return 1;
    }
    // Codes are printed only after the files are written, so a failed write prints none.
    for (const TSheet& s : sheets)
        Out << s.Code << '\n';
    // The flush brings out a write error still waiting in the buffer.
    if (!Out.flush()) {
        Err << "regrese: výsledek nelze zapsat na standardní výstup.\n";
        return 1;
    }
    return 0;
}

int RunVariant(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
    const std::optional<TSheet> sheet = SheetOfCode(Line.Code);
    if (!sheet) {
        Err << "regrese: " << VisibleBytes(Line.Code)
            << ": no sheet has this code (six characters such as 7K2-Q9M, without 0, O, 1 and I)\n";
        return 2;
    }
    Out << FormatDataText(sheet->X, sheet->Y, u',');
    if (!Out.flush()) {
        Err << "regrese: výsledek nelze zapsat na standardní výstup.\n";
        return 1;
    }
    return 0;
}
