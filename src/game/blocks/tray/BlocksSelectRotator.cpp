/*
 * Connects the rotation gauge model to its widgets. The gauge holds the numbers: UpdateRotator
 * advances it each frame, shows newly earned rotations through ShowCount and copies the fill to
 * the image. A tap goes through OnTap, which asks the tray controller first and then spends a
 * rotation through UpdateCount. InitRotator must run before taps can work, because it creates the
 * gesture handler and sets the controller.
 */
#include "game/blocks/tray/BlocksSelectRotator.h"

#include <string>

#include "game/blocks/effects/BlocksParticleController.h"
#include "game/blocks/tray/BlocksSelect.h"

namespace Fernwick::Blocks {

void BlocksSelectRotator::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_imgGauge, "m_imgGauge");
    v.Ref(m_txtCount, "m_txtCount");
    v.Ref(m_tweenScale, "m_tweenScale");
    v.Ref(m_totalIndicator, "m_totalIndicator");
    v.Ref(m_particles, "m_particles");
}

void BlocksSelectRotator::InitRotator(BlocksSelect& controller, RotationGauge& gauge) {
    m_controller = &controller;
    m_gauge = &gauge;
    m_tap = std::make_unique<Quillon::UI::CGestureHandler>(*Object());
    m_tap->SetTappable();
    m_tap->OnTapListeners.Add([this](Platform::Vector2) { OnTap(); });
    m_gauge->InitRotator();
    // A delta of 0 refreshes the text and indicator without sound or particles.
    UpdateCount(0);
    if (m_tweenScale) m_tweenScale->Setup();
    m_isUseParticle = true;
    for (BlocksParticleController* p : m_particles)
        if (p) p->InitParticleController();
}

void BlocksSelectRotator::AddGauge(float inc) {
    if (m_tweenScale) m_tweenScale->Play();
    m_gauge->AddGauge(inc);
}

void BlocksSelectRotator::ShowGaugeStep() {
    if (m_tweenScale) m_tweenScale->Play();
}

void BlocksSelectRotator::UpdateRotator(float dt) {
    if (m_tweenScale) m_tweenScale->UpdateTween(dt);
    if (m_isUseParticle)
        for (BlocksParticleController* p : m_particles)
            if (p) p->UpdateParticleController(dt);
    const int earned = m_gauge->UpdateRotator(dt);
    // ShowCount rather than UpdateCount: the gauge itself reported these rotations, so passing the
    // delta back would count them twice.
    if (earned > 0) ShowCount(earned);
    if (m_imgGauge) m_imgGauge->fillAmount = m_gauge->Fill();
}

void BlocksSelectRotator::UpdateCount(int delta) {
    m_gauge->UpdateCount(delta);
    ShowCount(delta);
}

void BlocksSelectRotator::ShowCount(int delta) {
    // Sound and particles start once per call, however many rotations were earned: a delta of 2
    // still gives one OnGaugeFull.
    if (delta > 0 && m_isUseParticle) {
        if (m_controller) m_controller->OnGaugeFull();
        for (BlocksParticleController* p : m_particles)
            if (p) p->StartParticle();
    }
    if (m_txtCount) m_txtCount->text = std::to_string(m_gauge->Count());
    if (m_totalIndicator) m_totalIndicator->SetActive(m_gauge->Count() > 0);
}

void BlocksSelectRotator::OnTap() {
    // The order matters: OnRotate is not called when no rotation is held, and a rotation is spent
    // only if OnRotate returns true.
    if (m_gauge->Count() > 0 && m_controller && m_controller->OnRotate()) UpdateCount(-1);
}

}  // namespace Fernwick::Blocks
