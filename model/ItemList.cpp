/*
 * Keeps Current between 1 and Count, or at 0 while the list is empty, as items are appended,
 * removed and stepped through.
 */
#include "model/ItemList.h"

TItemList ItemList{};

bool TItemList::AddItem() {
    if (Count >= MaxItems)
        return false;
    Count = Count + 1;
    Current = Count;
    Y[Count] = 0.0;
    X[Count] = 0.0;
    return true;
}

void TItemList::RemoveCurrent() {
    if (Count == 0)
        return;
    for (std::int32_t i = Current; i <= Count - 1; ++i) {
        X[i] = X[i + 1];
        Y[i] = Y[i + 1];
    }
    // Removing the last of 3 items moves Current from 3 to 2; removing an inner one leaves Current
    // on its successor.
    if (Current == Count)
        Current = Current - 1;
    Count = Count - 1;
}

void TItemList::MoveNext() {
    if (Current < Count)
        Current = Current + 1;
}

void TItemList::MovePrevious() {
    if (Current > 1)
        Current = Current - 1;
}

// Callers store only while the list holds items, so slot 0 stays 0.0.
void TItemList::StoreX(double Value) {
    X[Current] = Value;
}

void TItemList::StoreY(double Value) {
    Y[Current] = Value;
}
