// Fits the game screen to the device: a wide screen keeps the whole reference
// layout visible, the top bar sits below what a notch covers (the world's safe top)
// with its picture reaching up to the screen's edge, and
// the board area is scaled to the main screen's width (a dragged piece is drawn
// at that scale too). Not a scene controller: the block game controller calls it
// first thing when its scene starts, and Refit whenever the window is resized.
//
// Scene set-up: m_mainCanvas (the game canvas; its object carries the UiScaler),
// m_topBar (its first child "bar" is its picture), m_mainScreen (its width is compared
// with m_originalWidth, the width the layout was made for), m_objectToScale.
#pragma once
#include <vector>

#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGameScreenController : public Platform::Component<BlocksGameScreenController> {
public:
    // Height / width at or below which the canvas switches to expanding.
    static constexpr float kWideAspect = 1.61f;

    // Scene set-up.
    Platform::UiRect* m_mainCanvas = nullptr;
    Platform::UiRect* m_topBar = nullptr;
    Platform::UiRect* m_mainScreen = nullptr;
    float m_originalWidth = 0.0f;
    std::vector<Platform::UiRect*> m_objectToScale;

    BlocksGameScreenController() = default;
    BlocksGameScreenController(const BlocksGameScreenController&) = delete;  // a copy is its listed set-up
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitSceneController();
    // The fit again for the window as it is now, both ways (wide to tall, narrow to
    // wide), the layout under the canvas re-laid before and after.
    void Refit();
    float GetGridScale() const { return m_gridScale; }

private:
    void Fit();

    float m_gridScale = 1.0f;
    // As built, before any fit: what a window that needs no change gets back.
    bool m_fitted = false;
    Platform::ScaleMode m_baseMode = Platform::ScaleMode::MatchWidthOrHeight;
    float m_baseTopBarY = 0.0f;
};

}  // namespace Fernwick::Blocks
