// `regrese --chart`: each format written, every failure with its exit code and message.
#include "cli/ChartOutput.h"

#include "tests/textfile/FolderTest.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace fs = std::filesystem;

class TApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "cli_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete QGuiApplication::instance(); }
};

[[maybe_unused]] ::testing::Environment* const ApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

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

} // namespace
