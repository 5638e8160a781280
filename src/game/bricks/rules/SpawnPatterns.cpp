#include "game/bricks/rules/SpawnPatterns.h"

#include <array>

namespace Fernwick::Blocks {

namespace {

using S = SpawnData;
using P = std::span<const SpawnData>;

// Spawn bricks are written as (form, column); all start in row 0.
constexpr S T(int form, int x) { return S(form, 0, x); }

// Level 0
constexpr S a0[] = {T(0, 3)};
constexpr S a1[] = {T(0, 1)};
constexpr S a2[] = {T(0, 7)};
constexpr S a3[] = {T(0, 4)};
constexpr S a4[] = {T(6, 2)};
constexpr S a5[] = {T(6, 0)};
constexpr S a6[] = {T(6, 7)};
constexpr S a7[] = {T(6, 6)};
constexpr S a8[] = {T(5, 4)};
constexpr S a9[] = {T(5, 2)};
constexpr S a10[] = {T(5, 6)};
constexpr P kLevel0[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10};

// Level 1
constexpr S b0[] = {T(5, 1), T(6, 6)};
constexpr S b1[] = {T(0, 1), T(0, 6), T(6, 4)};
constexpr S b2[] = {T(0, 2), T(5, 5)};
constexpr S b3[] = {T(5, 2), T(6, 4)};
constexpr S b4[] = {T(9, 3)};
constexpr S b5[] = {T(9, 0)};
constexpr S b6[] = {T(9, 6)};
constexpr S b7[] = {T(6, 0), T(5, 6)};
constexpr S b8[] = {T(0, 1), T(0, 3), T(0, 6)};
constexpr S b9[] = {T(0, 0), T(0, 4), T(0, 7)};
constexpr S b10[] = {T(5, 2), T(0, 0), T(0, 4)};
constexpr P kLevel1[] = {b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10};

// Level 2
constexpr S c0[] = {T(1, 5)};
constexpr S c1[] = {T(3, 2)};
constexpr S c2[] = {T(7, 3)};
constexpr S c3[] = {T(9, 4), T(0, 0)};
constexpr S c4[] = {T(9, 0), T(0, 4)};
constexpr S c5[] = {T(9, 6), T(5, 0)};
constexpr S c6[] = {T(6, 0), T(4, 4)};
constexpr S c7[] = {T(2, 1), T(5, 3)};
constexpr S c8[] = {T(7, 1), T(0, 6)};
constexpr P kLevel2[] = {c0, c1, c2, c3, c4, c5, c6, c7, c8};

// Level 3
constexpr S d0[] = {T(7, 1), T(4, 5)};
constexpr S d1[] = {T(1, 1), T(5, 3)};
constexpr S d2[] = {T(9, 0), T(3, 4)};
constexpr S d3[] = {T(9, 1), T(6, 0), T(0, 7)};
constexpr S d4[] = {T(6, 3), T(6, 4), T(5, 5)};
constexpr S d5[] = {T(5, 0), T(6, 3), T(7, 4)};
constexpr S d6[] = {T(5, 0), T(9, 3), T(5, 5)};
constexpr S d7[] = {T(5, 1), T(6, 3), T(6, 4), T(5, 6)};
constexpr P kLevel3[] = {d0, d1, d2, d3, d4, d5, d6, d7};

// Level 4
constexpr S e0[] = {T(3, 0), T(2, 4)};
constexpr S e1[] = {T(2, 0), T(3, 6)};
constexpr S e2[] = {T(4, 0), T(2, 6)};
constexpr S e3[] = {T(7, 0), T(6, 3), T(5, 4), T(6, 6)};
constexpr S e4[] = {T(6, 1), T(7, 2), T(6, 5), T(6, 6)};
constexpr S e5[] = {T(7, 0), T(6, 3), T(7, 4), T(0, 7)};
constexpr S e6[] = {T(6, 0), T(4, 1), T(7, 4), T(0, 7)};
constexpr S e7[] = {T(7, 0), T(6, 3), T(6, 4), T(6, 5)};
constexpr S e8[] = {T(0, 0), T(5, 2), T(9, 5)};
constexpr S e9[] = {T(12, 3), T(0, 7)};
constexpr S e10[] = {T(12, 1)};
constexpr S e11[] = {T(13, 4)};
constexpr S e12[] = {T(14, 2)};
constexpr S e13[] = {T(15, 3)};
constexpr P kLevel4[] = {e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13};

// Level 5
constexpr S f0[] = {T(10, 5), T(5, 0)};
constexpr S f1[] = {T(11, 4), T(9, 0)};
constexpr S f2[] = {T(14, 3), T(6, 6)};
constexpr S f3[] = {T(15, 0), T(5, 5), T(0, 7)};
constexpr S f4[] = {T(0, 1), T(15, 4)};
constexpr S f5[] = {T(11, 0), T(6, 7)};
constexpr S f6[] = {T(15, 2), T(2, 4)};
constexpr S f7[] = {T(10, 2), T(6, 7)};
constexpr S f8[] = {T(12, 5), T(5, 0)};
constexpr S f9[] = {T(13, 3), T(2, 6)};
constexpr S f10[] = {T(11, 4), T(0, 0)};
constexpr S f11[] = {T(10, 2), T(0, 0), T(0, 7)};
constexpr P kLevel5[] = {f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11};

constexpr std::array<std::span<const P>, kSpawnLevelCount> kLevels = {kLevel0, kLevel1, kLevel2,
                                                                      kLevel3, kLevel4, kLevel5};

// Ground bricks are written as (form, row, column).
constexpr S g0[] = {S(5, 11, 0), S(2, 10, 6)};
constexpr S g1[] = {S(7, 11, 0), S(7, 11, 3), S(0, 11, 7)};
constexpr S g2[] = {S(6, 10, 0), S(6, 10, 1), S(0, 11, 2), S(7, 11, 4)};
constexpr S g3[] = {S(6, 10, 0), S(5, 11, 1), S(7, 11, 4), S(6, 10, 7)};
constexpr S g4[] = {S(0, 11, 0), S(0, 11, 7)};
constexpr S g5[] = {S(0, 11, 1), S(0, 11, 3)};
constexpr S g6[] = {S(0, 11, 3), S(0, 11, 4)};
constexpr S g7[] = {S(5, 11, 3)};
constexpr S g8[] = {S(7, 11, 2), S(0, 11, 5)};
constexpr S g9[] = {S(6, 10, 1), S(5, 11, 2), S(5, 11, 4)};
constexpr S g10[] = {S(5, 11, 0), S(9, 10, 3), S(7, 11, 5)};
constexpr S g11[] = {S(0, 11, 2), S(0, 11, 3), S(0, 11, 4)};
constexpr S g12[] = {S(6, 10, 0), S(7, 11, 1), S(6, 10, 4), S(6, 10, 5), S(6, 10, 7)};
constexpr S g13[] = {S(6, 10, 0), S(6, 10, 2), S(6, 10, 3), S(7, 11, 4)};
constexpr S g14[] = {S(9, 10, 5)};
constexpr S g15[] = {S(6, 10, 1), S(6, 10, 2), S(5, 11, 3), S(0, 11, 5), S(6, 10, 6), S(0, 11, 7)};
constexpr S g16[] = {S(0, 11, 0), S(5, 11, 3), S(0, 11, 5)};
constexpr S g17[] = {S(7, 11, 0), S(6, 10, 3), S(6, 10, 4), S(5, 11, 5)};
constexpr S g18[] = {S(5, 11, 1), S(6, 10, 3), S(5, 11, 4), S(6, 10, 6)};
constexpr S g19[] = {S(0, 11, 0), S(6, 10, 1), S(5, 11, 2), S(7, 11, 4)};
constexpr P kGround[] = {g0, g1, g2, g3, g4, g5, g6, g7, g8, g9, g10, g11, g12, g13, g14, g15, g16, g17, g18, g19};

}  // namespace

std::span<const std::span<const SpawnData>> SpawnPatterns(int level) {
    if (level < 0 || level >= kSpawnLevelCount) return {};
    return kLevels[size_t(level)];
}

std::span<const std::span<const SpawnData>> GroundPatterns() { return kGround; }

}  // namespace Fernwick::Blocks
