#include "datafile/DataFile.h"

#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "textfile/TextFile.h"
#include "textfile/TextFileFailure.h"
#include "textfile/VisibleText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A message shows at most this much of the offending text; a line can be megabytes long.
constexpr std::size_t ShownTextLimit = 60;

// Every character of the value shows, control characters written out, so that a NUL cannot cut
// the message short nor an escape sequence reach the terminal it is printed to.
std::string Quoted(std::u16string_view Text) {
    return "„" + VisibleText(Text, ShownTextLimit) + "“";
}

[[noreturn]] void LineError(std::size_t Line, const std::string& What) {
    throw EDataFileError("Řádek " + std::to_string(Line) + ": " + What);
}

std::u16string_view TrimSpaces(std::u16string_view Text) {
    while (!Text.empty() && Text.front() == u' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == u' ')
        Text.remove_suffix(1);
    return Text;
}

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

void AppendShortest(std::string& Out, double Value, char Decimal) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, Value);
    for (const char* p = text; p < written.ptr; ++p)
        Out += *p == '.' ? Decimal : *p;
}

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

#ifndef _WIN32
[[noreturn]] void ThrowSystemError(const std::string& Path, const char* What, int Error) {
    throw EDataFileError(FileMessage(Path, What, std::strerror(Error)));
}

[[noreturn]] void SaveFailed(const std::string& Path, int Error) {
    ThrowSystemError(Path, "nelze uložit", Error);
}

class TDescriptor {
public:
    explicit TDescriptor(int Descriptor) : Fd(Descriptor) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    // Closes now, for the close's own error.
    int Close() { return ::close(std::exchange(Fd, -1)); }
    int Fd;
};

// The file a save writes: Path itself, or, when Path is a symbolic link, the file it leads to, so
// that the link stays and what it points at gets the items.
std::filesystem::path SaveTarget(const std::filesystem::path& Path) {
    std::filesystem::path target = Path;
    // As many links as the system itself follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            SaveFailed(Path.string(), errno);
        link.resize(static_cast<std::size_t>(n));
        target = target.parent_path() / link;
    }
    SaveFailed(Path.string(), ELOOP);
}

void WriteAll(int Fd, std::string_view Bytes, int& Error) {
    for (std::size_t done = 0; done < Bytes.size() && Error == 0;) {
        const ssize_t n = ::write(Fd, Bytes.data() + done, Bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            Error = errno;
    }
}

// A file with more than one name (a hard link) is written where it is, so that every name keeps
// showing the same items. Its room is taken first, so that a full disk fails before anything is
// overwritten; a crash in the middle of the write itself can leave it part old, part new.
void WriteInPlace(const std::string& Shown, const std::filesystem::path& Target, std::string_view Bytes) {
    TDescriptor file(::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Fd < 0)
        SaveFailed(Shown, errno);
    int error = 0;
    if (!Bytes.empty()) {
        const int reserved = ::posix_fallocate(file.Fd, 0, static_cast<off_t>(Bytes.size()));
        // File systems without preallocation say EOPNOTSUPP; the write then finds out.
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            error = reserved;
    }
    WriteAll(file.Fd, Bytes, error);
    if (error == 0 && ::ftruncate(file.Fd, static_cast<off_t>(Bytes.size())) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.Fd) != 0)
        error = errno;
    if (file.Close() != 0 && error == 0)
        error = errno;
    if (error != 0)
        SaveFailed(Shown, error);
}

// Temporary files are named ".regrese-<process>-<n>.tmp": short, so that a name of 255 bytes can
// still be saved, and recognisable, so that the next save in the folder removes those of a
// process that was killed in the middle of its save.
constexpr std::string_view TemporaryPrefix = ".regrese-";
constexpr std::string_view TemporarySuffix = ".tmp";

std::string TemporaryName(pid_t Process, int Attempt) {
    return std::string(TemporaryPrefix) + std::to_string(Process) + "-" + std::to_string(Attempt) +
           std::string(TemporarySuffix);
}

