// Scene set-up of the cross promotion and the rate prompt: their system templates
// (drawn in the game's art, each in a canvas of its own over every scene) and the
// two small hooks that bind the rate prompt to the game (one count per finished
// game, a counted show when the lobby is entered again after a game).
#pragma once
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace Fernwick::Blocks {
class GameController;
}

namespace Fernwick::Blocks::Scenes {

// Draw order: above the scenes and below the transition cover (900).
inline constexpr int kCrossPromoSortOrder = 800;
inline constexpr int kRatePromptSortOrder = 850;
// The banner's band along the bottom edge.
inline constexpr float kBannerBand = 84.0f;

struct PromoSettings {
    // No catalogue server exists yet: empty addresses (logged, nothing is fetched).
    std::string urlAndroid;
    std::string urlIOS;
    int intervalSeconds = 3600;
    std::vector<int> bannerScenes{0};  // build indices: the lobby
    std::vector<int> popupScenes{0};
};

struct RatePromptSettings {
    int showCounter = 3;  // finished games between two prompts
    std::string storeAndroid;
    std::string storeIOS;
};

// The visible texts of the rate prompt: locale ids, and the English text the
// labels hold until the localisation system fills them.
struct PromptText {
    const char* id;
    const char* text;
};
inline constexpr PromptText kRateTitle{"rate_title", "Enjoying Tessalune?"};
inline constexpr PromptText kRateBody{"rate_body", "Tell others with a rating in the store."};
inline constexpr PromptText kRateYes{"rate_yes", "Rate"};
inline constexpr PromptText kRateNo{"rate_no", "No, thanks"};

// CrossPromoManager with a banner strip along the bottom edge (four icon slots that
// wobble) and a popup (a large picture over a dim backdrop, a close button).
Platform::SceneObject* CrossPromoTemplate(Platform::World& world, Platform::SceneObject* holder,
                                          const PromoSettings& settings);
// RateGameManager with its panel: title, stars, text, "Rate", "No, thanks" and close.
Platform::SceneObject* RatePromptTemplate(Platform::World& world, Platform::SceneObject* holder,
                                          const RatePromptSettings& settings);

// Keeps a scene's content (scaled by its FitScale) clear of the cross-promo banner
// along the bottom edge: while the banner shows, the content shrinks and moves up to
// leave the bottom m_room units free, easing in and out. No banner: no change.
class BannerRoom : public Platform::Component<BannerRoom> {
public:
    float m_room = 0.0f;                      // canvas units
    Platform::Vector2 m_size = Platform::kDesignSize;  // the content's design size
    void OnFrame(float dt) override;

private:
    float m_current = 0.0f;
};

// On a game scene: one AddCount() when the game has ended.
class RateCountOnGameEnd : public Platform::Component<RateCountOnGameEnd> {
public:
    GameController* m_game = nullptr;
    void OnFrame(float) override;
    void VisitSetup(Platform::SetupVisitor& v) override;

private:
    bool m_counted = false;
};

// On the lobby entered again after a game: the counted prompt.
class RatePromptOnReturn : public Platform::Component<RatePromptOnReturn> {
public:
    void OnStart() override;
};

}  // namespace Fernwick::Blocks::Scenes
