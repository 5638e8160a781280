// The intro and the lobby's entrance animation.
//
// BlocksIntro is a scene controller: at start it plays "tw_intro" over the tween
// components of m_top, m_logo, m_lady and m_mainGroup with two particle emitters,
// and on the update after the animation has ended it destroys the emitters and hides
// m_mainGroup. A touch during the intro ends it at once, with the lobby's entrance
// (m_lobbyShow) jumped to its end: the player's first tap is never lost to it. The
// overlay takes every press until the end, also while it fades: that tap opens nothing.
// BlocksLobbyAnimationController plays the lobby's "tw_show" once;
// the lobby advances it (once per frame, from its own update).
#pragma once
#include <memory>
#include <vector>

#include "framework/core/ISceneController.h"
#include "framework/tween/TweenChainer.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksLobbyAnimationController;

class BlocksIntro final : public Platform::Component<BlocksIntro>, public Quillon::Core::ISceneController {
public:
    // Scene set-up.
    Platform::SceneObject* m_mainGroup = nullptr;  // the intro overlay, hidden at the end
    Platform::SceneObject* m_top = nullptr;
    Platform::SceneObject* m_logo = nullptr;
    Platform::SceneObject* m_lady = nullptr;
    BlocksParticleController* m_ladyParticle = nullptr;
    BlocksParticleController* m_dustOpeningParticle = nullptr;
    BlocksLobbyAnimationController* m_lobbyShow = nullptr;  // may be null

    BlocksIntro() = default;
    BlocksIntro(const BlocksIntro&) = delete;  // a copy is its listed set-up

    void InitSceneController(Quillon::Core::ISceneStarter&) override {}
    void StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float dt) override;
    // Ends the intro at the next update.
    void IntroDone() { m_toDestroy = true; }

    bool IsDone() const { return m_done; }
    Quillon::Tween::CTweenChainer* Chainer() const { return m_chainer.get(); }

    void VisitSetup(Platform::SetupVisitor& v) override;

private:
    void Clean();

    bool m_done = false;
    bool m_toDestroy = false;
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_chainer;
};

class BlocksLobbyAnimationController final : public Platform::Component<BlocksLobbyAnimationController> {
public:
    std::vector<Platform::SceneObject*> m_objects;  // scene set-up: objects carrying the lobby's tweens

    BlocksLobbyAnimationController() = default;
    BlocksLobbyAnimationController(const BlocksLobbyAnimationController&) = delete;  // a copy is its listed set-up

    // Registers the tweens of every object (and descendants) and plays "tw_show".
    void InitLobbyAnimationController();
    void UpdateLobbyAnimationController(float dt);

    Quillon::Tween::CTweenChainer* Tweener() const { return m_tweener.get(); }
    // Every tween of the entrance at its end (the intro was skipped).
    void FastForward() {
        if (m_tweener) m_tweener->FastForward();
    }

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_objects, "m_objects"); }

private:
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_tweener;
};

}  // namespace Fernwick::Blocks