// The process that made a temporary file of ours, or 0 for any other name.
pid_t TemporaryOwner(std::string_view Name) {
    if (!Name.starts_with(TemporaryPrefix) || !Name.ends_with(TemporarySuffix))
        return 0;
    Name.remove_prefix(TemporaryPrefix.size());
    Name.remove_suffix(TemporarySuffix.size());
    pid_t process = 0;
    int attempt = 0;
    const char* end = Name.data() + Name.size();
    const auto [dash, error] = std::from_chars(Name.data(), end, process);
    if (error != std::errc() || process <= 0 || dash == end || *dash != '-')
        return 0;
    const auto [last, error2] = std::from_chars(dash + 1, end, attempt);
    return error2 == std::errc() && last == end ? process : 0;
}

void RemoveStaleTemporaries(const std::filesystem::path& Folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(Folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = TemporaryOwner(name);
        // A process that still runs (or that this one may not signal) may be saving right now.
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            (void)::unlink(it->path().c_str());
    }
}

// Gives the new file the owner, group and permissions of the one it replaces, as far as the
// system lets this process. A set-user or set-group bit is kept only where that owner or group
// could be kept: it must never pass to someone else's file.
void KeepOwnerAndMode(int Fd, const struct stat& Old) {
    if (::fchown(Fd, Old.st_uid, Old.st_gid) != 0)
        (void)::fchown(Fd, static_cast<uid_t>(-1), Old.st_gid);
    struct stat now {};
    if (::fstat(Fd, &now) != 0)
        return;
    mode_t mode = Old.st_mode & 07777;
    if (now.st_uid != Old.st_uid)
        mode &= static_cast<mode_t>(~S_ISUID);
    if (now.st_gid != Old.st_gid)
        mode &= static_cast<mode_t>(~S_ISGID);
    (void)::fchmod(Fd, mode);
}

// A new file in Folder, opened for writing, under a temporary name.
int CreateTemporary(const std::string& Shown, const std::filesystem::path& Folder, std::string& Name) {
    for (int attempt = 0;; ++attempt) {
        Name = (Folder / TemporaryName(::getpid(), attempt)).string();
        const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST || attempt >= 100)
            SaveFailed(Shown, errno);
    }
}

void ReplaceAtomically(const std::string& Shown, const std::filesystem::path& Target, std::string_view Bytes,
                       const struct stat* Old) {
    const std::filesystem::path folder = Target.parent_path();
    RemoveStaleTemporaries(folder);
    std::string temporary;
    TDescriptor file(CreateTemporary(Shown, folder, temporary));
    if (Old)
        KeepOwnerAndMode(file.Fd, *Old);
    int error = 0;
    WriteAll(file.Fd, Bytes, error);
    if (error == 0 && ::fsync(file.Fd) != 0)
        error = errno;
    if (file.Close() != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), Target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        SaveFailed(Shown, error);
    }
    // The rename itself reaches the disk with the folder.
    const TDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Fd >= 0)
        (void)::fsync(directory.Fd);
}

#endif
} // namespace

namespace {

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
            LineError(number, Quoted(TrimSpaces(line)) + " neobsahuje právě dvě hodnoty, X a Y.");
        double values[2] = {0, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            switch (ReadValue(fields.First[k], values[k])) {
            case TFieldKind::NotANumber:
                LineError(number, Quoted(fields.First[k].Text) + " není reálné číslo.");
            case TFieldKind::OutOfRange:
                LineError(number, Quoted(fields.First[k].Text) + " je mimo rozsah reálných čísel.");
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

std::string FormatDataText(std::span<const double> X, std::span<const double> Y, char16_t DecimalSeparator) {
    const bool comma = DecimalSeparator == u',';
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

// Windows has its own, in DataFileWindows.cpp.
#ifndef _WIN32
void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
    const std::string full = FullPath(Path);
    const std::filesystem::path given(full);
    if (!given.has_filename())
        SaveFailed(full, EISDIR);
    const std::filesystem::path target = SaveTarget(given);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        SaveFailed(full, EISDIR);
    if (exists && S_ISREG(old.st_mode) && old.st_nlink > 1)
        WriteInPlace(full, target, Bytes);
    else
        ReplaceAtomically(full, target, Bytes, exists && S_ISREG(old.st_mode) ? &old : nullptr);
}
#endif

void AppendItems(TItemList& List, const TDataItems& Items) {
    for (std::size_t i = 0; i < Items.X.size(); ++i) {
        List.AddItem();
        List.StoreX(Items.X[i]);
        List.StoreY(Items.Y[i]);
    }
}
