#include "datafile/DataFile.h"

#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"
#include "textfile/VisibleText.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <utility>

namespace {

// A message shows at most this much of the offending text; a line can be megabytes long.
constexpr std::size_t ShownTextLimit = 60;

[[noreturn]] void LineError(std::size_t Line, const std::string& What) {
    throw EDataFileError("Řádek " + std::to_string(Line) + ": " + What);
}

// Tabs stay. The result is a view into the caller's text and must not outlive it.
std::u16string_view TrimSpaces(std::u16string_view Text) {
    while (!Text.empty() && Text.front() == u' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == u' ')
        Text.remove_suffix(1);
    return Text;
}

// Tabs count as blank, so a row of empty cells in tab-separated text is skipped, while a row
// holding just `;` is still split into fields.
bool IsBlank(std::u16string_view Line) {
    return Line.find_first_not_of(u" \t") == std::u16string_view::npos;
}

// The line of Text that starts at At, without its end (CR LF, CR or LF); At moves past the end.
// The lines are taken one at a time: a list of them would cost more than the text for a file of
// lone line ends.
std::u16string_view NextLine(std::u16string_view Text, std::size_t& At) {
    const std::size_t start = At;
    const std::size_t end = Text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) {
        At = Text.size();
        return Text.substr(start);
    }
    At = end + 1;
    if (Text[end] == u'\r' && At < Text.size() && Text[At] == u'\n')
        ++At;
    return Text.substr(start, end - start);
}

// A tab, else a semicolon, else a comma: a comma separates values only in files whose values
// use a decimal point, and those have neither of the other two.
char16_t DetectSeparator(std::u16string_view Text) {
    bool semicolon = false;
    bool quoted = false;
    for (char16_t c : Text) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\r' || c == u'\n')
            quoted = false;
        else if (!quoted && c == u'\t')
            return u'\t';
        else if (!quoted && c == u';')
            semicolon = true;
    }
    return semicolon ? u';' : u',';
}

struct TField {
    std::u16string Text; // without its quotes
    bool Malformed;      // a quote not closed, or text after the closing quote
};

// The field of Line that starts at At; At moves past its separator, or to npos after the last
// field. A line has at least one field, and a separator at its end is followed by an empty one.
// The fields are taken one at a time: a line of 4 MiB of separators has 4 million of them.
void NextField(std::u16string_view Line, char16_t Separator, std::size_t& At, TField& Field) {
    std::size_t i = At;
    while (i < Line.size() && Line[i] == u' ')
        ++i;
    Field.Text.clear();
    Field.Malformed = false;
    const std::size_t begin = i;
    if (i < Line.size() && Line[i] == u'"') {
        bool closed = false;
        for (++i; i < Line.size(); ++i) {
            if (Line[i] != u'"') {
                Field.Text += Line[i];
            } else if (i + 1 < Line.size() && Line[i + 1] == u'"') {
                Field.Text += u'"';
                ++i;
            } else {
                closed = true;
                ++i;
                break;
            }
        }
        const std::size_t end = std::min(Line.find(Separator, i), Line.size());
        Field.Malformed = !closed || !TrimSpaces(Line.substr(i, end - i)).empty();
        if (Field.Malformed)
            Field.Text = Line.substr(begin, end - begin);
        i = end;
    } else {
        const std::size_t end = std::min(Line.find(Separator, i), Line.size());
        Field.Text = Line.substr(i, end - i);
        i = end;
    }
    const std::u16string_view trimmed = TrimSpaces(Field.Text);
    if (trimmed.size() != Field.Text.size())
        Field.Text = std::u16string(trimmed);
    At = i >= Line.size() ? std::u16string_view::npos : i + 1;
}

// The value of a text that the number entry accepts, rounded correctly: the entry's own
// extended-precision scaling may miss the last bit, and a saved list must come back bit for bit.
double CorrectlyRounded(std::u16string_view Text, double Accepted) {
    // from_chars knows only the decimal point and takes no leading plus, so `+1,5` is handed over
    // as `1.5`. A text it cannot consume whole keeps the value the entry gave.
    std::string ascii;
    ascii.reserve(Text.size());
    for (char16_t c : Text) {
        if (c > 0x7F)
            return Accepted;
        ascii += c == u',' ? '.' : static_cast<char>(c);
    }
    std::string_view view = ascii;
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // Beyond the double range the entry's own answer stands (zero, or the largest double).
    if (error != std::errc() || end != view.data() + view.size())
        return Accepted;
    return value;
}

