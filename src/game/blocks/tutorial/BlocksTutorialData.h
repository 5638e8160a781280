// The scripts of the block tutorial, one per board kind, found by game index. Each step
// fills some cells, deals one piece and names the cells it must cover; the hand
// points from the tray towards them. Points are (x, y) = (column, row).
#pragma once
#include <vector>

#include "platform/Math.h"

namespace Fernwick::Blocks {

struct TutorialData {
    struct Point {
        int x = 0;  // board column
        int y = 0;  // board row
        Point() = default;
        constexpr Point(int _x, int _y) : x(_x), y(_y) {}
    };
    struct TutorialToFilledGrid {
        std::vector<Point> PlacePoints;  // the target cells
        int IndexSelectItem = 0;         // IndexShape of the piece to deal
        TutorialToFilledGrid() = default;
        TutorialToFilledGrid(std::vector<Point> placePoints, int indexSelectItem)
            : PlacePoints(std::move(placePoints)), IndexSelectItem(indexSelectItem) {}
    };
    struct TutorialHandMove {
        Platform::Vector2 From{};  // in the hand's parent
        Platform::Vector2 To{};
        TutorialHandMove() = default;
        TutorialHandMove(Platform::Vector2 from, Platform::Vector2 to) : From(from), To(to) {}
    };

    std::vector<Point> FilledGrids;
    std::vector<TutorialToFilledGrid> ToFilledGrids;
    TutorialHandMove HandMove;

    TutorialData() = default;
    TutorialData(std::vector<Point> filledGrids, std::vector<TutorialToFilledGrid> toFilledGrid, TutorialHandMove handMove)
        : FilledGrids(std::move(filledGrids)), ToFilledGrids(std::move(toFilledGrid)), HandMove(handMove) {}
};

struct BlocksTutorialData {
    // Script per game index (kModes), empty for the bricks; built on first use. The
    // square script assumes the 8 x 8 board, the hexagon script the 8 x 15 array.
    static const std::vector<std::vector<TutorialData>>& Tutorials();
    // The script of a game index; empty for one without a script.
    static const std::vector<TutorialData>& Script(int gameIndex);
};

}  // namespace Fernwick::Blocks
