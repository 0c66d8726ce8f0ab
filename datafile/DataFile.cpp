/*
 * Turns text into items and items into text, and replaces files on POSIX systems. Reading passes
 * from bytes through decoding, lines and one separator chosen for the whole text to fields and
 * values; the first fault throws, so half-filled items never leave the parser. Both output forms
 * share FormatLines and differ in header, separator and character type. AppendShortest and
 * CorrectlyRounded belong together: one writes the shortest exact text, the other reads it back to
 * the same double.
 */
#include "datafile/DataFile.h"

#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A message shows at most this much of the offending text; a line can be megabytes long.
constexpr std::size_t ShownTextLimit = 60;

// The limit counts UTF-16 units: a text of 60 is shown whole, one of 61 as its first 60 and an
// ellipsis.
std::string Quoted(std::u16string_view Text) {
    std::u16string shown(Text.substr(0, ShownTextLimit));
    if (Text.size() > ShownTextLimit)
        shown += u'…';
    return "„" + EncodeUtf8(shown) + "“";
}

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

// The lines of the text, without their ends, each with its 1-based number.
std::vector<std::u16string_view> SplitLines(std::u16string_view Text) {
    // The views point into Text, which must outlive them.
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'\r' && Text[i] != u'\n')
            continue;
        lines.push_back(Text.substr(start, i - start));
        // CR LF is one line end; counted as two, it would add an empty line and shift the line
        // numbers in messages.
        if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is still a line, but a final line end adds none: `1;2` with or
    // without CR LF is one line.
    if (start < Text.size())
        lines.push_back(Text.substr(start));
    return lines;
}

// A tab, else a semicolon, else a comma: a comma separates values only in files whose values
// use a decimal point, and those have neither of the other two.
char16_t DetectSeparator(const std::vector<std::u16string_view>& Lines) {
    // A semicolon is only remembered, because a tab further on still wins. The quote state starts
    // afresh on each line, so an unclosed quote hides separators no further than its own line.
    bool semicolon = false;
    for (std::u16string_view line : Lines) {
        bool quoted = false;
        for (char16_t c : line) {
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == u'\t')
                return u'\t';
            else if (!quoted && c == u';')
                semicolon = true;
        }
    }
    return semicolon ? u';' : u',';
}

struct TField {
    std::u16string Text; // without its quotes
    bool Malformed;      // a quote not closed, or text after the closing quote
};

