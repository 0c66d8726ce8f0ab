#pragma once
// Item lists built from a table of (X, Y) pairs, for the suites that fit them.
#include "model/ItemList.h"

#include <limits>
#include <memory>
#include <vector>

struct TItem {
    double X, Y;
};

inline constexpr double Inf = std::numeric_limits<double>::infinity();

// TItemList is 160 kB; keep it off the stack.
inline std::unique_ptr<TItemList> MakeList(const std::vector<TItem>& Items) {
    auto list = std::make_unique<TItemList>();
    for (const TItem& item : Items) {
        list->AddItem();
        list->StoreX(item.X);
        list->StoreY(item.Y);
    }
    return list;
}
