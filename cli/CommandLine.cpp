#include "cli/CommandLine.h"

#include "cli/StatisticsOutput.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "textfile/TextFile.h"
#include "textfile/VisibleText.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>

#ifndef REGRESE_VERSION
// Used only when the build defines no version. A definition from outside must also be a string,
// since VersionText appends it to one.
#define REGRESE_VERSION "unknown"
#endif

namespace {

// Starts from a fresh TCommandLine, so options read before the fault do not leak into the result.
TCommandLine Usage(std::string Why) {
    TCommandLine line;
    line.Mode = TCommandLine::TMode::Usage;
    line.Error = std::move(Why);
    return line;
}

// "1920x1080" into the line's width and height.
bool ReadSize(const std::string& Text, TCommandLine& Line) {
    const std::size_t x = Text.find('x');
    // Eleven characters fit the longest size allowed, "10000x10000". The limit also leaves at most
    // nine digits on either side of the x, so the sums below cannot overflow an int.
    if (x == std::string::npos || x == 0 || x + 1 == Text.size() || Text.size() > 11)
        return false;
    int values[2] = {0, 0};
    const std::string parts[2] = {Text.substr(0, x), Text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        // A second x lands in the second part and is refused here as a non-digit, as are signs and
        // spaces.
        for (char c : parts[i]) {
            if (c < '0' || c > '9')
                return false;
            values[i] = values[i] * 10 + (c - '0');
        }
        if (values[i] < 16 || values[i] > 10000)
            return false;
    }
    // Line is written only once both numbers have passed, so a refused size leaves it as it was.
    Line.Width = values[0];
    Line.Height = values[1];
    return true;
}

// The value of --at, read as the statistics window reads x: a number beyond the double range is
// refused as too large, one below it is 0, as the window's fields take it. Empty on success,
// else why not.
std::string ReadAt(const std::string& Text, double& Value) {
    const std::optional<double> value = ReadArgumentNumber(Text);
    if (value) {
        Value = *value;
        return {};
    }
    if (ReadArgumentOverflows(Text))
        return "--at " + Text + ": the number lies beyond the double range (Floating point overflow)";
    return "--at needs a number";
}

// The value of --level: a fraction (0.95), or percent as the window writes the level ("95 %",
// "95\u00a0%", "99,9%") or bare (95, above 1). Percent is read with its decimal point moved, so that
// "99,9 %" is exactly the double nearest 0.999.
std::string ReadLevel(std::string Text, double& Value) {
    bool percent = false;
    if (!Text.empty() && Text.back() == '%') {
        percent = true;
        Text.pop_back();
        if (!Text.empty() && Text.back() == ' ')
            Text.pop_back();
        else if (Text.size() >= 2 && Text.compare(Text.size() - 2, 2, "\xc2\xa0") == 0)
            Text.resize(Text.size() - 2);
    }
    std::optional<double> value = ReadArgumentNumber(Text);
    // A bare 1 is refused rather than read as 1 %: it more likely means all.
    if (value && !percent && *value > 1.0 && *value < 100.0)
        percent = true;
    if (value && percent && Text.find_first_of("eE") == std::string::npos)
        value = ReadArgumentNumber(Text + "e-2");
    else if (value && percent)
        value = *value / 100.0;
    if (!value || !(*value > 0.0 && *value < 1.0))
        return "--level needs a level between 0 and 1, or in percent";
    Value = *value;
    return {};
}

void PrintFit(const TFitResult& Fit, std::ostream& Out) {
    Out << "a = " << EncodeUtf8(FormatNumber(Fit.Slope, u'.')) << '\n'
        << "b = " << EncodeUtf8(FormatNumber(Fit.Intercept, u'.')) << '\n'
        << "R2 = " << EncodeUtf8(FormatNumber(Fit.RSquared, u'.')) << '\n';
}

// Print writes into a text of its own, which reaches Out only when Print succeeded (returned 0):
// everything is computed before anything is printed, so that a fault leaves standard output
// empty, as a fault of the fit does.
template <typename TPrint> int PrintWhole(std::ostream& Out, std::ostream& Err, TPrint Print) {
    std::ostringstream text;
    try {
        if (const int code = Print(text))
            return code;
    } catch (const EFloatingPointError& e) {
        Err << e.what() << '\n';
        return 1;
    }
    Out << text.str();
    return 0;
}

// The statistics are computed only when asked for.
int PrintFitStatistics(const TCommandLine& Line, const TItemList& List, const TFitResult& Fit,
                       std::ostream& Out, std::ostream& Err) {
    return PrintWhole(Out, Err, [&](std::ostream& Text) {
        const TStatistics stats = ComputeStatistics(List, Line.Origin, Fit, Line.Level);
        if (Line.Stats)
            PrintStatistics(stats, Text);
        else
            PrintFit(Fit, Text);
        if (Line.ItemLines)
            PrintItems(List, stats, Text);
        for (double x : Line.At)
            PrintPrediction(x, Predict(stats, x), Text);
        return 0;
    });
}

// A model's value as the line's lines print theirs: with --stats in the shortest form, else as the
// main window writes numbers; what is no plain number reads as --stats writes it.
std::string ModelNumber(double Value, bool Shortest) {
    if (Shortest || KindOf(Value) != TValueKind::Number || !std::isfinite(Value))
        return ShortestText(Value);
    return EncodeUtf8(FormatNumber(Value, u'.'));
}

// model = NAME, the line in the model's coordinates, the model's own values and the predictions
// in the original units; an item or an x the model cannot take is exit code 2.
int PrintModelFit(const TCommandLine& Line, const TItemList& List, std::ostream& Out, std::ostream& Err) {
    return PrintWhole(Out, Err, [&](std::ostream& Text) {
        const TModelFit fit = FitModel(List, Line.Model, false, Line.Level);
        if (fit.Refused) {
            Err << EncodeUtf8(RefusalText(Line.Model, *fit.Refused, u'.')) << '\n';
            return 2;
        }
        Text << "model = " << ModelName(Line.Model) << '\n';
        if (Line.Stats)
            PrintStatistics(fit.Stats, Text);
        else
            PrintFit(fit.Line, Text);
        if (LogOfY(Line.Model))
            Text << "c = " << ModelNumber(fit.C, Line.Stats) << '\n'
                 << "k = " << ModelNumber(fit.K, Line.Stats) << '\n';
        Text << "R2_orig = " << ModelNumber(fit.RSquaredOrig, Line.Stats) << '\n';
        for (double x : Line.At) {
            if (std::isnan(CarriedX(Line.Model, x))) {
                Err << "--at " << ShortestText(x) << ": " << EncodeUtf8(NeedsPositiveText(Line.Model, true))
                    << '\n';
                return 2;
            }
            PrintPrediction(x, PredictModel(fit, x), Text);
        }
        return 0;
    });
}

// A variable set to an empty value counts as not set.
bool IsSet(const char* Name) {
    const char* value = std::getenv(Name);
    return value && *value;
}

} // namespace

