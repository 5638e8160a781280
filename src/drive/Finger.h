// Drivers that play the game as a player's finger does: press, move, release,
// "drag a tray piece so its first cell lands on a board cell" and "slide a brick to a
// column". Tests, benchmarks and the autoplay bot drive the game through these.
//
// A Finger sends pointer samples to a sink (the app's pointer input, or a world's
// input queue) and, when given a frame step, runs one frame after each sample. The
// autoplay bot gives no step: it sends one sample per frame from its frame hook.
#pragma once
#include <functional>
#include <optional>

#include "platform/Input.h"
#include "platform/Math.h"

namespace Platform {
class World;
class AppCore;
}  // namespace Platform
namespace Fernwick::Blocks {
class BlocksSelectItem;
}

namespace Drive {

struct SceneView;

using PointerSink = std::function<void(const Platform::PointerSample&)>;
using FrameStep = std::function<void()>;

class Finger {
public:
    Finger(PointerSink sink, FrameStep step = {}, int pointerId = 0);
    // A finger on a world's input queue, stepping the world by a fixed frame.
    static Finger OnWorld(Platform::World& world, int pointerId = 0);

    // Whole pixels, like a mouse: what a recording reads back is what was sent.
    bool wholePixels = false;

    Platform::Vector2 Position() const { return m_at; }
    bool IsDown() const { return m_down; }

    void Down(Platform::Vector2 at);
    // `steps` evenly spaced samples from the current position, a frame after each.
    void MoveTo(Platform::Vector2 to, int steps = 1);
    void Up();
    void Tap(Platform::Vector2 at);

private:
    void Send(Platform::PointerAction action);

    PointerSink m_sink;
    FrameStep m_step;
    int m_id = 0;
    Platform::Vector2 m_at{};
    bool m_down = false;
};

// Where the finger has to go for the dragged piece's first cell picture (what the
// board measures) to lie on `target`: the piece hangs off the finger at a fixed offset.
Platform::Vector2 FingerForFirstCell(const Fernwick::Blocks::BlocksSelectItem& piece, Platform::Vector2 finger,
                                     Platform::Vector2 target);

// The path of a drag: the lift that starts it (past the drag threshold), then the
// moves that lay the first cell on the target.
struct DragPath {
    Platform::Vector2 lift{0.0f, 150.0f};
    int liftSteps = 3;
    int aimSteps = 2;
    bool release = true;  // else the finger stays down on the target
};

// Presses the piece at its centre, lifts it and lays its first cell on `target`
// (screen point), then releases unless the path says not to. False, with the
// finger released, when the press did not pick the piece up.
bool DragFirstCellTo(Finger& finger, Fernwick::Blocks::BlocksSelectItem& piece, Platform::Vector2 target,
                     const DragPath& path = {});

// A BricksFall slide: a press on the brick, a straight move sideways, the release.
struct BrickSlide {
    Platform::Vector2 from{};  // the press, on the centre of the brick's first cell
    Platform::Vector2 to{};    // the release, as many cells over as the brick moves
    // The finger's point after move `move` of `moves` evenly spaced ones.
    Platform::Vector2 At(int move, int moves) const {
        return Platform::Vector2::Lerp(from, to, static_cast<float>(move) / static_cast<float>(moves));
    }
};

// The slide that puts the brick's first column on `column` (any column: the well
// clamps it), in screen points of the scene's well; none when the scene shows no
// well or the brick has no cells in it.
std::optional<BrickSlide> PlanBrickSlide(const SceneView& view, int brick, int column);

struct SlidePath {
    int moves = 3;
    bool release = true;  // else the finger stays down at the end
};

// Plays the slide with the finger: press, the moves, the release.
void SlideBrick(Finger& finger, const BrickSlide& slide, const SlidePath& path = {});
// Plans and plays a slide of the brick to the column; false when there is none.
bool SlideBrickToColumn(Finger& finger, const SceneView& view, int brick, int column, const SlidePath& path = {});

}  // namespace Drive
