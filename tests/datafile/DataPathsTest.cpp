// The data paths under attack: messages that keep every character and show control characters
// written out, a header only where no number is, a spreadsheet's empty rows, a file that changes
// while it is read, names that are not UTF-8, saves that keep links, owners and short names, and
// memory bounded while reading.
#include "cli/CommandLine.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "textfile/VisibleText.h"

#include "tests/datafile/FolderTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

using TDataPathsTest = TFolderTest;

std::string ReadMessage(const std::string& Path) {
    try {
        ReadDataFile(Path, MaxItems);
    } catch (const EDataFileError& e) {
        return e.what();
    }
    return "<no error>";
}

std::string ParseMessage(std::u16string_view Text) {
    try {
        ParseDataText(Text, MaxItems);
    } catch (const EDataFileError& e) {
        return e.what();
    }
    return "<no error>";
}

// Valid UTF-8 without a control character: VisibleBytes has nothing to write out.
bool Readable(const std::string& Message) {
    return VisibleBytes(Message) == Message;
}

TEST(DataPathMessages, ShowEveryCharacterWithControlsWrittenOut) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::string Message;
    } const cases[] = {
        {"NUL inside the value", std::u16string(u"1;2\n3;4\0005x\n", 11),
         "Řádek 2: „4\\05x“ není reálné číslo."},
        {"a terminal's title sequence", u"1;2\n3;\x1b]0;owned\x07\n",
         "Řádek 2: „3;\\x1b]0;owned\\x07“ neobsahuje právě dvě hodnoty, X a Y."},
        {"a terminal's title sequence in a tab file", u"1\t2\n3\t\x1b]0;owned\x07\n",
         "Řádek 2: „\\x1b]0;owned\\x07“ není reálné číslo."},
        {"a bidirectional override", u"1;2\n3;\u202e5\n", "Řádek 2: „\\u202e5“ není reálné číslo."},
        {"a C1 control and DEL", u"1;2\n3;a\x85\x7f\n", "Řádek 2: „a\\x85\\x7f“ není reálné číslo."},
        {"a whole line quoted", u"1;2\n\x01;2;3\n",
         "Řádek 2: „\\x01;2;3“ neobsahuje právě dvě hodnoty, X a Y."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ParseMessage(c.Text), c.Message);
    }
}

// 59 letters and a pair for U+1F600: the pair is the 60th character and stays whole; one more
// letter in front pushes all of it past the cut.
TEST(DataPathMessages, CutAtACharacterNeverInsideAPair) {
    const std::u16string pair = u"\U0001F600";
    for (const std::size_t letters : {59u, 60u}) {
        SCOPED_TRACE(letters);
        const std::string message = ParseMessage(u"1;2\n1;" + std::u16string(letters, u'a') + pair + u"b\n");
        const std::string shown = std::string(letters, 'a') + (letters == 59 ? "\U0001F600" : "");
        EXPECT_EQ(message, "Řádek 2: „" + shown + "…“ není reálné číslo.");
        EXPECT_TRUE(Readable(message));
    }
    // A lone surrogate, as an ill-formed clipboard text may hold, shows as U+FFFD.
    EXPECT_EQ(ParseMessage(u"1;2\n1;\xd800x\n"), "Řádek 2: „\uFFFDx“ není reálné číslo.");
}

// "Unicode text" of a spreadsheet: UTF-16 LE without a byte-order mark, which reads as UTF-8 with
// a NUL after every letter. The whole message arrives.
TEST_F(TDataPathsTest, Utf16WithoutMarkGivesTheWholeMessage) {
    const std::string path =
        Write("unicode.txt", std::string("X\0\t\0Y\0\r\0\n\0001\0\t\0002\0\r\0\n\0", 20));
    const std::string message = ReadMessage(path);
    EXPECT_EQ(message,
              "Soubor \"" + path + "\" nelze načíst. Řádek 2: „\\0“ neobsahuje právě dvě hodnoty, X a Y.");
    EXPECT_TRUE(Readable(message));
}

