#pragma once
// The full item list the benchmarks fit: X spread over [-1000, 1000], Y on a line with noise,
// the same on every run.

#include "model/ItemList.h"

#include <memory>
#include <random>

inline const TItemList& BenchItems() {
    static const std::unique_ptr<TItemList> list = [] {
        auto l = std::make_unique<TItemList>();
        std::mt19937_64 random(2026);
        std::uniform_real_distribution<double> x(-1e3, 1e3), noise(-50, 50);
        while (l->AddItem()) {
            const double xi = x(random);
            l->StoreX(xi);
            l->StoreY(0.75 * xi - 20 + noise(random));
        }
        return l;
    }();
    return *list;
}
