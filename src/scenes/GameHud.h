// The parts every game scene shares, built the same way for every mode: the top bar
// (home, score, best with its crown), the "continue" screen (countdown ring, watch
// button, decline) and the "end" screen (score, best, trophy, home, restart, rate,
// the new-best celebration), wired to the scene's BlocksUIController.
#pragma once
#include <string>
#include <vector>

#include "framework/ui/Screens.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"

namespace Fernwick::Blocks {
class BlocksGameScreenController;
}

namespace Fernwick::Blocks::Scenes {

class ScreenDim;

// Names of the game scenes' buttons (scene objects), for tests and tools.
inline constexpr const char* kHomeButton = "home";
inline constexpr const char* kRestartButton = "restart";
inline constexpr const char* kEndHomeButton = "end_home";
inline constexpr const char* kRateButton = "rate";
inline constexpr const char* kShareButton = "share";
inline constexpr const char* kContinueButton = "continue";
inline constexpr const char* kNoThanksButton = "no_thanks";
inline constexpr const char* kNewGameButton = "new_game";

inline constexpr float kTopBarHeight = 100;

class HudBuilder {
public:
    // fit may be null; it then gets no top bar to move.
    HudBuilder(SceneKit& kit, const LookInfo& look, BlocksUIController* ui, BlocksGameScreenController* fit)
        : kit(kit), look(look), m_ui(ui), m_fit(fit) {}

    // The bar across the top of the column, and the black strip above it for narrow
    // screens; under the bar, the note of a resumed game with its "New game" button.
    Platform::UiRect* TopBar(SceneObject* column);
    void ContinueScreen(SceneObject* canvas);
    void EndScreen(SceneObject* canvas);
    // A button that does a HUD action when clicked.
    SceneObject* ActionButton(SceneObject* parent, const char* name, const std::string& sprite, Vector2 pos,
                              Vector2 size, HudAction action);
    // The screens made after this show and hide with a fade of that many seconds and
    // no other motion (0: at once); negative: the look's own motion.
    void SetScreenFade(float seconds) { m_screenFade = seconds; }
    // The first action button of `action` built so far (under `within` when given), or null.
    SceneObject* ButtonOf(HudAction action, const SceneObject* within = nullptr) const;
    // The screens built so far, for the scene's CScreenManager.
    const std::vector<Quillon::UI::ViewComponent*>& Screens() const { return m_screens; }
    // Last of a game scene: the screen manager over these screens, the locale manager
    // over the canvas, and the scene starter over the controllers, the two of them and
    // the locale manager. Returns the screen manager.
    Quillon::UI::CScreenManager* FinishScene(SceneObject* canvas, SceneObject* controllers);

private:
    std::string Art(const std::string& suffix) const { return std::string(look.art) + "_" + suffix; }
    Quillon::UI::CScreen* Screen(SceneObject* canvas, const char* name, const char* id, SceneObject*& content);

    SceneKit& kit;
    const LookInfo& look;
    BlocksUIController* m_ui = nullptr;
    BlocksGameScreenController* m_fit = nullptr;
    std::vector<Quillon::UI::ViewComponent*> m_screens;
    ScreenDim* m_dim = nullptr;  // made with the first screen
    float m_screenFade = -1.0f;
};

}  // namespace Fernwick::Blocks::Scenes
