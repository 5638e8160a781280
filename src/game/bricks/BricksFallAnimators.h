// The well's effects: a broken row's cells pop one after another in a shuffled
// order with sparks and glints (BricksFallGridBreakAnimator on its base
// BricksFallGridAnimator), and the game over that greys the bricks one by one and,
// on a continue, flashes the break indicator while they turn white again
// (BricksFallGameoverAnimator). Copies, tweens and emitters are made once, when the
// well is built, so an effect allocates nothing. They only show: the game controller
// starts them and asks whether they still play.
//
// Scene set-up of the break animator: m_gridAnimationLayer (laid over the well, same
// coordinates), m_particleLayer (the same), m_particleControllerTemplate (one emitter
// per kind of particle; destroyed once copied). Of the game-over animator:
// m_breakIndicator (the flash over the well).
#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "framework/generic/Random.h"
#include "framework/tween/CTween.h"
#include "game/bricks/rules/BricksWell.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksParticleController;
class BricksFallBrickPool;
class BricksFallGrid;

class BricksFallGridAnimator : public Platform::SceneComponent {
public:
    // Scene set-up.
    Platform::UiRect* m_particleLayer = nullptr;
    std::vector<BlocksParticleController*> m_particleControllerTemplate;
    Platform::UiRect* m_gridAnimationLayer = nullptr;

    BricksFallGridAnimator() = default;
    BricksFallGridAnimator(const BricksFallGridAnimator&) = delete;  // a copy is its listed set-up
    ~BricksFallGridAnimator() override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    virtual void InitBrickFallsGridAnimator(BricksFallGrid* controller);
    // Each broken row of the pass: its covered cells' copies (the single-cell picture
    // of the covering brick's colour), then StartAnim.
    void AddRows(const BreakResult& result, const BricksWell& well, std::span<const Platform::SpritePtr> cellByColour);
    void UpdateAnimator(float dt);
    // Seconds until the last copy has popped; 0 when none plays.
    float TimeLeft() const;

    // Emitters on show at the moment (tests, dump).
    int EmittersInUse() const;

protected:
    struct Copy;
    virtual void StartAnim(std::vector<Copy*>& copies) = 0;
    void PlayParticles(const Copy& copy, float delay);

    struct Copy {
        Platform::UiImage* image = nullptr;
        std::unique_ptr<Quillon::Tween::CTween<Quillon::Tween::TweenScaleData>> scale;
        bool playing = false;
        float left = 0.0f;  // seconds of its pop still to come
    };
    std::vector<Copy> m_copies;  // one per well cell
    std::vector<std::vector<BlocksParticleController*>> m_particleController;
    std::vector<Copy*> m_rowCopies;
    Quillon::Random m_rand;
    BricksFallGrid* m_controller = nullptr;
};

class BricksFallGridBreakAnimator : public Platform::Component<BricksFallGridBreakAnimator, BricksFallGridAnimator> {
protected:
    void StartAnim(std::vector<Copy*>& copies) override;
};

class BricksFallGameoverAnimator : public Platform::Component<BricksFallGameoverAnimator> {
public:
    // Scene set-up.
    Platform::UiImage* m_breakIndicator = nullptr;

    BricksFallGameoverAnimator() = default;
    BricksFallGameoverAnimator(const BricksFallGameoverAnimator&) = delete;  // a copy is its listed set-up
    ~BricksFallGameoverAnimator() override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitGameoverAnimator(BricksFallGrid* controller, BricksFallBrickPool* pool);
    // Greys the listed bricks 0.02 s apart; done when the last is grey (at once when
    // there is none).
    void InitTween(std::span<const int8_t> bricks);
    // The flash and the bricks back to white.
    void OnContinueAnim();
    void UpdateAnimator(float dt);
    bool IsGreying() const { return m_greying; }
    bool IsFlashing() const { return m_flashing; }

    // One grey tween per brick of the pool, made once the pool has its bricks (with
    // the scene, so the game's end allocates nothing).
    void MakeTweens();

private:

    std::vector<std::unique_ptr<Quillon::Tween::CTween<Quillon::Tween::TweenColorData>>> m_tweens;  // one per brick
    std::unique_ptr<Quillon::Tween::CTween<Quillon::Tween::TweenFadeData>> m_flash;
    std::array<bool, kBrickPoolSize> m_greyed{};
    BricksFallGrid* m_controller = nullptr;
    BricksFallBrickPool* m_pool = nullptr;
    bool m_greying = false;
    bool m_flashing = false;
};

}  // namespace Fernwick::Blocks