TEST(DataPathHeader, OnlyALineWithoutANumberIsAHeader) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::string Message; // "" when the text reads as the items (3, 4)
    } const cases[] = {
        {"header", u"X;Y\n3;4\n", ""},
        {"header of one word", u"Měření\n3;4\n", ""},
        {"header with numbers in its words", u"X 1;Y 2\n3;4\n", ""},
        {"a bad second field", u"1;2x\n3;4\n", "Řádek 1: „2x“ není reálné číslo."},
        {"a bad first field", u"inf;5\n3;4\n", "Řádek 1: „inf“ není reálné číslo."},
        {"out of range", u"1e999;X\n3;4\n", "Řádek 1: „1e999“ je mimo rozsah reálných čísel."},
        {"three fields, one a number", u"X;Y;1\n3;4\n",
         "Řádek 1: „X;Y;1“ neobsahuje právě dvě hodnoty, X a Y."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Message.empty()) {
            EXPECT_EQ(ParseMessage(c.Text), c.Message);
            continue;
        }
        const TDataItems items = ParseDataText(c.Text, MaxItems);
        ASSERT_EQ(items.X.size(), 1u);
        EXPECT_EQ(items.X[0], 0x1.8p+1);
        EXPECT_EQ(items.Y[0], 0x1p+2);
    }
}

