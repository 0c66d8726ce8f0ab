#pragma once
// The statistics as a class reads them: one row per value, with a Czech name and a one-line Czech
// explanation, the value written with the window's decimal separator and a chosen number of
// significant digits. Shared by the statistics window, its copy for a spreadsheet and the
// printed protocol.

#include "stats/Statistics.h"

#include <string>
#include <vector>

struct TStatisticsRow {
    std::u16string Name, Value, Explanation;
};

inline constexpr int MaxStatisticsDigits = 15; // as the main window shows numbers
inline constexpr int MinStatisticsDigits = 3;

// The rows for a fit with or without an intercept (the rows of b, D, r and the adjusted R² only
// with one). A value not available reads "---", an infinity "∞" or "−∞". Digits is clamped to
// MinStatisticsDigits … MaxStatisticsDigits; at 15 a number reads exactly as the main window
// writes it.
std::vector<TStatisticsRow> StatisticsRows(const TStatistics& Stats, char16_t Separator, int Digits);

// One number as the rows write it.
std::u16string FormatStatistic(double Value, char16_t Separator, int Digits);

// "95 %", "99,9 %": a level as a Czech text writes it.
std::u16string FormatLevel(double Level, char16_t Separator);

// An interval as "(LO; HI)".
std::u16string FormatInterval(double Lo, double Hi, char16_t Separator, int Digits);

// Name TAB value, one row a line (CR LF), for pasting into a spreadsheet.
std::u16string StatisticsTabText(const std::vector<TStatisticsRow>& Rows);

// Whether there are enough items to say how sure the line is: n > 2 with an intercept, n > 1
// through the origin. Without them the window says so in NotEnoughItemsText.
bool HasInference(const TStatistics& Stats);
std::u16string NotEnoughItemsText(const TStatistics& Stats);
