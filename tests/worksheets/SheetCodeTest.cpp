// The sheets' codes and data: a code alone gives its sheet again, a class has no two alike, and a
// seed gives the same class on every system.
#include "worksheets/SheetCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>

namespace {

TSheetSettings RandomSettings(std::mt19937_64& G) {
    TSheetSettings s;
    s.Items = MinSheetItems + static_cast<int>(G() % (MaxSheetItems - MinSheetItems + 1));
    s.Kind = G() % 2 ? TNumberKind::Measured : TNumberKind::Whole;
    s.Origin = G() % 2 == 1;
    return s;
}

// Whether Value is a whole number of 10^-Decimals, as the data of its kind must be.
bool HasDecimals(double Value, int Decimals) {
    const double scaled = Value * std::pow(10.0, Decimals);
    return std::fabs(scaled - std::round(scaled)) < 1e-6;
}

// Code → data → key for many settings: the code names the same settings and data, and the fit of
// the regenerated data is the original's to the bit.
TEST(SheetCodeTest, CodeGivesItsSheetAndKeyAgain) {
    std::mt19937_64 g(20270104);
    std::set<std::string> codes;
    for (int i = 0; i < 10000; ++i) {
        const TSheetSettings settings = RandomSettings(g);
        const auto number = static_cast<std::uint32_t>(g() % SheetNumbers);
        const TSheet sheet = MakeSheet(number, settings);
        SCOPED_TRACE(sheet.Code);
        ASSERT_EQ(sheet.Code.size(), 7u);
        EXPECT_EQ(sheet.Code[3], '-');
        EXPECT_EQ(sheet.Code.find_first_of("01OI"), std::string::npos);
        const std::optional<TSheet> again = SheetOfCode(sheet.Code);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Code, sheet.Code);
        EXPECT_EQ(again->Settings, settings);
        EXPECT_EQ(again->X, sheet.X);
        EXPECT_EQ(again->Y, sheet.Y);
        ASSERT_EQ(sheet.X.size(), static_cast<std::size_t>(settings.Items));
        const TFitResult first = FitOfItems(sheet.X, sheet.Y, settings.Origin);
        const TFitResult second = FitOfItems(again->X, again->Y, settings.Origin);
        EXPECT_EQ(first.Slope, second.Slope);
        EXPECT_EQ(first.Intercept, second.Intercept);
        EXPECT_EQ(first.RSquared, second.RSquared);
        // The kind of numbers promised: whole x from 1 to 10 and y to a tenth, or hundredths.
        const bool whole = settings.Kind == TNumberKind::Whole;
        for (std::size_t k = 0; k < sheet.X.size(); ++k) {
            EXPECT_TRUE(HasDecimals(sheet.X[k], whole ? 0 : 2)) << sheet.X[k];
            EXPECT_TRUE(HasDecimals(sheet.Y[k], whole ? 1 : 2)) << sheet.Y[k];
            if (whole) {
                EXPECT_GE(sheet.X[k], 1.0);
                EXPECT_LE(sheet.X[k], 10.0);
            }
            if (k > 0) {
                EXPECT_LE(sheet.X[k - 1], sheet.X[k]);
            }
        }
        // A line a class can see in the points, never a flat or a perfect one.
        EXPECT_GE(first.RSquared, MinSheetRSquared);
        EXPECT_LT(first.RSquared, MaxSheetRSquared);
        codes.insert(sheet.Code);
    }
    EXPECT_GT(codes.size(), 9990u);
}

