// What every scene builder uses: objects with rects, pictures, labels, buttons and
// tween components in one call each, and the reference canvas. The layout
// components that keep the 540 x 960 design whole in any window are the
// framework's (framework/ui/Layout.h).
//
//   SceneKit kit(world);
//   SceneObject* canvas = kit.Canvas("Canvas");
//   UiImage* bg = kit.Image(canvas, "Background", "lobby_background", {}, {540, 960});
//   bg->Object()->AddComponent<CoverFit>();
//   SceneObject* play = kit.Button(canvas, "Play", "btn_play", {0, -300}, {100, 100});
//   SceneKit::OnClick(play, [] { ... });
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/locale/LocaleText.h"
#include "framework/tween/TweenComponents.h"
#include "framework/ui/Layout.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "platform/Graphics.h"
#include "platform/World.h"

namespace Fernwick::Blocks::Scenes {

using Platform::Color;
using Platform::SceneObject;
using Platform::UiImage;
using Platform::UiText;
using Platform::Vector2;

// The design canvas every scene is laid out on.
inline constexpr Vector2 kReference = Quillon::UI::kDesignSize;

// Shared colours of text on the generated art.
inline constexpr Color kInk = Color::Rgb(0x3B2F5E);
inline constexpr Color kInkShadow = Color::Rgb(0x2A1F45, 0.45f);
inline constexpr Color kDim = Color::Rgb(0x140F26, 0.7f);

enum class TextStyle {
    Number,  // white, bold, dark outline and shadow: reads on any background
    Title,   // white, bold, dark outline
    Ink,     // dark ink on light panels
    InkBold,
    Light,   // white with a soft shadow
    Panel,   // a big number on a light panel: coloured, bold, soft shadow (set its colour)
};

// The layout helpers live in the framework's UI layer (framework/ui/Layout.h).
using Quillon::UI::CentreUnder;
using Quillon::UI::ColumnFit;
using Quillon::UI::CoverFit;
using Quillon::UI::FitScale;
using Quillon::UI::IconLabelRow;
using Quillon::UI::KeepInside;
using Quillon::UI::ScaledOffset;
using Quillon::UI::SpanWidthOf;
using Quillon::UI::TiledCover;

// Shows m_shown exactly while m_target is active (a hint beside the tutorial hand).
class ShowWhileActive : public Platform::Component<ShowWhileActive> {
public:
    SceneObject* m_target = nullptr;
    SceneObject* m_shown = nullptr;
    void OnStart() override { Apply(); }
    void OnFrame(float) override { Apply(); }
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(m_target, "m_target");
        v.Ref(m_shown, "m_shown");
    }
    void Apply();
};

class SceneKit {
public:
    explicit SceneKit(Platform::World& world) : m_world(world) {}

    Platform::World& World() const { return m_world; }
    // The picture by name; null without an asset store (a bare test world).
    Platform::SpritePtr Sprite(const std::string& name) const;

    // A root canvas on the reference, matching height.
    SceneObject* Canvas(const std::string& name, int sortOrder = 0) const;
    SceneObject* Node(SceneObject* parent, const std::string& name, Vector2 pos = {}, Vector2 size = {0, 0}) const;
    // A child filling its parent.
    SceneObject* Stretched(SceneObject* parent, const std::string& name) const;
    // A picture that lets the pointer through.
    UiImage* Image(SceneObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                   Vector2 size, Color tint = Color::White()) const;
    // A full-window background of a 540 x 960 picture (TiledCover): height fit,
    // mirrored copies to the sides of a wide window.
    SceneObject* Backdrop(SceneObject* canvas, const std::string& sprite) const;
    // An invisible child that widens a button's touch area to at least minSize (its
    // own units) around its centre: a finger needs about 44 CSS pixels, kMinTouch units
    // at scale 1 on a 360-pixel-wide phone.
    static constexpr float kMinTouch = 66.0f;
    void TouchArea(SceneObject* button, Vector2 size, Vector2 minSize) const;
    // A plain quad.
    UiImage* Quad(SceneObject* parent, const std::string& name, Color color, Vector2 pos, Vector2 size) const;
    UiText* Text(SceneObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size,
                 float fontSize, TextStyle style = TextStyle::Number) const;
    // A label whose text is the locale tables' text of textId, filled when the scene
    // starts and on every language change; drawn smaller when a translation is too wide.
    UiText* LocText(SceneObject* parent, const std::string& name, const std::string& textId, Vector2 pos,
                    Vector2 size, float fontSize, TextStyle style = TextStyle::Number) const;
    // Makes an existing label localised.
    static Quillon::Locale::LocaleText* Localize(UiText* text, const std::string& textId);
    // A picture that catches the pointer and has an event trigger.
    SceneObject* Button(SceneObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                        Vector2 size) const;
    // A click on the object (press and release over it) runs fn.
    static void OnClick(SceneObject* obj, std::function<void()> fn);

    // A particle emitter of one kind over `area` units, its particles taking one of the
    // pictures at random (at their native size).
    BlocksParticleController* Emitter(SceneObject* parent, const std::string& name, ParticleType type,
                                      const std::vector<std::string>& sprites, int total, bool loop, Vector2 pos,
                                      Vector2 area) const;

    // The tutorial's hand picture under `space` (hidden; its pivot is the point it
    // shows, its fingertip `clearance` units below: past the half height of what it
    // drags) and the localised hint under `hintParent`, shown exactly while the hand is.
    UiImage* TutorialHand(SceneObject* space, SceneObject* hintParent, const std::string& hintId, Vector2 hintPos,
                          Vector2 hintSize, float clearance) const;

    // An icon and a number centred side by side under parent (the number's text is set later).
    UiText* IconNumber(SceneObject* parent, const std::string& name, const std::string& icon, Vector2 iconSize,
                       Vector2 pos, float fontSize, TextStyle style) const;

    // Tween components on obj (target: its rect, or its image / alpha group for fades).
    Quillon::Tween::TweenScale* Scale(SceneObject* obj, const std::string& id,
                                      std::vector<Quillon::Tween::ScaleData> steps,
                                      Quillon::Tween::LoopData loop = {}) const;
    Quillon::Tween::TweenMove* Move(SceneObject* obj, const std::string& id, std::vector<Quillon::Tween::MoveData> steps,
                                    Quillon::Tween::LoopData loop = {}) const;
    Quillon::Tween::TweenRotation* Spin(SceneObject* obj, const std::string& id, float degreesPerTurn, float seconds) const;
    Quillon::Tween::TweenFade* Fade(SceneObject* obj, const std::string& id, std::vector<Quillon::Tween::FadeData> steps,
                                    Quillon::Tween::TargetType target = Quillon::Tween::TargetType::AlphaGroup,
                                    Quillon::Tween::LoopData loop = {}) const;

private:
    Platform::World& m_world;
};

// Small steps of the tween helpers.
Quillon::Tween::ScaleData ScaleTo(Vector2 scale, float seconds, Quillon::Tween::Easing ease, float delay = 0.0f);
Quillon::Tween::MoveData MoveTo(Vector2 pos, float seconds, Quillon::Tween::Easing ease, float delay = 0.0f);
Quillon::Tween::FadeData FadeTo(float alpha, float seconds, Quillon::Tween::Easing ease, float delay = 0.0f);

}  // namespace Fernwick::Blocks::Scenes
