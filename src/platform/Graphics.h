// Drawable UI components, canvases and alpha groups.
#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Platform {

// A picture in the asset store. Pixels stay in the store; renderers make textures.
struct SpriteAsset;
struct Sprite {
    std::string name;
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::shared_ptr<const SpriteAsset> asset;  // null for a missing picture (drawn as a plain quad)
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Common base of everything that draws and can catch the pointer: pictures and text.
class UiGraphic : public SceneComponent {
public:
    Color color = Color::White();
    bool catchesPointer = true;

    // The graphic a component is, if it is one.
    static const UiGraphic* Of(const SceneComponent* c) { return IsGraphic(c) ? static_cast<const UiGraphic*>(c) : nullptr; }
    static UiGraphic* Of(SceneComponent* c) { return IsGraphic(c) ? static_cast<UiGraphic*>(c) : nullptr; }

private:
    static bool IsGraphic(const SceneComponent* c) {
        const ComponentKind k = c ? c->Kind() : ComponentKind::Other;
        return k == ComponentKind::Image || k == ComponentKind::Text;
    }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageType { Simple, Filled };

class UiImage final : public Component<UiImage, UiGraphic> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Image;
    ComponentKind Kind() const override { return kKind; }
    SpritePtr sprite;  // none: a solid quad
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;        // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Picture pixels as canvas units.
    Vector2 NativeSize() const { return sprite ? Vector2{float(sprite->width), float(sprite->height)} : Vector2{}; }
    void SetNativeSize() { if (sprite) Rect().SetSize(NativeSize()); }
    // Where the picture is drawn in local space: the rect, or with preserveAspect the
    // picture's aspect fitted inside it about the pivot.
    Platform::Rect DrawnRect() const;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class UiText final : public Component<UiText, UiGraphic> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Text;
    ComponentKind Kind() const override { return kKind; }
    UiText() { catchesPointer = false; }
    std::string text;  // UTF-8, already shaped and in visual order
    float fontSize = 28.0f;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    // Right-to-left text (already in visual order): the alignment mirrors and
    // wrapped lines are taken from the right end.
    bool rightToLeft = false;
    // A single line wider than the rect is drawn smaller so it fits (translations).
    bool shrinkToFit = false;
    Color outlineColor = Color::Clear();  // alpha 0: no outline
    float outlineWidth = 2.0f;            // canvas units
    Color shadowColor = Color::Clear();   // alpha 0: no shadow
    Vector2 shadowOffset{2.0f, -3.0f};    // canvas units, y up
};

// Multiplies alpha down the tree; can stop its subtree from catching the pointer.
class UiAlphaGroup final : public Component<UiAlphaGroup> {
public:
    static constexpr ComponentKind kKind = ComponentKind::AlphaGroup;
    ComponentKind Kind() const override { return kKind; }
    float alpha = 1.0f;
    bool interactable = true;   // false: triggers below receive no events
    bool blocksPointer = true;  // false: graphics below are never hit
};

// Clips drawing and hits of the descendants to this object's rect.
class UiMask final : public Component<UiMask> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Mask;
    ComponentKind Kind() const override { return kKind; }
    bool showGraphic = true;  // whether this object's own graphic is drawn
};

// A top-level object that lays its children out in canvas units.
class UiCanvas final : public Component<UiCanvas> {
public:
    static constexpr ComponentKind kKind = ComponentKind::Canvas;
    ComponentKind Kind() const override { return kKind; }
    int sortOrder = 0;
    float Scale() const { return Object() ? Object()->Rect().localScale.x : 1.0f; }
};

enum class ScaleMode { MatchWidthOrHeight, Expand, Shrink };

// Sizes its canvas from the screen: scale s, canvas size = screen / s.
class UiScaler : public Component<UiScaler> {
public:
    Vector2 referenceResolution = kDesignSize;
    float matchWidthOrHeight = 1.0f;

    ScaleMode Mode() const { return m_mode; }
    void SetMode(ScaleMode mode);  // re-lays the canvas at once
    static float ScaleFor(Vector2 screen, Vector2 reference, ScaleMode mode, float match);
    // Puts the canvas rect where the screen is: pivot centre, size screen / s, scale s.
    void Apply();
    // Registered with the world, which re-lays every scaler after each frame and on resize.
    void OnCreate() override;
    void OnDestroy() override;

private:
    ScaleMode m_mode = ScaleMode::MatchWidthOrHeight;
};

}  // namespace Platform
