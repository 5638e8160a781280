// The fixed patterns the spawner draws from: spawn patterns by level (levels 0 to
// 5, every brick with its origin in row 0) and ground patterns for the start of a
// game. Laid out for a well of 8 columns and 12 rows.
#pragma once
#include <span>

#include "game/bricks/rules/BrickForms.h"

namespace Fernwick::Blocks {

inline constexpr int kSpawnLevelCount = 6;

// Patterns of one level; each pattern is a span of spawn records.
std::span<const std::span<const SpawnData>> SpawnPatterns(int level);
std::span<const std::span<const SpawnData>> GroundPatterns();

// Whether a game can show a brick of this form: one a spawn, ground or tutorial pattern
// brings, or one left of such a brick when a row breaks out of it. Forms no game shows
// have no picture.
bool FormCanShow(int form);

}  // namespace Fernwick::Blocks
