/*
 * Turns the computed statistics of a fitted line into table rows of a name, a formatted value and
 * a Czech explanation, and those rows into tab-separated text. StatisticsRows passes one row
 * builder through three groups in turn, so the order of the calls is the order of the table. Real
 * numbers go through FormatStatistic, which settles NaN, infinity and zero before digits are laid
 * out; the two counts are written as plain integers. The intercept flag alone decides which rows
 * exist, while missing data only turns values into dashes.
 */
#include "stats/StatisticsTable.h"

#include "model/NumberEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Copies char by char, which is right only for ASCII such as the output of to_chars.
std::u16string Widen(const char* First, const char* Last) {
    return std::u16string(First, Last);
}

std::u16string Integer(std::int64_t Value) {
    // The longest 64-bit value, the minimum with its sign, takes 20 characters.
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, Value);
    return Widen(text, written.ptr);
}

// The general format of the main window with fewer digits: fixed from 0.0001 up to below
// 10^Digits, else scientific with an E; no trailing zeros.
std::u16string FormatDigits(double Value, char16_t Separator, int Digits) {
    // Value must be finite, since the parsing below relies on an exponent part; FormatStatistic
    // returns earlier for NaN and infinities.
    char text[64];
    // Rounding comes before the choice of form, so a carry counts: 9999.6 at 4 digits becomes
    // 1.000e+04 and is shown as 1E4, not as 10000.
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(Value), std::chars_format::scientific, Digits - 1);
    // text is "d.ddde[+-]xx" (or "de[+-]xx" for one digit).
    char* e = std::find(text, written.ptr, 'e');
    std::string digits(1, text[0]);
    if (e - text > 2)
        digits.append(text + 2, e);
    // from_chars accepts a minus but no leading plus, so the plus is skipped.
    int exponent = 0;
    std::from_chars(*(e + 1) == '+' ? e + 2 : e + 1, written.ptr, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());
    const int point = exponent + 1; // digits before the decimal separator
    std::u16string out;
    // The sign was dropped by fabs above. Rounding to significant digits cannot turn a nonzero
    // value into zero, so no minus ends up before a bare 0.
    if (Value < 0)
        out += u'-';
    // With 0.00025 at 4 digits, digits is "25" and point is −3, so three zeros follow the
    // separator. A smaller point goes to the scientific branch.
    if (point >= -3 && point <= 0) {
        out += u'0';
        out += Separator;
        out.append(static_cast<std::size_t>(-point), u'0');
        out.append(digits.begin(), digits.end());
    } else if (point >= 1 && point <= Digits) {
        // Zeros stripped above are put back where they hold a place: 1200 leaves "12" with point
        // 4, and the loop pads it to 1200.
        for (int k = 0; k < point; ++k)
            out += k < count ? static_cast<char16_t>(digits[static_cast<std::size_t>(k)]) : u'0';
        if (count > point) {
            out += Separator;
            out.append(digits.begin() + point, digits.end());
        }
    } else {
        // 12500 at 4 digits has point 5, one too many for the fixed form, and gives 1,25E4 with a
        // comma as separator. The exponent has neither a plus nor padding zeros.
        out += static_cast<char16_t>(digits[0]);
        if (count > 1) {
            out += Separator;
            out.append(digits.begin() + 1, digits.end());
        }
        out += u'E';
        out += Integer(exponent);
    }
    return out;
}

// Holds the statistics by reference, so it must not outlive them. The initialiser in
// StatisticsRows fills the members by position, so their order matters.
struct TRowBuilder {
    const TStatistics& Stats;
    char16_t Separator;
    int Digits;
    std::vector<TStatisticsRow> Rows;

    void Add(std::u16string Name, std::u16string Value, std::u16string Explanation) {
        Rows.push_back({std::move(Name), std::move(Value), std::move(Explanation)});
    }
    void Number(std::u16string Name, double Value, std::u16string Explanation) {
        Add(std::move(Name), FormatStatistic(Value, Separator, Digits), std::move(Explanation));
    }
    void Interval(std::u16string Name, double Lo, double Hi, std::u16string Explanation) {
        Add(std::move(Name), FormatInterval(Lo, Hi, Separator, Digits), std::move(Explanation));
    }
};

