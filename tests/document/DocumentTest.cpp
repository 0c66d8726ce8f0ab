// The document's operations and what it says of each: one signal of each kind a change causes,
// the fit once, and a step's changes said once at its end.
#include "document/Document.h"
#include "datafile/DataFile.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <bit>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// How often each signal came, in the order of the document's declarations.
struct TSaid {
    int Items = 0, Current = 0, Fit = 0, Mode = 0, File = 0, History = 0, Done = 0;
    bool operator==(const TSaid&) const = default;
};

void PrintTo(const TSaid& S, std::ostream* Out) {
    *Out << "{items " << S.Items << ", current " << S.Current << ", fit " << S.Fit << ", mode " << S.Mode
         << ", file " << S.File << ", history " << S.History << ", done " << S.Done << "}";
}

class TListener {
public:
    explicit TListener(TDocument& Document)
        : Items(&Document, &TDocument::ItemsChanged), Current(&Document, &TDocument::CurrentChanged),
          Fit(&Document, &TDocument::FitChanged), Mode(&Document, &TDocument::ModeChanged),
          File(&Document, &TDocument::FileChanged), History(&Document, &TDocument::HistoryChanged),
          Done(&Document, &TDocument::CommandDone) {}
    TSaid Said() const {
        return {static_cast<int>(Items.count()), static_cast<int>(Current.count()),
                static_cast<int>(Fit.count()),   static_cast<int>(Mode.count()),
                static_cast<int>(File.count()),  static_cast<int>(History.count()),
                static_cast<int>(Done.count())};
    }
    QSignalSpy Items, Current, Fit, Mode, File, History, Done;
};

class TDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ItemList = TItemList{};
        FitResult = TFitResult{};
        Document = std::make_unique<TDocument>();
    }
    // Three items, (1; 2), (2; 3), (3; 5), the third current, as saved; the history forgotten.
    void ThreeItems() {
        TDataItems items;
        items.X = {1, 2, 3};
        items.Y = {2, 3, 5};
        Document->Replace(items);
        Document->ForgetHistory();
        Document->MarkSaved();
    }
    std::unique_ptr<TDocument> Document;
};

TDataItems TwoItems() {
    TDataItems items;
    items.X = {10, 20};
    items.Y = {1, 3};
    return items;
}

// Every operation on three items: the signals it gives, and FitResult afterwards is the fit of
// the list as it is.
TEST_F(TDocumentTest, EachOperationSaysEachChangeOnce) {
    struct Case {
        const char* Name;
        std::function<void(TDocument&)> Run;
        TSaid Said;
        TItemCommand Command;
    } const cases[] = {
        {"add", [](TDocument& D) { D.AddItem(); }, {1, 1, 1, 0, 1, 1, 1}, TItemCommand::Add},
        {"save the current item",
         [](TDocument& D) { D.SaveItem(3, 4, 4); },
         {1, 0, 1, 0, 1, 1, 1},
         TItemCommand::Save},
        {"save another item",
         [](TDocument& D) { D.SaveItem(1, 0, 1); },
         {1, 1, 1, 0, 1, 1, 1},
         TItemCommand::Save},
        {"remove one", [](TDocument& D) { D.RemoveItems({2}); }, {1, 1, 1, 0, 1, 1, 1}, TItemCommand::Remove},
        {"remove two",
         [](TDocument& D) {
             D.RemoveItems({3, 1});
         },
         {1, 1, 1, 0, 1, 1, 1},
         TItemCommand::Remove},
        // An empty list is no unsaved work.
        {"remove all", [](TDocument& D) { D.RemoveAll(); }, {1, 1, 1, 0, 0, 1, 1}, TItemCommand::RemoveAll},
        {"open", [](TDocument& D) { D.Replace(TwoItems()); }, {1, 1, 1, 0, 1, 1, 1}, TItemCommand::Open},
        {"paste",
         [](TDocument& D) { D.Append(TwoItems(), u"Vložit"_s); },
         {1, 1, 1, 0, 1, 1, 1},
         TItemCommand::Paste},
        {"cells",
         [](TDocument& D) {
             D.StoreCells({{2, true, 7.0}, {4, false, 1.0}});
         },
         {1, 1, 1, 0, 1, 1, 1},
         TItemCommand::EditCells},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        ThreeItems();
        const TListener listener(*Document);
        c.Run(*Document);
        EXPECT_EQ(listener.Said(), c.Said);
        ASSERT_EQ(listener.Done.count(), 1);
        EXPECT_EQ(listener.Done[0][0].value<TItemCommand>(), c.Command);
        if (ItemList.Count > 0) {
            TFitResult fit;
            ComputeFit(ItemList, false, fit);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(fit.Slope), std::bit_cast<std::uint64_t>(FitResult.Slope));
            EXPECT_TRUE(Document->HasFit());
        } else {
            EXPECT_FALSE(Document->HasFit());
        }
        EXPECT_TRUE(Document->CanUndo());
    }
}

