/*
 * Runs the intro on two flags: one requests the end, raised by the tween's completion callback, a
 * touch or IntroDone, and the other records that the clean-up has run. The update reads input
 * before it tests the request, so a touch ends the intro within the same frame, after both tween
 * chains have jumped to their end. The lobby's animation class only builds and advances its own
 * chain; until it is initialised its updates do nothing.
 */
#include "game/shell/BlocksIntro.h"

#include "framework/ui/DialogQueue.h"
#include "platform/Graphics.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Quillon::Tween::CTweenChainer;
using Quillon::Tween::TweenerType;

void BlocksIntro::StartSceneController(Quillon::Core::ISceneStarter& /*sceneStarter*/) {
    m_chainer = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
    for (Platform::SceneObject* o : {m_top, m_logo, m_lady, m_mainGroup})
        if (o) m_chainer->Add(o, true);
    // The callback only raises a flag, since destroying the emitters or hiding the overlay here
    // would happen while the chain or this update may still be using them.
    m_chainer->PlayExistingTween("tw_intro", [this] { m_toDestroy = true; });
    for (BlocksParticleController* p : {m_ladyParticle, m_dustOpeningParticle}) {
        if (!p) continue;
        p->InitParticleController();
        p->StartParticle();
    }
}

void BlocksIntro::UpdateSceneController(float dt) {
    // Once finished, this also stops holding the dialog queue, so waiting dialogs can open.
    if (m_done) return;
    // No dialog opens over the intro.
    if (Quillon::UI::DialogQueue* dialogs = Quillon::UI::DialogQueue::Find()) dialogs->Hold();
    // A touch skips the rest: the cards are there for the next one.
    for (const Platform::PointerSample& s : GetWorld().GetInput().FrameSamples())
        if (s.action == Platform::PointerAction::Down) m_toDestroy = true;
    if (m_toDestroy) {
        if (m_chainer) m_chainer->FastForward();
        if (m_lobbyShow) m_lobbyShow->FastForward();
    } else if (m_chainer) {
        m_chainer->Update(dt);
    }
    // The fade lets presses through as it starts; the intro holds them until it ends, so
    // a tap during it only ends it, however far it got.
    if (!m_toDestroy && m_mainGroup)
        if (auto* group = m_mainGroup->GetComponent<Platform::UiAlphaGroup>()) group->blocksPointer = true;
    if (m_ladyParticle) m_ladyParticle->UpdateParticleController(dt);
    if (m_dustOpeningParticle) m_dustOpeningParticle->UpdateParticleController(dt);
    // Kept last: the emitter updates above still use the pointers that Clean destroys and nulls.
    if (m_toDestroy) Clean();
}

void BlocksIntro::Clean() {
    m_done = true;
    // Iterates over the addresses of the members, so that each member itself becomes null; a loop
    // over copies would leave them dangling.
    for (BlocksParticleController** p : {&m_ladyParticle, &m_dustOpeningParticle}) {
        if (!*p) continue;
        (*p)->StopParticle();
        GetWorld().Destroy((*p)->Object());
        *p = nullptr;
    }
    if (m_mainGroup) m_mainGroup->SetActive(false);
}

void BlocksIntro::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_mainGroup, "m_mainGroup");
    v.Ref(m_top, "m_top");
    v.Ref(m_logo, "m_logo");
    v.Ref(m_lady, "m_lady");
    v.Ref(m_ladyParticle, "m_ladyParticle");
    v.Ref(m_dustOpeningParticle, "m_dustOpeningParticle");
    v.Ref(m_lobbyShow, "m_lobbyShow");
}

void BlocksLobbyAnimationController::InitLobbyAnimationController() {
    m_tweener = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
    for (Platform::SceneObject* o : m_objects)
        if (o) m_tweener->Add(o, true);
    m_tweener->PlayExistingTween("tw_show", [] {});
}

void BlocksLobbyAnimationController::UpdateLobbyAnimationController(float dt) {
    if (m_tweener) m_tweener->Update(dt);
}

}  // namespace Fernwick::Blocks