TEST(DataPathRows, ARowOfEmptyFieldsIsBlankInEveryDialect) {
    struct Case {
        const char* Name;
        std::u16string Text;
    } const cases[] = {
        {"semicolon", u"X;Y\r\n1;2\r\n;\r\n3;4\r\n"},
        {"semicolons with spaces", u"X;Y\r\n1;2\r\n ; \r\n3;4\r\n;;\r\n"},
        {"comma", u"X,Y\r\n1,2\r\n,\r\n3,4\r\n"},
        {"tab", u"X\tY\r\n1\t2\r\n\t\r\n3\t4\r\n"},
        {"quoted empties", u"X;Y\r\n1;2\r\n\"\";\"\"\r\n3;4\r\n"},
        {"before the header", u";\r\nX;Y\r\n1;2\r\n3;4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDataItems items = ParseDataText(c.Text, MaxItems);
        ASSERT_EQ(items.X.size(), 2u);
        EXPECT_EQ(items.X[1], 0x1.8p+1);
        EXPECT_EQ(items.Y[1], 0x1p+2);
    }
    // Nothing but empty rows has no values; half a row is still a fault.
    EXPECT_EQ(ParseMessage(u";\r\n;;\r\n"), "Neobsahuje žádné hodnoty.");
    EXPECT_EQ(ParseMessage(u"1;2\r\n;4\r\n"), "Řádek 2: „“ není reálné číslo.");
}

// /proc's files say they are empty and make their text as it is read: the size after the read
// differs from the size before, as for a file rewritten meanwhile.
TEST(DataPathReading, AFileThatChangesWhileReadIsRefused) {
    EXPECT_EQ(ReadMessage("/proc/self/status"),
              "Soubor \"/proc/self/status\" nelze otevřít. Soubor se během čtení změnil");
}

TEST_F(TDataPathsTest, NameThatIsNotUtf8OpensAndShowsReadably) {
    const std::string path = Write("bad\xff.csv", "1;2\n3;x\n");
    const std::string shown = (Folder / "bad").string() + "\\xff.csv";
    EXPECT_EQ(ReadMessage(path), "Soubor \"" + shown + "\" nelze načíst. Řádek 2: „x“ není reálné číslo.");
    Write("bad\xff.csv", "1;2\n3;4\n");
    EXPECT_EQ(ReadDataFile(path, MaxItems).X.size(), 2u);
    const std::string missing = (Folder / "\x1b]0;x\x07.csv").string();
    EXPECT_EQ(ReadMessage(missing), "Soubor \"" + (Folder / "").string() +
                                        "\\x1b]0;x\\x07.csv\" nelze otevřít. " + std::strerror(ENOENT));
}

TEST_F(TDataPathsTest, SaveWritesThroughASymbolicLink) {
    fs::create_directory(Folder / "real");
    const std::string target = Write("real/items.csv", "old");
    fs::create_symlink("real/items.csv", Folder / "link.csv");
    fs::create_symlink(Folder / "link.csv", Folder / "chain.csv");
    WriteFileAtomically((Folder / "chain.csv").string(), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(Folder / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(Folder / "chain.csv"));
    EXPECT_EQ(Read(target), "new\r\n");
    // A link to a file not yet there creates the file.
    fs::create_symlink("real/new.csv", Folder / "dangling.csv");
    WriteFileAtomically((Folder / "dangling.csv").string(), "made\r\n");
    EXPECT_TRUE(fs::is_symlink(Folder / "dangling.csv"));
    EXPECT_EQ(Read((Folder / "real/new.csv").string()), "made\r\n");
}

TEST_F(TDataPathsTest, SaveKeepsHardLinksTogether) {
    const std::string path = Write("items.csv", "a much longer old content\r\n");
    fs::create_hard_link(path, Folder / "other.csv");
    WriteFileAtomically(path, "new\r\n");
    EXPECT_EQ(Read(path), "new\r\n");
    EXPECT_EQ(Read((Folder / "other.csv").string()), "new\r\n");
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(TDataPathsTest, SaveTakesTheLongestLegalName) {
    const std::string name = std::string(251, 'n') + ".csv";
    WriteFileAtomically((Folder / name).string(), "X;Y\r\n");
    EXPECT_EQ(Read((Folder / name).string()), "X;Y\r\n");
    WriteFileAtomically((Folder / name).string(), "X,Y\r\n");
    EXPECT_EQ(Read((Folder / name).string()), "X,Y\r\n");
    EXPECT_EQ(Entries(), 1u);
}

// A killed save leaves its temporary file; the next save in the folder removes it, but never one
// of a process that still runs, nor a file of another name.
TEST_F(TDataPathsTest, NextSaveRemovesTheTemporariesOfDeadProcesses) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = ".regrese-" + std::to_string(child) + "-0.tmp";
    const std::string living = ".regrese-1-0.tmp";
    Write(dead, "half");
    Write(living, "busy");
    Write(".regrese-x-0.tmp", "not ours");
    WriteFileAtomically((Folder / "items.csv").string(), "X;Y\r\n");
    EXPECT_FALSE(fs::exists(Folder / dead));
    EXPECT_TRUE(fs::exists(Folder / living));
    EXPECT_TRUE(fs::exists(Folder / ".regrese-x-0.tmp"));
    EXPECT_EQ(Entries(), 3u);
}

TEST_F(TDataPathsTest, SaveKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file another owner";
    const std::string path = Write("items.csv", "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 06750), 0);
    WriteFileAtomically(path, "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 06750u);
    EXPECT_EQ(Read(path), "new\r\n");
}

// A user who may write the folder replaces a file of root's that has the set-user and set-group
// bits: the new file is the user's, and the bits must not come with it.
TEST_F(TDataPathsTest, SaveNeverCarriesSetIdBitsToANewOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    const std::string path = Write("items.csv", "old");
    ASSERT_EQ(::chmod(path.c_str(), 06755), 0);
    ASSERT_EQ(::chmod(Folder.c_str(), 0777), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        try {
            WriteFileAtomically(path, "new\r\n");
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(Read(path), "new\r\n");
}

// Runs Step in a child process and hands back what it printed and its exit code.
template <typename Step> std::pair<std::string, int> InChild(Step Run) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string said = Run();
        (void)!::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {said, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

std::size_t StatusKiB(const std::string& Field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(Field, 0) == 0)
            return std::stoul(line.substr(Field.size()));
    return 0;
}

std::size_t PeakKiB() {
    return StatusKiB("VmHWM:");
}

std::size_t VirtualKiB() {
    return StatusKiB("VmSize:");
}

// The worst shapes of a legal 4 MiB file read with a peak of at most ten times its size above
// the process before the read.
TEST_F(TDataPathsTest, ReadingPeaksAtTenTimesTheFileSize) {
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers' own memory would be measured";
    constexpr std::size_t size = std::size_t{4} << 20;
    std::string rows;
    while (rows.size() + 12 <= size)
        rows += "1,5;-2,25\r\n";
    struct Case {
        const char* Name;
        std::string Bytes;
    } const cases[] = {
        {"one line of separators", "1;2\n" + std::string(size - 4, ';')},
        {"blank lines", "1;2" + std::string(size - 3, '\n')},
        {"lone CRs", "1;2" + std::string(size - 3, '\r')},
        {"rows beyond the list's bound", rows},
        {"one long value", "1;" + std::string(size - 2, '7')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Write("big.csv", c.Bytes);
        const auto [said, code] = InChild([&path] {
            std::ofstream("/proc/self/clear_refs") << "5";
            const std::size_t before = PeakKiB();
            try {
                ReadDataFile(path, MaxItems);
            } catch (const EDataFileError&) {
            }
            return std::to_string(PeakKiB() - before);
        });
        ASSERT_EQ(code, 0);
        EXPECT_LE(std::stoul(said) * 1024, 10 * c.Bytes.size()) << said << " KiB";
    }
}

// Whether a limit on the address space holds in a child: qemu-user keeps it from the emulator's
// own mappings, where it would bound the emulator, so there nothing runs out.
bool AddressSpaceLimitHolds() {
    const auto [said, code] = InChild([] {
        const rlim_t room = VirtualKiB() * 1024 + (rlim_t{16} << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        void* volatile block = std::malloc(std::size_t{256} << 20);
        const bool held = block == nullptr;
        std::free(block);
        return std::string(held ? "held" : "not held");
    });
    return code == 0 && said == "held";
}

// Out of address space while reading: the program's message naming the file and exit code 2,
// never an abort, at whichever step the memory runs out (the heap the process already has may
// hold more or less of what the read needs).
TEST_F(TDataPathsTest, RunningOutOfMemoryIsReportedWithTheFile) {
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    if (!AddressSpaceLimitHolds())
        GTEST_SKIP() << "the address-space limit does not hold here (an emulator)";
    const std::string path = Write("big.csv", "1;2" + std::string((std::size_t{4} << 20) - 3, '\r'));
    const std::string named = "2 Soubor \"" + path + "\" nelze ";
    int outOfMemory = 0;
    for (const rlim_t mebibytes : {1u, 6u, 12u, 18u, 30u}) {
        SCOPED_TRACE(mebibytes);
        const auto [said, code] = InChild([&path, mebibytes] {
            const rlim_t room = VirtualKiB() * 1024 + (mebibytes << 20);
            const rlimit limit{room, room};
            ::setrlimit(RLIMIT_AS, &limit);
            std::ostringstream out, err;
            const int exit = RunFit(path, false, out, err);
            return std::to_string(exit) + " " + err.str();
        });
        ASSERT_EQ(code, 0) << "the child did not end normally";
        if (said == named + "otevřít. Nedostatek paměti\n" || said == named + "načíst. Nedostatek paměti\n")
            ++outOfMemory;
        else
            EXPECT_EQ(said, "0 ");
    }
    EXPECT_GE(outOfMemory, 1);
}

// A stream that takes nothing, as standard output on a full disk.
class TFullStreamBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(TDataPathsTest, FitThatCannotWriteItsResultFails) {
    const std::string path = Write("items.csv", "1;2\n2;3\n3;5\n");
    TFullStreamBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunFit(path, false, out, err), 1);
    EXPECT_EQ(err.str(), "regrese: výsledek nelze zapsat na standardní výstup.\n");
}

} // namespace