// Any one character mistyped, and whatever is not six characters of the alphabet, is no code.
TEST(SheetCodeTest, MistypedCodesAreRefused) {
    constexpr std::string_view alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    const std::string code = MakeSheet(123456, TSheetSettings{}).Code;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-')
            continue;
        for (char c : alphabet) {
            if (c == code[i])
                continue;
            std::string typo = code;
            typo[i] = c;
            EXPECT_FALSE(SheetOfCode(typo)) << typo;
        }
    }
    struct Case {
        std::string Code;
        bool Taken;
    } const cases[] = {
        {code, true},
        {code.substr(0, 3) + code.substr(4), true}, // without the dash
        {[&] {
             std::string lower = code;
             for (char& c : lower)
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             return lower;
         }(),
         true},
        {"", false},
        {code.substr(0, 6), false},
        {code + "2", false},
        {"-" + code.substr(0, 3) + code.substr(4), false},
        {code.substr(0, 3) + "--" + code.substr(4), false},
        {"0" + code.substr(1), false},
        {"O" + code.substr(1), false},
        {"I" + code.substr(1), false},
        {code.substr(0, 3) + " " + code.substr(4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetOfCode(c.Code).has_value(), c.Taken) << c.Code;
}

// No two sheets of a class share their data, nor a and b to four significant digits, at the
// largest class of every kind.
TEST(SheetCodeTest, NoTwoSheetsOfAClassAreAlike) {
    for (const TSheetSettings settings :
         {TSheetSettings{5, TNumberKind::Whole, true}, TSheetSettings{12, TNumberKind::Whole, false},
          TSheetSettings{5, TNumberKind::Measured, false}, TSheetSettings{8, TNumberKind::Measured, true}}) {
        SCOPED_TRACE(settings.Items);
        const std::vector<TSheet> sheets = MakeClass(MaxSheets, 7, settings);
        ASSERT_EQ(sheets.size(), static_cast<std::size_t>(MaxSheets));
        std::set<std::vector<double>> data;
        std::set<std::pair<long long, long long>> lines;
        std::set<std::string> codes;
        for (const TSheet& s : sheets) {
            EXPECT_EQ(s.Settings, settings);
            std::vector<double> items = s.X;
            items.insert(items.end(), s.Y.begin(), s.Y.end());
            EXPECT_TRUE(data.insert(items).second) << s.Code;
            const TFitResult fit = FitOfItems(s.X, s.Y, settings.Origin);
            // Four significant digits of a and b, as whole numbers of their last digit.
            auto four = [](double V) {
                if (V == 0.0)
                    return 0LL;
                const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(V))) - 3);
                return std::llround(V / unit) * 1000000LL + static_cast<long long>(std::log10(unit));
            };
            EXPECT_TRUE(lines.emplace(four(fit.Slope), four(fit.Intercept)).second) << s.Code;
            EXPECT_TRUE(codes.insert(s.Code).second);
        }
    }
}

// The same seed gives the same class, another seed another one; and the class of one seed is
// pinned here, so that every system (i386, Windows) is seen to draw the same data.
TEST(SheetCodeTest, SameSeedSameSheetsOnEverySystem) {
    const TSheetSettings settings;
    const std::vector<TSheet> first = MakeClass(30, 42, settings), second = MakeClass(30, 42, settings);
    const std::vector<TSheet> other = MakeClass(30, 43, settings);
    ASSERT_EQ(first.size(), 30u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].Code, second[i].Code);
        EXPECT_EQ(first[i].X, second[i].X);
        EXPECT_EQ(first[i].Y, second[i].Y);
    }
    EXPECT_NE(first[0].Code, other[0].Code);
    EXPECT_EQ(first[0].Code, "5DA-R5A");
    EXPECT_EQ(first[1].Code, "R9N-UQE");
    EXPECT_EQ(first[0].X, (std::vector<double>{1, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(first[0].Y, (std::vector<double>{0.3, 5, 6.4, 8.2, 9.2, 10.4, 13.2, 13.7}));
    const TSheet measured = MakeSheet(99, TSheetSettings{6, TNumberKind::Measured, false});
    EXPECT_EQ(measured.Code, "5WM-SFM");
    EXPECT_EQ(measured.X, (std::vector<double>{3.92, 5.89, 7.95, 9.72, 11.68, 13.91}));
    EXPECT_EQ(measured.Y, (std::vector<double>{8.75, 9.92, 11.41, 12.58, 14.71, 15.95}));
}

TEST(SheetCodeTest, ClassOutsideItsBoundsIsRefused) {
    for (int n : {0, -1, MaxSheets + 1})
        EXPECT_THROW(MakeClass(n, 1, TSheetSettings{}), std::invalid_argument) << n;
    EXPECT_THROW(MakeClass(1, 1, TSheetSettings{4, TNumberKind::Whole, false}), std::invalid_argument);
    EXPECT_THROW(MakeSheet(1, TSheetSettings{13, TNumberKind::Whole, false}), std::invalid_argument);
}

} // namespace
