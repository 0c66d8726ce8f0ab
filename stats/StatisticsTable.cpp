/*
 * Turns a computed TStatistics into Czech text: rows of name, value and explanation, tab-separated
 * text made from such rows, and notes on why values are missing. StatisticsRows passes one
 * TRowBuilder through the sums, the line and the inference in turn; it carries the separator and
 * the number of digits and collects the rows in the order they are shown. Numbers are worded by
 * FormatStatistic, also inside p-values, levels and intervals, while n and df are written as plain
 * integers. No statistic is computed here: a missing one arrives as a NaN, and only its wording is
 * chosen.
 */
#include "stats/StatisticsTable.h"

#include "model/NumberEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Each char becomes one char16_t unchanged, which is right for ASCII only; the digits and minus
// sign of std::to_chars are.
std::u16string Widen(const char* First, const char* Last) {
    return std::u16string(First, Last);
}

// The longest value, -9223372036854775808, takes 20 characters, so 24 suffice and the error code
// needs no check. std::to_chars writes no terminator, hence the pair of pointers.
std::u16string Integer(std::int64_t Value) {
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, Value);
    return Widen(text, written.ptr);
}

// Why a value reads "---", in place of its explanation.
constexpr const char16_t* SlopeOfEqualX =
    u"Nelze určit: všechna x jsou stejná, přímka může mít jakýkoli sklon";
constexpr const char16_t* SlopeOfOneItem = u"Nelze určit: jediným bodem prochází přímka s jakýmkoli sklonem";
constexpr const char16_t* SlopeOfZeroX =
    u"Nelze určit: všechna x jsou 0, přímka počátkem může mít jakýkoli sklon";
constexpr const char16_t* RSquaredOfEqualY =
    u"Nelze určit: všechna y jsou stejná, SST = 0 a R² = 1 − SSE/SST dělí nulou";
constexpr const char16_t* LineOfOwn =
    u"Spočteno přesně; hlavní okno ukazuje jiné číslo, jeho součty ztratily přesnost";

// Meaningful only while SlopeUndetermined is set. Through the origin one point with x ≠ 0 fixes
// the slope, so zero x is the reason there whatever n is. With an intercept a single item is asked
// for first, since its x values are trivially all equal too.
const char16_t* SlopeReason(const TStatistics& S) {
    if (!S.Intercept)
        return SlopeOfZeroX;
    return S.N < 2 ? SlopeOfOneItem : SlopeOfEqualX;
}

// Refers to the caller's statistics without copying them, so it must not outlive them. It is
// filled as an aggregate, in the order of its fields.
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
    void PValue(std::u16string Name, double Value, std::u16string Explanation) {
        Add(std::move(Name), FormatPValue(Value, Separator, Digits), std::move(Explanation));
    }
    void Interval(std::u16string Name, double Lo, double Hi, std::u16string Explanation) {
        Add(std::move(Name), FormatInterval(Lo, Hi, Separator, Digits), std::move(Explanation));
    }
    // A value of the slope: with the slope undetermined the reason replaces the explanation.
    const char16_t* OfSlope(const char16_t* Explanation) const {
        return Stats.SlopeUndetermined ? SlopeReason(Stats) : Explanation;
    }
};

// Five points give df = 3 with an intercept and 4 through the origin; with the slope undetermined
// one parameter fewer is estimated, which makes it 4 and 5.
const char16_t* DfExplanation(const TStatistics& S) {
    if (S.SlopeUndetermined)
        return S.Intercept ? u"df = n − 1: směrnici nelze určit, odhaduje se jen b (průměr y)"
                           : u"df = n: směrnici nelze určit, neodhaduje se nic";
    return S.Intercept ? u"df = n − 2: z n bodů se odhadují dva parametry, a a b"
                       : u"df = n − 1: odhaduje se jediný parametr a";
}

void SumRows(TRowBuilder& B) {
    const TStatistics& s = B.Stats;
    // An empty list reads "---" here and for df, as in the rows whose values are NaN, instead of a
    // count of 0.
    B.Add(u"Počet položek n", s.N < 1 ? u"---" : Integer(s.N),
          u"Počet bodů [x; y], ze kterých je přímka spočtena");
    B.Add(u"Počet stupňů volnosti df", s.N < 1 ? u"---" : Integer(s.Df), DfExplanation(s));
    B.Number(u"Součet Σx", s.SumX, u"Součet všech x");
    B.Number(u"Součet Σy", s.SumY, u"Součet všech y");
    B.Number(u"Součet Σxy", s.SumXY, u"Součet součinů x·y");
    B.Number(u"Součet Σx²", s.SumXX, u"Součet druhých mocnin x");
    B.Number(u"Součet Σy²", s.SumYY, u"Součet druhých mocnin y");
    if (s.Intercept)
        B.Number(u"Determinant D", s.D, u"D = n·Σx² − (Σx)², jmenovatel ve vzorcích pro a a b");
    B.Number(u"Průměr x", s.MeanX, u"Aritmetický průměr všech x");
    B.Number(u"Průměr y", s.MeanY, u"Aritmetický průměr všech y");
    B.Number(u"Směrodatná odchylka x", s.SdX,
             u"Výběrová: √(Σ(x − průměr)² / (n − 1)), jak daleko typicky leží x od průměru");
    B.Number(u"Směrodatná odchylka y", s.SdY,
             u"Výběrová: √(Σ(y − průměr)² / (n − 1)), jak daleko typicky leží y od průměru");
    // When all x and all y are equal, as with a single point, the reason about x is the one shown.
    if (s.Intercept)
        B.Number(u"Korelační koeficient r", s.R,
                 s.SlopeUndetermined   ? SlopeReason(s)
                 : s.RSquaredUndefined ? u"Nelze určit: všechna y jsou stejná, nemají rozptyl"
                                       : u"Síla a směr lineární závislosti y na x, od −1 do 1");
}

