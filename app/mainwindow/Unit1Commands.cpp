// The item commands and the commentary panel.
//
// The texts in texts/ show parts of this file to the user, line for line; keep the lines they
// quote short enough for the memo, and when they change, change the texts too (the commands
// tests compare them).
#include "app/mainwindow/Unit1.h"

#include "app/mainwindow/PictureNames.h"
#include "app/shared/ItemMessages.h"
#include "app/shared/TextLoading.h"
#include "chart/Chart.h"
#include "chart/Shown.h"
#include "model/ItemList.h"
#include "model/NumberEntry.h"
#include "regression/Fit.h"

using namespace Qt::StringLiterals;

namespace {

// Every write of a field compares first: an identical text is not
// written and raises no change event. A written field shows the
// start of its text; moving the cursor changes no text.
void SetText(QLineEdit* Field, const QString& Text) {
    if (Field->text() != Text) {
        Field->setText(Text);
        Field->setCursorPosition(0);
    }
}

// Save of one value field, X or Y.
struct TValueField {
    QLineEdit* Field;
    const double* Stored;
    void (TItemList::*Store)(double);
    QString Message;
};

// Reads the field: an accepted value is stored, a rejected one is
// answered with the message; then the field shows the stored value.
// An overflow throws and leaves the typed text. False if rejected.
bool SaveValue(TForm1& Form, const TValueField& V) {
    const char16_t sep = Form.DecimalSeparator;
    const QString typed = V.Field->text();
    const ParseOutcome r = ParseNumber(typed.toStdU16String(), sep);
    if (r.Status == ParseStatus::Overflow)
        throw EFloatingPointError("Floating point overflow");
    const bool accepted = r.Status == ParseStatus::Accepted;
    if (accepted)
        (ItemList.*V.Store)(r.Value);
    else
        Form.Dialogs.ShowMessage(V.Message);
    SetText(V.Field, Shown(V.Stored[ItemList.Current], sep));
    return accepted;
}

} // namespace

void TForm1::ShowCurrentItem() {
    const std::int32_t k = ItemList.Current;
    const char16_t sep = DecimalSeparator;
    SetText(Edit1, u"%1 z %2"_s.arg(k).arg(ItemList.Count));
    SetText(Edit2, Shown(ItemList.Y[k], sep));
    SetText(Edit10, Shown(ItemList.X[k], sep));
}

// A fault in ComputeFit throws before any field is written, so the
// fields, the chart and the memo keep the last good fit.
void TForm1::RefreshFit() {
    const bool origin = CheckBox1->isChecked();
    ComputeFit(ItemList, origin, FitResult);
    const char16_t sep = DecimalSeparator;
    SetText(Edit3, Shown(FitResult.Slope, sep));
    SetText(Edit6, Shown(FitResult.Intercept, sep));
    SetText(Edit7, Shown(FitResult.RSquared, sep));
    RedrawChart();
    LoadIntro();
}

// The chart shows the list and FitResult anew, after a fit or once the list is empty; the other
// windows follow.
void TForm1::RedrawChart() {
    PaintChart();
    Document.FitDrawn(this);
}

void TForm1::PaintChart() {
    TCanvas surface(ChartSurface());
    DrawChart(surface, ItemList, FitResult, DecimalSeparator);
    Image1->update();
    Image1->setAccessibleDescription(
        ChartDescription(ItemList.Count, FitResult, CheckBox1->isChecked(), DecimalSeparator));
}

void TForm1::ShowFragment(const QString& FileName) {
    if (CheckBox2->isChecked())
        LoadText(FileName);
}

// Add
void TForm1::Button1Click() {
    if (!ItemList.AddItem()) {
        Dialogs.ShowMessage(FullListMessage);
        return;
    }
    ShowCurrentItem();
    RefreshFit();
    ShowFragment(u"PP.txt"_s);
}

// Save: X is read, stored and shown again before Y is read.
void TForm1::Button2Click() {
    bool rejected = false;
    if (ItemList.Count < 1) {
        SetText(Edit2, u"---"_s);
        SetText(Edit10, u"---"_s);
    } else {
        const TValueField x{Edit10, ItemList.X, &TItemList::StoreX, NotANumberX};
        const TValueField y{Edit2, ItemList.Y, &TItemList::StoreY, NotANumberY};
        if (!SaveValue(*this, x))
            rejected = true;
        if (!SaveValue(*this, y))
            rejected = true;
        if (!rejected)
            RefreshFit();
    }
    ShowFragment(u"UP.txt"_s);
}

