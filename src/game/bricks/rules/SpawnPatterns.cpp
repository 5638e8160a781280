/*
 * Holds the spawn and ground patterns as compile-time tables and hands them out as spans over
 * static storage, so a caller can keep a span as long as it likes. A new pattern needs both its
 * own array and an entry in its level's list, or nothing will draw it. The tables also feed the
 * answer to which brick forms can appear: the forms they name, together with the tutorial's, are
 * marked once, then the single rows that a break can leave of them.
 */
#include "game/bricks/rules/SpawnPatterns.h"

#include <array>
#include <bit>

#include "game/bricks/rules/BricksTutorialData.h"

namespace Fernwick::Blocks {

namespace {

using S = SpawnData;
using P = std::span<const SpawnData>;

// Spawn bricks are written as (form, column); all start in row 0.
constexpr S T(int form, int x) { return S(form, 0, x); }

// Level 0
constexpr S kA0[] = {T(0, 3)};
constexpr S kA1[] = {T(0, 1)};
constexpr S kA2[] = {T(0, 7)};
constexpr S kA3[] = {T(0, 4)};
constexpr S kA4[] = {T(6, 2)};
constexpr S kA5[] = {T(6, 0)};
// Column 7 is the last of the well, so a form starting there must be one column wide. In the level
// tables only forms 0 and 6 do.
constexpr S kA6[] = {T(6, 7)};
constexpr S kA7[] = {T(6, 6)};
constexpr S kA8[] = {T(5, 4)};
constexpr S kA9[] = {T(5, 2)};
constexpr S kA10[] = {T(5, 6)};
// The order matters for the first entry: the forced spawn takes pattern 0 of this level and
// changes the column of its one brick, so kA0 should stay first and keep a single brick.
constexpr P kLevel0[] = {kA0, kA1, kA2, kA3, kA4, kA5, kA6, kA7, kA8, kA9, kA10};

// Level 1
constexpr S kB0[] = {T(5, 1), T(6, 6)};
constexpr S kB1[] = {T(0, 1), T(0, 6), T(6, 4)};
constexpr S kB2[] = {T(0, 2), T(5, 5)};
constexpr S kB3[] = {T(5, 2), T(6, 4)};
constexpr S kB4[] = {T(9, 3)};
constexpr S kB5[] = {T(9, 0)};
constexpr S kB6[] = {T(9, 6)};
constexpr S kB7[] = {T(6, 0), T(5, 6)};
constexpr S kB8[] = {T(0, 1), T(0, 3), T(0, 6)};
constexpr S kB9[] = {T(0, 0), T(0, 4), T(0, 7)};
constexpr S kB10[] = {T(5, 2), T(0, 0), T(0, 4)};
constexpr P kLevel1[] = {kB0, kB1, kB2, kB3, kB4, kB5, kB6, kB7, kB8, kB9, kB10};

// Level 2
constexpr S kC0[] = {T(1, 5)};
constexpr S kC1[] = {T(3, 2)};
constexpr S kC2[] = {T(7, 3)};
constexpr S kC3[] = {T(9, 4), T(0, 0)};
constexpr S kC4[] = {T(9, 0), T(0, 4)};
constexpr S kC5[] = {T(9, 6), T(5, 0)};
constexpr S kC6[] = {T(6, 0), T(4, 4)};
constexpr S kC7[] = {T(2, 1), T(5, 3)};
constexpr S kC8[] = {T(7, 1), T(0, 6)};
constexpr P kLevel2[] = {kC0, kC1, kC2, kC3, kC4, kC5, kC6, kC7, kC8};

// Level 3
constexpr S kD0[] = {T(7, 1), T(4, 5)};
constexpr S kD1[] = {T(1, 1), T(5, 3)};
constexpr S kD2[] = {T(9, 0), T(3, 4)};
constexpr S kD3[] = {T(9, 1), T(6, 0), T(0, 7)};
constexpr S kD4[] = {T(6, 3), T(6, 4), T(5, 5)};
constexpr S kD5[] = {T(5, 0), T(6, 3), T(7, 4)};
constexpr S kD6[] = {T(5, 0), T(9, 3), T(5, 5)};
// The bricks of a pattern enter row 0 together, so their cells must not overlap. Form 5 is at most
// two columns wide, as it also starts at column 6, so here it covers no more than columns 1 and 2
// and leaves 3 free for form 6.
constexpr S kD7[] = {T(5, 1), T(6, 3), T(6, 4), T(5, 6)};
constexpr P kLevel3[] = {kD0, kD1, kD2, kD3, kD4, kD5, kD6, kD7};

// Level 4
constexpr S kE0[] = {T(3, 0), T(2, 4)};
constexpr S kE1[] = {T(2, 0), T(3, 6)};
constexpr S kE2[] = {T(4, 0), T(2, 6)};
constexpr S kE3[] = {T(7, 0), T(6, 3), T(5, 4), T(6, 6)};
constexpr S kE4[] = {T(6, 1), T(7, 2), T(6, 5), T(6, 6)};
constexpr S kE5[] = {T(7, 0), T(6, 3), T(7, 4), T(0, 7)};
constexpr S kE6[] = {T(6, 0), T(4, 1), T(7, 4), T(0, 7)};
constexpr S kE7[] = {T(7, 0), T(6, 3), T(6, 4), T(6, 5)};
constexpr S kE8[] = {T(0, 0), T(5, 2), T(9, 5)};
// Forms 12 to 15 first appear from here on, and forms 10 and 11 only in level 5. Draws run from
// level 0 up to the spawner's highest open level, so these forms stay out of drawn spawns until
// then.
constexpr S kE9[] = {T(12, 3), T(0, 7)};
constexpr S kE10[] = {T(12, 1)};
constexpr S kE11[] = {T(13, 4)};
constexpr S kE12[] = {T(14, 2)};
constexpr S kE13[] = {T(15, 3)};
constexpr P kLevel4[] = {kE0, kE1, kE2, kE3, kE4, kE5, kE6, kE7, kE8, kE9, kE10, kE11, kE12, kE13};

// Level 5
constexpr S kF0[] = {T(10, 5), T(5, 0)};
constexpr S kF1[] = {T(11, 4), T(9, 0)};
constexpr S kF2[] = {T(14, 3), T(6, 6)};
constexpr S kF3[] = {T(15, 0), T(5, 5), T(0, 7)};
constexpr S kF4[] = {T(0, 1), T(15, 4)};
constexpr S kF5[] = {T(11, 0), T(6, 7)};
constexpr S kF6[] = {T(15, 2), T(2, 4)};
constexpr S kF7[] = {T(10, 2), T(6, 7)};
constexpr S kF8[] = {T(12, 5), T(5, 0)};
constexpr S kF9[] = {T(13, 3), T(2, 6)};
constexpr S kF10[] = {T(11, 4), T(0, 0)};
constexpr S kF11[] = {T(10, 2), T(0, 0), T(0, 7)};
constexpr P kLevel5[] = {kF0, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11};

// Levels differ in length (11, 11, 9, 8, 14 and 12 patterns), which works because each span
// carries its own count. The index is the level number. Raising kSpawnLevelCount without adding a
// list here still compiles and leaves an empty level at the end.
constexpr std::array<std::span<const P>, kSpawnLevelCount> kLevels = {kLevel0, kLevel1, kLevel2,
                                                                      kLevel3, kLevel4, kLevel5};

// Ground bricks are written as (form, row, column).
constexpr S kG0[] = {S(5, 11, 0), S(2, 10, 6)};
// Row 11 is the bottom of the well and forms extend downwards from their origin, so a form two
// rows tall has to start in row 10 to rest on the floor.
constexpr S kG1[] = {S(7, 11, 0), S(7, 11, 3), S(0, 11, 7)};
constexpr S kG2[] = {S(6, 10, 0), S(6, 10, 1), S(0, 11, 2), S(7, 11, 4)};
constexpr S kG3[] = {S(6, 10, 0), S(5, 11, 1), S(7, 11, 4), S(6, 10, 7)};
constexpr S kG4[] = {S(0, 11, 0), S(0, 11, 7)};
constexpr S kG5[] = {S(0, 11, 1), S(0, 11, 3)};
constexpr S kG6[] = {S(0, 11, 3), S(0, 11, 4)};
constexpr S kG7[] = {S(5, 11, 3)};
constexpr S kG8[] = {S(7, 11, 2), S(0, 11, 5)};
constexpr S kG9[] = {S(6, 10, 1), S(5, 11, 2), S(5, 11, 4)};
constexpr S kG10[] = {S(5, 11, 0), S(9, 10, 3), S(7, 11, 5)};
constexpr S kG11[] = {S(0, 11, 2), S(0, 11, 3), S(0, 11, 4)};
constexpr S kG12[] = {S(6, 10, 0), S(7, 11, 1), S(6, 10, 4), S(6, 10, 5), S(6, 10, 7)};
constexpr S kG13[] = {S(6, 10, 0), S(6, 10, 2), S(6, 10, 3), S(7, 11, 4)};
constexpr S kG14[] = {S(9, 10, 5)};
constexpr S kG15[] = {S(6, 10, 1), S(6, 10, 2), S(5, 11, 3), S(0, 11, 5), S(6, 10, 6), S(0, 11, 7)};
constexpr S kG16[] = {S(0, 11, 0), S(5, 11, 3), S(0, 11, 5)};
constexpr S kG17[] = {S(7, 11, 0), S(6, 10, 3), S(6, 10, 4), S(5, 11, 5)};
constexpr S kG18[] = {S(5, 11, 1), S(6, 10, 3), S(5, 11, 4), S(6, 10, 6)};
constexpr S kG19[] = {S(0, 11, 0), S(6, 10, 1), S(5, 11, 2), S(7, 11, 4)};
constexpr P kGround[] = {kG0, kG1, kG2, kG3, kG4, kG5, kG6, kG7, kG8, kG9, kG10, kG11, kG12, kG13, kG14, kG15, kG16, kG17, kG18, kG19};

}  // namespace

std::span<const std::span<const SpawnData>> SpawnPatterns(int level) {
    // An unknown level gives an empty span, so a loop over it does nothing, but a caller that
    // picks an entry by index must check the size first.
    if (level < 0 || level >= kSpawnLevelCount) return {};
    return kLevels[size_t(level)];
}

std::span<const std::span<const SpawnData>> GroundPatterns() { return kGround; }

namespace {

// The form whose cells are exactly this one row of cells (bits by column), or -1.
int RowForm(uint8_t bits) {
    if (bits == 0) return -1;
    // Shifts the cells down to column 0 so that a remnant matches wherever it sat in its brick:
    // 0b0110 has one trailing zero and becomes 0b0011.
    bits = uint8_t(bits >> std::countr_zero(bits));
    // The second row must be empty as well, or a two-row form with the same first row would match.
    for (int f = 0; f < kBrickFormCount; ++f)
        if (kBrickForms[size_t(f)].rowBits[0] == bits && kBrickForms[size_t(f)].rowBits[1] == 0) return f;
    return -1;
}

std::array<bool, kBrickFormCount> ShownForms() {
    std::array<bool, kBrickFormCount> shown{};
    // Form numbers outside the table are passed over, since they would index beyond the array.
    auto bring = [&shown](std::span<const SpawnData> pattern) {
        for (const SpawnData& s : pattern)
            if (s.indexForm >= 0 && s.indexForm < kBrickFormCount) shown[size_t(s.indexForm)] = true;
    };
    for (int level = 0; level < kSpawnLevelCount; ++level)
        for (std::span<const SpawnData> p : SpawnPatterns(level)) bring(p);
    for (std::span<const SpawnData> p : GroundPatterns()) bring(p);
    for (int script = 0; script < BricksFallTutorialData::kScriptCount; ++script) {
        bring(BricksFallTutorialData::Ground(script));
        for (const BricksTutorialSpawnData& step : BricksFallTutorialData::BricksTutorial(script)) bring(step.Spawn);
    }
    // A broken row leaves the brick's other row (forms are at most two rows tall).
    for (int f = 0; f < kBrickFormCount; ++f) {
        if (!shown[size_t(f)]) continue;
        // Either row can be the one that survives, so both are tried. One sweep is enough even
        // though it marks forms as it goes: a remnant has a single row, which leads back to a
        // one-row form, and its empty row gives -1.
        for (uint8_t row : kBrickForms[size_t(f)].rowBits)
            if (const int left = RowForm(row); left >= 0) shown[size_t(left)] = true;
    }
    return shown;
}

}  // namespace

bool FormCanShow(int form) {
    // Built on the first call and kept; the language makes this initialisation happen once even
    // with several threads. The range test comes before the lookup, so any int may be passed.
    static const std::array<bool, kBrickFormCount> shown = ShownForms();
    return form >= 0 && form < kBrickFormCount && shown[size_t(form)];
}

}  // namespace Fernwick::Blocks
