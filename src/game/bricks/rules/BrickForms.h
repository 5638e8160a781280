// The sixteen brick forms, the spawn record and the brick catalogue: plain data.
// A form is at most two rows tall and four columns wide; its origin (0, 0) may be
// an empty corner (forms 2, 12 and 15).
#pragma once
#include <array>
#include <cstdint>

#include "game/blocks/rules/Pieces.h"

namespace Fernwick::Blocks {

inline constexpr int kBrickFormCount = 16;
inline constexpr int kBrickMaxCells = 4;
// The vertical pair has no picture of its own: it is drawn from the horizontal pair's,
// turned a quarter.
inline constexpr int kPairForm = 5;
inline constexpr int kVerticalPairForm = 6;

struct BrickCell {
    int8_t R = 0;
    int8_t C = 0;
};

struct BrickForm {
    std::array<BrickCell, kBrickMaxCells> cells{};
    int8_t count = 0;
    int8_t maxR = 0;
    int8_t maxC = 0;
    std::array<uint8_t, 2> rowBits{};  // bit c set when the form has cell (r, c)
};

namespace Detail {
constexpr BrickForm MakeForm(std::initializer_list<BrickCell> cells) {
    BrickForm f;
    for (const BrickCell& c : cells) {
        f.cells[size_t(f.count++)] = c;
        if (c.R > f.maxR) f.maxR = c.R;
        if (c.C > f.maxC) f.maxC = c.C;
        f.rowBits[size_t(c.R)] = uint8_t(f.rowBits[size_t(c.R)] | (1u << c.C));
    }
    return f;
}
}  // namespace Detail

// Cells of each form in catalogue order; the form index is the position.
inline constexpr std::array<BrickForm, kBrickFormCount> kBrickForms = {
    Detail::MakeForm({{0, 0}}),                          // single cell
    Detail::MakeForm({{0, 0}, {0, 1}, {1, 1}}),          // corner of three
    Detail::MakeForm({{0, 1}, {1, 0}, {1, 1}}),          // corner of three
    Detail::MakeForm({{0, 0}, {1, 0}, {1, 1}}),          // corner of three
    Detail::MakeForm({{0, 0}, {0, 1}, {1, 0}}),          // corner of three
    Detail::MakeForm({{0, 0}, {0, 1}}),                  // horizontal pair
    Detail::MakeForm({{0, 0}, {1, 0}}),                  // vertical pair
    Detail::MakeForm({{0, 0}, {0, 1}, {0, 2}}),          // horizontal line of three
    Detail::MakeForm({{0, 0}, {0, 1}, {0, 2}, {0, 3}}),  // horizontal line of four
    Detail::MakeForm({{0, 0}, {0, 1}, {1, 0}, {1, 1}}),  // two-by-two square
    Detail::MakeForm({{0, 0}, {0, 1}, {0, 2}, {1, 2}}),  // L of four
    Detail::MakeForm({{0, 0}, {1, 0}, {1, 1}, {1, 2}}),  // L of four
    Detail::MakeForm({{0, 1}, {1, 0}, {1, 1}, {1, 2}}),  // T of four, stem up
    Detail::MakeForm({{0, 0}, {0, 1}, {0, 2}, {1, 1}}),  // T of four, stem down
    Detail::MakeForm({{0, 0}, {0, 1}, {1, 1}, {1, 2}}),  // skew of four
    Detail::MakeForm({{0, 1}, {0, 2}, {1, 0}, {1, 1}}),  // skew of four
};

// A brick to bring into the well: its form and the well cell of its origin.
struct SpawnData {
    int indexForm = 0;
    int startY = 0;
    int startX = 0;

    constexpr SpawnData() = default;
    constexpr SpawnData(int index, int y, int x) : indexForm(index), startY(y), startX(x) {}
};

// The brick catalogue as the block catalogues are built: sixteen entries with one
// orientation each (the form), colour unused.
class BricksFallItemData final : public BlocksItemData {
public:
    void InitData() override;
};

}  // namespace Fernwick::Blocks
