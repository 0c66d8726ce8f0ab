/*
 * Checks the statistics table as text: how single numbers, intervals, levels and p-values are
 * written, and which rows, explanations and notes come out for a list of items. The tests of the
 * rows take one path: items go into a TItemList, ComputeFit fills a TFitResult, ComputeStatistics
 * turns list and fit into TStatistics, and StatisticsRows makes the rows. Each step reads what the
 * one before it left, so the order is fixed. Number formats and the sentence about too few items
 * are tested without a fit. The UTF-16 results go through Utf8 first, so that expectations can be
 * ordinary string literals.
 */
#include "stats/StatisticsTable.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// Encodes each UTF-16 unit by itself as one, two or three bytes, so the text must stay within the
// Basic Multilingual Plane; surrogate pairs are not joined. For example ř, U+0159, becomes C5 99,
// and ∞, U+221E, becomes E2 88 9E.
std::string Utf8(const std::u16string& Text) {
    std::string out;
    for (char16_t c : Text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

TEST(StatisticsTable, FormatsNumbersAsTheMainWindowWithFewerDigits) {
    struct Case {
        double Value;
        int Digits;
        const char* Expected;
    };
    // Digits counts significant digits, and trailing zeros are dropped: 9.9999 at 3 rounds to 10.0
    // and reads "10". Rounding starts from the double itself, not from an already shortened text,
    // so 0.0449999999999997 at 1 gives 0,04. An integer part longer than the digits allowed moves
    // to an exponent: 1234.5678 at 3 is 1,23E3, while six digits leave room for -1234,57.
    const Case cases[] = {
        {0.0449999999999997, 15, "0,0449999999999997"}, // 15 digits: the main window's own text
        {0.0449999999999997, 3, "0,045"},
        {0.0449999999999997, 1, "0,04"},
        {0.0449999999999997, 0, "0,04"}, // clamped to 1
        {0.0449999999999997, 40, "0,0449999999999997"},
        {-1234.5678, 6, "-1234,57"},
        {1234.5678, 3, "1,23E3"},
        {123456789.0, 10, "123456789"},
        {0.00012345, 4, "0,0001234"}, // the double nearest 1.2345e-4 lies a little below it
        {0.000012345, 4, "1,234E-5"},
        {1.5e300, 5, "1,5E300"},
        {2.0, 3, "2"},
        {0.0, 3, "0"},
        {9.9999, 3, "10"},
        {Inf, 3, "∞"},
        {-Inf, 15, "-∞"},
        {NotAvailable, 5, "---"},
        // No "-0"; what a double cannot hold, in words.
        {-0.0, 15, "0"},
        {-0.0, 3, "0"},
        {TooLarge, 15, "příliš velké"},
        {OutOfRange(TValueKind::Small, true), 6, "záporné, příliš malé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Value << " at " << c.Digits);
        EXPECT_EQ(Utf8(FormatStatistic(c.Value, u',', c.Digits)), c.Expected);
    }
    // The decimal mark is the caller's choice. Intervals part their ends with a semicolon, which
    // stays readable beside a decimal comma.
    EXPECT_EQ(Utf8(FormatStatistic(-0.25, u'.', 3)), "-0.25");
    EXPECT_EQ(Utf8(FormatInterval(-0.5, 2.25, u',', 3)), "(-0,5; 2,25)");
    // One undetermined end is enough to make the whole interval undetermined.
    EXPECT_EQ(Utf8(FormatInterval(NotAvailable, 2.25, u',', 3)), "---");
    EXPECT_EQ(Utf8(FormatLevel(0.95, u',')), "95\u00a0%");
    EXPECT_EQ(Utf8(FormatLevel(0.999, u',')), "99,9\u00a0%");
    // A p-value too small for a double is written as a bound, not with the words FormatStatistic
    // uses for such values.
    EXPECT_EQ(Utf8(FormatPValue(TooSmall, u',', 15)), "< 1E-300");
    EXPECT_EQ(Utf8(FormatPValue(0.25, u',', 15)), "0,25");
}

// Three items small enough to check by hand: Σx = 6, Σy = 10, Σx² = 14, Σxy = 2 + 6 + 15 = 23.
// StoreX and StoreY name no item, so AddItem has to come before them for each pair.
std::unique_ptr<TItemList> WorkedExample() {
    auto list = std::make_unique<TItemList>();
    const double items[][2] = {{1, 2}, {2, 3}, {3, 5}};
    for (const auto& item : items) {
        list->AddItem();
        list->StoreX(item[0]);
        list->StoreY(item[1]);
    }
    return list;
}

TEST(StatisticsTable, RowsOfBothKindsOfLine) {
    struct Case {
        bool Origin;
        std::size_t Rows;
        const char* Absent;
    };
    // With an intercept: 30 rows; through the origin the eight of D, r, b and the adjusted R² go.
    const Case cases[] = {{false, 30, ""}, {true, 22, "Úsek b"}};
    const auto list = WorkedExample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Origin ? "through the origin" : "with an intercept");
        TFitResult fit{};
        // The same Origin must go to the fit and to the statistics, or the two would describe
        // different lines.
        ComputeFit(*list, c.Origin, fit);
        const auto rows = StatisticsRows(ComputeStatistics(*list, c.Origin, fit, 0.95), u',', 4);
        EXPECT_EQ(rows.size(), c.Rows);
        for (const TStatisticsRow& row : rows) {
            EXPECT_FALSE(row.Name.empty());
            EXPECT_FALSE(row.Value.empty());
            EXPECT_FALSE(row.Explanation.empty());
            EXPECT_NE(Utf8(row.Name), c.Absent);
        }
        // The number of items is the first row for both kinds of line.
        EXPECT_EQ(Utf8(rows[0].Name), "Počet položek n");
        EXPECT_EQ(Utf8(rows[0].Value), "3");
    }
}

// The worked example's table at 95 % and four digits, as a class checks it by hand.
std::vector<TStatisticsRow> WorkedRows() {
    const auto list = WorkedExample();
    TFitResult fit{};
    ComputeFit(*list, false, fit);
    return StatisticsRows(ComputeStatistics(*list, false, fit, 0.95), u',', 4);
}

TEST(StatisticsTable, WorkedExampleReadsAsAClassWouldCheckIt) {
    const auto rows = WorkedRows();
    struct Case {
        const char* Name;
        const char* Value;
    };
    // From the sums: D = 3·14 − 6² = 6, a = (3·23 − 6·10)/6 = 1.5, b = (10 − 1.5·6)/3 = 0.3333.
    // The residuals 1/6, −1/3 and 1/6 give SSE = 0.1667, and with df = 1 s = √0.1667 = 0.4082. The
    // error of a is s/√2 = 0.2887, its interval 1.5 ± 12.71·0.2887, and F = (1.5/0.2887)² = 27.
    const Case cases[] = {
        {"Počet stupňů volnosti df", "1"},
        {"Součet Σxy", "23"},
        {"Determinant D", "6"},
        {"Směrnice a", "1,5"},
        {"Úsek b", "0,3333"},
        {"Reziduální součet čtverců SSE", "0,1667"},
        {"Směrodatná chyba odhadu s", "0,4082"},
        {"Směrodatná chyba parametru a", "0,2887"},
        {"Kritická hodnota t (95\u00a0%)", "12,71"},
        {"Interval spolehlivosti pro a (95\u00a0%)", "(-2,168; 5,168)"},
        {"F-statistika", "27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this flag a renamed row would match nothing and its value would go unchecked.
        bool found = false;
        for (const TStatisticsRow& row : rows) {
            if (Utf8(row.Name) == c.Name) {
                EXPECT_EQ(Utf8(row.Value), c.Value);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
    // The inner find ends the first row, the outer one the second, and the last + 2 keeps its line
    // break. The text therefore holds name, tab and value for each of these rows, without the
    // explanation.
    const std::string tab = Utf8(StatisticsTabText(rows));
    EXPECT_EQ(tab.substr(0, tab.find("\r\n", tab.find("\r\n") + 2) + 2),
              "Počet položek n\t3\r\nPočet stupňů volnosti df\t1\r\n");
}

// The result points into Rows, so the vector must outlive it; keep the rows in a local variable
// instead of passing a temporary. An unknown name gives nullptr.
const TStatisticsRow* Row(const std::vector<TStatisticsRow>& Rows, const char* Name) {
    for (const TStatisticsRow& row : Rows)
        if (Utf8(row.Name) == Name)
            return &row;
    return nullptr;
}

// The words a teacher would sign: the standard deviation is no variance, the p-value counts every
// |t| at least as large, and y − ŷ is the residual everywhere.
TEST(StatisticsTable, ExplanationsUseTheTermsOfTheLesson) {
    const auto rows = WorkedRows();
    // Only a piece of each explanation is fixed, so the rest of the sentence can be reworded
    // without touching the test.
    const struct {
        const char* Name;
        const char* Piece;
    } cases[] = {
        {"Směrodatná odchylka x", "jak daleko typicky leží x od průměru"},
        {"p-hodnota testu a = 0", "alespoň tak velkého |t|"},
        {"p-hodnota testu b = 0", "alespoň tak velkého |t|"},
        {"p-hodnota testu F", "alespoň tak velkého F"},
        {"Reziduální součet čtverců SSE", "součet čtverců reziduí"},
        {"Směrodatná chyba odhadu s", "rezidua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TStatisticsRow* row = Row(rows, c.Name);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(Utf8(row->Explanation).find(c.Piece), std::string::npos) << Utf8(row->Explanation);
    }
    EXPECT_NE(Row(rows, "Kritická hodnota t (95\u00a0%)"), nullptr);
    for (const TStatisticsRow& row : rows) {
        SCOPED_TRACE(Utf8(row.Name));
        // The search covers name and explanation together and is case-sensitive. "hladin" is a
        // bare stem, so it catches the word with any ending.
        for (const char* wrong : {"rozptyl x", "rozptyl y", "Kvantil t", "Pravděpodobnost tak", "hladin"})
            EXPECT_EQ((Utf8(row.Name) + Utf8(row.Explanation)).find(wrong), std::string::npos) << wrong;
    }
}

// A value that cannot be determined reads "---", and its explanation says why; the notes say it
// once more, for the window's note and the command line.
TEST(StatisticsTable, UndeterminedValuesSayWhy) {
    struct Case {
        const char* Name;
        std::vector<std::array<double, 2>> Items;
        bool Origin;
        const char* Row;
        const char* Reason;
    };
    // With x = 2 three times, D = 3·12 − 6² = 0 and no slope can be divided out; through the
    // origin Σx² = 0 does the same. The last case does have a slope, 12/14, yet its R² is
    // undetermined because y does not vary.
    const Case cases[] = {
        {"equal x", {{2, 1}, {2, 3}, {2, 8}}, false, "Směrnice a", "všechna x jsou stejná"},
        {"equal x, its error",
         {{2, 1}, {2, 3}, {2, 8}},
         false,
         "p-hodnota testu a = 0",
         "všechna x jsou stejná"},
        {"one item", {{2, 3}}, false, "Směrnice a", "jediným bodem"},
        {"x = 0 through the origin", {{0, 1}, {0, 2}}, true, "F-statistika", "všechna x jsou 0"},
        {"equal y through the origin",
         {{1, 2}, {2, 2}, {3, 2}},
         true,
         "Koeficient determinace R²",
         "všechna y jsou stejná"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto list = std::make_unique<TItemList>();
        for (const auto& item : c.Items) {
            list->AddItem();
            list->StoreX(item[0]);
            list->StoreY(item[1]);
        }
        TFitResult fit{};
        ComputeFit(*list, c.Origin, fit);
        const TStatistics stats = ComputeStatistics(*list, c.Origin, fit, 0.95);
        const auto rows = StatisticsRows(stats, u',', 15);
        const TStatisticsRow* row = Row(rows, c.Row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Utf8(row->Value), "---");
        EXPECT_NE(Utf8(row->Explanation).find(c.Reason), std::string::npos) << Utf8(row->Explanation);
        // The notes are made from the statistics, not from the rows, so the reason is looked for
        // there separately; it may stand in any of them.
        bool noted = false;
        for (const std::u16string& note : StatisticsNotes(stats))
            noted = noted || Utf8(note).find(c.Reason) != std::string::npos;
        EXPECT_TRUE(noted);
        // A negative zero (the fit's slope with equal x) is nowhere: no "-0" that ends a number.
        for (const TStatisticsRow& r : rows) {
            // A comma after "-0" means a true fraction such as -0,5 and passes. The added bracket
            // gives a value ending in "-0" a following character that is no comma, so it fails
            // like the "-0;" of an interval.
            const std::string value = Utf8(r.Value) + ")";
            for (std::size_t at = value.find("-0"); at != std::string::npos; at = value.find("-0", at + 1))
                EXPECT_TRUE(value[at + 2] == ',') << Utf8(r.Name) << " " << value;
        }
    }
}

// All x equal: the true sums, not the fit's guard; D is 0, as a pupil computes it.
TEST(StatisticsTable, SumsAreTheTrueOnes) {
    // Six items at x = 2.5 give Σx² = 6·6.25 = 37.5 and D = 6·37.5 − 15² = 0. These numbers are
    // exact in binary, so 15 digits show no rounding.
    auto list = std::make_unique<TItemList>();
    for (const double y : {1.0, 3.0, 8.0, 2.0, 4.0, 6.0}) {
        list->AddItem();
        list->StoreX(2.5);
        list->StoreY(y);
    }
    TFitResult fit{};
    ComputeFit(*list, false, fit);
    const auto rows = StatisticsRows(ComputeStatistics(*list, false, fit, 0.95), u',', 15);
    EXPECT_EQ(Utf8(Row(rows, "Součet Σx²")->Value), "37,5");
    EXPECT_EQ(Utf8(Row(rows, "Determinant D")->Value), "0");
}

TEST(StatisticsTable, TooFewItemsAreSaidInOneSentence) {
    // The statistics are filled by hand, as only Intercept, N and Df matter here. An intercept
    // costs two degrees of freedom and a line through the origin one, so inference starts at three
    // items and at two: N = 2 fails with Df = 0 but passes through the origin with Df = 1.
    TStatistics withIntercept;
    withIntercept.N = 2;
    withIntercept.Df = 0;
    EXPECT_FALSE(HasInference(withIntercept));
    EXPECT_NE(Utf8(NotEnoughItemsText(withIntercept)).find("tři body"), std::string::npos);
    TStatistics throughOrigin;
    throughOrigin.Intercept = false;
    throughOrigin.N = 2;
    throughOrigin.Df = 1;
    EXPECT_TRUE(HasInference(throughOrigin));
    throughOrigin.N = 1;
    throughOrigin.Df = 0;
    EXPECT_NE(Utf8(NotEnoughItemsText(throughOrigin)).find("dva body"), std::string::npos);
}

} // namespace
