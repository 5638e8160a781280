// List helpers over std::vector.
#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/generic/MathExtensions.h"

namespace Quillon {

class ListExt {
public:
    // Fisher-Yates from the end with a fresh generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Random rand = MathExtensions::GetRandom();
        Shuffle(list, rand);
    }
    // The same walk with the caller's generator (rules models and the simulator).
    template <class T>
    static void Shuffle(std::vector<T>& list, Random& rand) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = rand.Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    template <class T>
    static void Swap(std::vector<T>& list, size_t indexA, size_t indexB) {
        std::swap(list.at(indexA), list.at(indexB));  // throws on a bad index
    }

    // Same count and element-wise equal in order.
    template <class T>
    static bool IsEqual(const std::vector<T>& list1, const std::vector<T>& list2) {
        return list1 == list2;
    }

    // Every element of list2 is in list1 (and, when asked, the counts match).
    template <class T>
    static bool IsContain(const std::vector<T>& list1, const std::vector<T>& list2, bool shouldSameSize) {
        if (shouldSameSize && list1.size() != list2.size()) return false;
        for (const T& item : list2)
            if (std::find(list1.begin(), list1.end(), item) == list1.end()) return false;
        return true;
    }

    // The first element that is not null, or null.
    template <class T>
    static T GetNullable(const std::vector<T>& list) {
        for (const T& item : list)
            if (item != nullptr) return item;
        return T{};
    }
};

}  // namespace Quillon