// Returns at least one field, and a separator at the end adds an empty one: `1;` gives `1` and an
// empty text.
std::vector<TField> SplitFields(std::u16string_view Line, char16_t Separator) {
    std::vector<TField> fields;
    std::size_t i = 0;
    for (;;) {
        while (i < Line.size() && Line[i] == u' ')
            ++i;
        TField field{{}, false};
        const std::size_t begin = i;
        if (i < Line.size() && Line[i] == u'"') {
            bool closed = false;
            for (++i; i < Line.size(); ++i) {
                if (Line[i] != u'"') {
                    field.Text += Line[i];
                } else if (i + 1 < Line.size() && Line[i + 1] == u'"') {
                    // A doubled quote inside quotes stands for one: `"a""b"` reads as a"b.
                    field.Text += u'"';
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            // Only spaces may stand between the closing quote and the separator. After an unclosed
            // quote i is already at the end of the line, where find returns npos and min turns it
            // into the line's length.
            const std::size_t end = std::min(Line.find(Separator, i), Line.size());
            field.Malformed = !closed || !TrimSpaces(Line.substr(i, end - i)).empty();
            // The raw text, quotes included, replaces what was unquoted, so that the message shows
            // what the line really holds.
            if (field.Malformed)
                field.Text = Line.substr(begin, end - begin);
            i = end;
        } else {
            const std::size_t end = std::min(Line.find(Separator, i), Line.size());
            field.Text = Line.substr(i, end - i);
            i = end;
        }
        // Spaces inside the quotes go too: `" 5 "` reads as 5.
        field.Text = std::u16string(TrimSpaces(field.Text));
        fields.push_back(std::move(field));
        if (i >= Line.size())
            break;
        ++i; // the separator
    }
    return fields;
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

[[noreturn]] void ThrowSystemError(const std::string& Path, const char* What, int Error) {
    throw EDataFileError(FileMessage(Path, What, std::strerror(Error)));
}

} // namespace

TDataItems ParseDataText(std::u16string_view Text, std::size_t MaxCount) {
    const std::vector<std::u16string_view> lines = SplitLines(Text);
    const char16_t separator = DetectSeparator(lines);
    TDataItems items;
    bool first = true;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::u16string_view line = lines[n];
        const std::size_t number = n + 1;
        if (IsBlank(line))
            continue;
        const std::vector<TField> fields = SplitFields(line, separator);
        double values[2] = {0, 0};
        // Only the first line that is not blank can be a header, and one field that is no number
        // makes it one, so `1;abc` is skipped there but is an error further down. An out-of-range
        // value does not make a header and is reported below.
        if (first) {
            first = false;
            double unused = 0;
            bool header = false;
            for (const TField& f : fields)
                header = header || ReadValue(f, unused) == TFieldKind::NotANumber;
            if (header)
                continue;
        }
        // This also catches decimal commas in comma-separated text: `1,5,2,5` splits into four
        // fields.
        if (fields.size() != 2)
            LineError(number, Quoted(TrimSpaces(line)) + " neobsahuje právě dvě hodnoty, X a Y.");
        for (std::size_t k = 0; k < 2; ++k) {
            // LineError does not return, so the first two cases cannot fall through.
            switch (ReadValue(fields[k], values[k])) {
            case TFieldKind::NotANumber:
                LineError(number, Quoted(fields[k].Text) + " není reálné číslo.");
            case TFieldKind::OutOfRange:
                LineError(number, Quoted(fields[k].Text) + " je mimo rozsah reálných čísel.");
            case TFieldKind::Number:
                break;
            }
        }
        // The test comes once the line has been understood, so blank lines after the last item
        // that fits do no harm. MaxCount may be just the room left in the list, while the message
        // names the capacity of the whole list.
        if (items.X.size() >= MaxCount)
            LineError(number, "další položka se do seznamu nevejde, seznam pojme nejvýše " +
                                  EncodeUtf8(FormatCount(static_cast<std::size_t>(MaxItems))) + " položek.");
        items.X.push_back(values[0]);
        items.Y.push_back(values[1]);
    }
    // Still set when no line held anything; a header alone clears it and gives empty items.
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
    // The parser knows line numbers but no file, so the path joins its message here.
    try {
        return ParseDataText(DecodeTextBytes(bytes), MaxCount);
    } catch (const EDataFileError& e) {
        throw EDataFileError(FileMessage(Path, "nelze načíst", e.what()));
    }
}

std::string FormatDataText(std::span<const double> X, std::span<const double> Y, char16_t DecimalSeparator) {
    const bool comma = DecimalSeparator == u',';
    // The comma cannot be both decimal mark and separator: 1.5 and 2 become `1,5;2` or `1.5,2`,
    // and DetectSeparator recognises either. The header is skipped on reading, as X is no number.
    std::string out = comma ? "X;Y\r\n" : "X,Y\r\n";
    FormatLines(out, X, Y, comma ? ';' : ',', comma ? ',' : '.');
    return out;
}

std::u16string FormatClipboardText(std::span<const double> X, std::span<const double> Y,
                                   char16_t DecimalSeparator) {
    std::u16string out = u"X\tY\r\n";
    FormatLines(out, X, Y, '\t', DecimalSeparator == u',' ? ',' : '.');
    return out;
}

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
    const std::string full = FullPath(Path);
    const std::filesystem::path target(full);
    // A path ending in a slash names no file. No system call has failed yet, so the reason is
    // supplied here.
    if (!target.has_filename())
        ThrowSystemError(full, "nelze uložit", EISDIR);
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses a name that exists, and the next number is then tried, from 0 to 100; any
    // other failure ends the save at once. The temporary file shares the target's folder because
    // rename cannot cross file systems.
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = (target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                             std::to_string(::getpid()) + "-" + std::to_string(attempt)))
                        .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            ThrowSystemError(full, "nelze uložit", errno);
    }
    // A file that is replaced keeps its permissions.
    struct stat existing {};
    // The mask drops the file type bits from the mode. A new file keeps 0666 less the umask, and a
    // failed fchmod does not stop the save.
    if (::stat(full.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        (void)::fchmod(fd, existing.st_mode & 07777);
    // Holds the first failure. Later steps run only while it is zero, except close, which must run
    // in every case to release the descriptor.
    int error = 0;
    for (std::size_t done = 0; done < Bytes.size() && error == 0;) {
        // write may take only part of the bytes or be interrupted by a signal; the loop goes on
        // from done.
        const ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    // The contents must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), full.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowSystemError(full, "nelze uložit", error);
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the new file is already in place, and an exception would
    // tell the caller that the old one still stands.
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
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
