/*
 * Resets the program's global records by assigning fresh values, so nothing carries over between
 * runs.
 */
#include "app/shared/ProgramState.h"

#include "app/mainwindow/Banner.h"
#include "model/ItemList.h"
#include "regression/Fit.h"

void ResetProgramState(std::uint32_t RandomSeed) {
    ItemList = TItemList{};
    FitResult = TFitResult{};
    BannerPos = 0;
    RandomState = RandomSeed;
}