void SumRows(TRowBuilder& B) {
    const TStatistics& s = B.Stats;
    // The counts are integers and cannot be NaN, so an empty list is recognised by N and gets the
    // same dashes by hand.
    B.Add(u"Počet položek n", s.N < 1 ? u"---" : Integer(s.N),
          u"Počet bodů [x; y], ze kterých je přímka spočtena");
    B.Add(u"Počet stupňů volnosti df", s.N < 1 ? u"---" : Integer(s.Df),
          s.Intercept ? u"df = n − 2: z n bodů se odhadují dva parametry, a a b"
                      : u"df = n − 1: odhaduje se jediný parametr a");
    B.Number(u"Součet Σx", s.SumX, u"Součet všech x, jak ho sečetl výpočet přímky");
    B.Number(u"Součet Σy", s.SumY, u"Součet všech y");
    B.Number(u"Součet Σxy", s.SumXY, u"Součet součinů x·y");
    B.Number(u"Součet Σx²", s.SumXX, u"Součet druhých mocnin x");
    B.Number(u"Součet Σy²", s.SumYY, u"Součet druhých mocnin y");
    if (s.Intercept)
        B.Number(u"Determinant D", s.D, u"D = n·Σx² − (Σx)², jmenovatel ve vzorcích pro a a b");
    B.Number(u"Průměr x", s.MeanX, u"Aritmetický průměr všech x");
    B.Number(u"Průměr y", s.MeanY, u"Aritmetický průměr všech y");
    B.Number(u"Směrodatná odchylka x", s.SdX, u"Výběrová: √(Σ(x − průměr)² / (n − 1)), typický rozptyl x");
    B.Number(u"Směrodatná odchylka y", s.SdY, u"Výběrová: √(Σ(y − průměr)² / (n − 1)), typický rozptyl y");
    if (s.Intercept)
        B.Number(u"Korelační koeficient r", s.R, u"Síla a směr lineární závislosti y na x, od −1 do 1");
}

void LineRows(TRowBuilder& B) {
    const TStatistics& s = B.Stats;
    B.Number(u"Směrnice a", s.A, u"O kolik se změní y, když x vzroste o 1");
    // Through the origin B is 0 and not NaN, so the row has to be left out by the flag; otherwise
    // it would look like an estimate.
    if (s.Intercept)
        B.Number(u"Úsek b", s.B, u"Hodnota přímky v bodě x = 0");
    B.Number(u"Koeficient determinace R²", s.RSquared,
             s.Intercept ? u"Jaký podíl rozptylu y přímka vysvětluje (1 = všechny body na přímce)"
                         : u"Počítán od průměru y; u přímky počátkem ho nelze srovnávat s přímkou s úsekem");
    if (s.Intercept)
        B.Number(u"Upravený koeficient determinace", s.RSquaredAdj,
                 u"R² opravený o počet parametrů: 1 − (1 − R²)·(n − 1) / df");
    B.Number(u"Reziduální součet čtverců SSE", s.Sse,
             s.Intercept ? u"Σ(y − a·x − b)²: součet čtverců odchylek bodů od přímky"
                         : u"Σ(y − a·x)²: součet čtverců odchylek bodů od přímky");
    B.Number(u"Směrodatná chyba odhadu s", s.S, u"s = √(SSE / df): typická odchylka bodu od přímky");
}

