// One large promoted-game picture with a close button, fading in (0.2 s). Closing
// it, or pressing the picture (which opens its link), hides it and moves on to the
// next stored popup for the next show. It waits its turn in the engine's dialog
// queue, so it never opens over the rate prompt or a panel.
//
// Its picture is checked and decoded off the frame (CachedPicture): a show waits
// until it is ready (or refused). Once it is, the stored popups' other pictures are
// prepared the same way, one at a time, so moving on decodes nothing on the frame.
//
// Set-up: m_icon (the picture), m_closeButton (placed at the drawn picture's
// top-left corner, whatever its aspect, 5 units in, scaled with it), m_scaleSize
// (0 is read as 1). The popup's object carries a UiAlphaGroup. A UiEventTrigger on the close button's object is
// bound to OnClose at InitView.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "crosspromo/CachedPicture.h"
#include "crosspromo/CrossPromoIcon.h"
#include "crosspromo/ICrossPromoView.h"
#include "framework/generic/Timer.h"
#include "framework/tween/CTweens.h"
#include "framework/ui/DialogQueue.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace CrossPromo {

class CrossPromoPopup : public Platform::Component<CrossPromoPopup>, public ICrossPromoView, public Quillon::UI::IDialog {
public:
    // Scene set-up.
    PopupIcon* m_icon = nullptr;
    Platform::UiRect* m_closeButton = nullptr;
    float m_scaleSize = 0.0f;

    CrossPromoPopup() = default;
    CrossPromoPopup(const CrossPromoPopup&) = delete;  // a copy is its listed set-up
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(m_icon, "m_icon");
        v.Ref(m_closeButton, "m_closeButton");
        v.Value(m_scaleSize, "m_scaleSize");
    }

    bool IsVisible() const override;
    void InitView(CrossPromoPersister& persister) override;
    void Show(int delay) override;
    void Hide() override;
    void UpdateView(float dt) override;
    void OnIconPress() override;

    // Asks for the current popup's picture; the icon shows when it is ready.
    void RefreshIcon();
    void OnClose();
    void AddIndex();
    void SetCloseButtonScale();
    // Shows as soon as the engine's dialog queue lets it (none other open).
    void Show();

    // A dialog of the engine's queue: opening is the show itself, active and fading in.
    bool IsDialogOpen() const override { return IsVisible(); }
    void OpenDialog() override;
    void CloseDialog() override { OnClose(); }

    int IndexPopup() const { return m_indexPopup; }
    bool IsWaitingToShow() const { return m_timer.has_value() || m_showWhenReady; }
    // Takes the picture once ready, then prepares the next ones; starts a decode
    // while `starts` allows (taking one). The cross-promo system shares one budget a frame.
    void UpdatePictures(int& starts);
    // Whether the current picture or one of the next is still being prepared.
    bool IsLoadingPictures() const { return m_picture.IsPending() || m_next.IsPending(); }

private:
    void ShowPicture(Platform::SpritePtr sprite);

    CrossPromoPersister* m_persister = nullptr;
    std::optional<Quillon::Chrono::Timer> m_timer;
    Platform::UiAlphaGroup* m_alphaGroup = nullptr;
    std::vector<Quillon::Tween::ITween*> m_tweens;
    std::unique_ptr<Quillon::Tween::CTweenFade> m_tweenShow;
    int m_indexPopup = 0;
    CachedPicture m_picture;  // the current popup's
    std::string m_url;        // the current popup's, taken with its picture
    bool m_showWhenReady = false;
    CachedPicture m_next;       // one of the others, being prepared
    size_t m_nextIndex = 0;     // the next of the stored popups to prepare
    int64_t m_nextPixels = 0;   // what preparing them decoded
};

}  // namespace CrossPromo