// Remove
void TForm1::Button3Click() {
    if (ItemList.Count >= 1) {
        ItemList.RemoveCurrent();
        ShowCurrentItem();
    }
    // With no item left there is nothing to fit: the chart
    // keeps the last line, and a, b and R² keep their texts.
    if (ItemList.Count >= 1)
        RefreshFit();
    else
        RedrawChart();
    ShowFragment(u"OP.txt"_s);
}

// Next ("Nahoru")
void TForm1::BitBtn1Click() {
    ItemList.MoveNext();
    ShowCurrentItem();
    ShowFragment(u"N.txt"_s);
}

// Previous ("Dolu")
void TForm1::BitBtn2Click() {
    ItemList.MovePrevious();
    ShowCurrentItem();
    ShowFragment(u"D.txt"_s);
}

// Through the origin: the document fits the items anew, and the next fit reads the box anyway.
void TForm1::CheckBox1Click() {
    Document.SetThroughOrigin(CheckBox1->isChecked());
}

// The listing is built whole and set in one write: appending line by
// line would redo the memo's layout for every item.
void TForm1::Button4Click() {
    const QString br = u"\r\n"_s;
    const char16_t sep = DecimalSeparator;
    QString text = u"Seznam jednotlivých položek"_s + br + u"   "_s + br +
                   u"Položka:\tObsah položky X:\tObsah položky Y:"_s;
    text.reserve(text.size() + (ItemList.Count + 1) * 48);
    for (std::int32_t i = 1; i <= ItemList.Count; ++i) {
        text += br;
        text += QString::number(i);
        text += u".\t"_s;
        text += Shown(ItemList.X[i], sep);
        text += u"\t\t"_s;
        text += Shown(ItemList.Y[i], sep);
    }
    text += br + u"   "_s;
    Memo1->setPlainText(text);
}

// Theory: the picture lies under the memo, so hiding the memo shows it.
void TForm1::Button6Click() {
    const bool showPicture = !Memo1->isHidden();
    Memo1->setVisible(!showPicture);
    Image3->setVisible(showPicture);
    Button6->setText(showPicture ? u"Skrýt teorii"_s : u"Zobrazit teorii"_s);
}

void TForm1::Image1Click() {
    ShowFragment(u"G.txt"_s);
}

void TForm1::Image2Click() {
    ShowFragment(u"V.txt"_s);
}

// A change made in another window (or by a command of the document, such as an open or an undo)
// is shown as this window's command of the same name shows it: the item's fields, then the fit
// with its fields, chart and introduction, then the command's fragment. What this window's own
// handlers changed, they have shown already.
void TForm1::FollowDocument() {
    const auto follow = [this](void (TForm1::*Show)()) {
        return [this, Show] {
            if (Document.ChangedBy() != this)
                Guarded(Dialogs, [this, Show] { (this->*Show)(); });
        };
    };
    connect(&Document, &TDocument::ItemsChanged, this, follow(&TForm1::ShowCurrentItem));
    connect(&Document, &TDocument::CurrentChanged, this, follow(&TForm1::ShowCurrentItem));
    connect(&Document, &TDocument::FitChanged, this, follow(&TForm1::ShowDocumentFit));
    connect(&Document, &TDocument::CommandDone, this, [this](TItemCommand Command) {
        if (Document.ChangedBy() != this)
            Guarded(Dialogs, [this, Command] { ShowCommandEnd(Command); });
    });
    connect(&Document, &TDocument::ModeChanged, this, [this] {
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(Document.ThroughOrigin());
    });
    connect(&Document, &TDocument::HistoryChanged, this, &TForm1::UpdateHistoryActions);
}

// RefreshFit's writes after the document's fit; an empty list shows its chart alone.
void TForm1::ShowDocumentFit() {
    if (ItemList.Count < 1) {
        PaintChart();
        return;
    }
    const char16_t sep = DecimalSeparator;
    SetText(Edit3, Shown(FitResult.Slope, sep));
    SetText(Edit6, Shown(FitResult.Intercept, sep));
    SetText(Edit7, Shown(FitResult.RSquared, sep));
    PaintChart();
    LoadIntro();
}

void TForm1::ShowCommandEnd(TItemCommand Command) {
    switch (Command) {
    case TItemCommand::Add:
        ShowFragment(u"PP.txt"_s);
        break;
    case TItemCommand::Save:
        ShowFragment(u"UP.txt"_s);
        break;
    case TItemCommand::Remove:
        ShowFragment(u"OP.txt"_s);
        break;
    default:
        break;
    }
}
