// The commentary panel: which fragment each command shows, the listing, the theory toggle and the
// failures of the text files.
#include "tests/commands/CommandTest.h"

#include "model/ItemList.h"

#include <QTest>
#include <QTextDocument>

namespace {

using namespace Qt::StringLiterals;

using TPanelTest = TCommandWindowTest;

struct TCommand {
    const char* Name;
    void (TForm1::*Run)();
    const char16_t* Fragment;
    bool Fits; // on a list of two items
};

const TCommand Commands[] = {
    {"Přidat položku", &TForm1::Button1Click, u"PP.txt", true},
    {"Uložit položku", &TForm1::Button2Click, u"UP.txt", true},
    {"Odebrat položku", &TForm1::Button3Click, u"OP.txt", true},
    {"Nahoru", &TForm1::BitBtn1Click, u"N.txt", false},
    {"Dolu", &TForm1::BitBtn2Click, u"D.txt", false},
    {"click on the chart", &TForm1::Image1Click, u"G.txt", false},
    {"click on the illustration", &TForm1::Image2Click, u"V.txt", false},
    {"Průchod nulou", &TForm1::CheckBox1Click, nullptr, true},
};

} // namespace

// With fragments ticked every command but the toggle and the listing ends with its own fragment;
// unticked, the memo shows the introduction after a fit and otherwise keeps its text.
TEST_F(TPanelTest, EachCommandShowsItsFragment) {
    for (const bool ticked : {true, false}) {
        for (const TCommand& c : Commands) {
            SCOPED_TRACE(std::string(c.Name) + (ticked ? ", ticked" : ", unticked"));
            ResetProgramState(0);
            TDocument formData;
            TForm1 form(formData, Dialogs);
            for (int i = 0; i < 2; ++i)
                form.Button1Click();
            form.Controls().CheckBox2->setChecked(ticked);
            form.Controls().Memo1->setPlainText(Marker);
            (form.*c.Run)();
            QString expected = c.Fits ? FileText(u"uvod.txt"_s) : Marker;
            if (ticked && c.Fragment)
                expected = FileText(QString::fromUtf16(c.Fragment));
            EXPECT_EQ(MemoTextOf(form), expected);
        }
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// The clicks reach their handlers through the controls.
TEST_F(TPanelTest, ClicksOnThePicturesShowTheirFragments) {
    ShowActive();
    TForm1& form = Form();
    struct Case {
        const char* Name;
        QWidget* Picture;
        const char16_t* Fragment;
    } const cases[] = {{"chart", form.Controls().Image1, u"G.txt"},
                       {"illustration", form.Controls().Image2, u"V.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        form.Controls().CheckBox2->setChecked(false);
        form.Controls().Memo1->setPlainText(Marker);
        QTest::mouseClick(c.Picture, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(MemoTextOf(form), Marker);
        form.Controls().CheckBox2->setChecked(true);
        QTest::mouseClick(c.Picture, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(MemoTextOf(form), FileText(QString::fromUtf16(c.Fragment)));
    }
}

TEST_F(TPanelTest, TickingFragmentsAloneChangesNothing) {
    TForm1& form = Form();
    form.Controls().Memo1->setPlainText(Marker);
    form.Controls().CheckBox2->setChecked(true);
    EXPECT_EQ(MemoTextOf(form), Marker);
    form.Controls().CheckBox2->setChecked(false);
    EXPECT_EQ(MemoTextOf(form), Marker);
}

TEST_F(TPanelTest, ListingHasItsExactLines) {
    struct Case {
        const char* Name;
        char16_t Separator;
        std::vector<std::pair<const char16_t*, const char16_t*>> Items;
        QStringList Lines;
    };
    const QString title = u"Seznam jednotlivých položek"_s;
    const QString header = u"Položka:\tObsah položky X:\tObsah položky Y:"_s;
    const Case cases[] = {
        {"empty list", u'.', {}, {title, u"   "_s, header, u"   "_s}},
        {"comma", u',', {{u"2,5", u"7"}}, {title, u"   "_s, header, u"1.\t2,5\t\t7"_s, u"   "_s}},
        {"point",
         u'.',
         {{u"2,5", u"7"}, {u"-1e-5", u"123456789012345678"}},
         {title, u"   "_s, header, u"1.\t2.5\t\t7"_s, u"2.\t-1E-5\t\t1.23456789012346E17"_s, u"   "_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProgramState(0);
        TDocument formData;
        TForm1 form(formData, Dialogs);
        form.DecimalSeparator = c.Separator;
        for (const auto& [x, y] : c.Items)
            AddTyped(form, QString::fromUtf16(x), QString::fromUtf16(y));
        form.Controls().CheckBox2->setChecked(true); // no fragment for the listing
        form.Button4Click();
        EXPECT_EQ(MemoTextOf(form), c.Lines.join(u'\n'));
        // CR LF ends a line once, not twice.
        EXPECT_EQ(form.Controls().Memo1->document()->blockCount(), c.Lines.size());
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// A listing, then an item added: the introduction comes back, then the fragment when ticked.
TEST_F(TPanelTest, AddAfterTheListingBringsTheIntroductionBack) {
    TForm1& form = Form();
    form.Button4Click();
    form.Button1Click();
    EXPECT_EQ(MemoTextOf(form), FileText(u"uvod.txt"_s));
    form.Button4Click();
    form.Controls().CheckBox2->setChecked(true);
    form.Button1Click();
    EXPECT_EQ(MemoTextOf(form), FileText(u"PP.txt"_s));
}

TEST_F(TPanelTest, TheoryToggleAlternates) {
    ShowActive();
    TForm1& form = Form();
    const QString memo = MemoTextOf(form);
    struct TStep {
        bool PictureShown;
        const char16_t* Caption;
    } const presses[] = {{true, u"Skrýt teorii"}, {false, u"Zobrazit teorii"}, {true, u"Skrýt teorii"}};
    int n = 0;
    for (const TStep& s : presses) {
        SCOPED_TRACE(++n);
        QTest::mouseClick(form.Controls().Button6, Qt::LeftButton);
        EXPECT_EQ(form.Controls().Memo1->isVisible(), !s.PictureShown);
        EXPECT_EQ(form.Controls().Image3->isVisible(), s.PictureShown);
        EXPECT_EQ(form.Controls().Button6->text(), QString::fromUtf16(s.Caption));
        EXPECT_EQ(MemoTextOf(form), memo);
    }
}

// Loads and the listing write the hidden memo; the picture stays until the toggle.
TEST_F(TPanelTest, WritesGoToTheHiddenMemoWhileTheTheoryIsShown) {
    ShowActive();
    TForm1& form = Form();
    form.Button6Click();
    form.Button4Click();
    EXPECT_EQ(MemoTextOf(form).section(u'\n', 0, 0), u"Seznam jednotlivých položek"_s);
    form.Button1Click();
    EXPECT_EQ(MemoTextOf(form), FileText(u"uvod.txt"_s));
    form.Controls().CheckBox2->setChecked(true);
    form.BitBtn1Click();
    EXPECT_EQ(MemoTextOf(form), FileText(u"N.txt"_s));
    EXPECT_FALSE(form.Controls().Memo1->isVisible());
    EXPECT_TRUE(form.Controls().Image3->isVisible());
    EXPECT_EQ(form.Controls().Button6->text(), u"Skrýt teorii"_s);
    form.Button6Click();
    EXPECT_TRUE(form.Controls().Memo1->isVisible());
    EXPECT_EQ(MemoTextOf(form), FileText(u"N.txt"_s));
}

// A missing fragment is reported as the command's last step; the command's work stays done.
TEST_F(TPanelTest, MissingFragmentIsReportedAfterTheCommand) {
    TForm1& form = Form();
    ASSERT_TRUE(QFile::remove(Path(u"PP.txt"_s)));
    form.Controls().CheckBox2->setChecked(true);
    form.Controls().Button1->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(Path(u"PP.txt"_s))) << Dialogs.Boxes[0].Text.toStdString();
    EXPECT_EQ(ItemList.Count, 1);
    EXPECT_EQ(form.Controls().Edit1->text(), u"1 z 1"_s);
    EXPECT_EQ(form.Controls().Edit7->text(), u"1"_s);
    EXPECT_EQ(MemoTextOf(form), FileText(u"uvod.txt"_s));
}

// Without the introduction every fit ends after the chart, before the fragment.
TEST_F(TPanelTest, MissingIntroductionEndsTheFitAfterTheChart) {
    TForm1& form = Form();
    ASSERT_TRUE(QFile::remove(Path(u"uvod.txt"_s)));
    form.Controls().CheckBox2->setChecked(true);
    form.Controls().Memo1->setPlainText(Marker);
    form.Controls().Button1->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_TRUE(Dialogs.Boxes[0].Text.contains(Path(u"uvod.txt"_s))) << Dialogs.Boxes[0].Text.toStdString();
    EXPECT_EQ(form.Controls().Edit1->text(), u"1 z 1"_s);
    EXPECT_EQ(form.Controls().Edit3->text(), u"0"_s);
    EXPECT_EQ(form.Controls().Image1->Picture.pixel(0, 0), 0xff000000); // the chart was drawn
    EXPECT_EQ(MemoTextOf(form), Marker);                                // and nothing loaded after it
    // Moving runs no fit, so its fragment still shows.
    form.Controls().BitBtn1->click();
    EXPECT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(MemoTextOf(form), FileText(u"N.txt"_s));
}
