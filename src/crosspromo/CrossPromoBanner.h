// A strip along one screen edge with a row of promoted-game icons. Hidden just
// outside its edge; shown, it slides in (0.3 s) and its icons wobble now and then.
//
// Set-up: m_position, m_icons (the slots, children of the strip), m_scaleSize (0 is
// read as 1), m_offset (the icons' distance from the strip's middle line). The
// strip's anchored position as built is where it shows.
//
// Each slot's picture is checked and decoded off the frame (CachedPicture); a slot
// shows once its picture is ready and stays hidden, keeping its place, when it has
// none.
//
// Layout: n = min(slots, stored banners) icons share the strip's length L with
// equal gaps g = (L - n * c) / (n + 1), c the slot's scaled length; slot k is
// centred at -L/2 + g + c/2 + k * (c + g) along the strip.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "crosspromo/CachedPicture.h"
#include "crosspromo/CrossPromoIcon.h"
#include "crosspromo/ICrossPromoView.h"
#include "framework/generic/Timer.h"
#include "framework/tween/CTweens.h"
#include "platform/SceneObject.h"

namespace CrossPromo {

class CrossPromoBanner : public Platform::Component<CrossPromoBanner>, public ICrossPromoView {
public:
    enum class Position { top = 0, bottom = 1, left = 2, right = 3 };
    static constexpr float m_viewThick = 100.0f;

    // Scene set-up.
    Position m_position = Position::top;
    std::vector<BannerIcon*> m_icons;
    float m_scaleSize = 0.0f;
    float m_offset = 0.0f;

    CrossPromoBanner() = default;
    CrossPromoBanner(const CrossPromoBanner&) = delete;  // a copy is its listed set-up
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(m_icons, "m_icons");
        v.Value(m_position, "m_position");
        v.Value(m_scaleSize, "m_scaleSize");
        v.Value(m_offset, "m_offset");
    }

    bool IsVisible() const override;
    void InitView(CrossPromoPersister& persister) override;
    void Show(int delay) override;
    void Hide() override;
    void UpdateView(float dt) override;
    void OnIconPress() override {}

    // Asks for the stored banners' pictures; each slot shows when its own is ready.
    void RefreshIcons();
    // Takes the pictures that became ready; starts a waiting one's decode while
    // `starts` allows (taking one). The cross-promo system shares one budget a frame.
    void UpdatePictures(int& starts);
    // Whether a slot's picture is still being prepared.
    bool IsLoadingPictures() const;
    void InitPosition();
    void InitIcons();
    void RepositionIcons(Position position);
    // The immediate show: slides in, the icons start waiting to wobble.
    void Show();
    float GetWidth() const;
    float GetHeight() const;

    // Where slot k of n sits on a strip of length `length` (the layout above), with
    // slots `slotLength` long and `halfAcross` half as thick, `offset` in from the middle.
    static Platform::Vector2 SlotPosition(Position position, float length, float slotLength, float halfAcross,
                                          float offset, int n, int k);

    Platform::Vector2 ShowPosition() const { return m_showPos; }
    Platform::Vector2 HidePosition() const { return m_hidePos; }

private:
    void ShowIcon(size_t slot, Platform::SpritePtr sprite);

    Platform::UiRect* m_uiRect = nullptr;
    CrossPromoPersister* m_persister = nullptr;
    std::optional<Quillon::Chrono::Timer> m_timer;
    Platform::Vector2 m_showPos{};
    Platform::Vector2 m_hidePos{};
    std::vector<Quillon::Tween::ITween*> m_tweens;
    std::unique_ptr<Quillon::Tween::CTweenMove> m_tweenShow;
    std::vector<CachedPicture> m_pictures;  // one a slot
    std::vector<std::string> m_urls;        // one a slot, taken with its picture
};

}  // namespace CrossPromo
