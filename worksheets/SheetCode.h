#pragma once
// A pupil's data, drawn around a line with round parameters, and the short code printed on the
// sheet that holds everything needed to draw them again: the sheet's number and the settings.
// Only std::mt19937_64's output (the same on every system) and integer arithmetic decide the data,
// so a code gives the same sheet on Linux, Windows and i386. Plain C++.

#include "regression/Fit.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int MinSheetItems = 5;
inline constexpr int MaxSheetItems = 12;
inline constexpr int MaxSheets = 200;

enum class TNumberKind {
    Whole,   // x whole from 1 to 10, y with one decimal
    Measured // both with two decimals, as read off an instrument
};

struct TSheetSettings {
    int Items = 8; // MinSheetItems … MaxSheetItems
    TNumberKind Kind = TNumberKind::Whole;
    bool Origin = false; // the line passes through the origin
    bool operator==(const TSheetSettings&) const = default;
};

struct TSheet {
    std::string Code; // "7K2-Q9M"
    TSheetSettings Settings;
    std::vector<double> X, Y; // x ascending
};

// Every sheet's R² lies in [MinSheetRSquared, MaxSheetRSquared).
inline constexpr double MinSheetRSquared = 0.6;
inline constexpr double MaxSheetRSquared = 0.9995;

// Sheet numbers are below this; each number gives one sheet for each settings.
inline constexpr std::uint32_t SheetNumbers = 1u << 20;

// The code of a sheet: six characters of an alphabet without 0, O, 1 and I, the last a check
// that catches any one mistyped character, shown as two halves "7K2-Q9M".
std::string SheetCode(std::uint32_t Number, const TSheetSettings& Settings);

// The sheet a code names, or nothing for a code that is none: a wrong length, a character outside
// the alphabet, a failed check. Small letters and a missing dash are taken as typed.
std::optional<TSheet> SheetOfCode(std::string_view Code);

// The sheet of Number under Settings, with its code.
TSheet MakeSheet(std::uint32_t Number, const TSheetSettings& Settings);

// Count sheets for a class, drawn from Seed: no two share their data, nor a and b to four
// significant digits. Throws std::invalid_argument for a Count outside 1 … MaxSheets or a bad
// number of items.
std::vector<TSheet> MakeClass(int Count, std::uint64_t Seed, const TSheetSettings& Settings);

// Whether the settings are ones a code can hold.
bool ValidSettings(const TSheetSettings& Settings);

// The fit of the items as `regrese --fit` makes it of a data file holding them. Throws
// EFloatingPointError as the fit does.
TFitResult FitOfItems(std::span<const double> X, std::span<const double> Y, bool Origin);
