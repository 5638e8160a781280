// Ready-made system templates of the game shell, for the scene builder.
//
// Each function makes an inactive template object under parent (top level when
// null) for QuillonEngine::m_systemTemplates; the engine copies it under its own
// object, which survives scene loads, so the system's UI (the transition cover, the
// pretend ad panel) sits in a canvas of its own above every scene.
//
//   engine->m_systemTemplates = {persisters, audio,
//                                ShellSetup::AdSystemTemplate(world, holder),
//                                ShellSetup::SceneTransitionTemplate(world, holder),
//                                ShellSetup::BlocksSystemTemplate(world, holder)};
//
// The persistence template (GamePersisters with a BlocksPersister child) and the
// audio template (AudioSystem with an SfxManager and its CSound pool, a BgmManager
// and its music CSound, each CSound beside a SoundSource) are the scene builder's.
#pragma once
#include "platform/World.h"

namespace Fernwick::Blocks::ShellSetup {

// Draw order of the systems' canvases: above every scene canvas.
inline constexpr int kTransitionSortOrder = 900;
inline constexpr int kAdSortOrder = 1000;

// A canvas (UiCanvas + UiScaler with the game's 540 x 960 reference) under parent.
Platform::SceneObject* SystemCanvas(Platform::World& world, Platform::SceneObject* parent, const char* name,
                                    int sortOrder);

// AdSystem, with an AdRewardManager and the pretend video-ad network (its panel in a
// canvas of its own). BlocksSystem registers the rewarded placements at start.
Platform::SceneObject* AdSystemTemplate(Platform::World& world, Platform::SceneObject* parent,
                                        float pretendVideoSeconds = 5.0f, bool pretendHasFill = true);

// BlocksSystem with no links and no placements; the builder sets its fields
// (GetComponent<BlocksSystem>()): m_moreGames*, m_rateGameUrl*, m_emailTo,
// m_rewardVideo (m_shouldLoad true uses the pretend network), m_rewardAdmob (leave
// m_shouldLoad false: no mobile SDK here).
Platform::SceneObject* BlocksSystemTemplate(Platform::World& world, Platform::SceneObject* parent);

// SceneTransitionManager with a full-screen cover that fades in ("tw_show") and out
// ("tw_hide") in the given time, and swallows presses while it is up.
Platform::SceneObject* SceneTransitionTemplate(Platform::World& world, Platform::SceneObject* parent,
                                               float fadeSeconds = 0.3f);

}  // namespace Fernwick::Blocks::ShellSetup
