// Exchanges the data of two swappable objects.
#pragma once
#include <utility>

namespace Quillon::Generic {

template <class T>
class ISwappable {
public:
    virtual ~ISwappable() = default;
    virtual T SwapData() const = 0;
    virtual void SetSwapData(T data) = 0;
};

template <class T>
class CSwapper {
public:
    // The same object twice changes nothing.
    void SetSwap(ISwappable<T>* a, ISwappable<T>* b) const {
        if (!a || !b || a == b) return;
        T da = a->SwapData();
        T db = b->SwapData();
        a->SetSwapData(std::move(db));
        b->SetSwapData(std::move(da));
    }
};

}  // namespace Quillon::Generic
