#include "worksheets/SheetCode.h"

#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "stats/StatisticsTable.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// 32 characters: no 0 and O, no 1 and I, which a pupil copying the code would mix up.
constexpr std::string_view Alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr int PayloadBits = 25; // the number's 20 bits and 5 of the settings
constexpr std::uint32_t PayloadMask = (1u << PayloadBits) - 1;
constexpr std::uint32_t Spread = 0x0C5A3B5; // odd, so multiplying by it is a bijection mod 2^25

constexpr std::uint32_t InverseOf(std::uint32_t Odd) {
    // Newton's iteration doubles the correct low bits each step: 3, 6, 12, 24, 48.
    std::uint32_t inverse = Odd;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - Odd * inverse;
    return inverse & PayloadMask;
}
constexpr std::uint32_t Unspread = InverseOf(Spread);
static_assert(((Spread * Unspread) & PayloadMask) == 1u);

// Neighbouring numbers get codes that look unrelated: a multiplication and an xor-shift, both
// undone exactly.
std::uint32_t Scramble(std::uint32_t P) {
    P = (P * Spread) & PayloadMask;
    return P ^ (P >> 13);
}

std::uint32_t Unscramble(std::uint32_t P) {
    P ^= P >> 13; // the shift is more than half of 25 bits, so once undoes it
    return (P * Unspread) & PayloadMask;
}

// Odd weights: a single character changed by d changes the sum by an odd multiple of d, never
// by a multiple of 32.
int CheckDigit(const std::array<int, 5>& Digits) {
    constexpr int weights[5] = {1, 3, 5, 7, 9};
    int sum = 0;
    for (std::size_t i = 0; i < Digits.size(); ++i)
        sum += weights[i] * Digits[i];
    return sum % 32;
}

std::uint32_t SettingsBits(const TSheetSettings& S) {
    return static_cast<std::uint32_t>(S.Items - MinSheetItems) | (S.Kind == TNumberKind::Measured ? 8u : 0u) |
           (S.Origin ? 16u : 0u);
}

TSheetSettings SettingsOfBits(std::uint32_t Bits) {
    TSheetSettings s;
    s.Items = MinSheetItems + static_cast<int>(Bits & 7u);
    s.Kind = (Bits & 8u) ? TNumberKind::Measured : TNumberKind::Whole;
    s.Origin = (Bits & 16u) != 0;
    return s;
}

// A whole number below N from the generator, the same on every system: the standard's
// distributions are not, so the mapping is done here, rejecting the top of the range that N does
// not divide evenly.
std::uint64_t Below(std::mt19937_64& G, std::uint64_t N) {
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() / N * N;
    for (;;) {
        const std::uint64_t v = G();
        if (v < limit)
            return v % N;
    }
}

int Between(std::mt19937_64& G, int Lo, int Hi) {
    return Lo +
           static_cast<int>(Below(G, static_cast<std::uint64_t>(static_cast<std::int64_t>(Hi) - Lo + 1)));
}

// N / D to the nearest whole number, halves away from zero; D > 0.
long RoundedQuotient(long N, long D) {
    return N >= 0 ? (N + D / 2) / D : -((-N + D / 2) / D);
}

// Units of 10^-Decimals as the double a data file with that decimal would give.
double Decimal(long Units, int Decimals) {
    std::u16string text;
    const bool negative = Units < 0;
    std::string digits = std::to_string(negative ? -Units : Units);
    while (static_cast<int>(digits.size()) <= Decimals)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - Decimals, '.');
    if (negative)
        text += u'-';
    text.append(digits.begin(), digits.end());
    return ParseNumber(text, u'.').Value;
}

