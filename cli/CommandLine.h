#pragma once
// The program's command line, read by the program itself: Qt is given no argument but the
// program's name, so that none of its own options (-reverse, -style, -platform…) takes effect.
// Plain C++, no Qt: `regrese --fit` runs without a window or a display.

#include "datafile/DataFile.h"
#include "regression/Fit.h"
#include "stats/ModelFit.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct TCommandLine {
    enum class TMode { Window, Fit, Chart, Worksheets, Variant, Help, Version, Usage };
    TMode Mode = TMode::Window;
    std::string File; // the items to open, or to fit
    bool Origin = false;
    std::string Picture;            // --chart: the picture to write
    int Width = 1200, Height = 800; // --chart: its size, --size WxH
    std::string Error;              // why the arguments were not understood (Mode Usage)
    bool Stats = false;             // --stats: the statistics of the fit
    double Level = 0.95;            // --level: of the confidence and prediction intervals
    std::vector<double> At;         // --at: where to predict, in the order given
    int Sheets = 0;                 // --worksheets N: how many sheets, into the folder File
    bool SeedGiven = false;         // --seed S: the class's seed, else one drawn at random
    unsigned long long Seed = 0;
    int Items = 8;               // --items K: items on each sheet
    bool Measured = false;       // --measured: values with two decimals instead of whole x
    int Digits = 4;              // --digits D: significant digits of the key
    std::string Code;            // --variant CODE
    TModel Model = TModel::Line; // --model: the curve fitted through a straight line
    bool ItemLines = false;      // --items without a number, with --stats: each item's line
};

// Arguments after the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments);

std::string UsageText();
std::string VersionText();

struct TItemList;

// The items of a file in a list of their own, fitted, as --fit and --chart take them.
struct TFittedFile {
    TFittedFile();
    ~TFittedFile();
    TDataItems Items; // the values as read, and the columns' names
    std::unique_ptr<TItemList> List;
    TFitResult Fit{};
};
// Reads and fits File (only reads it without FitItems). Returns 0, or after its message to Err the
// exit code: 2 when the file cannot be read or has no items, 1 after a fault of the fit.
int ReadAndFit(const std::string& File, bool Origin, TFittedFile& Out, std::ostream& Err,
               bool FitItems = true);

// `regrese --fit`: the file's items fitted, a, b and R² printed to Out with a decimal point.
// Returns 0; 1 after a fault of the fit or when Out cannot be written; 2 when the file cannot be
// read. Messages go to Err.
int RunFit(const std::string& File, bool Origin, std::ostream& Out, std::ostream& Err);
// The same with --stats and --at: the statistics replace the three lines, the predictions follow.
// A value beyond the double range is the fit's fault, exit code 1. With --model other than linear
// `model = NAME` comes first, the line's lines are those in the model's coordinates, c, k (for exp
// and power) and R2_orig follow them, and the predictions are in the original units; an item or an
// --at value the model cannot take exits 2 with its message.
int RunFit(const TCommandLine& Line, std::ostream& Out, std::ostream& Err);

// Whether a window system can be reached at all, judged from the environment as Qt does: a
// platform named in QT_QPA_PLATFORM, or DISPLAY, or WAYLAND_DISPLAY.
bool HasDisplay();
inline constexpr const char* NoDisplayMessage = "regrese: no display; start it in a desktop session";
