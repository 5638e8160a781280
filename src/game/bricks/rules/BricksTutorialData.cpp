/*
 * Holds the fixed ground and steps of the scripted game and hands them out as views of static
 * arrays, so callers own nothing and the views stay valid.
 */
#include "game/bricks/rules/BricksTutorialData.h"

namespace Fernwick::Blocks {

namespace {

using S = SpawnData;
using Step = BricksTutorialSpawnData;

constexpr S kStep0[] = {S(1, 0, 4), S(1, 2, 0), S(3, 2, 2), S(3, 2, 5), S(1, 2, 6), S(0, 3, 0)};
constexpr S kStep1[] = {S(0, 0, 3), S(7, 1, 3), S(5, 2, 0), S(5, 2, 2), S(0, 2, 7), S(7, 3, 0), S(7, 3, 4), S(0, 3, 7)};
constexpr S kStep2[] = {S(0, 0, 3), S(0, 0, 7), S(5, 0, 5)};

// Moves are written (column x, row y).
const Step kScript0[] = {
    {kStep0, {{-82, -288}, {-21, -288}}, {{2, 8}, {3, 8}}},
    {kStep1, {{100, -288}, {34, -288}}, {{4, 8}, {3, 8}}},
    {kStep2, {{95, -292}, {164, -292}}, {{3, 9}, {4, 9}}},
};

// Leaves column 3 of rows 10 and 11 open under a vertical pair at column 2.
constexpr S kGround0[] = {S(3, 10, 0), S(1, 10, 1), S(9, 10, 4), S(0, 10, 6), S(0, 10, 7), S(5, 11, 6), S(6, 8, 2)};

}  // namespace

std::span<const BricksTutorialSpawnData> BricksFallTutorialData::BricksTutorial(int script) {
    // Script 0 is the only index that passes; a second script would need a larger kScriptCount and
    // a choice by index both here and in Ground.
    if (script < 0 || script >= kScriptCount) return {};
    return kScript0;
}

std::span<const SpawnData> BricksFallTutorialData::Ground(int script) {
    if (script < 0 || script >= kScriptCount) return {};
    return kGround0;
}

}  // namespace Fernwick::Blocks
