// What the cross-promotion manager asks of its views (the banner and the popup).
#pragma once

namespace CrossPromo {

class CrossPromoPersister;

class ICrossPromoView {
public:
    virtual ~ICrossPromoView() = default;
    virtual bool IsVisible() const = 0;
    virtual void InitView(CrossPromoPersister& persister) = 0;
    // delay in whole seconds; 0 shows at once.
    virtual void Show(int delay) = 0;
    virtual void Hide() = 0;
    virtual void UpdateView(float dt) = 0;
    // After an icon's link was opened.
    virtual void OnIconPress() = 0;
};

}  // namespace CrossPromo
