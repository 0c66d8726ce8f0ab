// The item commands: what each leaves in the item fields, the fit fields, the chart and the memo,
// and how many change events the value fields raise on the way.
#include "tests/commands/CommandTest.h"

#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"
#include "tests/regression/SameBits.h"

#include <QSignalSpy>

#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QString MessageX = u"POZOR, výraz X není reálné číslo, hodnota nebyla změněna!"_s;
const QString MessageY = u"POZOR, výraz Y není reálné číslo, hodnota nebyla změněna!"_s;
const QString OverflowBox = u"Floating point overflow."_s;

constexpr QRgb Green = 0xff008000;

struct TFields {
    QString Position, X, Y, A, B, R2;
};

TFields FieldsOf(const TForm1& Form) {
    return {Form.Controls().Edit1->text(), Form.Controls().Edit10->text(), Form.Controls().Edit2->text(),
            Form.Controls().Edit3->text(), Form.Controls().Edit6->text(),  Form.Controls().Edit7->text()};
}

void ExpectFields(const TForm1& Form, const TFields& Expected) {
    const TFields shown = FieldsOf(Form);
    EXPECT_EQ(shown.Position, Expected.Position);
    EXPECT_EQ(shown.X, Expected.X);
    EXPECT_EQ(shown.Y, Expected.Y);
    EXPECT_EQ(shown.A, Expected.A);
    EXPECT_EQ(shown.B, Expected.B);
    EXPECT_EQ(shown.R2, Expected.R2);
}

// Counts the change events of the two value fields.
struct TChangeCount {
    explicit TChangeCount(const TForm1& Form)
        : X(Form.Controls().Edit10, &QLineEdit::textChanged),
          Y(Form.Controls().Edit2, &QLineEdit::textChanged),
          Position(Form.Controls().Edit1, &QLineEdit::textChanged) {}
    QSignalSpy X, Y, Position;
};

class TCommandsTest : public TCommandWindowTest {
protected:
    void SetMemo(const QString& Text) { Form().Controls().Memo1->setPlainText(Text); }

    const QImage& Chart() { return Form().Controls().Image1->Picture; }
};

} // namespace

// A long value shows its sign and first digits, not its tail; the cursor's move is no change event,
// and a field whose text stays the same is not written at all.
TEST_F(TCommandsTest, AWrittenFieldShowsTheStartOfItsText) {
    TForm1& form = Form();
    AddTyped(u"-12345.6789012345"_s, u"7"_s);
    AddTyped(u"1"_s, u"1"_s);
    for (QLineEdit* fitField : {form.Controls().Edit3, form.Controls().Edit6, form.Controls().Edit7}) {
        SCOPED_TRACE(fitField->objectName().toStdString());
        EXPECT_EQ(fitField->cursorPosition(), 0);
    }
    QLineEdit* const fields[] = {form.Controls().Edit1, form.Controls().Edit10, form.Controls().Edit2};
    for (QLineEdit* field : fields)
        field->setCursorPosition(static_cast<int>(field->text().size()));
    TChangeCount changes(form);
    form.BitBtn2Click();
    for (QLineEdit* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->cursorPosition(), 0);
    }
    EXPECT_EQ(changes.X.count(), 1);
    EXPECT_EQ(changes.Y.count(), 1);
    EXPECT_EQ(changes.Position.count(), 1);

    form.Controls().Edit10->setCursorPosition(3);
    form.BitBtn2Click();
    EXPECT_EQ(form.Controls().Edit10->cursorPosition(), 3);
    EXPECT_EQ(changes.X.count(), 1);
}