// Moving the current item, the mode and the level change nothing else and make no undo step.
TEST_F(TDocumentTest, CurrentModeAndLevelAreNoSteps) {
    ThreeItems();
    const TListener listener(*Document);
    Document->SetCurrent(1);
    EXPECT_EQ(listener.Said(), (TSaid{0, 1, 0, 0, 0, 0, 0}));
    Document->SetCurrent(1);
    Document->SetCurrent(4);
    EXPECT_EQ(listener.Said(), (TSaid{0, 1, 0, 0, 0, 0, 0}));
    Document->SetLevel(0.99);
    Document->SetLevel(0.99);
    EXPECT_EQ(listener.Said(), (TSaid{0, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Document->Level(), 0.99);
    Document->SetThroughOrigin(true);
    EXPECT_EQ(listener.Said(), (TSaid{0, 1, 1, 2, 0, 0, 0}));
    EXPECT_EQ(FitResult.Intercept, 0.0);
    EXPECT_FALSE(Document->CanUndo());
}

// The shown digits and the predicted x are the side windows' settings: each is said once per
// change, within its range, and neither is an undo step or touches the fit.
TEST_F(TDocumentTest, DigitsAndPredictionAreSaidOnceAndNoSteps) {
    ThreeItems();
    const TListener listener(*Document);
    QSignalSpy digits(Document.get(), &TDocument::DigitsChanged);
    QSignalSpy prediction(Document.get(), &TDocument::PredictionChanged);
    EXPECT_EQ(Document->ShownDigits(), 15);
    Document->SetShownDigits(4);
    Document->SetShownDigits(4);
    Document->SetShownDigits(0);
    Document->SetShownDigits(40);
    ASSERT_EQ(digits.count(), 3);
    EXPECT_EQ(digits[0][0].toInt(), 4);
    EXPECT_EQ(digits[1][0].toInt(), 1);
    EXPECT_EQ(digits[2][0].toInt(), 15);
    EXPECT_FALSE(Document->PredictionX());
    Document->SetPredictionX(2.5);
    Document->SetPredictionX(2.5);
    EXPECT_EQ(Document->PredictionX(), 2.5);
    Document->SetPredictionX(std::nullopt);
    EXPECT_EQ(prediction.count(), 2);
    EXPECT_EQ(listener.Said(), (TSaid{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(Document->CanUndo());
}

// A command that changes ItemList itself inside a step is said once, at the step's end, from
// the step's origin; the fit it drew is taken then.
TEST_F(TDocumentTest, AStepSaysItsChangesAtItsEnd) {
    ThreeItems();
    const TListener listener(*Document);
    const int origin = 0;
    const void* saidBy = nullptr;
    QObject::connect(Document.get(), &TDocument::ItemsChanged, [&] { saidBy = Document->ChangedBy(); });
    {
        const TDocumentStep step(*Document, u"Přidat položku"_s, TItemCommand::Add, &origin);
        ItemList.AddItem();
        ComputeFit(ItemList, false, FitResult);
        Document->FitDrawn(&origin);
        EXPECT_EQ(listener.Said(), TSaid{});
    }
    EXPECT_EQ(listener.Said(), (TSaid{1, 1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(saidBy, &origin);
    EXPECT_EQ(Document->ChangedBy(), nullptr);
    EXPECT_EQ(Document->UndoName(), u"Přidat položku"_s);
    EXPECT_TRUE(Document->HasFit());
}

// A fault of the fit leaves the last good fit: the items' change is said, the fit's is not, the
// command does not end, and the statistics are those of the list as it is, which fault too.
TEST_F(TDocumentTest, AFaultOfTheFitSaysTheItemsOnly) {
    ThreeItems();
    const TFitResult before = FitResult;
    const TListener listener(*Document);
    EXPECT_THROW(Document->SaveItem(1, 1e200, 1), EFloatingPointError);
    EXPECT_EQ(listener.Said(), (TSaid{1, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(FitResult.Slope, before.Slope);
    EXPECT_FALSE(Document->HasFit());
    EXPECT_THROW(Document->Statistics(), EFloatingPointError);
    // Undone, the list fits again.
    Document->Undo();
    EXPECT_TRUE(Document->HasFit());
    EXPECT_EQ(Document->Statistics()->N, 3);
}

// The statistics are computed once per change and shared; a new level keeps the rest.
TEST_F(TDocumentTest, StatisticsAreSharedUntilTheNextChange) {
    ThreeItems();
    const auto first = Document->Statistics();
    EXPECT_EQ(Document->Statistics(), first);
    EXPECT_EQ(first->N, 3);
    Document->SetLevel(0.90);
    const auto atNinety = Document->Statistics();
    EXPECT_NE(atNinety, first);
    EXPECT_EQ(atNinety->Level, 0.90);
    EXPECT_EQ(atNinety->A, first->A);
    Document->SaveItem(1, 1, 3);
    EXPECT_NE(Document->Statistics(), atNinety);
}

TEST_F(TDocumentTest, UndoRedoAndTheSavedState) {
    ThreeItems();
    EXPECT_FALSE(Document->Modified());
    Document->AddItem();
    EXPECT_TRUE(Document->Modified());
    const TListener listener(*Document);
    Document->Undo();
    EXPECT_EQ(ItemList.Count, 3);
    EXPECT_FALSE(Document->Modified());
    EXPECT_EQ(listener.Said(), (TSaid{1, 1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(Document->RedoName(), u"Přidat položku"_s);
    Document->Redo();
    EXPECT_EQ(ItemList.Count, 4);
    Document->MarkSaved();
    EXPECT_FALSE(Document->Modified());
}

// What cannot be done changes nothing and says nothing.
TEST_F(TDocumentTest, OperationsThatCannotActSayNothing) {
    ThreeItems();
    const TListener listener(*Document);
    Document->SaveItem(0, 1, 1);
    Document->SaveItem(4, 1, 1);
    Document->RemoveItems({});
    Document->RemoveItems({4});
    Document->StoreCells({});
    Document->Redo();
    ItemList.Count = MaxItems;
    EXPECT_FALSE(Document->AddItem());
    ItemList.Count = 3;
    EXPECT_EQ(listener.Said(), TSaid{});
}

} // namespace