void InferenceRows(TRowBuilder& B) {
    const TStatistics& s = B.Stats;
    // The level stands in the row names too, so rows built before ApplyLevel are out of date in
    // name as well as in value.
    const std::u16string level = FormatLevel(s.Level, B.Separator);
    B.Number(u"Směrodatná chyba parametru a", s.SeA, u"Jak moc by a kolísalo, kdyby se měření opakovalo");
    if (s.Intercept)
        B.Number(u"Směrodatná chyba parametru b", s.SeB, u"Jak moc by b kolísalo, kdyby se měření opakovalo");
    B.Number(u"t-statistika pro a", s.TA, u"t = a / se(a): kolikrát je a větší než jeho chyba");
    if (s.Intercept)
        B.Number(u"t-statistika pro b", s.TB, u"t = b / se(b): kolikrát je b větší než jeho chyba");
    B.Number(u"p-hodnota testu a = 0", s.PA,
             u"Pravděpodobnost tak velkého |t|, kdyby přímka ve skutečnosti neměla sklon");
    if (s.Intercept)
        B.Number(u"p-hodnota testu b = 0", s.PB,
                 u"Pravděpodobnost tak velkého |t|, kdyby přímka ve skutečnosti procházela počátkem");
    B.Number(u"Kvantil t (" + level + u")", s.TQuantile,
             u"Kritická hodnota Studentova rozdělení s df stupni volnosti pro intervaly");
    B.Interval(u"Interval spolehlivosti pro a (" + level + u")", s.CiALo, s.CiAHi,
               u"a ± t·se(a): s touto spolehlivostí obsahuje skutečnou směrnici");
    if (s.Intercept)
        B.Interval(u"Interval spolehlivosti pro b (" + level + u")", s.CiBLo, s.CiBHi,
                   u"b ± t·se(b): s touto spolehlivostí obsahuje skutečný úsek");
    B.Number(u"F-statistika", s.F,
             s.Intercept ? u"F = (SST − SSE) / (SSE / df): vysvětluje přímka víc než samotný průměr?"
                         : u"F = t²: u jediného parametru totéž jako test a = 0");
    B.Number(u"p-hodnota testu F", s.PF, u"Pravděpodobnost tak velkého F, kdyby na x vůbec nezáleželo");
}

} // namespace

std::u16string FormatStatistic(double Value, char16_t Separator, int Digits) {
    // NaN must be caught first, as it fails every comparison below. Infinities are legitimate
    // here: a perfect fit has an infinite t.
    if (std::isnan(Value))
        return u"---";
    if (std::isinf(Value))
        return Value < 0 ? u"-∞" : u"∞";
    Digits = std::clamp(Digits, MinStatisticsDigits, MaxStatisticsDigits);
    // Full precision and zero, including negative zero, are left to FormatNumber; the clamp above
    // means that any larger request ends here too.
    if (Digits == MaxStatisticsDigits || Value == 0.0)
        return FormatNumber(Value, Separator);
    return FormatDigits(Value, Separator, Digits);
}

std::u16string FormatLevel(double Level, char16_t Separator) {
    if (std::isnan(Level))
        return u"---";
    // Six digits, whatever the table uses, hide the binary residue of the product: 0.29 · 100 is
    // 28.999999999999996 and shows as 29. The no-break space keeps the percent sign on the
    // number's line.
    return FormatStatistic(Level * 100.0, Separator, 6) + u"\u00a0%";
}

std::u16string FormatInterval(double Lo, double Hi, char16_t Separator, int Digits) {
    // One missing bound makes the whole interval unavailable. The bounds are parted by a semicolon
    // because the decimal separator may itself be a comma.
    if (std::isnan(Lo) || std::isnan(Hi))
        return u"---";
    return u"(" + FormatStatistic(Lo, Separator, Digits) + u"; " + FormatStatistic(Hi, Separator, Digits) +
           u")";
}

std::vector<TStatisticsRow> StatisticsRows(const TStatistics& Stats, char16_t Separator, int Digits) {
    TRowBuilder b{Stats, Separator, Digits, {}};
    SumRows(b);
    LineRows(b);
    InferenceRows(b);
    // A member of a local is not moved implicitly on return; without std::move the rows would be
    // copied.
    return std::move(b.Rows);
}

std::u16string StatisticsTabText(const std::vector<TStatisticsRow>& Rows) {
    std::u16string out;
    // Explanations are left out. The last row ends with a line break too, and no rows give an
    // empty string.
    for (const TStatisticsRow& row : Rows)
        out += row.Name + u'\t' + row.Value + u"\r\n";
    return out;
}

bool HasInference(const TStatistics& Stats) {
    // True does not promise standard errors: with three items of equal x and an intercept, df is
    // 1, yet the slope's error stays NaN and shows as dashes.
    return Stats.Df >= 1;
}

std::u16string NotEnoughItemsText(const TStatistics& Stats) {
    // The three and two points named in these texts follow from df ≥ 1 with df = n − 2 and n − 1,
    // so they must change together with HasInference.
    if (Stats.Intercept)
        return u"Na odhad přesnosti přímky jsou potřeba aspoň tři body; se dvěma body prochází přímka "
               u"oběma přesně a o chybě nic neříká.";
    return u"Na odhad přesnosti přímky počátkem jsou potřeba aspoň dva body; jediný bod určí přímku "
           u"přesně a o chybě nic neříká.";
}
