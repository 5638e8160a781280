/*
 * Builds the two piece catalogues, one of square cells and one of triangles, and answers size and
 * level questions about them. InitData fills Items with one entry per shape; an entry lists the
 * shape's orientations, and an orientation lists its cells relative to the first one. The first
 * number after the orientations equals the entry's position in Items, so inserting or moving an
 * entry means renumbering. The bomb is kept in BombItem, outside Items, so it takes no position
 * and HighestLevel does not look at it. InitData has to run before a catalogue is read.
 */
#include "game/blocks/rules/Pieces.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace Fernwick::Blocks {

// Cell count of the largest orientation, 0 when there are none. Turning a shape keeps its cell
// count, so for the entries below each orientation gives the same answer.
int GridSelectsData::GetMaxCount() const {
    size_t most = 0;
    for (const GridSelectData& s : Selects) most = std::max(most, s.Cells.size());
    return int(most);
}

// The search starts at 0, so an empty catalogue gives 0 and the result is never negative.
int BlocksItemData::HighestLevel() const {
    int highest = 0;
    for (const GridSelectsData& item : Items) highest = std::max(highest, int(item.HardestLevel));
    return highest;
}

namespace {

// Square cells as (R, C) with the tray offset.
GridSelectData Square(std::initializer_list<std::array<int, 2>> cells, GridOffset offset) {
    // The first cell is {0, 0}, the leftmost of the top row, and the rest follow row by row. Lower
    // rows may reach further left, hence negative columns such as {1, -1}.
    std::vector<GridItemData> out;
    out.reserve(cells.size());
    for (const auto& c : cells) out.emplace_back(c[0], c[1]);
    return GridSelectData(std::move(out), offset);
}

// Triangle cells as (R, C, upward).
GridSelectData Tri(std::initializer_list<std::array<int, 3>> cells) {
    std::vector<GridItemData> out;
    out.reserve(cells.size());
    // The third number follows from the other two: a cell points the same way as the first cell
    // when R + C is even and the opposite way when it is odd. After {0, 0, 1}, the cell {1, -2}
    // has sum -1 and so points down.
    for (const auto& c : cells) out.emplace_back(c[0], c[1], c[2] != 0);
    return GridSelectData(std::move(out));
}

}  // namespace

