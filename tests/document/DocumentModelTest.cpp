// The document's model: said once when it changes, and its fit shared until what it depends on
// changes.
#include "datafile/DataFile.h"
#include "document/Document.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TDocumentModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ItemList = TItemList{};
        FitResult = TFitResult{};
        Document = std::make_unique<TDocument>();
        TDataItems items;
        items.X = {1, 2, 3, 4};
        items.Y = {2, 4.5, 5, 9};
        Document->Replace(items);
    }
    std::unique_ptr<TDocument> Document;
};

TEST_F(TDocumentModelTest, ModelChangedOnlyWhenTheModelChanges) {
    QSignalSpy said(Document.get(), &TDocument::ModelChanged);
    EXPECT_EQ(Document->Model(), TModel::Line);
    Document->SetModel(TModel::Line);
    EXPECT_EQ(said.count(), 0);
    Document->SetModel(TModel::Power);
    Document->SetModel(TModel::Power);
    EXPECT_EQ(said.count(), 1);
    EXPECT_EQ(Document->Model(), TModel::Power);
    // The main window's line is not the model's.
    EXPECT_EQ(FitResult.Slope, Document->Fit().Slope);
    EXPECT_EQ(Document->Fit().Slope, 0x1.13333333333333p+1);
}

// Asked twice, the same fit; a change of the items, the model, the mode or the level computes it
// anew, and it is then that of the items as they are.
TEST_F(TDocumentModelTest, TheFitIsSharedUntilWhatItDependsOnChanges) {
    Document->SetModel(TModel::Exponential);
    const auto first = Document->ModelFit();
    EXPECT_EQ(Document->ModelFit(), first);
    EXPECT_EQ(first->Model, TModel::Exponential);
    EXPECT_EQ(first->Y[1], std::log(4.5));
    const TModelFit expected = FitModel(ItemList, TModel::Exponential, false, 0.95);
    EXPECT_EQ(first->C, expected.C);

    Document->SaveItem(2, 2, 4);
    const auto saved = Document->ModelFit();
    EXPECT_NE(saved, first);
    EXPECT_EQ(saved->Y[1], std::log(4.0));

    Document->SetLevel(0.99);
    const auto level = Document->ModelFit();
    EXPECT_NE(level, saved);
    EXPECT_EQ(level->Stats.Level, 0.99);

    Document->SetThroughOrigin(true);
    const auto origin = Document->ModelFit();
    EXPECT_TRUE(origin->OriginIgnored);

    Document->SetModel(TModel::Logarithm);
    EXPECT_EQ(Document->ModelFit()->Model, TModel::Logarithm);
}

// An item the model cannot take: the fit says which, and the items stay as they are.
TEST_F(TDocumentModelTest, AnItemTheModelCannotTakeIsNamed) {
    Document->SetModel(TModel::Exponential);
    Document->SaveItem(3, 3, -1.5);
    const auto fit = Document->ModelFit();
    ASSERT_TRUE(fit->Refused);
    EXPECT_EQ(fit->Refused->Item, 3);
    EXPECT_EQ(ItemList.Y[3], -1.5);
    EXPECT_EQ(ItemList.Count, 4);
}

} // namespace
