// The scripted first game of the bricks mode: per script its ground and its steps
// (the candidates to spawn, the brick to move and where, and the hand's path).
// Indexed by game index minus 4; the mode has one script.
#pragma once
#include <span>

#include "game/bricks/rules/BrickForms.h"

namespace Fernwick::Blocks {

struct BricksTutorialSpawnData {
    struct Point {
        int x = 0;  // column
        int y = 0;  // row
    };
    struct HandPoint {
        float x = 0.0f;
        float y = 0.0f;
    };
    // Where the hand moves, in its parent's coordinates.
    struct TutorialHandMove {
        HandPoint From, To;
    };
    // Origin cell of the brick to move and its target origin cell.
    struct TutorialMoveFromToGrid {
        Point From, To;
    };

    std::span<const SpawnData> Spawn;
    TutorialHandMove HandMove;
    TutorialMoveFromToGrid MoveFromToGrid;
};

namespace BricksFallTutorialData {
// Steps of a script; empty for an unknown script.
std::span<const BricksTutorialSpawnData> BricksTutorial(int script);
// Ground of a script; empty for an unknown script.
std::span<const SpawnData> Ground(int script);
inline constexpr int kScriptCount = 1;
}  // namespace BricksFallTutorialData

}  // namespace Fernwick::Blocks