void LineRows(TRowBuilder& B) {
    const TStatistics& s = B.Stats;
    // An undetermined slope outranks OwnLine, because OfSlope replaces whichever text it is given.
    B.Number(u"Směrnice a", s.A,
             B.OfSlope(s.OwnLine ? LineOfOwn : u"O kolik se změní y, když x vzroste o 1"));
    if (s.Intercept)
        B.Number(u"Úsek b", s.B,
                 s.OwnLine             ? LineOfOwn
                 : s.SlopeUndetermined ? u"Bez určené směrnice průměr y: hodnota, kterou body předpovídají"
                                       : u"Hodnota přímky v bodě x = 0");
    // Through the origin R² can be negative: [1; 3] and [2; 1] give a = 5/5 = 1, SSE = 4 + 1 = 5
    // and SST = 2 about the mean, so R² = 1 − 5/2 = −1.5.
    B.Number(u"Koeficient determinace R²", s.RSquared,
             s.RSquaredUndefined ? RSquaredOfEqualY
             : s.Intercept ? u"Jaký podíl rozptylu y přímka vysvětluje (1 = všechny body na přímce)"
                           : OriginRSquaredText);
    if (s.Intercept)
        B.Number(u"Upravený koeficient determinace", s.RSquaredAdj,
                 s.RSquaredUndefined ? RSquaredOfEqualY
                                     : u"R² opravený o počet parametrů: 1 − (1 − R²)·(n − 1) / df");
    B.Number(u"Reziduální součet čtverců SSE", s.Sse,
             s.Intercept ? u"Σ(y − a·x − b)²: součet čtverců reziduí (svislých odchylek bodů od přímky)"
                         : u"Σ(y − a·x)²: součet čtverců reziduí (svislých odchylek bodů od přímky)");
    // With df < 1 the value reads "---" but its explanation stays the formula; the reason is given
    // once for all such rows, by StatisticsNotes.
    B.Number(u"Směrodatná chyba odhadu s", s.S, u"s = √(SSE / df): typická velikost rezidua");
}

void InferenceRows(TRowBuilder& B) {
    const TStatistics& s = B.Stats;
    const std::u16string level = FormatLevel(s.Level, B.Separator);
    B.Number(u"Směrodatná chyba parametru a", s.SeA,
             B.OfSlope(u"Jak moc by a kolísalo, kdyby se měření opakovalo"));
    if (s.Intercept)
        B.Number(u"Směrodatná chyba parametru b", s.SeB, u"Jak moc by b kolísalo, kdyby se měření opakovalo");
    B.Number(u"t-statistika pro a", s.TA, B.OfSlope(u"t = a / se(a): kolikrát je a větší než jeho chyba"));
    if (s.Intercept)
        B.Number(u"t-statistika pro b", s.TB, u"t = b / se(b): kolikrát je b větší než jeho chyba");
    // Goes through PValue and not Number, so that a p below PFloor reads as a bound instead of
    // "too small".
    B.PValue(u"p-hodnota testu a = 0", s.PA,
             B.OfSlope(u"Pravděpodobnost alespoň tak velkého |t|, kdyby přímka ve skutečnosti neměla sklon"));
    if (s.Intercept)
        B.PValue(u"p-hodnota testu b = 0", s.PB,
                 u"Pravděpodobnost alespoň tak velkého |t|, kdyby přímka ve skutečnosti procházela počátkem");
    B.Number(u"Kritická hodnota t (" + level + u")", s.TQuantile,
             u"Kvantil Studentova rozdělení s df stupni volnosti, kterým se v intervalech násobí chyba");
    B.Interval(u"Interval spolehlivosti pro a (" + level + u")", s.CiALo, s.CiAHi,
               B.OfSlope(u"a ± t·se(a): s touto spolehlivostí obsahuje skutečnou směrnici"));
    if (s.Intercept)
        B.Interval(u"Interval spolehlivosti pro b (" + level + u")", s.CiBLo, s.CiBHi,
                   u"b ± t·se(b): s touto spolehlivostí obsahuje skutečný úsek");
    // For x = 1 … 5 and y = 2, 4, 5, 4, 5, SST = 6, SSE = 2.4 and df = 3, so F = 3.6 / 0.8 = 4.5.
    B.Number(u"F-statistika", s.F,
             B.OfSlope(s.Intercept
                           ? u"F = (SST − SSE) / (SSE / df): vysvětluje přímka víc než samotný průměr?"
                           : u"F = t², jak ho počítá i R: u jediného parametru totéž jako test a = 0"));
    B.PValue(u"p-hodnota testu F", s.PF,
             B.OfSlope(u"Pravděpodobnost alespoň tak velkého F, kdyby na x vůbec nezáleželo"));
}

} // namespace

