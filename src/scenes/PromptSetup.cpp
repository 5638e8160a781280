/*
 * Builds two inactive object trees, one for cross promotion and one for the rate prompt, and links
 * the running systems to the scenes. In both trees a manager component sits on the root, a canvas
 * of its own hangs below it, and the finished widgets are stored in the manager's fields at the
 * end. The scene components keep no pointer to a manager: they ask the engine for it when they
 * need it and carry on without one. The banner's visibility drives the layout of a scene's
 * content, while a finished game adds to the rate manager's count and a later lobby start asks for
 * the prompt.
 */
#include "scenes/PromptSetup.h"

#include <algorithm>
#include <cmath>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoManager.h"
#include "crosspromo/CrossPromoPopup.h"
#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocaleRefresher.h"
#include "game/blocks/flow/GameController.h"
#include "game/shell/ShellSetup.h"
#include "platform/EventTrigger.h"
#include "rategame/RateGameManager.h"
#include "scenes/SceneKit.h"

namespace Fernwick::Blocks::Scenes {

using namespace Quillon::Tween;
using Platform::World;

namespace {

// Layout (canvas units).
constexpr int kBannerSlots = 4;
constexpr Vector2 kSlotSize{100, 100};
constexpr float kSlotScale = 0.72f;     // icons 72 units: clear of the lobby's cards
constexpr float kSlotOffset = 8.0f;
constexpr Vector2 kPopupPicture{360, 480};
constexpr Vector2 kClose{64, 64};
constexpr Vector2 kRatePanel{420, 300};
constexpr Vector2 kWideButton{176, 64};

void Shake(SceneObject* obj, const char* id, float degrees) {
    auto* t = obj->AddComponent<TweenRotation>();
    t->m_tweenData.m_id = id;
    t->m_type = TargetType::Rect;
    t->m_rotationData = {RotationData(degrees, 0.08f, Easing::OutQuad), RotationData(-degrees, 0.16f, Easing::InOutQuad),
                         RotationData(degrees * 0.5f, 0.12f, Easing::InOutQuad), RotationData(0, 0.08f, Easing::InQuad)};
}

// A picture filled in at run time, and the press area around it.
UiImage* Picture(const SceneKit& kit, SceneObject* parent, const std::string& name, Vector2 size, bool presses) {
    // No sprite is set here, so the proportions of the later picture are unknown; preserveAspect
    // keeps it undistorted within size. With presses false the picture lets the pointer through to
    // whatever catches it around or behind.
    UiImage* image = kit.Quad(parent, name, Color::White(), {}, size);
    image->preserveAspect = true;
    image->catchesPointer = presses;
    if (presses) image->Object()->AddComponent<Platform::UiEventTrigger>();
    return image;
}

// A press: a quick squeeze and back, played by the rate manager before it acts.
void PressTween(const SceneKit& kit, SceneObject* button, const std::string& name) {
    // The id is built from the manager's own button constant, so both sides must keep using the
    // same constant and the same "onpress" prefix. The squeeze and return take 0.17 seconds
    // together.
    kit.Scale(button, "onpress" + name,
              {ScaleTo({0.88f, 0.88f}, 0.07f, Easing::OutQuad), ScaleTo({1, 1}, 0.1f, Easing::OutBack)});
}

}  // namespace

// Returns the tree still inactive. The settings are written into the manager before the widgets
// are made, and the banner and popup are handed over last, when their own fields are filled.
SceneObject* CrossPromoTemplate(World& world, SceneObject* holder, const PromoSettings& settings) {
    SceneKit kit(world);
    SceneObject* tpl = world.CreateObject("CrossPromoManager", holder);
    // Switched off before the first component is added, so that the whole tree is put together
    // under an inactive root.
    tpl->SetActive(false);
    auto* manager = tpl->AddComponent<CrossPromo::CrossPromoManager>();
    manager->m_jsonUrlAndroid = settings.urlAndroid;
    manager->m_jsonUrlIOS = settings.urlIOS;
    manager->m_loadJsonInterval = settings.intervalSeconds;
    manager->m_indexSceneBanner = settings.bannerScenes;
    manager->m_indexScenePopup = settings.popupScenes;
    SceneObject* canvas = ShellSetup::SystemCanvas(world, tpl, "CrossPromoCanvas", kCrossPromoSortOrder);

    // The strip: a soft dark band along the bottom edge; the slots ride on it.
    SceneObject* strip = kit.Node(canvas, "CrossPromoBanner", {}, {0, 100});
    UiImage* band = kit.Quad(strip, "band", Color::Rgb(0x2A1F45, 0.5f), {}, {0, kBannerBand});
    // With the anchors spread from 0 to 1, the width of 0 means "no wider than the strip", so the
    // band follows the strip's width. The pivot at the bottom makes its height grow upwards from
    // the edge.
    band->Rect().SetAnchors({0, 0}, {1, 0});
    band->Rect().pivot = {0.5f, 0};
    auto* banner = strip->AddComponent<CrossPromo::CrossPromoBanner>();
    banner->m_position = CrossPromo::CrossPromoBanner::Position::bottom;
    banner->m_scaleSize = kSlotScale;
    banner->m_offset = kSlotOffset;
    for (int i = 0; i < kBannerSlots; ++i) {
        // The slot is a clear quad that takes the press, and the picture inside lets it through.
        // The touch area therefore stays still while the picture wobbles.
        UiImage* area = kit.Quad(strip, "Slot" + std::to_string(i), Color::Clear(), {}, kSlotSize);
        area->catchesPointer = true;
        SceneObject* slot = area->Object();
        slot->AddComponent<Platform::UiEventTrigger>();
        UiImage* picture = Picture(kit, slot, "picture", kSlotSize, false);
        Shake(picture->Object(), "tw_shake1", 12);
        // The second wobble is weaker and, being negative, starts to the other side. Both sit on
        // the same picture, so their ids have to differ.
        Shake(picture->Object(), "tw_shake2", -9);
        auto* icon = slot->AddComponent<CrossPromo::BannerIcon>();
        icon->m_image = picture;
        icon->m_placeHolder = &picture->Rect();
        // A slot starts hidden because it has no picture yet.
        slot->SetActive(false);
        banner->m_icons.push_back(icon);
    }

    // The popup: a dim backdrop that swallows presses, the picture, its close button.
    SceneObject* pop = kit.Node(canvas, "CrossPromoPopup", {0, 10}, kPopupPicture);
    pop->AddComponent<Platform::UiAlphaGroup>();
    // The backdrop is a child of the popup, which is no larger than its picture, so stretching it
    // would cover just that. A fixed 4000 units reaches 2000 to either side of the popup's centre,
    // far past the 960 units of the design height.
    UiImage* dim = kit.Quad(pop, "dim", kDim, {}, {4000, 4000});
    dim->catchesPointer = true;
    UiImage* pictureImage = Picture(kit, pop, "picture", kPopupPicture, true);
    auto* pictureIcon = pictureImage->Object()->AddComponent<CrossPromo::PopupIcon>();
    pictureIcon->m_image = pictureImage;
    // The button gets a size and a centred pivot but no position of its own here; its rect is
    // passed to the popup as m_closeButton.
    SceneObject* close = kit.Button(pop, "close", "btn_close", {}, kClose);
    close->Rect().pivot = {0.5f, 0.5f};
    auto* popup = pop->AddComponent<CrossPromo::CrossPromoPopup>();
    popup->m_icon = pictureIcon;
    popup->m_closeButton = &close->Rect();
    popup->m_scaleSize = 1.0f;

    manager->m_banner = banner;
    manager->m_popup = popup;
    return tpl;
}

// Two switches keep the prompt hidden: the root is inactive, and so is the view inside it.
// Activating the root alone leaves the panel unseen until the view is activated too. The backdrop,
// the panel and the stars share the id "tw_show", so that one id names the whole entrance.
SceneObject* RatePromptTemplate(World& world, SceneObject* holder, const RatePromptSettings& settings) {
    SceneKit kit(world);
    SceneObject* tpl = world.CreateObject("RateGameManager", holder);
    tpl->SetActive(false);
    auto* manager = tpl->AddComponent<RateGameSystem::RateGameManager>();
    manager->m_showCounter = settings.showCounter;
    manager->m_rateGameUrlAndroid = settings.storeAndroid;
    manager->m_rateGameUrlIOS = settings.storeIOS;
    SceneObject* canvas = ShellSetup::SystemCanvas(world, tpl, "RatePromptCanvas", kRatePromptSortOrder);

    SceneObject* view = kit.Stretched(canvas, "RatePrompt");
    view->AddComponent<Platform::UiAlphaGroup>();
    UiImage* dim = kit.Quad(view, "dim", kDim, {}, {});
    dim->Rect().Stretch();
    dim->catchesPointer = true;
    // The first step lasts 0 seconds and sets the start value, so a repeated show begins from
    // transparent again. "tw_hide" has just such a step and therefore hides at once.
    kit.Fade(view, "tw_show", {FadeTo(0, 0, Easing::Linear), FadeTo(1, 0.18f, Easing::OutQuad)});
    kit.Fade(view, "tw_hide", {FadeTo(0, 0, Easing::Linear)});

    UiImage* panel = kit.Image(view, "panel", "panel_small", {0, 20}, kRatePanel);
    panel->catchesPointer = true;
    SceneObject* p = panel->Object();
    kit.Scale(p, "tw_show", {ScaleTo({0.7f, 0.7f}, 0, Easing::Linear), ScaleTo({1, 1}, 0.3f, Easing::OutBack)});
    SceneKit::Localize(kit.Text(p, "title", kRateTitle.text, {0, 100}, {340, 44}, 29, TextStyle::InkBold), kRateTitle.id);
    for (int i = 0; i < 5; ++i) {
        // The stars stand at x = -100, -50, 0, 50 and 100. Their delays run from 0.15 to 0.39
        // seconds, so the last one is full size after 0.64 seconds.
        UiImage* star = kit.Image(p, "star" + std::to_string(i), "star_big", {-100.0f + 50.0f * static_cast<float>(i), 44},
                                  {46, 46});
        // Scale 0 keeps a star unseen until its own delay has passed; the tween has no step that
        // would set this start value.
        star->Object()->Rect().localScale = {0, 0};
        kit.Scale(star->Object(), "tw_show", {ScaleTo({1, 1}, 0.25f, Easing::OutBack, 0.15f + 0.06f * static_cast<float>(i))});
    }
    UiText* body = kit.Text(p, "body", kRateBody.text, {0, -14}, {380, 60}, 21, TextStyle::Ink);
    // Must come before Localize(), which reads wrap to decide whether the label may shrink
    // instead.
    body->wrap = true;
    SceneKit::Localize(body, kRateBody.id);

    SceneObject* yes = kit.Button(p, "yes", "btn_wide_green", {92, -92}, kWideButton);
    SceneKit::Localize(kit.Text(yes, "label", kRateYes.text, {0, 3}, kWideButton, 26, TextStyle::Title), kRateYes.id);
    SceneObject* no = kit.Button(p, "no", "btn_wide_pink", {-92, -92}, kWideButton);
    SceneKit::Localize(kit.Text(no, "label", kRateNo.text, {0, 3}, kWideButton, 22, TextStyle::Title), kRateNo.id);
    // The centre lies 14 units inside the panel's top right corner, at (196, 136). Half the button
    // is 32 units, so it stands out 18 units past both edges.
    SceneObject* close = kit.Button(p, "close", "btn_close", {kRatePanel.x / 2 - 14, kRatePanel.y / 2 - 14}, kClose);
    PressTween(kit, yes, RateGameSystem::RateGameManager::kYes);
    PressTween(kit, no, RateGameSystem::RateGameManager::kNo);
    PressTween(kit, close, RateGameSystem::RateGameManager::kClose);

    manager->m_viewObj = view;
    manager->m_buttonYes = yes;
    manager->m_buttonNo = no;
    manager->m_buttonClose = close;
    view->AddComponent<Quillon::Locale::LocaleRefresher>();  // a system's panel: no scene fills it
    view->SetActive(false);
    return tpl;
}

// Eases m_current towards the wanted room and lays the content out from it. Example with a 540 x
// 960 parent, the same design size and 84 units of room: free is 876 and s is 0.9125, so the
// content is 876 units high. Moved up by 84 - 480 + 438 = 42, its bottom edge lies exactly 84
// units above the parent's.
void BannerRoom::OnFrame(float dt) {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* promo = engine ? engine->GetSystem<CrossPromo::CrossPromoManager>() : nullptr;
    const float target = promo && promo->m_banner && promo->m_banner->IsVisible() ? m_room : 0.0f;
    if (target == 0.0f && m_current == 0.0f) return;  // no banner: the layout is the scene's own
    // Covers a share of the remaining distance, about a fifth at 60 frames a second. The cap at 1
    // stops a long frame from overshooting.
    m_current += (target - m_current) * std::min(1.0f, dt * 12.0f);
    // Easing by shares never quite arrives. The snap gives an exact 0 after the banner has gone;
    // that frame still restores the layout, and the next one takes the early return.
    if (std::fabs(target - m_current) < 0.5f) m_current = target;
    const SceneObject* parent = Object()->Parent();
    auto* fit = GetComponent<FitScale>();
    if (!parent || !fit) return;
    const Vector2 area = parent->Rect().Size();
    // At least 1, because it is the divisor below.
    const float free = std::max(1.0f, area.y - m_current);
    // FitScale measures against the full parent, so the design height is enlarged by the same
    // ratio by which the free height is smaller: 960 becomes about 1052 in the example.
    fit->m_size = {m_size.x, m_size.y * area.y / free};
    const float s = std::min({1.0f, area.x / m_size.x, free / m_size.y});
    // Not below 0: content that already has enough space under it stays centred. In a parent 1200
    // high, 960 units at scale 1 leave 120 below, and 84 - 600 + 480 = -36 becomes 0.
    Rect().anchoredPosition.y = std::max(0.0f, m_current - area.y / 2 + m_size.y / 2 * s);
}

void RateCountOnGameEnd::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_game, "m_game"); }

void RateCountOnGameEnd::OnFrame(float) {
    if (m_counted || !m_game || !m_game->IsEnded()) return;
    // Set before the manager is looked up, so a missing engine or manager uses up the count as
    // well. It is not reset, which limits this component to one count however long the ended game
    // stays on screen.
    m_counted = true;
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    if (auto* rate = engine ? engine->GetSystem<RateGameSystem::RateGameManager>() : nullptr) rate->AddCount();
}

// Asks once, when the component starts. It does not check that a game was played, so it belongs
// only on a lobby that is entered again.
void RatePromptOnReturn::OnStart() {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    if (auto* rate = engine ? engine->GetSystem<RateGameSystem::RateGameManager>() : nullptr) rate->Show(true);
}

}  // namespace Fernwick::Blocks::Scenes
