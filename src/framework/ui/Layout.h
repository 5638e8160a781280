// Layout that follows the window: small components that re-lay their rect from
// their parent every frame, and ApplyLayout, which re-lays a whole tree at once (a
// resized window re-fits before anything reads a position).
//
//   bg->AddComponent<Quillon::UI::CoverFit>();           // a background covering any window
//   column->AddComponent<Quillon::UI::ColumnFit>();      // a portrait column, at most 540 wide
//   panel->AddComponent<Quillon::UI::FitScale>();        // a 540 x 960 layout scaled to fit
#pragma once
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Quillon::UI {

using Platform::Vector2;

// The portrait design the helpers default to, in units.
using Platform::kDesignSize;

// A component that lays out its own rect from its parent (or from rects it names).
class LayoutFit : public Platform::SceneComponent {
public:
    virtual void Apply() = 0;
    void OnFrame(float) override { Apply(); }
};

// Re-lays every active layout component under root, parents before children.
void ApplyLayout(Platform::SceneObject& root);

// A picture sized to cover its parent, keeping its aspect (full-screen backgrounds
// in windows of any shape).
class CoverFit : public Platform::Component<CoverFit, LayoutFit> {
public:
    Vector2 m_aspectSize = kDesignSize;  // the picture's shape in units
    void OnCreate() override { Apply(); }
    void Apply() override;
};

// A background for windows of any shape: its tiles (the same picture) fit the
// parent's height; the middle one is centred and the others, mirrored by turns so
// their edges meet, line up to each side as far as a wide window needs. In a narrow
// window the middle one covers it alone, cut at the sides. The picture keeps the
// size it has beside the play column, so its motifs never dwarf the game.
class TiledCover : public Platform::Component<TiledCover, LayoutFit> {
public:
    Vector2 m_aspectSize = kDesignSize;     // the picture's shape in units
    std::vector<Platform::UiImage*> m_tiles;  // middle first, then outwards right, left, right, ...
    void OnCreate() override { Apply(); }
    void Apply() override;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_tiles, "m_tiles"); }
};

// A rect as wide on screen as another plus a margin, centred on its parent, its
// height kept: a bar that reaches past both edges of the window from inside the
// play column, whatever the scale between them.
class SpanWidthOf : public Platform::Component<SpanWidthOf, LayoutFit> {
public:
    Platform::UiRect* m_of = nullptr;  // the rect whose width to take (the canvas)
    float m_margin = 0.0f;             // added on each side
    void Apply() override;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_of, "m_of", true); }
};

// A centred column as tall as its parent and at most m_maxWidth wide: the play
// area of a portrait game, whatever the window.
class ColumnFit : public Platform::Component<ColumnFit, LayoutFit> {
public:
    float m_maxWidth = kDesignSize.x;
    void OnCreate() override { Apply(); }
    void Apply() override;
};

// Scales its rect down (never up) so a layout of m_size units fits its parent.
class FitScale : public Platform::Component<FitScale, LayoutFit> {
public:
    Vector2 m_size = kDesignSize;
    void OnCreate() override { Apply(); }
    void Apply() override;
};

// Keeps an icon and a label centred side by side as the label's text changes (a
// crown beside a best score).
class IconLabelRow : public Platform::Component<IconLabelRow, LayoutFit> {
public:
    Platform::UiRect* m_icon = nullptr;
    Platform::UiText* m_text = nullptr;
    float m_gap = 8.0f;

    void OnStart() override { Apply(); }
    void VisitSetup(Platform::SetupVisitor& v) override;
    void Apply() override;

private:
    std::string m_laidOut;
    bool m_placed = false;
};

// Keeps its rect inside its parent, m_margin units in from each edge (a label that
// is moved to a board cell near the rim).
class KeepInside : public Platform::Component<KeepInside, LayoutFit> {
public:
    Vector2 m_margin{60, 30};
    void Apply() override;
};

// Keeps its rect at a design offset from another rect, the offset scaled by its own
// scale: parts scaled down together for a narrow screen stay together.
class ScaledOffset : public Platform::Component<ScaledOffset, LayoutFit> {
public:
    Platform::UiRect* m_from = nullptr;
    Vector2 m_offset{};
    void Apply() override;
    void VisitSetup(Platform::SetupVisitor& v) override;
};

// Places its rect (the top of a stack of parts) under a top bar: the stack, of
// m_above units over the pivot and m_below under it at scale 1, is centred in the
// room between the bar and the bottom margin, but never comes closer to the bar
// than m_minGap. Keeps the stack balanced when it is scaled down on a tall screen.
class CentreUnder : public Platform::Component<CentreUnder, LayoutFit> {
public:
    Platform::UiRect* m_bar = nullptr;  // anchored to the top of the same parent, pivot at its top
    float m_above = 0.0f;
    float m_below = 0.0f;
    float m_minGap = 0.0f;
    float m_maxGap = 0.0f;  // > 0: the gap grows no further (units at the stack's scale); the rest stays below
    float m_bottomMargin = 0.0f;
    void Apply() override;
    void VisitSetup(Platform::SetupVisitor& v) override;
};

}  // namespace Quillon::UI