// K distinct whole numbers from 1 to 10, and past ten each of them again at most once; ascending.
std::vector<long> WholeXs(std::mt19937_64& G, int K) {
    std::vector<long> pool = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<long> xs;
    const int fresh = std::min(K, 10);
    for (int i = 0; i < fresh; ++i) {
        std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(Between(G, i, 9))]);
        xs.push_back(pool[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < K - 10; ++i) {
        std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(Between(G, i, 9))]);
        xs.push_back(pool[static_cast<std::size_t>(i)]);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// One slope in four falls, except through the origin, where its y would all be below zero.
int Sign(std::mt19937_64& G, const TSheetSettings& S) {
    return Between(G, 0, 3) == 0 && !S.Origin ? -1 : 1;
}

// y = a·x + b with a in halves (through the origin in tenths) and b whole; y in tenths, with an
// error of up to about half a step of the line per unit of x.
void WholeSheet(std::mt19937_64& G, const TSheetSettings& S, TSheet& Sheet) {
    const std::vector<long> xs = WholeXs(G, S.Items);
    const int sign = Sign(G, S);
    // The slope in tenths: halves with an intercept, tenths through the origin.
    const long a10 = sign * (S.Origin ? Between(G, 3, 30) : 5L * Between(G, 1, 6));
    long b10 = S.Origin ? 0 : 10L * Between(G, -2, 8);
    if (!S.Origin && a10 < 0)
        b10 += -a10 * 11; // a falling line starts high enough to stay mostly above zero
    const int spread = 1 + static_cast<int>((a10 < 0 ? -a10 : a10) / 5);
    for (long x : xs) {
        const long e = Between(G, -spread, spread) + Between(G, -spread, spread);
        Sheet.X.push_back(static_cast<double>(x));
        Sheet.Y.push_back(Decimal(a10 * x + b10 + e, 1));
    }
}

// x from an even start in even steps, each read a little off; a in quarters, b in halves; both in
// hundredths.
void MeasuredSheet(std::mt19937_64& G, const TSheetSettings& S, TSheet& Sheet) {
    const long start = Between(G, 20, 400);
    const long step = 50L * Between(G, 1, 5);
    const int sign = Sign(G, S);
    const long a4 = sign * Between(G, 1, 16);
    long b100 = S.Origin ? 0 : 50L * Between(G, -4, 16);
    const long last = start + step * (S.Items - 1) + 20;
    if (!S.Origin && a4 < 0)
        b100 += RoundedQuotient(-a4 * last, 4) + 100;
    const int spread = 8 + static_cast<int>((a4 < 0 ? -a4 : a4) * step / 40);
    for (int i = 0; i < S.Items; ++i) {
        const long x100 = start + step * i + Between(G, -20, 20);
        const long e = Between(G, -spread, spread) + Between(G, -spread, spread);
        Sheet.X.push_back(Decimal(x100, 2));
        Sheet.Y.push_back(Decimal(RoundedQuotient(a4 * x100, 4) + b100 + e, 2));
    }
}