enum class TFieldKind { Number, NotANumber, OutOfRange };

// Value is set only when the result is Number; otherwise it keeps what it held.
TFieldKind ReadValue(const TField& Field, double& Value) {
    if (Field.Malformed)
        return TFieldKind::NotANumber;
    const ParseOutcome r = ParseNumber(Field.Text, u',');
    if (r.Status == ParseStatus::Rejected)
        return TFieldKind::NotANumber;
    if (r.Status == ParseStatus::Overflow)
        return TFieldKind::OutOfRange;
    Value = CorrectlyRounded(Field.Text, r.Value);
    return TFieldKind::Number;
}

// 32 characters hold the shortest form of any double. Only the point is exchanged: under a comma
// 0.5 becomes `0,5`.
void AppendShortest(std::string& Out, double Value, char Decimal) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, Value);
    for (const char* p = text; p < written.ptr; ++p)
        Out += *p == '.' ? Decimal : *p;
}

// Text is a string of char or of char16_t; the line is pure ASCII, so appending it unit by unit is
// right for both. The reserve is an estimate, not a limit, and values without a partner in the
// other span are not written.
template <typename Text>
void FormatLines(Text& Out, std::span<const double> X, std::span<const double> Y, char Separator,
                 char Decimal) {
    std::string line;
    Out.reserve(Out.size() + X.size() * 24);
    for (std::size_t i = 0; i < X.size() && i < Y.size(); ++i) {
        line.clear();
        AppendShortest(line, X[i], Decimal);
        line += Separator;
        AppendShortest(line, Y[i], Decimal);
        line += "\r\n";
        Out.append(line.begin(), line.end());
    }
}

// A name as a field: quoted when it holds the separator, a tab or a quote, which the reader would
// otherwise split at.
std::u16string HeaderField(std::u16string_view Name, char16_t Separator) {
    const bool quote =
        Name.find_first_of(std::u16string{Separator, u'\t', u'"'}) != std::u16string_view::npos;
    if (!quote)
        return std::u16string(Name);
    std::u16string field = u"\"";
    for (char16_t c : Name) {
        field += c;
        if (c == u'"')
            field += u'"';
    }
    return field + u'"';
}

bool ReadsAsNumber(std::u16string_view Name) {
    return ParseNumber(Name, u',').Status != ParseStatus::Rejected;
}

// Names that would read back as data (a number) or not at all (empty, or a line break, which ends
// a line whatever its quotes) give way to the plain header.
std::string HeaderLine(std::u16string_view TitleX, std::u16string_view TitleY, char16_t Separator) {
    const auto fit = [](std::u16string_view Name) {
        return !TrimSpaces(Name).empty() && Name.find_first_of(u"\r\n") == std::u16string_view::npos &&
               !ReadsAsNumber(Name);
    };
    if (!fit(TitleX) || !fit(TitleY))
        return Separator == u';' ? "X;Y\r\n" : "X,Y\r\n";
    return EncodeUtf8(HeaderField(TitleX, Separator) + Separator + HeaderField(TitleY, Separator)) + "\r\n";
}

// What one line holds: its first two fields, how many there are, whether all are empty and
// whether any reads as a number.
struct TLineFields {
    TField First[2] = {{{}, false}, {{}, false}};
    std::size_t Count = 0;
    bool AllEmpty = true;
    bool AnyNumber = false;
};

void ReadLineFields(std::u16string_view Line, char16_t Separator, bool AskNumbers, TLineFields& Out,
                    TField& Scratch) {
    Out.Count = 0;
    Out.AllEmpty = true;
    Out.AnyNumber = false;
    for (std::size_t at = 0; at != std::u16string_view::npos; ++Out.Count) {
        TField& field = Out.Count < 2 ? Out.First[Out.Count] : Scratch;
        NextField(Line, Separator, at, field);
        Out.AllEmpty = Out.AllEmpty && field.Text.empty() && !field.Malformed;
        double unused = 0;
        if (AskNumbers && !Out.AnyNumber)
            Out.AnyNumber = ReadValue(field, unused) != TFieldKind::NotANumber;
    }
}

} // namespace

