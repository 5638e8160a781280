#include "game/blocks/flow/BlocksGameScreenController.h"

#include "game/blocks/SceneRefs.h"
#include "platform/Graphics.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

BlocksGameScreenController::BlocksGameScreenController(const BlocksGameScreenController& o)
    : Component(o),
      m_mainCanvas(o.m_mainCanvas),
      m_topBar(o.m_topBar),
      m_topBlack(o.m_topBlack),
      m_mainScreen(o.m_mainScreen),
      m_originalWidth(o.m_originalWidth),
      m_objectToScale(o.m_objectToScale) {}

void BlocksGameScreenController::RemapRefs(const Platform::CloneMap& map) {
    RemapRect(map, m_mainCanvas);
    RemapRect(map, m_topBar);
    map.Remap(m_topBlack);
    RemapRect(map, m_mainScreen);
    for (Platform::UiRect*& rect : m_objectToScale) RemapRect(map, rect);
}

void BlocksGameScreenController::InitSceneController() {
    // A zero-width screen keeps the canvas as it is.
    const Platform::Vector2 screen = GetWorld().ScreenSize();
    if (m_mainCanvas && screen.x > 0.0f && screen.y / screen.x <= kWideAspect) {
        if (auto* scaler = m_mainCanvas->Owner()->GetComponent<Platform::UiScaler>())
            scaler->SetMode(Platform::ScaleMode::Expand);
    }
    if (m_mainCanvas && m_mainCanvas->Size().x < kNarrowCanvas) {
        if (m_topBar) m_topBar->anchoredPosition.y = kNarrowTopBarY;
        if (m_topBlack) m_topBlack->SetActive(true);
    }
    m_gridScale = 1.0f;
    if (m_mainScreen && m_originalWidth > 0.0f) m_gridScale = m_mainScreen->Size().x / m_originalWidth;
    for (Platform::UiRect* rect : m_objectToScale)
        if (rect) rect->localScale = {m_gridScale, m_gridScale};
}

}  // namespace Fernwick::Blocks
