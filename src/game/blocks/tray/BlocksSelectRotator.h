// The rotation gauge component: works on the game model's gauge (placements feed
// it, every full gauge earns a rotation) and shows its fill, the rotations held and
// the indicator; a tap on it spends one rotation to turn the tray's rotation mode on.
//
// Scene set-up: m_imgGauge (filled image), m_txtCount, m_tweenScale (pulse),
// m_totalIndicator (shown while a rotation is held), m_particles; the rotator's
// object needs a graphic that catches the pointer for the tap.
#pragma once
#include <memory>
#include <vector>

#include "framework/tween/TweenComponents.h"
#include "framework/ui/GestureHandler.h"
#include "game/blocks/rules/RotationGauge.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksSelect;
class BlocksParticleController;

class BlocksSelectRotator : public Platform::Component<BlocksSelectRotator> {
public:
    // Scene set-up.
    Platform::UiImage* m_imgGauge = nullptr;
    Platform::UiText* m_txtCount = nullptr;
    Quillon::Tween::TweenScale* m_tweenScale = nullptr;
    Platform::SceneObject* m_totalIndicator = nullptr;
    std::vector<BlocksParticleController*> m_particles;

    BlocksSelectRotator() = default;
    // A copy takes the set-up; InitRotator hands it the game's gauge and makes its tap.
    BlocksSelectRotator(const BlocksSelectRotator&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitRotator(BlocksSelect& controller, RotationGauge& gauge);
    // Feeds the gauge and plays the pulse; the fill rises towards the new total from
    // the next frame.
    void AddGauge(float inc);
    // A turn fed the gauge (the model added the step): the pulse only.
    void ShowGaugeStep();
    void UpdateRotator(float dt);
    // Changes the rotations held and shows them.
    void UpdateCount(int delta);
    bool CanRotate() const { return m_gauge->CanRotate(); }

    // The tap: spends a rotation when rotation mode was off.
    void OnTap();

    int Count() const { return m_gauge->Count(); }
    float GaugeCount() const { return m_gauge->GaugeCount(); }
    bool IsGaugeIncreaseAnimated() const { return m_gauge->IsRising(); }

private:
    // Shows the count; a rise (delta > 0) also plays the full-gauge sound and particles.
    void ShowCount(int delta);

    BlocksSelect* m_controller = nullptr;
    RotationGauge m_idleGauge;  // until InitRotator
    RotationGauge* m_gauge = &m_idleGauge;
    std::unique_ptr<Quillon::UI::CGestureHandler> m_tap;
    bool m_isUseParticle = false;
};

}  // namespace Fernwick::Blocks