TEST_F(TCommandsTest, ArrowsOnTheEmptyListShowNoItem) {
    struct Case {
        const char* Name;
        void (TForm1::*Command)();
    } const cases[] = {{"Nahoru", &TForm1::BitBtn1Click}, {"Dolu", &TForm1::BitBtn2Click}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDocument formData;
        TForm1 form(formData, Dialogs);
        const QString memo = MemoTextOf(form);
        (form.*c.Command)();
        ExpectFields(form, {u"0 z 0"_s, u"0"_s, u"0"_s, u"---"_s, u"---"_s, u"---"_s});
        EXPECT_EQ(MemoTextOf(form), memo);
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TCommandsTest, AddOnTheEmptyListFitsTheSingleZeroItem) {
    TForm1& form = Form();
    SetMemo(Marker);
    TChangeCount changes(form);
    form.Button1Click();
    ExpectFields(form, {u"1 z 1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s});
    EXPECT_EQ(changes.X.count(), 1);
    EXPECT_EQ(changes.Y.count(), 1);
    EXPECT_EQ(ItemList.Count, 1);
    EXPECT_EQ(ItemList.Current, 1);
    // The fit ran: the introduction is back and the chart has its frame and the single marker.
    EXPECT_EQ(MemoTextOf(form), FileText(u"uvod.txt"_s));
    EXPECT_EQ(Chart().pixel(0, 0), 0xff000000);
    EXPECT_EQ(Chart().pixel(29, 149), Green); // inside the marker centred on the origin
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// Items (1, 2), (2, 3), (3, 5): the worked example of the fit, in both modes and both separators.
TEST_F(TCommandsTest, WorkedExampleShowsTheFitInTheWindowsNotation) {
    struct Case {
        const char* Name;
        char16_t Separator;
        bool ThroughOrigin;
        const char16_t* A;
        const char16_t* B;
        const char16_t* R2;
    } const cases[] = {
        {"point, general", u'.', false, u"1.5", u"0.333333333333333", u"0.964285714285714"},
        {"comma, general", u',', false, u"1,5", u"0,333333333333333", u"0,964285714285714"},
        {"point, origin", u'.', true, u"1.64285714285714", u"0", u"0.954081632653061"},
        {"comma, origin", u',', true, u"1,64285714285714", u"0", u"0,954081632653061"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProgramState(0);
        TDocument formData;
        TForm1 form(formData, Dialogs);
        form.DecimalSeparator = c.Separator;
        form.Controls().CheckBox1->setChecked(c.ThroughOrigin); // the empty list: nothing runs yet
        EXPECT_EQ(form.Controls().Edit3->text(), u"---"_s);
        for (const auto& [x, y] : {std::pair{u"1"_s, u"2"_s}, {u"2"_s, u"3"_s}, {u"3"_s, u"5"_s}})
            AddTyped(form, x, y);
        ExpectFields(form, {u"3 z 3"_s, u"3"_s, u"5"_s, QString::fromUtf16(c.A), QString::fromUtf16(c.B),
                            QString::fromUtf16(c.R2)});
        // Markers centred at px = 30 + 300·x/3 and py = 150 − 100·y/5; the pixel tested is off
        // the red line and the dashed line at the largest Y.
        for (const QPoint centre : {QPoint(130, 110), QPoint(230, 90), QPoint(330, 50)})
            EXPECT_EQ(form.Controls().Image1->Picture.pixel(centre + QPoint(1, -1)), Green) << centre.x();
    }
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TCommandsTest, ThroughOriginToggleRefitsAndLeavesTheItemFields) {
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"2"_s, u"3"_s);
    AddTyped(u"3"_s, u"5"_s);
    TForm1& form = Form();
    form.Controls().Edit10->setText(u"typed"_s);
    SetMemo(Marker);
    form.Controls().CheckBox2->setChecked(true);
    form.Controls().CheckBox1->setChecked(true);
    ExpectFields(form,
                 {u"3 z 3"_s, u"typed"_s, u"5"_s, u"1.64285714285714"_s, u"0"_s, u"0.954081632653061"_s});
    // A fit ran, but the toggle shows no fragment.
    EXPECT_EQ(MemoTextOf(form), FileText(u"uvod.txt"_s));
    form.Controls().CheckBox1->setChecked(false);
    EXPECT_EQ(form.Controls().Edit3->text(), u"1.5"_s);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

// One saved item (3, 4) after (1, 2), whose fit is a = 1, b = 1, R² = 1; then the user types into
// both value fields and presses "Uložit položku".
TEST_F(TCommandsTest, SaveReadsXThenY) {
    struct Case {
        const char* Name;
        const char16_t* TypedX;
        const char16_t* TypedY;
        std::vector<TRecordedBox> Boxes;
        const char16_t* ShownX;
        const char16_t* ShownY;
        double StoredX, StoredY;
        bool Fits;
        int XChanges, YChanges; // change events during the save
    };
    const Case cases[] = {
        {"both untouched", u"3", u"4", {}, u"3", u"4", 3, 4, true, 0, 0},
        {"X abc, Y 5", u"abc", u"5", {{TRecordedBox::Message, MessageX}}, u"3", u"5", 3, 5, false, 1, 0},
        {"both invalid",
         u"abc",
         u"x",
         {{TRecordedBox::Message, MessageX}, {TRecordedBox::Message, MessageY}},
         u"3",
         u"4",
         3,
         4,
         false,
         1,
         1},
        {"decimal comma under the point", u"2,5", u"4", {}, u"2.5", u"4", 0x1.4p+1, 4, true, 1, 0},
        {"stray characters rejected",
         u"1 000",
         u"$10",
         {{TRecordedBox::Message, MessageX}, {TRecordedBox::Message, MessageY}},
         u"3",
         u"4",
         3,
         4,
         false,
         1,
         1},
        {"leading blank, exponent", u" 7", u"1,5e1", {}, u"7", u"15", 7, 15, true, 1, 1},
        {"overflow of X: Y not read",
         u"1e400",
         u"9",
         {{TRecordedBox::Error, OverflowBox}},
         u"1e400",
         u"9",
         3,
         4,
         false,
         0,
         0},
        {"overflow of Y: X stands",
         u"6",
         u"1e400",
         {{TRecordedBox::Error, OverflowBox}},
         u"6",
         u"1e400",
         6,
         4,
         false,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetProgramState(0);
        Dialogs.Boxes.clear();
        TDocument formData;
        TForm1 form(formData, Dialogs);
        for (const auto& [x, y] : {std::pair{u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}})
            AddTyped(form, x, y);
        ASSERT_EQ(form.Controls().Edit3->text(), u"1"_s);
        ASSERT_TRUE(Dialogs.Boxes.empty());
        form.Controls().Edit10->setText(QString::fromUtf16(c.TypedX));
        form.Controls().Edit2->setText(QString::fromUtf16(c.TypedY));
        form.Controls().CheckBox2->setChecked(true);
        form.Controls().Memo1->setPlainText(Marker);
        const QImage chartBefore = form.Controls().Image1->Picture.copy();
        TChangeCount changes(form);
        // Through the button, so that the guard shows what the command throws.
        form.Controls().Button2->click();

        ASSERT_EQ(Dialogs.Boxes.size(), c.Boxes.size());
        for (std::size_t i = 0; i < c.Boxes.size(); ++i) {
            EXPECT_EQ(Dialogs.Boxes[i].Kind, c.Boxes[i].Kind) << i;
            EXPECT_EQ(Dialogs.Boxes[i].Text, c.Boxes[i].Text) << i;
        }
        EXPECT_EQ(form.Controls().Edit10->text(), QString::fromUtf16(c.ShownX));
        EXPECT_EQ(form.Controls().Edit2->text(), QString::fromUtf16(c.ShownY));
        EXPECT_EQ(ItemList.X[2], c.StoredX);
        EXPECT_EQ(ItemList.Y[2], c.StoredY);
        EXPECT_EQ(changes.X.count(), c.XChanges);
        EXPECT_EQ(changes.Y.count(), c.YChanges);
        EXPECT_EQ(form.Controls().Edit1->text(), u"2 z 2"_s);
        const bool overflow = !c.Boxes.empty() && c.Boxes.front().Kind == TRecordedBox::Error;
        if (c.Fits) {
            TFitResult fit{};
            ComputeFit(ItemList, false, fit);
            EXPECT_EQ(form.Controls().Edit3->text(),
                      QString::fromStdU16String(FormatNumber(fit.Slope, u'.')));
            EXPECT_EQ(form.Controls().Edit6->text(),
                      QString::fromStdU16String(FormatNumber(fit.Intercept, u'.')));
            EXPECT_EQ(form.Controls().Edit7->text(),
                      QString::fromStdU16String(FormatNumber(fit.RSquared, u'.')));
        } else {
            EXPECT_EQ(form.Controls().Edit3->text(), u"1"_s);
            EXPECT_EQ(form.Controls().Edit6->text(), u"1"_s);
            EXPECT_EQ(form.Controls().Edit7->text(), u"1"_s);
            EXPECT_EQ(form.Controls().Image1->Picture, chartBefore);
        }
        // The fragment ends every save that did not overflow, after the fit's introduction.
        EXPECT_EQ(MemoTextOf(form), overflow ? Marker : FileText(u"UP.txt"_s));
    }
}

// X is handled completely, message and rewrite, before Y is read; each field is rewritten after
// its message box has closed.
TEST_F(TCommandsTest, SaveRewritesEachFieldAfterItsMessage) {
    AddTyped(u"1"_s, u"2"_s);
    TForm1& form = Form();
    form.Controls().Edit10->setText(u"abc"_s);
    form.Controls().Edit2->setText(u"x"_s);
    std::vector<std::pair<QString, std::size_t>> rewrites; // field, boxes shown by then
    for (QLineEdit* field : {form.Controls().Edit10, form.Controls().Edit2})
        QObject::connect(field, &QLineEdit::textChanged,
                         [&, field] { rewrites.emplace_back(field->objectName(), Dialogs.Boxes.size()); });
    form.Button2Click();
    const std::vector<std::pair<QString, std::size_t>> expected = {{u"Edit10"_s, 1}, {u"Edit2"_s, 2}};
    EXPECT_EQ(rewrites, expected);
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, MessageX);
    EXPECT_EQ(Dialogs.Boxes[1].Text, MessageY);
}

// Under a comma locale the fields show "2,5"; saving them untouched reads them back through the
// comma retry and stores the same numbers.
TEST_F(TCommandsTest, UntouchedSaveUnderTheCommaStoresTheShownValues) {
    TForm1& form = Form();
    form.DecimalSeparator = u',';
    AddTyped(u"2,5"_s, u"-7,125"_s);
    ASSERT_EQ(form.Controls().Edit10->text(), u"2,5"_s);
    ASSERT_EQ(form.Controls().Edit2->text(), u"-7,125"_s);
    SetMemo(Marker);
    TChangeCount changes(form);
    form.Button2Click();
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(ItemList.X[1], 0x1.4p+1);
    EXPECT_EQ(ItemList.Y[1], -0x1.c8p+2);
    EXPECT_EQ(changes.X.count() + changes.Y.count(), 0);
    EXPECT_EQ(MemoTextOf(form), FileText(u"uvod.txt"_s)); // the fit ran
}

// A value with more digits than the field shows is stored again as the shown 15-digit value.
TEST_F(TCommandsTest, SaveAfterEditingOnlyYStoresTheShownX) {
    TForm1& form = Form();
    form.Button1Click();
    ItemList.StoreX(0.1 + 0.2); // 0.30000000000000004
    form.ShowCurrentItem();
    ASSERT_EQ(form.Controls().Edit10->text(), u"0.3"_s);
    form.Controls().Edit2->setText(u"1"_s);
    form.Button2Click();
    EXPECT_EQ(ItemList.X[1], 0x1.3333333333333p-2); // the double nearest 0.3
    EXPECT_EQ(ItemList.Y[1], 1.0);
}

TEST_F(TCommandsTest, SaveOnTheEmptyListClearsTheTypedTexts) {
    TForm1& form = Form();
    form.Controls().Edit10->setText(u"12"_s);
    form.Controls().Edit2->setText(u"abc"_s);
    form.Controls().CheckBox2->setChecked(true);
    form.Button2Click();
    ExpectFields(form, {u"---"_s, u"---"_s, u"---"_s, u"---"_s, u"---"_s, u"---"_s});
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(ItemList.Count, 0);
    EXPECT_EQ(MemoTextOf(form), FileText(u"UP.txt"_s));
}

TEST_F(TCommandsTest, RemovingTheOnlyItemKeepsTheLastFit) {
    AddTyped(u"2"_s, u"3"_s);
    TForm1& form = Form();
    const TFields fit = FieldsOf(form);
    EXPECT_EQ(fit.B, u"3"_s);
    // The marker of (2, 3) lies at (330, 50).
    EXPECT_EQ(Chart().pixel(329, 48), Green);
    SetMemo(Marker);
    form.Button3Click();
    ExpectFields(form, {u"0 z 0"_s, u"0"_s, u"0"_s, fit.A, fit.B, fit.R2});
    EXPECT_EQ(ItemList.Count, 0);
    EXPECT_EQ(MemoTextOf(form), Marker); // no fit, so no introduction
    // Drawn again without the marker, still with the frame and the last fit's label.
    EXPECT_EQ(Chart().pixel(329, 48), 0xffffffff);
    EXPECT_EQ(Chart().pixel(0, 0), 0xff000000);
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TCommandsTest, RemoveOnTheEmptyListDrawsTheEmptyChart) {
    TForm1& form = Form();
    form.Controls().CheckBox2->setChecked(true);
    TChangeCount changes(form);
    form.Button3Click();
    ExpectFields(form, {u"---"_s, u"---"_s, u"---"_s, u"---"_s, u"---"_s, u"---"_s});
    EXPECT_EQ(changes.X.count() + changes.Y.count() + changes.Position.count(), 0);
    // Frame and x axis of the chart drawn from the zero fit.
    EXPECT_EQ(Chart().pixel(0, 0), 0xff000000);
    EXPECT_EQ(Chart().pixel(200, 150), 0xff000000);
    EXPECT_EQ(MemoTextOf(form), FileText(u"OP.txt"_s));
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(TCommandsTest, RemoveInTheMiddleShowsTheNextItem) {
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"2"_s, u"3"_s);
    AddTyped(u"3"_s, u"5"_s);
    TForm1& form = Form();
    form.BitBtn2Click();
    form.Button3Click();
    ExpectFields(form, {u"2 z 2"_s, u"3"_s, u"5"_s, u"1.5"_s, u"0.5"_s, u"1"_s});
}

// "Nahoru" on the last item moves nothing and writes the texts the fields already show.
TEST_F(TCommandsTest, NextOnTheLastItemRaisesChangesOnlyForTypedText) {
    struct Case {
        const char* Name;
        const char16_t* TypedX; // nullptr: untouched
        int XChanges;
    } const cases[] = {{"untouched", nullptr, 0}, {"typed text replaced", u"9", 1}};
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"3"_s, u"4"_s);
    TForm1& form = Form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.TypedX)
            form.Controls().Edit10->setText(QString::fromUtf16(c.TypedX));
        TChangeCount changes(form);
        form.BitBtn1Click();
        ExpectFields(form, {u"2 z 2"_s, u"3"_s, u"4"_s, u"1"_s, u"1"_s, u"1"_s});
        EXPECT_EQ(changes.X.count(), c.XChanges);
        EXPECT_EQ(changes.Y.count(), 0);
        EXPECT_EQ(changes.Position.count(), 0);
    }
}

TEST_F(TCommandsTest, NextAndPreviousStepThroughTheItemsWithoutFitting) {
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"2"_s, u"3"_s);
    AddTyped(u"3"_s, u"5"_s);
    TForm1& form = Form();
    SetMemo(Marker);
    struct Case {
        const char* Name;
        void (TForm1::*Command)();
        const char16_t* Position;
        const char16_t* X;
        const char16_t* Y;
    } const steps[] = {
        {"previous", &TForm1::BitBtn2Click, u"2 z 3", u"2", u"3"},
        {"previous", &TForm1::BitBtn2Click, u"1 z 3", u"1", u"2"},
        {"previous at the first", &TForm1::BitBtn2Click, u"1 z 3", u"1", u"2"},
        {"next", &TForm1::BitBtn1Click, u"2 z 3", u"2", u"3"},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.Name);
        (form.*c.Command)();
        ExpectFields(form, {QString::fromUtf16(c.Position), QString::fromUtf16(c.X), QString::fromUtf16(c.Y),
                            u"1.5"_s, u"0.333333333333333"_s, u"0.964285714285714"_s});
    }
    EXPECT_EQ(MemoTextOf(form), Marker);
}

