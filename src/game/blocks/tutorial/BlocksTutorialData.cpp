/*
 * Holds the scripted steps of the block tutorial as literal cell lists and serves them by game
 * index. The table is built on the first request, with one entry for each mode in kModes: the
 * square script, the hexagon script or an empty one, chosen by the mode's board. Script goes
 * through Tutorials, so both hand out references to the same static data, which stays unchanged
 * afterwards.
 */
#include "game/blocks/tutorial/BlocksTutorialData.h"

#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks {

namespace {

using P = TutorialData::Point;

std::vector<std::vector<TutorialData>> BuildTutorials() {
    // Square: step 0 completes rows 3 to 5, step 1 rows 3 to 5 and columns 2 to 4 at once.
    const std::vector<P> squareFilled0 = {{0, 3}, {1, 3}, {5, 3}, {6, 3}, {7, 3}, {0, 4}, {1, 4}, {5, 4},
                                          {6, 4}, {7, 4}, {0, 5}, {1, 5}, {5, 5}, {6, 5}, {7, 5}};
    std::vector<P> squareFilled1 = squareFilled0;
    // Adds rows 0 to 2 and 6 to 7 of columns 2 to 4: five filled cells a column, plus three from
    // the target, make the eight of a full column.
    for (P p : {P{2, 0}, P{2, 1}, P{2, 2}, P{2, 6}, P{2, 7}, P{3, 0}, P{3, 1}, P{3, 2}, P{3, 6}, P{3, 7}, P{4, 0},
                P{4, 1}, P{4, 2}, P{4, 6}, P{4, 7}})
        squareFilled1.push_back(p);
    // None of these nine cells appears in either filled list; they have to be empty for the piece
    // to fit.
    const std::vector<P> squareTarget = {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}};
    // To: the target's centre (columns 2 to 4, rows 3 to 5 of cells 67.5 wide).
    const TutorialData::TutorialHandMove squareHand({14, -336}, {-33.75f, -33.75f});
    const std::vector<TutorialData> square = {
        TutorialData(squareFilled0, {{squareTarget, 8}}, squareHand),
        TutorialData(squareFilled1, {{squareTarget, 8}}, squareHand),
    };

    // Hexagon: step 0 completes rows 3 and 4, steps 1 and 2 diagonal strips.
    const std::vector<TutorialData> hexagon = {
        TutorialData({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 3},
                      {13, 3}, {14, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {7, 4}, {8, 4}, {9, 4}, {10, 4},
                      {11, 4}, {12, 4}, {13, 4}, {14, 4}},
                     {{{{6, 3}, {7, 3}, {5, 4}, {6, 4}}, 18}}, {{-20, -390}, {-50, 20}}),
        TutorialData({{10, 0}, {9, 0}, {9, 1}, {8, 1}, {8, 2}, {7, 2}, {7, 3}, {6, 3}, {4, 6}, {3, 6}, {3, 7}},
                     {{{{5, 4}, {6, 4}, {4, 5}, {5, 5}}, 18}}, {{-20, -390}, {-60, -20}}),
        TutorialData({{10, 0}, {9, 0}, {9, 1}, {8, 1}, {8, 2}, {7, 2}, {7, 3}, {5, 5}, {4, 5}, {4, 6}, {3, 6}, {3, 7},
                      {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {8, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}, {13, 4},
                      {14, 4}},
                     {{{{6, 3}, {5, 4}, {6, 4}, {7, 4}}, 14}}, {{-20, -390}, {-20, 20}}),
    };

    // A mode's script is its board's: every square look shares one, every hexagon the
    // other; the bricks' tutorial is their own.
    std::vector<std::vector<TutorialData>> scripts;
    // An empty script is pushed too, so that a script's position stays equal to its mode's
    // position in kModes.
    for (const ModeInfo& mode : kModes)
        scripts.push_back(mode.board == BoardKind::Square    ? square
                          : mode.board == BoardKind::Hexagon ? hexagon
                                                             : std::vector<TutorialData>{});
    return scripts;
}

}  // namespace

const std::vector<std::vector<TutorialData>>& BlocksTutorialData::Tutorials() {
    static const std::vector<std::vector<TutorialData>> kTutorials = BuildTutorials();
    return kTutorials;
}

const std::vector<TutorialData>& BlocksTutorialData::Script(int gameIndex) {
    static const std::vector<TutorialData> kNone;
    const auto& all = Tutorials();
    // An index such as -1 or one past the last mode gets the empty script instead of reading
    // outside the table.
    return gameIndex >= 0 && gameIndex < static_cast<int>(all.size()) ? all[static_cast<size_t>(gameIndex)] : kNone;
}

}  // namespace Fernwick::Blocks