// KindOf has to come first: TooLarge and TooSmall are NaNs, so std::isinf and the comparison with
// 0 below would let them through to the number writers.
std::u16string FormatStatistic(double Value, char16_t Separator, int Digits) {
    switch (KindOf(Value)) {
    case TValueKind::Missing:
        return u"---";
    case TValueKind::Large:
        // std::signbit reads the sign of a NaN, where Value < 0 would be false for either sign.
        return std::signbit(Value) ? u"záporné, příliš velké" : u"příliš velké";
    case TValueKind::Small:
        return std::signbit(Value) ? u"záporné, příliš malé" : u"příliš malé";
    case TValueKind::Number:
        break;
    }
    if (std::isinf(Value))
        return Value < 0 ? u"-∞" : u"∞";
    // A zero is written without its sign: -0 means nothing to a pupil.
    if (Value == 0.0)
        return FormatNumber(0.0, Separator);
    // Clamping before the comparison sends a request for 20 digits to the same branch as 15, and a
    // request for 0 becomes 1.
    Digits = std::clamp(Digits, MinStatisticsDigits, MaxStatisticsDigits);
    if (Digits == MaxStatisticsDigits)
        return FormatNumber(Value, Separator);
    return FormatDigits(Value, Separator, Digits);
}

// Only TooSmall is treated apart. The exact p = 0 of a perfect fit is a Number and still reads as
// zero, not as "< 1E-300".
std::u16string FormatPValue(double Value, char16_t Separator, int Digits) {
    if (KindOf(Value) == TValueKind::Small)
        return u"< " + FormatStatistic(PFloor, Separator, Digits);
    return FormatStatistic(Value, Separator, Digits);
}

std::u16string FormatLevel(double Level, char16_t Separator) {
    if (std::isnan(Level))
        return u"---";
    // Six digits hide the binary noise of the product: 0.55 · 100 is 55.00000000000001 in doubles
    // and must read 55. The no-break space keeps the percent sign on the number's line.
    return FormatStatistic(Level * 100.0, Separator, 6) + u"\u00a0%";
}

// std::isnan also holds for TooLarge and TooSmall, so one end out of range turns the whole
// interval into "---"; infinite ends are written. The semicolon keeps the ends apart when the
// decimal separator is a comma.
std::u16string FormatInterval(double Lo, double Hi, char16_t Separator, int Digits) {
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
    // Without std::move the rows would be copied, since returning a member of a local object does
    // not move it by itself.
    return std::move(b.Rows);
}

// Nothing is quoted or escaped, so a name or value holding a tab or a line break would shift the
// cells. Explanations are left out.
std::u16string StatisticsTabText(const std::vector<TStatisticsRow>& Rows) {
    std::u16string out;
    for (const TStatisticsRow& row : Rows)
        out += row.Name + u'\t' + row.Value + u"\r\n";
    return out;
}

// The notes add up. One point with an intercept has df = 0 and no determined slope, so it gets at
// least two; the note on R² through the origin comes with any such fit that has items.
std::vector<std::u16string> StatisticsNotes(const TStatistics& Stats) {
    std::vector<std::u16string> notes;
    if (Stats.N < 1)
        return notes;
    if (!HasInference(Stats))
        notes.push_back(NotEnoughItemsText(Stats));
    if (Stats.SlopeUndetermined)
        notes.push_back(std::u16string(u"Směrnice a: ") + SlopeReason(Stats) + u".");
    if (Stats.RSquaredUndefined)
        notes.push_back(std::u16string(u"R²: ") + RSquaredOfEqualY + u".");
    if (Stats.OwnLine)
        notes.push_back(u"Čísla jsou tak malá nebo velká, že výpočet přímky v hlavním okně ztratil přesnost; "
                        u"a, b a vše ostatní jsou zde spočteny přesně.");
    if (!Stats.Intercept)
        notes.push_back(std::u16string(OriginRSquaredText) + u".");
    return notes;
}

// Goes by df, not n: two points with equal x and an intercept have df = 1 and pass, though their
// slope is undetermined.
bool HasInference(const TStatistics& Stats) {
    return Stats.Df >= 1;
}

// The text fits only when HasInference is false, which the caller has to ask first.
std::u16string NotEnoughItemsText(const TStatistics& Stats) {
    if (Stats.Intercept)
        return u"Na odhad přesnosti přímky jsou potřeba aspoň tři body; se dvěma body prochází přímka "
               u"oběma přesně a o chybě nic neříká.";
    return u"Na odhad přesnosti přímky počátkem jsou potřeba aspoň dva body; jediný bod určí přímku "
           u"přesně a o chybě nic neříká.";
}
