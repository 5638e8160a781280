/*
 * Turns gestures into pointer samples and builds two game moves on them: dragging a tray piece and
 * sliding a brick. Every press, move and release goes through Finger::Send, which passes the
 * sample to the sink and then runs the frame step, if there is one. The drag reads the piece's
 * state between its moves, so it relies on frames having run by then. The slide is planned from
 * the scene first and then played without looking back.
 */
#include "drive/Finger.h"

#include <cmath>
#include <utility>

#include "drive/ScreenReader.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/bricks/BricksFallGameController.h"
#include "platform/World.h"

namespace Drive {

using Platform::PointerAction;
using Platform::Vector2;

Finger::Finger(PointerSink sink, FrameStep step, int pointerId)
    : m_sink(std::move(sink)), m_step(std::move(step)), m_id(pointerId) {}

// Both lambdas hold the world by reference, so it must outlive the finger. The fixed step keeps a
// run independent of real time.
Finger Finger::OnWorld(Platform::World& world, int pointerId) {
    return Finger([&world](const Platform::PointerSample& s) { world.GetInput().Push(s); },
                  [&world] { world.Frame(1 / 60.0f); }, pointerId);
}

void Finger::Send(PointerAction action) {
    // Rounds the stored position itself, so Position() reports exactly what was sent.
    if (wholePixels) m_at = {std::round(m_at.x), std::round(m_at.y)};
    m_sink({action, m_id, m_at});
    if (m_step) m_step();
}

void Finger::Down(Vector2 at) {
    m_at = at;
    m_down = true;
    Send(PointerAction::Down);
}

// Going from x = 0 to 90 in 3 steps sends 30, 60 and 90. The start is copied, so whole-pixel
// rounding does not build up, and the last step uses the target itself instead of an interpolated
// value. With 0 steps nothing is sent.
void Finger::MoveTo(Vector2 to, int steps) {
    const Vector2 from = m_at;
    for (int i = 1; i <= steps; ++i) {
        m_at = i == steps ? to : Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
        Send(PointerAction::Move);
    }
}

void Finger::Up() {
    m_down = false;
    Send(PointerAction::Up);
}

void Finger::Tap(Vector2 at) {
    Down(at);
    Up();
}

Vector2 FingerForFirstCell(const Fernwick::Blocks::BlocksSelectItem& piece, Vector2 finger, Vector2 target) {
    const Platform::UiRect* first = piece.FirstChildRect();
    if (!first) return finger;
    // With the finger at (100, 200), the first cell at (80, 260) and a target of (300, 500), the
    // offset is (-20, 60) and the finger must go to (320, 440).
    return target - (first->WorldPosition() - finger);
}

bool DragFirstCellTo(Finger& finger, Fernwick::Blocks::BlocksSelectItem& piece, Vector2 target, const DragPath& path) {
    const Vector2 start = piece.ItemRect()->WorldPosition();
    finger.Down(start);
    finger.MoveTo(start + path.lift, path.liftSteps);
    if (!piece.IsDragging() || !piece.FirstChildRect()) {
        finger.Up();
        return false;
    }
    // The offset is measured here, after the lift, because it has to be that of the piece as it
    // hangs while dragged.
    finger.MoveTo(FingerForFirstCell(piece, finger.Position(), target), path.aimSteps);
    if (path.release) finger.Up();
    return true;
}

std::optional<BrickSlide> PlanBrickSlide(const SceneView& view, int brick, int column) {
    if (!view.InBricksGame() || brick < 0 || brick >= Fernwick::Blocks::kBrickPoolSize) return std::nullopt;
    const Fernwick::Blocks::BrickRecord& b = view.bricks->Game().Brick(brick);
    if (b.mappingCount == 0) return std::nullopt;
    const Fernwick::Blocks::InGridData& first = b.mapping[0];
    BrickSlide slide;
    slide.from = view.WellCellCentre(first.m_gridY, first.m_gridX);
    const float pitch = view.WellCellCentre(0, 1).x - view.WellCellCentre(0, 0).x;
    // The shift counts from the brick's startX, not from the pressed cell, so the grip point is
    // kept. With a pitch of 40, startX 3 and column 5, the finger moves 80 to the right.
    slide.to = slide.from + Vector2{pitch * static_cast<float>(column - b.startX), 0.0f};
    return slide;
}

void SlideBrick(Finger& finger, const BrickSlide& slide, const SlidePath& path) {
    finger.Down(slide.from);
    // Each point comes from the whole slide, so 3 moves land at one third, two thirds and the end.
    for (int i = 1; i <= path.moves; ++i) finger.MoveTo(slide.At(i, path.moves));
    if (path.release) finger.Up();
}

bool SlideBrickToColumn(Finger& finger, const SceneView& view, int brick, int column, const SlidePath& path) {
    const std::optional<BrickSlide> slide = PlanBrickSlide(view, brick, column);
    if (!slide) return false;
    SlideBrick(finger, *slide, path);
    return true;
}

}  // namespace Drive
