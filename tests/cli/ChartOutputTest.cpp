// `regrese --chart`: each format written, every failure with its exit code and message.
#include "cli/ChartOutput.h"

#include "tests/classchart/GuiApplication.h"
#include "tests/textfile/FileSizeLimit.h"
#include "tests/textfile/FolderTest.h"

#include <QImage>

#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

using TChartOutputTest = TFolderTest;

TCommandLine ChartLine(const std::string& File, const std::string& Picture) {
    TCommandLine line;
    line.Mode = TCommandLine::TMode::Chart;
    line.File = File;
    line.Picture = Picture;
    line.Width = 640;
    line.Height = 400;
    return line;
}

TEST(PictureFormat, ComesFromTheExtensionInAnyCase) {
    struct Case {
        const char* Name;
        std::string Format;
    } const cases[] = {{"a.png", "png"}, {"a.SVG", "svg"}, {"dir.x/a.Pdf", "pdf"}, {"a.gif", ""},
                       {"png", ""},      {"a.png/b", ""},  {".pdf", "pdf"},        {"a.", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(PictureFormat(c.Name), c.Format) << c.Name;
}

TEST_F(TChartOutputTest, WritesEachFormat) {
    const std::string data = Write("data.csv", "Čas;Délka\r\n1;2\r\n2;4,5\r\n3;5\r\n");
    const std::string path = (Folder / "").string();
    struct Case {
        const char* Name;
        std::string File, Out;
        int Code;
    } const cases[] = {
        {"png", data, path + "a.png", 0},
        {"svg", data, path + "a.SVG", 0},
        {"pdf", data, path + "a.pdf", 0},
        {"unknown extension", data, path + "a.gif", 2},
        {"file missing", path + "none.csv", path + "b.png", 2},
        {"folder missing", data, path + "no/such/c.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream err;
        EXPECT_EQ(RunChart(ChartLine(c.File, c.Out), err), c.Code) << err.str();
        EXPECT_EQ(err.str().empty(), c.Code == 0);
        EXPECT_EQ(fs::exists(c.Out), c.Code == 0);
    }
    EXPECT_EQ(QImage(QString::fromStdString(path + "a.png")).size(), QSize(640, 400));
    EXPECT_EQ(Read(path + "a.SVG").rfind("<?xml", 0), 0u);
    EXPECT_EQ(Read(path + "a.pdf").rfind("%PDF-", 0), 0u);
}

#ifndef _WIN32
// A data file of many items, whose pictures are tens of kilobytes and more.
std::string ManyItems() {
    std::string text = "X;Y\r\n";
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i) + ";" + std::to_string((i * 7919) % 1000) + "\r\n";
    return text;
}

TEST_F(TChartOutputTest, NamesKeepTheirBytes) {
    const std::string data = Write("data.csv", "1;2\r\n2;3\r\n");
    for (const std::string name : {"gr\xe1"
                                   "f.png",
                                   "\xff.png", "\xfe.png"}) {
        std::ostringstream err;
        EXPECT_EQ(RunChart(ChartLine(data, (Folder / name).string()), err), 0) << err.str();
        EXPECT_TRUE(fs::is_regular_file(Folder / name)) << name;
    }
    EXPECT_EQ(Entries(), 4u);
    // A message shows a stray byte as it is written in C.
    std::ostringstream err;
    EXPECT_EQ(RunChart(ChartLine(data, (Folder / "no\xff/a.png").string()), err), 1);
    EXPECT_EQ(err.str().rfind("Soubor \"" + (Folder / "no\\xff/a.png").string() + "\" nelze uložit. ", 0), 0u)
        << err.str();
}

// Refused without being opened: the data file itself (by another name too), a FIFO, which would
// wait for a reader for ever, and a device behind a link.
TEST_F(TChartOutputTest, RefusesTheItemsFileAndWhatIsNotARegularFile) {
    const std::string items = "X;Y\r\n1;2\r\n2;3\r\n";
    const std::string data = Write("data.svg", items);
    fs::create_hard_link(data, Folder / "same.pdf");
    ASSERT_EQ(::mkfifo((Folder / "fifo.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/full", Folder / "full.svg");
    struct Case {
        const char* Name;
        std::string Picture, Reason;
    } const cases[] = {
        {"the data file", data, "Je to tentýž soubor jako soubor s položkami"},
        {"a hard link to it", (Folder / "same.pdf").string(), "Je to tentýž soubor jako soubor s položkami"},
        {"a FIFO", (Folder / "fifo.png").string(), "Je to pojmenovaná roura, ne obyčejný soubor"},
        {"a link to a device", (Folder / "full.svg").string(), "Je to zařízení, ne obyčejný soubor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream err;
        EXPECT_EQ(RunChart(ChartLine(data, c.Picture), err), 1);
        EXPECT_EQ(err.str(), "Soubor \"" + c.Picture + "\" nelze uložit. " + c.Reason + "\n");
    }
    EXPECT_EQ(Read(data), items);
    EXPECT_TRUE(fs::is_fifo(Folder / "fifo.png"));
    EXPECT_TRUE(fs::is_symlink(Folder / "full.svg"));
    EXPECT_EQ(Entries(), 4u);
}

// Where the disk fills up in the middle of the write, the old picture stays byte for byte and no
// part of the new one is left: on a full tmpfs where this process may mount one, and always under
// a limit on the size of the files this process writes (whose excess fails as ENOSPC does).
class TFullDiskTest : public TChartOutputTest {
protected:
    void TearDown() override {
        if (Mounted)
            ::umount((Folder / "full").c_str());
        TChartOutputTest::TearDown();
    }
    // A tmpfs of 32 KiB at Folder/full, or false where this process may not mount one.
    bool MountSmallTmpfs() {
        fs::create_directory(Folder / "full");
        Mounted =
            ::geteuid() == 0 && ::mount("tmpfs", (Folder / "full").c_str(), "tmpfs", 0, "size=32k") == 0;
        return Mounted;
    }
    bool Mounted = false;
};

TEST_F(TFullDiskTest, LeavesTheOldPictureByteForByte) {
    const std::string data = Write("data.csv", ManyItems());
    const std::string old(3000, 'o');
    const bool tmpfs = MountSmallTmpfs();
    for (const std::string format : {"png", "svg", "pdf"}) {
        for (const bool limited : {false, true}) {
            if (!limited && !tmpfs)
                continue;
            SCOPED_TRACE(format + (limited ? ", a file size limit" : ", a full tmpfs"));
            const fs::path folder = limited ? Folder : Folder / "full";
            const std::string picture = (folder / ("old." + format)).string();
            std::ofstream(picture, std::ios::binary) << old;
            const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
            std::ostringstream err;
            int code = 0;
            {
                const std::unique_ptr<TFileSizeLimit> limit =
                    limited ? std::make_unique<TFileSizeLimit>(16384) : nullptr;
                code = RunChart(ChartLine(data, picture), err);
            }
            EXPECT_EQ(code, 1);
            EXPECT_EQ(err.str().rfind("Soubor \"" + picture + "\" nelze uložit. ", 0), 0u) << err.str();
            EXPECT_EQ(Read(picture), old);
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before);
        }
    }
    if (!tmpfs)
        GTEST_SKIP() << "no tmpfs could be mounted here; the file size limit stood in for it";
}
#endif

} // namespace