TEST_F(TCommandsTest, ThroughOriginToggleOnTheEmptyListChangesNothing) {
    TForm1& form = Form();
    SetMemo(Marker);
    const QImage chart = Chart().copy();
    form.Controls().CheckBox1->setChecked(true);
    ExpectFields(form, {u"---"_s, u"---"_s, u"---"_s, u"---"_s, u"---"_s, u"---"_s});
    EXPECT_EQ(MemoTextOf(form), Marker);
    EXPECT_EQ(Chart(), chart);
    // The next fit goes through the origin.
    AddTyped(u"1"_s, u"2"_s);
    AddTyped(u"2"_s, u"3"_s);
    AddTyped(u"3"_s, u"5"_s);
    EXPECT_EQ(form.Controls().Edit3->text(), u"1.64285714285714"_s);
    EXPECT_EQ(form.Controls().Edit6->text(), u"0"_s);
}

// Once X = 1e200 is stored the sum of squares overflows in every fit: the command ends there, the
// fit fields, the chart and the memo keep what they showed, and what came before stays done.
TEST_F(TCommandsTest, FailingFitEndsTheCommandButKeepsTheListChange) {
    AddTyped(u"1"_s, u"2"_s);
    TForm1& form = Form();
    form.Controls().CheckBox2->setChecked(true);
    form.Button1Click();
    const TFields before = FieldsOf(form); // 2 z 2, 0, 0 and the fit of (1, 2), (0, 0)
    form.Controls().Edit10->setText(u"1e200"_s);
    SetMemo(Marker);
    const QImage chart = Chart().copy();

    form.Controls().Button2->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Error);
    EXPECT_EQ(Dialogs.Boxes[0].Text, OverflowBox);
    EXPECT_EQ(ItemList.X[2], 1e200);
    ExpectFields(form, {before.Position, u"1E200"_s, before.Y, before.A, before.B, before.R2});

    form.Controls().Button1->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 2u);
    EXPECT_EQ(Dialogs.Boxes[1].Text, OverflowBox);
    EXPECT_EQ(ItemList.Count, 3);
    ExpectFields(form, {u"3 z 3"_s, u"0"_s, u"0"_s, before.A, before.B, before.R2});
    EXPECT_EQ(Chart(), chart);
    EXPECT_EQ(MemoTextOf(form), Marker); // no introduction, no fragment
}

// A full list: nothing changes, and the user is told why.
TEST_F(TCommandsTest, AddOnTheFullListOnlyTellsTheUser) {
    TForm1& form = Form();
    AddTyped(u"1"_s, u"2"_s);
    ItemList.Count = MaxItems;
    ItemList.Current = MaxItems;
    form.ShowCurrentItem();
    form.Controls().CheckBox2->setChecked(true);
    SetMemo(Marker);
    const TFields before = FieldsOf(form);
    const TItemList list = ItemList;

    form.Controls().Button1->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Kind, TRecordedBox::Message);
    EXPECT_EQ(Dialogs.Boxes[0].Text,
              u"Seznam je plný, obsahuje již 10\u00a0000 položek. Další položku nelze přidat."_s);
    ExpectFields(form, before);
    EXPECT_EQ(before.Position, u"10000 z 10000"_s);
    EXPECT_EQ(ItemList.Count, MaxItems);
    EXPECT_TRUE(SameBits(ItemList, list));
    EXPECT_EQ(MemoTextOf(form), Marker);
}