std::uint64_t GeneratorSeed(std::uint32_t Payload) {
    // Spread over the 64 bits, so that near payloads start the generator far apart.
    std::uint64_t z = Payload + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

bool ValidSettings(const TSheetSettings& Settings) {
    return Settings.Items >= MinSheetItems && Settings.Items <= MaxSheetItems;
}

std::string SheetCode(std::uint32_t Number, const TSheetSettings& Settings) {
    const std::uint32_t payload = Scramble((Number & (SheetNumbers - 1)) | (SettingsBits(Settings) << 20));
    std::array<int, 5> digits{};
    for (int i = 0; i < 5; ++i)
        digits[static_cast<std::size_t>(i)] = static_cast<int>((payload >> (5 * (4 - i))) & 31u);
    std::string code;
    for (int d : digits)
        code += Alphabet[static_cast<std::size_t>(d)];
    code += Alphabet[static_cast<std::size_t>(CheckDigit(digits))];
    code.insert(3, 1, '-');
    return code;
}

std::optional<TSheet> SheetOfCode(std::string_view Code) {
    std::string plain;
    for (char c : Code) {
        if (c == '-' && plain.size() == 3 && Code.find('-') == Code.rfind('-'))
            continue;
        plain += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (plain.size() != 6)
        return std::nullopt;
    std::array<int, 6> digits{};
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const std::size_t at = Alphabet.find(plain[i]);
        if (at == std::string_view::npos)
            return std::nullopt;
        digits[i] = static_cast<int>(at);
    }
    const std::array<int, 5> payloadDigits = {digits[0], digits[1], digits[2], digits[3], digits[4]};
    if (CheckDigit(payloadDigits) != digits[5])
        return std::nullopt;
    std::uint32_t payload = 0;
    for (int d : payloadDigits)
        payload = payload << 5 | static_cast<std::uint32_t>(d);
    payload = Unscramble(payload);
    const TSheetSettings settings = SettingsOfBits(payload >> 20);
    if (!ValidSettings(settings))
        return std::nullopt;
    return MakeSheet(payload & (SheetNumbers - 1), settings);
}

TSheet MakeSheet(std::uint32_t Number, const TSheetSettings& Settings) {
    if (!ValidSettings(Settings))
        throw std::invalid_argument("a sheet has 5 to 12 items");
    TSheet sheet;
    sheet.Code = SheetCode(Number, Settings);
    sheet.Settings = Settings;
    std::mt19937_64 g(GeneratorSeed((Number & (SheetNumbers - 1)) | (SettingsBits(Settings) << 20)));
    // Drawn again, from where the generator is, until the points show their line without lying on
    // it: a weak one teaches nothing, a perfect one leaves the residuals empty.
    for (int attempt = 0;; ++attempt) {
        sheet.X.clear();
        sheet.Y.clear();
        if (Settings.Kind == TNumberKind::Whole)
            WholeSheet(g, Settings, sheet);
        else
            MeasuredSheet(g, Settings, sheet);
        const double r2 = FitOfItems(sheet.X, sheet.Y, Settings.Origin).RSquared;
        if ((r2 >= MinSheetRSquared && r2 < MaxSheetRSquared) || attempt >= 1000)
            return sheet;
    }
}

std::vector<TSheet> MakeClass(int Count, std::uint64_t Seed, const TSheetSettings& Settings) {
    if (Count < 1 || Count > MaxSheets)
        throw std::invalid_argument("a class has 1 to 200 sheets");
    if (!ValidSettings(Settings))
        throw std::invalid_argument("a sheet has 5 to 12 items");
    std::mt19937_64 g(Seed);
    std::set<std::uint32_t> numbers;
    std::set<std::vector<double>> data;
    std::set<std::pair<std::u16string, std::u16string>> lines;
    std::vector<TSheet> sheets;
    while (static_cast<int>(sheets.size()) < Count) {
        const auto number = static_cast<std::uint32_t>(Below(g, SheetNumbers));
        if (!numbers.insert(number).second)
            continue;
        TSheet sheet = MakeSheet(number, Settings);
        std::vector<double> items = sheet.X;
        items.insert(items.end(), sheet.Y.begin(), sheet.Y.end());
        const TFitResult fit = FitOfItems(sheet.X, sheet.Y, Settings.Origin);
        if (data.count(items) ||
            !lines.emplace(FormatStatistic(fit.Slope, u'.', 4), FormatStatistic(fit.Intercept, u'.', 4))
                 .second)
            continue;
        data.insert(std::move(items));
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

TFitResult FitOfItems(std::span<const double> X, std::span<const double> Y, bool Origin) {
    // As `regrese --fit` takes a file's items: a list of their own, appended, fitted.
    const auto list = std::make_unique<TItemList>();
    TDataItems items;
    items.X.assign(X.begin(), X.end());
    items.Y.assign(Y.begin(), Y.end());
    AppendItems(*list, items);
    TFitResult fit{};
    ComputeFit(*list, Origin, fit);
    return fit;
}
