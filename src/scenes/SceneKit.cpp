/*
 * Turns the repeated work of building a scene into single calls: a helper creates an object, adds
 * its components, fills their fields and returns the part the caller is likely to adjust. The
 * helpers build on one another, from a bare node to pictures and labels, and from those to
 * buttons, localised texts and composite rows. Pictures let the pointer through unless a helper or
 * the caller turns catching on. Tween helpers just store steps under an id and start nothing
 * themselves. The kit holds no state but a reference to the world, which must outlive it.
 */
#include "scenes/SceneKit.h"

#include <algorithm>

#include "platform/AssetStore.h"
#include "platform/EventTrigger.h"

namespace Fernwick::Blocks::Scenes {

using namespace Quillon::Tween;

// Gives null for an empty name as well as without a store, so callers can pass "no picture"
// straight through.
Platform::SpritePtr SceneKit::Sprite(const std::string& name) const {
    Platform::AssetStore* assets = m_world.GetServices().assets;
    return assets && !name.empty() ? assets->GetSprite(name) : nullptr;
}

// Matching by height fixes the canvas at 960 units high and lets its width vary: a 1200 x 800
// window has a scale of 0.833 and is 1440 units wide. Content beyond the middle 540 units may
// therefore be out of view in a narrow window.
SceneObject* SceneKit::Canvas(const std::string& name, int sortOrder) const {
    SceneObject* canvas = m_world.CreateObject(name);
    canvas->AddComponent<Platform::UiCanvas>()->sortOrder = sortOrder;
    auto* scaler = canvas->AddComponent<Platform::UiScaler>();
    scaler->referenceResolution = kReference;
    scaler->matchWidthOrHeight = 1.0f;
    // Applied at once, so that the canvas is scaled before children are added and measured against
    // it.
    scaler->Apply();
    return canvas;
}

// Anchors and pivot keep their defaults. While the anchors coincide, size is the real size; once a
// caller spreads them, it becomes an addition to the span between them.
SceneObject* SceneKit::Node(SceneObject* parent, const std::string& name, Vector2 pos, Vector2 size) const {
    SceneObject* o = m_world.CreateObject(name, parent);
    o->Rect().anchoredPosition = pos;
    o->Rect().sizeDelta = size;
    return o;
}

SceneObject* SceneKit::Stretched(SceneObject* parent, const std::string& name) const {
    SceneObject* o = m_world.CreateObject(name, parent);
    o->Rect().Stretch();
    return o;
}

UiImage* SceneKit::Image(SceneObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                         Vector2 size, Color tint) const {
    UiImage* img = Node(parent, name, pos, size)->AddComponent<UiImage>();
    img->sprite = Sprite(sprite);
    img->color = tint;
    // Decoration must not take presses meant for a button behind it. Button() switches this back
    // on for its own picture.
    img->catchesPointer = false;
    return img;
}

SceneObject* SceneKit::Backdrop(SceneObject* canvas, const std::string& sprite) const {
    SceneObject* root = Stretched(canvas, "background");
    // Seven tiles reach across a window up to four times as wide as it is tall.
    constexpr int kTiles = 7;
    std::vector<UiImage*> tiles;
    // The tiles all start in the centre at the reference size; placing them is left to TiledCover.
    // The first is the middle one, and the order of the list must keep it so.
    for (int i = 0; i < kTiles; ++i) tiles.push_back(Image(root, i == 0 ? "middle" : "side", sprite, {}, kReference));
    auto* fit = root->AddComponent<TiledCover>();
    fit->m_aspectSize = kReference;
    fit->m_tiles = tiles;
    // Comes after m_aspectSize and m_tiles are set, since it works from both.
    fit->Apply();
    return root;
}

// Has no sprite, just a colour. With a clear colour and catchesPointer turned on by the caller it
// serves as an invisible press area.
UiImage* SceneKit::Quad(SceneObject* parent, const std::string& name, Color color, Vector2 pos, Vector2 size) const {
    UiImage* img = Node(parent, name, pos, size)->AddComponent<UiImage>();
    img->color = color;
    img->catchesPointer = false;
    return img;
}

// Widens the two axes separately: 44 x 80 with a minimum of 66 x 66 becomes 66 x 80. Sizes are in
// the button's own units, so a button drawn at scale 0.5 needs a minimum of 132 to offer 66 on the
// canvas.
void SceneKit::TouchArea(SceneObject* button, Vector2 size, Vector2 minSize) const {
    const Vector2 area{std::max(size.x, minSize.x), std::max(size.y, minSize.y)};
    // Exact comparison works here, because max returns one of its inputs unchanged. A button that
    // is large enough gets no extra child.
    if (area == size) return;
    UiImage* hit = Quad(button, "touch_area", Color::Clear(), {}, area);
    hit->catchesPointer = true;  // its button's trigger takes the tap
}

// Compares first, so SetActive is called just on a change and not in every frame. It reads the
// target's own switch, so an inactive parent above the target does not count. With either pointer
// null nothing happens.
void ShowWhileActive::Apply() {
    if (m_target && m_shown && m_shown->ActiveSelf() != m_target->ActiveSelf()) m_shown->SetActive(m_target->ActiveSelf());
}

// Returns the hidden hand; the caller moves and activates it, and the hint follows. The hint has a
// parent and place of its own, so it stays put while the hand travels.
UiImage* SceneKit::TutorialHand(SceneObject* space, SceneObject* hintParent, const std::string& hintId, Vector2 hintPos,
                                Vector2 hintSize, float clearance) const {
    // The picture's fingertip sits 30 px from its left and 18 px from its top; it
    // touches `clearance` below the point shown, so the hand hides neither the piece
    // it drags nor the cells it aims at.
    constexpr Vector2 kHandSize{120, 130};
    // A pivot is a fraction of the size and may lie outside 0 to 1. The fingertip is 112 units
    // above the picture's bottom; with a clearance of 40 the pivot is at 152 / 130 = 1.17, above
    // the picture, and the tip stays 40 units below the point shown.
    const Vector2 kHandPivot{30.0f / kHandSize.x, (kHandSize.y - 18.0f + clearance) / kHandSize.y};
    UiImage* hand = Image(space, "TutorialHand", "tutorial_hand", {}, kHandSize);
    hand->Rect().pivot = kHandPivot;
    hand->Object()->SetActive(false);
    UiText* hint = LocText(hintParent, "TutorialHint", hintId, hintPos, hintSize, 24, TextStyle::Number);
    hint->Object()->SetActive(false);
    // Sits on space and not on the hand, which starts switched off and is the very object being
    // watched.
    auto* show = space->AddComponent<ShowWhileActive>();
    show->m_target = hand->Object();
    show->m_shown = hint->Object();
    return hand;
}

// The label is empty until the locale component fills it. Since Localize() has already run, a
// caller that sets wrap on the result must also clear shrinkToFit.
UiText* SceneKit::LocText(SceneObject* parent, const std::string& name, const std::string& textId, Vector2 pos,
                          Vector2 size, float fontSize, TextStyle style) const {
    UiText* t = Text(parent, name, "", pos, size, fontSize, style);
    Localize(t, textId);
    return t;
}

// Leaves the current text in place, so a label can hold a readable default until it is filled.
// Adds a component on every call, so call it once for a label.
Quillon::Locale::LocaleText* SceneKit::Localize(UiText* text, const std::string& textId) {
    auto* loc = text->Object()->AddComponent<Quillon::Locale::LocaleText>();
    loc->m_text = text;
    loc->m_textId = textId;
    // A wrapping label takes more lines, a single line gets smaller. This is read once, so wrap
    // has to be set beforehand.
    text->shrinkToFit = !text->wrap;
    return loc;
}

// A style sets just the fields it needs, and the others keep the component's defaults. Widths are
// worked out from fontSize here, so changing the size later does not adjust them.
UiText* SceneKit::Text(SceneObject* parent, const std::string& name, const std::string& text, Vector2 pos,
                       Vector2 size, float fontSize, TextStyle style) const {
    UiText* t = Node(parent, name, pos, size)->AddComponent<UiText>();
    t->text = text;
    t->fontSize = fontSize;
    switch (style) {
        case TextStyle::Number:
            t->bold = true;
            t->color = Color::White();
            t->outlineColor = kInk;
            // The minimum keeps the outline visible on small text: size 24 would give 1.44 and
            // gets 1.5, size 40 gets 2.4. The shadow below works alike with a minimum of 2, and
            // its negative y points down.
            t->outlineWidth = std::max(1.5f, fontSize * 0.06f);
            t->shadowColor = kInkShadow;
            t->shadowOffset = {0.0f, -std::max(2.0f, fontSize * 0.06f)};
            break;
        case TextStyle::Title:
            t->bold = true;
            t->color = Color::White();
            t->outlineColor = kInk.WithAlpha(0.85f);
            t->outlineWidth = std::max(1.5f, fontSize * 0.05f);
            break;
        case TextStyle::Ink: t->color = kInk; break;
        case TextStyle::InkBold:
            t->bold = true;
            t->color = kInk;
            break;
        case TextStyle::Panel:
            t->bold = true;
            // A starting colour; callers replace it on the returned label.
            t->color = kInk;
            t->shadowColor = Color::Rgb(0x000000, 0.18f);
            t->shadowOffset = {0.0f, -std::max(2.0f, fontSize * 0.05f)};
            break;
        case TextStyle::Light:
            t->bold = true;
            t->color = Color::White();
            t->shadowColor = kInkShadow;
            t->shadowOffset = {0.0f, -2.0f};
            break;
    }
    return t;
}

// The trigger has no handler yet. One is added by OnClick() or by the system that is given the
// button.
SceneObject* SceneKit::Button(SceneObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                              Vector2 size) const {
    UiImage* img = Image(parent, name, sprite, pos, size);
    img->catchesPointer = true;
    img->Object()->AddComponent<Platform::UiEventTrigger>();
    return img->Object();
}

// Reuses a trigger that is already there, so it works on a Button() and on a plain object. It does
// not turn catchesPointer on, which an Image() or Quad() still needs. What fn captures by
// reference must live as long as the trigger, and fn must not be empty, as calling an empty
// function throws.
void SceneKit::OnClick(SceneObject* obj, std::function<void()> fn) {
    auto* trigger = obj->GetComponent<Platform::UiEventTrigger>();
    if (!trigger) trigger = obj->AddComponent<Platform::UiEventTrigger>();
    trigger->On(Platform::PointerEventType::Click, "scene", [fn = std::move(fn)](const Platform::PointerEvent&) { fn(); });
}

BlocksParticleController* SceneKit::Emitter(SceneObject* parent, const std::string& name, ParticleType type,
                                            const std::vector<std::string>& sprites, int total, bool loop, Vector2 pos,
                                            Vector2 area) const {
    SceneObject* obj = Node(parent, name, pos, area);
    auto* emitter = obj->AddComponent<BlocksParticleController>();
    emitter->m_type = type;
    // A name without a picture still adds its null entry, so the list keeps the length and order
    // of sprites.
    for (const std::string& s : sprites) emitter->m_sprites.push_back(Sprite(s));
    emitter->m_total = total;
    emitter->m_isLoop = loop;
    // The template particle carries the first picture. The test for an empty list is needed
    // because front() on an empty vector is undefined; the empty name then gives a template
    // without a sprite.
    emitter->m_template = Image(obj, "particle", sprites.empty() ? std::string() : sprites.front(), {}, {24, 24})->Object();
    return emitter;
}

// Icon and text both start at the row's centre, and IconLabelRow sets them side by side. At size
// 20 the text box is 120 x 26, the gap is 5, and the row is 120 wider than the icon. The returned
// label is the child "score", whatever name the row has.
UiText* SceneKit::IconNumber(SceneObject* parent, const std::string& name, const std::string& icon, Vector2 iconSize,
                             Vector2 pos, float fontSize, TextStyle style) const {
    SceneObject* row = Node(parent, name, pos, {iconSize.x + fontSize * 6.0f, std::max(iconSize.y, fontSize * 1.3f)});
    UiImage* image = Image(row, "icon", icon, {}, iconSize);
    UiText* text = Text(row, "score", "0", {}, {fontSize * 6.0f, fontSize * 1.3f}, fontSize, style);
    auto* layout = row->AddComponent<IconLabelRow>();
    layout->m_icon = &image->Rect();
    layout->m_text = text;
    layout->m_gap = std::max(4.0f, fontSize * 0.25f);
    return text;
}

// Adds a new component per call, so one object can carry several tweens, told apart by id. The
// steps are kept in the order given.
TweenScale* SceneKit::Scale(SceneObject* obj, const std::string& id, std::vector<ScaleData> steps, LoopData loop) const {
    auto* t = obj->AddComponent<TweenScale>();
    t->m_tweenData.m_id = id;
    t->m_type = TargetType::Rect;
    t->m_scaleData = std::move(steps);
    t->m_loopData = loop;
    return t;
}

TweenMove* SceneKit::Move(SceneObject* obj, const std::string& id, std::vector<MoveData> steps, LoopData loop) const {
    auto* t = obj->AddComponent<TweenMove>();
    t->m_tweenData.m_id = id;
    t->m_type = TargetType::Rect;
    t->m_moveData = std::move(steps);
    t->m_loopData = loop;
    return t;
}

TweenRotation* SceneKit::Spin(SceneObject* obj, const std::string& id, float degreesPerTurn, float seconds) const {
    auto* t = obj->AddComponent<TweenRotation>();
    t->m_tweenData.m_id = id;
    t->m_type = TargetType::Rect;
    // Linear, so that the speed does not dip where one turn meets the next; the loop count of -1
    // repeats it without end. The sign of degreesPerTurn sets the direction.
    t->m_rotationData = {RotationData(degreesPerTurn, seconds, Easing::Linear)};
    t->m_loopData = LoopData(-1);
    return t;
}

// Does not add what it fades: with the default target the caller puts a UiAlphaGroup on obj, as
// the rate prompt's view does.
TweenFade* SceneKit::Fade(SceneObject* obj, const std::string& id, std::vector<FadeData> steps, TargetType target,
                          LoopData loop) const {
    auto* t = obj->AddComponent<TweenFade>();
    t->m_tweenData.m_id = id;
    t->m_type = target;
    t->m_fadeData = std::move(steps);
    t->m_loopData = loop;
    return t;
}

// A step of 0 seconds serves to set a start value before the steps that follow it.
ScaleData ScaleTo(Vector2 scale, float seconds, Easing ease, float delay) { return ScaleData(scale, seconds, ease, delay); }
// Passes TweenType::To, so pos is the position to reach and not an offset from the current one.
MoveData MoveTo(Vector2 pos, float seconds, Easing ease, float delay) {
    return MoveData(pos, seconds, TweenType::To, ease, delay);
}
FadeData FadeTo(float alpha, float seconds, Easing ease, float delay) { return FadeData(alpha, seconds, ease, delay); }

}  // namespace Fernwick::Blocks::Scenes
