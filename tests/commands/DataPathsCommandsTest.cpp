// The window's data paths under attack: a paste that gives nothing says why, a header-only file
// asks to empty the list, names that are not UTF-8 open by every road, the file dialogs start in
// the folder used last, and a chart that cannot be encoded leaves the user's picture alone.
#include "tests/commands/CommandTest.h"

#include "app/shared/DataPaths.h"
#include "datafile/DataFile.h"
#include "document/Document.h"
#include "model/ItemList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fstream>

namespace {

using namespace Qt::StringLiterals;

class TDataPathsCommandsTest : public TCommandWindowTest {
protected:
    void SetUp() override {
        TCommandWindowTest::SetUp();
        Form().DecimalSeparator = u'.';
    }
    std::int32_t Count() const { return ItemList.Count; }
    // The test folder's path by its bytes with Name's bytes after it.
    std::string LocalPath(const std::string& Name) const {
        return QFile::encodeName(Path({})).toStdString() + "/" + Name;
    }
};

TEST_F(TDataPathsCommandsTest, PasteThatGivesNothingSaysWhy) {
    struct Case {
        const char* Name;
        QString Text;
        QString Reason;
    } const cases[] = {
        {"a word", u"hello world"_s, u"Neobsahuje žádné hodnoty."_s},
        {"nothing", u""_s, u"Neobsahuje žádné hodnoty."_s},
        {"4 MiB of separators", QString(4 << 20, u';'), u"Neobsahuje žádné hodnoty."_s},
        {"more than a data file may be", QString((4 << 20) + 1, u'1'), u"Je větší než 4 MiB."_s},
    };
    AddTyped(u"7"_s, u"8"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Boxes.clear();
        QGuiApplication::clipboard()->setText(c.Text);
        Entry(u"Vložit položky ze schránky"_s)->trigger();
        ASSERT_EQ(Dialogs.Boxes.size(), 1u);
        EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
        EXPECT_EQ(Dialogs.Boxes[0].Text, u"Obsah schránky nelze vložit. "_s + c.Reason);
        EXPECT_EQ(Count(), 1);
    }
}

TEST_F(TDataPathsCommandsTest, HeaderOnlyFileAsksToEmptyTheList) {
    AddTyped(u"7"_s, u"8"_s);
    WriteFile(u"header.csv"_s, "X;Y\r\n");
    Dialogs.FileName = Path(u"header.csv"_s);
    Dialogs.Answer = false;
    Form().OpenItemsClick();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Kind, TRecordedBox::Question);
    EXPECT_EQ(Dialogs.Boxes[1].Text, u"Soubor „header.csv“ neobsahuje žádné položky. Vyprázdnit seznam?"_s);
    EXPECT_EQ(Count(), 1);
    Dialogs.Answer = true;
    Form().OpenItemsClick();
    EXPECT_EQ(Count(), 0);
}

// A spreadsheet's "Unicode text" read as UTF-8 has a NUL after every letter; the box shows the
// whole message.
TEST_F(TDataPathsCommandsTest, ErrorBoxShowsTheWholeMessage) {
    WriteFile(u"unicode.txt"_s, QByteArray("X\0\t\0Y\0\r\0\n\0001\0\t\0002\0\r\0\n\0", 20));
    Dialogs.FileName = Path(u"unicode.txt"_s);
    Entry(u"Otevřít položky…"_s)->trigger();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Text,
              u"Soubor \"%1\" nelze načíst. Řádek 2: „\\0“ neobsahuje právě dvě hodnoty, X a Y."_s.arg(
                  Path(u"unicode.txt"_s)));
}

// "bad\xff.csv" opens by its bytes from the command line and from a drop; its question shows
// U+FFFD for the byte, a fault names it with "\xff".
TEST_F(TDataPathsCommandsTest, NameThatIsNotUtf8OpensByEveryRoad) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' names are Unicode: none is made of bytes that are not UTF-8";
#endif
    const std::string name = LocalPath("bad\xff.csv");
    std::ofstream(name, std::ios::binary) << "X;Y\r\n1;2\r\n2;3\r\n3;5\r\n";
    AddTyped(u"7"_s, u"8"_s);
    Form().OpenLocalItemsFile(name, true);
    EXPECT_EQ(Count(), 3);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text.toStdString(), "Nahradit 1 položku obsahem souboru „bad\uFFFD.csv“?");

    ItemList = TItemList{};
    Form().Button1Click();
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(name).toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Form(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Form(), &drop);
    // Opened once the drop has ended, by the next round of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(Count(), 3);

    std::ofstream(name, std::ios::binary) << "1;x\r\n";
    Dialogs.Boxes.clear();
    Guarded(Dialogs, [&] { Form().OpenLocalItemsFile(name, false); });
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text,
              u"Soubor \"%1/bad\\xff.csv\" nelze načíst. Řádek 1: „x“ není reálné číslo."_s.arg(Path({})));
}

// The folder of the file last opened or saved, remembered in the settings, is where the real
// dialogs start.
TEST_F(TDataPathsCommandsTest, DialogsStartInTheFolderUsedLast) {
    QDir(Path({})).mkdir(u"opened"_s);
    QDir(Path({})).mkdir(u"saved"_s);
    WriteFile(u"opened/items.csv"_s, "1;2\r\n");
    Form().OpenItemsFile(Path(u"opened/items.csv"_s), false);
    EXPECT_EQ(RecentFolder(), Path(u"opened"_s));
    Dialogs.FileName = Path(u"saved/polozky.csv"_s);
    Form().SaveItemsAsClick();
    EXPECT_EQ(RecentFolder(), Path(u"saved"_s));

    AllowRealDialogs();
    TMessageBoxDialogs real;
    QStringList started;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            started << dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    watch.start();
    EXPECT_TRUE(real.SaveFileName(u"Uložit"_s, u"polozky.csv"_s, u"*"_s, u"csv"_s).isEmpty());
    EXPECT_TRUE(real.OpenFileName(u"Otevřít"_s, u"*"_s).isEmpty());
    EXPECT_EQ(started, QStringList({Path(u"saved"_s), Path(u"saved"_s)}));
}

// The digits the side windows show are the program's, kept between starts; a value the settings
// file should not hold is read within the range or not at all.
TEST_F(TDataPathsCommandsTest, ShownDigitsAreRememberedBetweenStarts) {
    TDocument first;
    RememberShownDigits(first);
    EXPECT_EQ(first.ShownDigits(), 15);
    first.SetShownDigits(4);
    TDocument second;
    RememberShownDigits(second);
    EXPECT_EQ(second.ShownDigits(), 4);
    struct Case {
        const char* Stored;
        int Read;
    };
    for (const Case& c : {Case{"99", 15}, Case{"0", 1}, Case{"abc", 15}}) {
        SCOPED_TRACE(c.Stored);
        ProgramSettings()->setValue(u"zobrazeni/platne_cislice"_s, QString::fromLatin1(c.Stored));
        TDocument next;
        RememberShownDigits(next);
        EXPECT_EQ(next.ShownDigits(), c.Read);
    }
}

TEST_F(TDataPathsCommandsTest, ChartThatCannotBeEncodedIsNotSaved) {
    const std::string name = QFile::encodeName(Path(u"graf.png"_s)).toStdString();
    try {
        EncodedPng(QImage(), name);
        ADD_FAILURE() << "no error";
    } catch (const EDataFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  u"Soubor \"%1\" nelze uložit. Obrázek nelze zakódovat."_s.arg(Path(u"graf.png"_s)));
    }
    EXPECT_FALSE(EncodedPng(Form().ChartSurface(), name).isEmpty());
}

} // namespace