// Entry order, cell order and offsets are part of the rules: the tutorial finds
// pieces by position and the dealer and the tray read them as they stand.
void BlocksFlowersItemData::InitData() {
    // Emptying the list first lets InitData run again without doubling the entries.
    Items.clear();
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}}, {1.0f, 1.0f})}, 0, 0, Rng);
    // Three cells of a 2 x 2 block. With rows drawn downward, each orientation is the one before
    // turned a quarter clockwise: the empty corner goes bottom left, top left, top right, bottom
    // right. BlocksGameModel::RotateTo takes its k as an index into this list, so the order
    // carries meaning.
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {0, 1}, {1, 1}}, {0.5f, 0.0f}),
        Square({{0, 0}, {1, -1}, {1, 0}}, {0.5f, 0.0f}),
        Square({{0, 0}, {1, 0}, {1, 1}}, {0.5f, 0.0f}),
        Square({{0, 0}, {0, 1}, {1, 0}}, {0.5f, 0.0f})}, 1, 1, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {1, -1}, {1, 0}, {1, 1}}, {1.0f, 0.0f}),
        Square({{0, 0}, {1, 0}, {1, 1}, {2, 0}}, {0.5f, 0.0f}),
        Square({{0, 0}, {0, 1}, {0, 2}, {1, 1}}, {0.0f, 0.0f}),
        Square({{0, 0}, {1, -1}, {1, 0}, {2, 0}}, {1.0f, 0.0f})}, 2, 1, Rng);
    // A straight three looks the same after a half turn, so two orientations cover it.
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {1, 0}, {2, 0}}, {1.0f, 0.0f}),
        Square({{0, 0}, {0, 1}, {0, 2}}, {0.0f, 0.0f})}, 3, 0, Rng);
    // This entry and the next are mirror images. No turn leads from one to the other, so each
    // needs its own entry.
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {1, 0}, {1, 1}, {1, 2}}, {0.0f, 0.0f}),
        Square({{0, 0}, {0, 1}, {1, 0}, {2, 0}}, {0.0f, 0.0f}),
        Square({{0, 0}, {0, 1}, {0, 2}, {1, 2}}, {0.0f, 0.0f}),
        Square({{0, 0}, {1, 0}, {2, -1}, {2, 0}}, {0.5f, 0.0f})}, 4, 2, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {1, -2}, {1, -1}, {1, 0}}, {1.5f, 0.0f}),
        Square({{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {0.0f, 0.0f}),
        Square({{0, 0}, {0, 1}, {0, 2}, {1, 0}}, {0.0f, 0.0f}),
        Square({{0, 0}, {0, 1}, {1, 1}, {2, 1}}, {0.0f, 0.0f})}, 5, 2, Rng);
    // Another mirrored pair, with two orientations each because a half turn maps the shape onto
    // itself.
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {0, 1}, {1, 1}, {1, 2}}, {0.0f, 0.0f}),
        Square({{0, 0}, {1, -1}, {1, 0}, {2, -1}}, {1.0f, 0.0f})}, 6, 2, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {0, 1}, {1, -1}, {1, 0}}, {1.0f, 0.0f}),
        Square({{0, 0}, {1, 0}, {1, 1}, {2, 1}}, {0.0f, 0.0f})}, 7, 2, Rng);
    // The full 3 x 3 block is the same after any quarter turn, so it has a single orientation.
    Items.emplace_back(std::vector<GridSelectData>{
        Square({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, {0.0f, 0.0f})}, 8, 2, Rng);
    // The same nine cells as entry 8, told apart by kBombIndexShape in place of a position.
    BombItem = GridSelectsData({
        Square({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, {0.0f, 0.0f})}, kBombIndexShape, 0, Rng);
}

void BlocksHexaItemData::InitData() {
    Items.clear();
    // Entries 0 and 1 hold the same two orientations, each starting with a different one. The
    // larger shapes below repeat this pattern: one cycle of turns, entered at different points.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}}),
        Tri({{0, 0, 0}})}, 0, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 0}}),
        Tri({{0, 0, 1}})}, 1, 0, Rng);
    // Entries 2 to 4 are one pair of triangles, and between them they start at each of its three
    // orientations.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 0}, {0, 1, 1}}),
        Tri({{0, 0, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}})}, 2, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}}),
        Tri({{0, 0, 1}, {1, 0, 0}})}, 3, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}})}, 4, 0, Rng);
    // Entries 5 to 9 share one cycle of six orientations and start at its first, fourth, third,
    // second and sixth, counted in this entry's order. No entry starts at the fifth, {0, 0, 0},
    // {0, 1, 1}, {1, 1, 0}.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}})}, 5, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})}, 6, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}})}, 7, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}})}, 8, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}})}, 9, 0, Rng);
    // Four of the six triangles around one point. Entry 11 starts at this cycle's fourth
    // orientation and entry 13 at its fifth, so a change to one cell list has to be made in all
    // three.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -2, 0}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 2, 0}})}, 10, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 2, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -2, 0}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}})}, 11, 0, Rng);
    // A middle triangle with its three neighbours. A third of a turn maps it onto itself, which
    // leaves two orientations; entry 14 has them the other way round.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}, {1, 1, 1}})}, 12, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 2, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}),
        Tri({{0, 0, 1}, {1, -2, 0}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}})}, 13, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}, {1, 1, 1}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}, {1, 1, 0}})}, 14, 0, Rng);
    // A straight strip of four, the same after a half turn, so three orientations are enough.
    // Entries 15 to 17 start at each of them once.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {0, 3, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 2, 1}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}, {2, -1, 0}})}, 15, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}, {2, -1, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {0, 3, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 2, 1}})}, 16, 0, Rng);
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 0}, {0, 1, 1}, {1, 1, 0}, {1, 2, 1}}),
        Tri({{0, 0, 1}, {1, -1, 1}, {1, 0, 0}, {2, -1, 0}}),
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {0, 3, 0}})}, 17, 0, Rng);
    // The mirror image of the strip in entries 15 to 17, which no turn of those can produce. It
    // has this one entry only.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {1, -1, 1}, {1, 0, 0}}),
        Tri({{0, 0, 0}, {0, 1, 1}, {0, 2, 0}, {0, 3, 1}}),
        Tri({{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {2, 1, 0}})}, 18, 0, Rng);
    // All six triangles around a point: a sixth of a turn changes nothing, so one orientation is
    // enough.
    Items.emplace_back(std::vector<GridSelectData>{
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}})}, 19, 0, Rng);
    // The bomb covers the same six cells as entry 19 but carries kBombIndexShape and stays out of
    // Items.
    BombItem = GridSelectsData({
        Tri({{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}})}, kBombIndexShape, 0, Rng);
}

}  // namespace Fernwick::Blocks
