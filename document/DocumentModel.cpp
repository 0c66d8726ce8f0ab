// The document's model: which curve the side windows fit, and its fit, shared.
#include "document/Document.h"

void TDocument::SetModel(TModel NewModel) {
    if (NewModel == CurrentModel)
        return;
    CurrentModel = NewModel;
    emit ModelChanged();
}

std::shared_ptr<const TModelFit> TDocument::ModelFit() const {
    // As the statistics: a change not said yet is not the change the shared fit belongs to.
    const bool said = SameItems(*Said, ItemList);
    if (said && SharedModel && ModelItems == Said && SharedModel->Model == CurrentModel &&
        ModelOrigin == Origin && ModelLevel == StatisticsLevel)
        return SharedModel;
    auto fit = std::make_shared<const TModelFit>(FitModel(ItemList, CurrentModel, Origin, StatisticsLevel));
    if (said) {
        SharedModel = fit;
        ModelItems = Said;
        ModelOrigin = Origin;
        ModelLevel = StatisticsLevel;
    }
    return fit;
}
