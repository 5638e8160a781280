#include "game/blocks/flow/BlocksGameScreenController.h"

#include "framework/ui/Layout.h"
#include "platform/Graphics.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

void BlocksGameScreenController::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_mainCanvas, "m_mainCanvas");
    v.Ref(m_topBar, "m_topBar");
    v.Ref(m_mainScreen, "m_mainScreen");
    v.Ref(m_objectToScale, "m_objectToScale");
    v.Value(m_originalWidth, "m_originalWidth");
}

void BlocksGameScreenController::InitSceneController() { Fit(); }

void BlocksGameScreenController::Refit() {
    // The fit sets up what it reads itself (the canvas's mode, the column's width),
    // so one layout pass over its result settles the tree.
    Fit();
    if (m_mainCanvas) Quillon::UI::ApplyLayout(*m_mainCanvas->Owner());
}

void BlocksGameScreenController::Fit() {
    Platform::UiScaler* scaler = m_mainCanvas ? m_mainCanvas->Owner()->GetComponent<Platform::UiScaler>() : nullptr;
    if (!m_fitted) {
        m_fitted = true;
        if (scaler) m_baseMode = scaler->Mode();
        if (m_topBar) m_baseTopBarY = m_topBar->anchoredPosition.y;
    }
    // A zero-width screen keeps the canvas as it is.
    const Platform::Vector2 screen = GetWorld().ScreenSize();
    if (scaler && screen.x > 0.0f) {
        const Platform::ScaleMode mode = screen.y / screen.x <= kWideAspect ? Platform::ScaleMode::Expand : m_baseMode;
        if (scaler->Mode() != mode) scaler->SetMode(mode);
    }
    // Under a notch (the world's safe top, in pixels) the bar moves down by as much.
    float inset = 0.0f;
    if (m_mainCanvas && screen.y > 0.0f) inset = GetWorld().SafeTop() * m_mainCanvas->Size().y / screen.y;
    if (m_topBar) m_topBar->anchoredPosition.y = m_baseTopBarY - inset;
    // The column's own width from the canvas it now has (its children wait for the pass).
    if (m_mainScreen)
        for (const auto& c : m_mainScreen->Owner()->Components())
            if (auto* fit = dynamic_cast<Quillon::UI::LayoutFit*>(c.get()); fit && fit->Enabled()) fit->Apply();
    m_gridScale = 1.0f;
    if (m_mainScreen && m_originalWidth > 0.0f) m_gridScale = m_mainScreen->Size().x / m_originalWidth;
    for (Platform::UiRect* rect : m_objectToScale)
        if (rect) rect->localScale = {m_gridScale, m_gridScale};
    // The bar shrinks with the board on a narrow column and still spans it: its
    // stretched width is given back in its own, scaled units.
    if (m_topBar && m_mainScreen && m_gridScale > 0.0f) {
        m_topBar->localScale = {m_gridScale, m_gridScale};
        m_topBar->sizeDelta.x = m_mainScreen->Size().x * (1.0f / m_gridScale - 1.0f);
    }
    // The bar's picture grows up from its bottom edge over the inset: no band above.
    if (m_topBar && m_topBar->Owner()->ChildCount() > 0) {
        Platform::UiRect& art = m_topBar->Owner()->Child(0)->Rect();
        art.pivot.y = 0.0f;
        art.sizeDelta.y = inset / (m_gridScale > 0.0f ? m_gridScale : 1.0f);
    }
}

}  // namespace Fernwick::Blocks
