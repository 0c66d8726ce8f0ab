#pragma once
// The data set: a fixed-size list of (X, Y) items and the position of the current one.

#include <cstdint>

inline constexpr std::int32_t MaxItems = 10000;

struct TItemList {
    double X[MaxItems + 1]; // slot 0 is never written
    double Y[MaxItems + 1];
    std::int32_t Count;   // N
    std::int32_t Current; // k, 1-based; 0 while empty
    bool AddItem();       // false, and nothing changes, when the list is full
    void RemoveCurrent();
    void MoveNext();
    void MovePrevious();
    void StoreX(double Value);
    void StoreY(double Value);
};

extern TItemList ItemList; // the program's one list, all zero at start
