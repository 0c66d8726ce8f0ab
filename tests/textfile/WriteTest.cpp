// Saving a file: the old one is replaced whole or not at all, links, owners and long names kept.
#include "textfile/TextFile.h"

#include "tests/textfile/FileSizeLimit.h"
#include "tests/textfile/FolderTest.h"
#include "tests/textfile/SystemTerms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

using TWriteTest = TFolderTest;

// The message a save to Path ends in, or "no error".
std::string SaveFault(const std::string& Path) {
    try {
        WriteFileAtomically(Path, "X;Y\r\n");
        return "no error";
    } catch (const ETextFileError& e) {
        return e.what();
    }
}

TEST_F(TWriteTest, AtomicWriteReplacesAndLeavesNothingBehind) {
    const std::string path = Write("items.csv", "old");
    fs::permissions(path, fs::perms(0640));
    WriteFileAtomically(path, "new\r\n");
    EXPECT_EQ(Read(path), "new\r\n");
#ifndef _WIN32
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
#endif
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(TWriteTest, FailedWriteNamesThePathAndChangesNothing) {
    fs::create_directory(Folder / "folder");
    const std::string folder = (Folder / "folder").string();
    const std::string missing = (Folder / "no" / "items.csv").string();
    struct Case {
        const char* Name;
        std::string Path;
        TSystemError Error;
    } const cases[] = {
        {"a folder", folder, TSystemError::IsAFolder},
        {"a folder that does not exist", missing, TSystemError::NoSuchFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFault(c.Path), "Soubor \"" + c.Path + "\" nelze uložit. " + SystemReason(c.Error))
            << c.Name;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(Entries(), 1u);
}

#ifndef _WIN32
TEST_F(TWriteTest, SaveWritesThroughASymbolicLink) {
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

TEST_F(TWriteTest, SaveKeepsHardLinksTogether) {
    const std::string path = Write("items.csv", "a much longer old content\r\n");
    fs::create_hard_link(path, Folder / "other.csv");
    WriteFileAtomically(path, "new\r\n");
    EXPECT_EQ(Read(path), "new\r\n");
    EXPECT_EQ(Read((Folder / "other.csv").string()), "new\r\n");
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(TWriteTest, SaveTakesTheLongestLegalName) {
    const std::string name = std::string(251, 'n') + ".csv";
    WriteFileAtomically((Folder / name).string(), "X;Y\r\n");
    EXPECT_EQ(Read((Folder / name).string()), "X;Y\r\n");
    WriteFileAtomically((Folder / name).string(), "X,Y\r\n");
    EXPECT_EQ(Read((Folder / name).string()), "X,Y\r\n");
    EXPECT_EQ(Entries(), 1u);
}

// A killed save leaves its temporary file; the next save in the folder removes it, but never one
// of a process that still runs, nor a file of another name.
TEST_F(TWriteTest, NextSaveRemovesTheTemporariesOfDeadProcesses) {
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

TEST_F(TWriteTest, SaveKeepsOwnerGroupAndMode) {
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
TEST_F(TWriteTest, SaveNeverCarriesSetIdBitsToANewOwner) {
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

// Refused by its kind before anything is opened or made: a FIFO would wait for a reader, and a
// device must not give way to a file.
TEST_F(TWriteTest, RefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo((Folder / "fifo.csv").c_str(), 0600), 0);
    fs::create_symlink("/dev/full", Folder / "full.csv");
    struct Case {
        const char* Name;
        std::string Path, Reason;
    } const cases[] = {
        {"a FIFO", (Folder / "fifo.csv").string(), "Je to pojmenovaná roura, ne obyčejný soubor"},
        {"a link to a device", (Folder / "full.csv").string(), "Je to zařízení, ne obyčejný soubor"},
        {"a device", "/dev/null", "Je to zařízení, ne obyčejný soubor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFault(c.Path), "Soubor \"" + c.Path + "\" nelze uložit. " + c.Reason) << c.Name;
    EXPECT_TRUE(fs::is_fifo(Folder / "fifo.csv"));
    EXPECT_TRUE(fs::is_symlink(Folder / "full.csv"));
    EXPECT_EQ(Entries(), 2u);
}

// The disk full in the middle of the write: the old file stays byte for byte, nothing is left.
TEST_F(TWriteTest, AFailedWriteLeavesTheOldFileByteForByte) {
    const std::string path = Write("items.csv", "old");
    const TFileSizeLimit limit(4096);
    EXPECT_THROW(WriteFileAtomically(path, std::string(10000, 'n')), ETextFileError);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Entries(), 1u);
}
#endif

} // namespace
