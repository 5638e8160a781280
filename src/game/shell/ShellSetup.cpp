/*
 * Builds the object trees of three system templates: ads, the blocks system and the scene
 * transition. Each function makes a root, sets it inactive, then adds components and children and
 * links them by pointer. The ad panel and the transition cover each get a canvas from
 * SystemCanvas, which differ in name and draw order only. The caller gets the root back to
 * register or fill in further.
 */
#include "game/shell/ShellSetup.h"

#include "framework/monetization/Monetization.h"
#include "framework/monetization/PretendVideoAdNetwork.h"
#include "framework/tween/TweenComponents.h"
#include "game/shell/BlocksSystem.h"
#include "platform/Graphics.h"
#include "scenetransition/SceneTransitionManager.h"

namespace Fernwick::Blocks::ShellSetup {

using Platform::SceneObject;
using Platform::World;

SceneObject* SystemCanvas(World& world, SceneObject* parent, const char* name, int sortOrder) {
    SceneObject* canvas = world.CreateObject(name, parent);
    canvas->AddComponent<Platform::UiCanvas>()->sortOrder = sortOrder;
    auto* scaler = canvas->AddComponent<Platform::UiScaler>();
    scaler->referenceResolution = Platform::kDesignSize;
    scaler->matchWidthOrHeight = 1.0f;
    return canvas;
}

SceneObject* AdSystemTemplate(World& world, SceneObject* parent, float pretendVideoSeconds, bool pretendHasFill) {
    SceneObject* tpl = world.CreateObject("AdSystem", parent);
    tpl->SetActive(false);
    tpl->AddComponent<Quillon::Monetization::AdSystem>();
    world.CreateObject("AdRewardManager", tpl)->AddComponent<Quillon::Monetization::AdRewardManager>();

    SceneObject* net = world.CreateObject("PretendVideoAdNetwork", tpl);
    auto* pretend = net->AddComponent<Quillon::Pretend::PretendVideoAdNetwork>();
    pretend->m_duration = pretendVideoSeconds;
    pretend->m_hasFill = pretendHasFill;
    // The ad canvas has order 1000 against the transition's 900, so the panel lies above the cover
    // when both are up.
    pretend->BuildPanel(*SystemCanvas(world, net, "PretendAdCanvas", kAdSortOrder));
    return tpl;
}

SceneObject* BlocksSystemTemplate(World& world, SceneObject* parent) {
    SceneObject* tpl = world.CreateObject("BlocksSystem", parent);
    tpl->SetActive(false);
    tpl->AddComponent<BlocksSystem>();
    return tpl;
}

SceneObject* SceneTransitionTemplate(World& world, SceneObject* parent, float fadeSeconds) {
    using namespace Quillon::Tween;
    SceneObject* tpl = world.CreateObject("SceneTransitionManager", parent);
    tpl->SetActive(false);
    auto* manager = tpl->AddComponent<SceneTransition::SceneTransitionManager>();

    SceneObject* canvas = SystemCanvas(world, tpl, "SceneTransitionCanvas", kTransitionSortOrder);
    SceneObject* cover = world.CreateObject("SceneTransitionCover", canvas);
    cover->Rect().Stretch();
    // The image's own alpha fades, so it catches presses from the first frame of the show.
    cover->AddComponent<Platform::UiImage>()->color = Platform::Color::Rgb(0x1B2433, 0.0f);

    // Both tweens sit on the one cover and drive the same image alpha, show toward 1 and hide
    // toward 0; their m_id tells them apart. The cover starts at alpha 0, so the first show begins
    // from fully clear.
    auto* show = cover->AddComponent<TweenFade>();
    show->m_tweenData.m_id = "tw_show";
    show->m_type = TargetType::Image;
    show->m_fadeData = {FadeData(1.0f, fadeSeconds, Easing::OutQuad)};
    auto* hide = cover->AddComponent<TweenFade>();
    hide->m_tweenData.m_id = "tw_hide";
    hide->m_type = TargetType::Image;
    hide->m_fadeData = {FadeData(0.0f, fadeSeconds, Easing::InQuad)};

    auto* view = cover->AddComponent<SceneTransition::SceneTransitionView>();
    view->m_mainView = cover;
    // The manager reaches the cover through this view, and both lie inside the template's own
    // tree.
    manager->m_view = view;
    return tpl;
}

}  // namespace Fernwick::Blocks::ShellSetup