namespace {

// What the arguments have said so far, before their combination is checked.
struct TParse {
    TCommandLine Line;
    bool Fit = false, Chart = false, Origin = false, Stats = false;
    bool Worksheets = false, Variant = false, Measured = false, SheetOptions = false;
    bool ItemLines = false;                              // --items without a number
    bool Predicts = false, Sized = false, Ended = false; // --at or --level; --size; --help or --version
    bool Modelled = false;                               // --model
    std::vector<std::string> Files;
};

// An option: its name; a switch sets its Flag; one that takes a value takes the next argument,
// even one that starts with a minus (Missing says what is wanted when there is none), or with
// Joined also NAME=VALUE, and Apply returns why the value is refused, or nothing. With
// OptionalNumber the next argument is the value only when it is a whole number; Apply then
// gets an empty value for the option alone.
struct TOption {
    std::string_view Name;
    bool TParse::*Flag = nullptr;
    std::string (*Apply)(TParse& Parse, const std::string& Value) = nullptr;
    std::string_view Missing = {};
    bool Joined = false;
    bool OptionalNumber = false;
};

std::string ShowHelp(TParse& P, const std::string&) {
    P.Line.Mode = TCommandLine::TMode::Help;
    P.Ended = true;
    return {};
}

std::string ShowVersion(TParse& P, const std::string&) {
    P.Line.Mode = TCommandLine::TMode::Version;
    P.Ended = true;
    return {};
}

std::string ReadAtOption(TParse& P, const std::string& Value) {
    double x = 0;
    std::string why = ReadAt(Value, x);
    if (why.empty())
        P.Line.At.push_back(x);
    P.Predicts = true;
    return why;
}

std::string ReadLevelOption(TParse& P, const std::string& Value) {
    P.Predicts = true;
    return ReadLevel(Value, P.Line.Level);
}

std::string ReadModelOption(TParse& P, const std::string& Value) {
    const std::optional<TModel> model = ModelNamed(Value);
    if (!model)
        return "--model needs linear, exp, power or log";
    P.Line.Model = *model;
    P.Modelled = true;
    return {};
}

std::string ReadSizeOption(TParse& P, const std::string& Value) {
    P.Sized = true;
    return ReadSize(Value, P.Line) ? std::string() : std::string("--size needs WxH, each from 16 to 10000");
}

// A whole number from Lo to Hi written in decimal digits, else nothing.
std::optional<unsigned long long> ReadWhole(const std::string& Text, unsigned long long Lo,
                                            unsigned long long Hi) {
    if (Text.empty() || Text.size() > 20)
        return std::nullopt;
    unsigned long long value = 0;
    for (char c : Text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<unsigned long long>(c - '0');
        if (value > (Hi - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (value < Lo)
        return std::nullopt;
    return value;
}

std::string ReadSheetsOption(TParse& P, const std::string& Value) {
    P.Worksheets = true;
    const auto n = ReadWhole(Value, 1, 200);
    if (!n)
        return "--worksheets needs a number of sheets from 1 to 200, not " + VisibleBytes(Value);
    P.Line.Sheets = static_cast<int>(*n);
    return {};
}

std::string ReadSeedOption(TParse& P, const std::string& Value) {
    P.SheetOptions = true;
    const auto seed = ReadWhole(Value, 0, ~0ull);
    if (!seed)
        return "--seed needs a whole number from 0 to 18446744073709551615";
    P.Line.Seed = *seed;
    P.Line.SeedGiven = true;
    return {};
}

std::string ReadItemsOption(TParse& P, const std::string& Value) {
    if (Value.empty()) {
        P.ItemLines = true;
        return {};
    }
    P.SheetOptions = true;
    const auto k = ReadWhole(Value, 5, 12);
    if (!k)
        return "--items needs a number of items from 5 to 12";
    P.Line.Items = static_cast<int>(*k);
    return {};
}

std::string ReadDigitsOption(TParse& P, const std::string& Value) {
    P.SheetOptions = true;
    const auto d = ReadWhole(Value, 3, 15);
    if (!d)
        return "--digits needs a number of significant digits from 3 to 15";
    P.Line.Digits = static_cast<int>(*d);
    return {};
}

std::string ReadCodeOption(TParse& P, const std::string& Value) {
    P.Variant = true;
    P.Line.Code = Value;
    return {};
}

const TOption Options[] = {
    {"--help", nullptr, ShowHelp},
    {"-h", nullptr, ShowHelp},
    {"--version", nullptr, ShowVersion},
    {"--fit", &TParse::Fit},
    {"--chart", &TParse::Chart},
    {"--origin", &TParse::Origin},
    {"--stats", &TParse::Stats},
    {"--at", nullptr, ReadAtOption, "--at needs a number"},
    {"--level", nullptr, ReadLevelOption, "--level needs a level"},
    {"--size", nullptr, ReadSizeOption, "--size needs WxH", true},
    {"--model", nullptr, ReadModelOption, "--model needs linear, exp, power or log", true},
    {"--worksheets", nullptr, ReadSheetsOption, "--worksheets needs a number of sheets and a folder"},
    {"--seed", nullptr, ReadSeedOption, "--seed needs a number"},
    {"--items", nullptr, ReadItemsOption, "--items needs a number", false, true},
    {"--digits", nullptr, ReadDigitsOption, "--digits needs a number"},
    {"--measured", &TParse::Measured},
    {"--variant", nullptr, ReadCodeOption, "--variant needs a sheet's code"},
};

// The option Argument names, with its value joined to it when it has one ("--size=WxH").
const TOption* FindOption(const std::string& Argument, std::string& Joined) {
    for (const TOption& o : Options) {
        if (Argument == o.Name)
            return &o;
        if (o.Joined && Argument.size() > o.Name.size() && Argument.compare(0, o.Name.size(), o.Name) == 0 &&
            Argument[o.Name.size()] == '=') {
            Joined = Argument.substr(o.Name.size() + 1);
            return &o;
        }
    }
    return nullptr;
}

// Which options go together, and how many files each way of running takes.
TCommandLine Combine(TParse& P) {
    TCommandLine& line = P.Line;
    line.Origin = P.Origin;
    line.Stats = P.Stats;
    line.ItemLines = P.ItemLines;
    // --items alone asks for the items' lines of --stats; with a number, items on each sheet.
    // The items' influence is that of the straight line in the data's own coordinates.
    if (P.ItemLines && line.Model != TModel::Line)
        return Usage("--items belongs to the straight line (--model linear)");
    if (P.ItemLines && !P.Stats)
        return Usage(P.Worksheets ? "--items needs a number of items from 5 to 12"
                                  : "--items belongs to --stats");
    if (P.Chart + P.Fit + P.Worksheets + P.Variant > 1)
        return Usage("--fit, --chart, --worksheets and --variant exclude each other");
    if (P.Modelled && !P.Fit)
        return Usage("--model belongs to --fit");
    if (P.Origin && line.Model != TModel::Line)
        return Usage("--origin belongs to the straight line (--model linear); a curve keeps its intercept");
    if ((P.SheetOptions || P.Measured) && !P.Worksheets)
        return Usage("--seed, --items, --measured and --digits belong to --worksheets");
    if (P.Worksheets || P.Variant) {
        if (P.Stats || P.Predicts || P.Sized)
            return Usage("--stats, --at, --level and --size belong to --fit or --chart");
        if (P.Variant && (P.Origin || !P.Files.empty()))
            return Usage("--variant takes only a sheet's code");
        if (P.Worksheets && P.Files.size() != 1)
            return Usage("--worksheets needs a number of sheets and a folder");
        line.Mode = P.Worksheets ? TCommandLine::TMode::Worksheets : TCommandLine::TMode::Variant;
        line.Measured = P.Measured;
        if (P.Worksheets)
            line.File = P.Files[0];
        return line;
    }
    if ((P.Stats || P.Predicts) && !P.Fit)
        return Usage("--stats, --at and --level belong to --fit");
    if (P.Chart) {
        if (P.Files.size() != 2)
            return Usage("--chart needs a file and a picture");
        line.Mode = TCommandLine::TMode::Chart;
        line.File = P.Files[0];
        line.Picture = P.Files[1];
        return line;
    }
    if (P.Sized)
        return Usage("--size belongs to --chart");
    if (P.Files.size() > 1)
        return Usage("more than one file");
    if (line.Origin && !P.Fit)
        return Usage("--origin belongs to --fit or --chart");
    if (P.Fit && P.Files.empty())
        return Usage("--fit needs a file");
    if (!P.Files.empty())
        line.File = P.Files.front();
    line.Mode = P.Fit ? TCommandLine::TMode::Fit : TCommandLine::TMode::Window;
    return line;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
    TParse parse;
    bool options = true;
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& a = Arguments[i];
        std::string joined;
        const TOption* option = options ? FindOption(a, joined) : nullptr;
        if (option && option->Flag) {
            parse.*option->Flag = true;
        } else if (option) {
            std::string value = joined;
            const bool number = i + 1 < Arguments.size() && !Arguments[i + 1].empty() &&
                                Arguments[i + 1].find_first_not_of("0123456789") == std::string::npos;
            if (!option->Missing.empty() && a == option->Name && (!option->OptionalNumber || number)) {
                if (i + 1 >= Arguments.size())
                    return Usage(std::string(option->Missing));
                value = Arguments[++i];
            }
            if (std::string why = option->Apply(parse, value); !why.empty())
                return Usage(std::move(why));
            if (parse.Ended)
                return parse.Line;
        } else if (options && a == "--") {
            options = false;
        } else if (options && a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (a.empty()) {
            // An empty name (an unset shell variable, say) names no file: the window would open
            // without one, --fit would look for a file called "".
            return Usage("an empty file name");
        } else {
            parse.Files.push_back(a);
        }
    }
    return Combine(parse);
}

std::string UsageText() {
    return "Usage: regrese [FILE]\n"
           "       regrese --fit FILE [--origin] [--stats [--items]] [--level P] [--at X]...\n"
           "       regrese --fit FILE --model linear|exp|power|log [--stats] [--level P] [--at X]...\n"
           "       regrese --chart FILE PICTURE [--origin] [--size WxH]\n"
           "       regrese --worksheets N FOLDER [--seed S] [--items K] [--origin] [--measured]\n"
           "                [--digits D]\n"
           "       regrese --variant CODE\n"
           "       regrese --help | --version\n"
           "\n"
           "Without arguments, opens the window. With FILE, opens the window with the items of\n"
           "FILE, a text file with one X and Y value per line.\n"
           "\n"
           "  --fit FILE   fit a straight line to the items of FILE without a window and print\n"
           "               a, b and R2; exit code 0, 1 when the fit fails, 2 when FILE is bad\n"
           "  --chart FILE PICTURE\n"
           "               draw the chart of the items of FILE into PICTURE (.png, .svg or .pdf)\n"
           "               without a window; exit codes as --fit, 2 for another extension\n"
           "  --size WxH   with --chart: the picture's size in pixels (default 1200x800)\n"
           "  --origin     with --fit, --chart or --worksheets: the line passes through the origin\n"
           "               (b = 0)\n"
           "  --stats      with --fit: print n, a, b, R2, R2adj, r, SSE, s, the standard errors,\n"
           "               t, p, the confidence intervals, F and p_F instead of a, b and R2, then\n"
           "               the window's notes as lines starting with #; through the origin R2 is\n"
           "               measured from the mean of y, as in the window (so it can be negative\n"
           "               and differs from R's and NIST's uncentred R2), while F is R's (t_a^2)\n"
           "  --items      with --stats: one line per item, item[i] = X Y YHAT E H R D: the item,\n"
           "               its fitted y and residual, its leverage, standardised residual and\n"
           "               Cook's distance (--- where not defined: n <= 2, s = 0 or H = 1)\n"
           "  --level P    with --fit: the confidence level of the intervals, 0 < P < 1, or in\n"
           "               percent: 95, \"95 %\" (default 0.95)\n"
           "  --at X       with --fit: predict y at X, with the confidence interval of the mean\n"
           "               and the prediction interval; may be repeated; X is read as the window\n"
           "               reads it (a number below the double range is 0)\n"
           "  --model M    with --fit: fit y = a*x + b (linear, the default), y = c*e^(k*x) (exp,\n"
           "               as ln y = a*x + b), y = c*x^k (power, as ln y = a*ln x + b) or\n"
           "               y = a*ln x + b (log); prints model = M, the line's lines in those\n"
           "               coordinates, c and k (exp, power), R2_orig = 1 - SSE/SST in the units of\n"
           "               y, and y(X) with its intervals carried back (so not symmetric); exit\n"
           "               code 2 for an item or X the model cannot take (ln of a value <= 0)\n"
           "  --worksheets N FOLDER\n"
           "               write a different worksheet for each of N pupils (1 to 200) into\n"
           "               FOLDER: list-01.pdf ... list-NN.pdf, the key klic.pdf and klic.csv\n"
           "               (kod;n;a;b;R2); prints the sheets' codes; exit code 2 for a bad N or\n"
           "               FOLDER, 1 when a file cannot be written\n"
           "  --seed S     with --worksheets: the same S gives the same sheets (default: random)\n"
           "  --items K    with --worksheets: items on each sheet, 5 to 12 (default 8)\n"
           "  --measured   with --worksheets: x and y with two decimals (default: whole x from 1\n"
           "               to 10 and y with one decimal)\n"
           "  --digits D   with --worksheets: significant digits of the key, 3 to 15 (default 4)\n"
           "  --variant CODE\n"
           "               print the data of the sheet with CODE as a data file; exit code 2\n"
           "               for a code that is none\n"
           "  --help       show this help and exit\n"
           "  --version    show the version and exit\n";
}

std::string VersionText() {
    return std::string("regrese ") + REGRESE_VERSION + "\n";
}

TFittedFile::TFittedFile() = default;
TFittedFile::~TFittedFile() = default;

int ReadAndFit(const std::string& File, bool Origin, TFittedFile& Out, std::ostream& Err, bool FitItems) {
    try {
        Out.Items = ReadDataFile(File, static_cast<std::size_t>(MaxItems));
        if (Out.Items.X.empty())
            throw EDataFileError(FileMessage(File, "neobsahuje žádné položky"));
    } catch (const EDataFileError& e) {
        Err << e.what() << '\n';
        return 2;
    }
    // A list and a result of its own, zero as the window's are at start; the window's stay as
    // they are. The list is too large for the stack.
    Out.List = std::make_unique<TItemList>();
    AppendItems(*Out.List, Out.Items);
    Out.Fit = TFitResult{};
    if (!FitItems)
        return 0;
    try {
        ComputeFit(*Out.List, Origin, Out.Fit);
    } catch (const EFloatingPointError& e) {
        Err << e.what() << '\n';
        return 1;
    }
    return 0;
}

// The short form for a plain fit: the other fields keep TCommandLine's defaults.
int RunFit(const std::string& File, bool Origin, std::ostream& Out, std::ostream& Err) {
    TCommandLine line;
    line.Mode = TCommandLine::TMode::Fit;
    line.File = File;
    line.Origin = Origin;
    return RunFit(line, Out, Err);
}

int RunFit(const TCommandLine& Line, std::ostream& Out, std::ostream& Err) {
    TFittedFile fitted;
    if (const int fault = ReadAndFit(Line.File, Line.Origin, fitted, Err, Line.Model == TModel::Line))
        return fault;
    if (Line.Model != TModel::Line) {
        if (const int fault = PrintModelFit(Line, *fitted.List, Out, Err))
            return fault;
    } else if (Line.Stats || !Line.At.empty()) {
        if (const int fault = PrintFitStatistics(Line, *fitted.List, fitted.Fit, Out, Err))
            return fault;
    } else {
        PrintFit(fitted.Fit, Out);
    }
    // A result that did not reach its reader (a full disk, a closed pipe) is a failure too.
    if (!Out.flush()) {
        Err << "regrese: výsledek nelze zapsat na standardní výstup.\n";
        return 1;
    }
    return 0;
}

bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An empty QT_QPA_PLATFORM is treated like a missing one. With "xcb", WAYLAND_DISPLAY alone is
    // not enough; with no platform named, either display variable will do.
    if (platform && *platform) {
        const std::string_view name(platform);
        // xcb needs an X server; any other platform named (offscreen, wayland, vnc…) is taken
        // at its word.
        if (name.substr(0, 3) == "xcb")
            return IsSet("DISPLAY");
        return true;
    }
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}