// Every character of the value shows, control characters written out, so that a NUL cannot cut
// the message short nor an escape sequence reach the terminal it is printed to.
std::string QuotedValue(std::u16string_view Text) {
    return "„" + VisibleText(Text, ShownTextLimit) + "“";
}

TDataItems ParseDataText(std::u16string_view Text, std::size_t MaxCount) {
    const char16_t separator = DetectSeparator(Text);
    TDataItems items;
    bool first = true;
    TLineFields fields;
    TField scratch{{}, false};
    std::size_t number = 0;
    for (std::size_t at = 0; at < Text.size();) {
        const std::u16string_view line = NextLine(Text, at);
        ++number;
        if (IsBlank(line))
            continue;
        ReadLineFields(line, separator, first, fields, scratch);
        // A spreadsheet writes an empty row as its separators alone.
        if (fields.AllEmpty)
            continue;
        // A header has no number in it; a first line with one is data, and its faults are named.
        if (std::exchange(first, false) && !fields.AnyNumber) {
            if (fields.Count == 2) {
                items.TitleX = TrimSpaces(fields.First[0].Text);
                items.TitleY = TrimSpaces(fields.First[1].Text);
            }
            continue;
        }
        if (fields.Count != 2)
            LineError(number, QuotedValue(TrimSpaces(line)) + " neobsahuje právě dvě hodnoty, X a Y.");
        double values[2] = {0, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            switch (ReadValue(fields.First[k], values[k])) {
            case TFieldKind::NotANumber:
                LineError(number, QuotedValue(fields.First[k].Text) + " není reálné číslo.");
            case TFieldKind::OutOfRange:
                LineError(number, QuotedValue(fields.First[k].Text) + " je mimo rozsah reálných čísel.");
            case TFieldKind::Number:
                break;
            }
        }
        if (items.X.size() >= MaxCount)
            LineError(number, "další položka se do seznamu nevejde, seznam pojme nejvýše " +
                                  EncodeUtf8(FormatCount(static_cast<std::size_t>(MaxItems))) + " položek.");
        items.X.push_back(values[0]);
        items.Y.push_back(values[1]);
    }
    if (first)
        throw EDataFileError("Neobsahuje žádné hodnoty.");
    return items;
}

TDataItems ReadDataFile(const std::string& Path, std::size_t MaxCount) {
    std::string bytes;
    try {
        bytes = ReadTextFileBytes(Path);
    } catch (const ETextFileError& e) {
        throw EDataFileError(e.what());
    }
    const auto failed = [&Path](const std::string& Reason) {
        return EDataFileError(FileMessage(Path, "nelze načíst", Reason));
    };
    try {
        return ParseDataText(DecodeTextBytes(bytes), MaxCount);
    } catch (const EDataFileError& e) {
        throw failed(e.what());
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        throw failed(OutOfMemoryReason);
    }
}

std::string FormatDataText(std::span<const double> X, std::span<const double> Y, char16_t DecimalSeparator,
                           std::u16string_view TitleX, std::u16string_view TitleY) {
    const bool comma = DecimalSeparator == u',';
    std::string out = HeaderLine(TitleX, TitleY, comma ? u';' : u',');
    FormatLines(out, X, Y, comma ? ';' : ',', comma ? ',' : '.');
    return out;
}

std::u16string FormatClipboardText(std::span<const double> X, std::span<const double> Y,
                                   char16_t DecimalSeparator) {
    std::u16string out = u"X\tY\r\n";
    FormatLines(out, X, Y, '\t', DecimalSeparator == u',' ? ',' : '.');
    return out;
}

// StoreX and StoreY take no index, so AddItem has to come first for each item. Y must be at least
// as long as X, which ParseDataText ensures.
void AppendItems(TItemList& List, const TDataItems& Items) {
    for (std::size_t i = 0; i < Items.X.size(); ++i) {
        List.AddItem();
        List.StoreX(Items.X[i]);
        List.StoreY(Items.Y[i]);
    }
}
