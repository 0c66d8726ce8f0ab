#pragma once
// The statistics as a class reads them: one row per value, with a Czech name and a one-line Czech
// explanation, the value written with the window's decimal separator and a chosen number of
// significant digits. Shared by the statistics window, its copy for a spreadsheet and the
// worksheets' keys.

#include "stats/Statistics.h"

#include <string>
#include <vector>

struct TStatisticsRow {
    std::u16string Name, Value, Explanation;
};

inline constexpr int MaxStatisticsDigits = 15; // as the main window shows numbers
inline constexpr int MinStatisticsDigits = 1;

// The rows for a fit with or without an intercept (the rows of b, D, r and the adjusted R² only
// with one). A value not available reads "---", with the reason in place of its explanation
// where the slope or R² is undetermined; an infinity "∞" or "−∞". Digits is clamped to
// MinStatisticsDigits … MaxStatisticsDigits; at 15 a number reads exactly as the main window
// writes it.
std::vector<TStatisticsRow> StatisticsRows(const TStatistics& Stats, char16_t Separator, int Digits);

// One number as the rows write it; a zero without its sign, TooLarge and TooSmall in words.
std::u16string FormatStatistic(double Value, char16_t Separator, int Digits);
// A p-value: one below PFloor as "< 1E-300".
std::u16string FormatPValue(double Value, char16_t Separator, int Digits);

// What R² means through the origin, as the window, its text and the command line say it.
inline constexpr const char16_t* OriginRSquaredText =
    u"R² je i u přímky počátkem počítán od průměru y, takže může vyjít záporný; R a NIST ho tu měří od "
    u"nuly, proto se od nich liší, F je stejné jako v R";

// Why values are missing or differ from the main window's, one sentence each (empty when nothing
// needs saying), for the window's note and the command line.
std::vector<std::u16string> StatisticsNotes(const TStatistics& Stats);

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
