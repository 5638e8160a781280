// Piece records and the two block catalogues: plain data, no scene.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/generic/Random.h"

namespace Fernwick::Blocks {

enum class GridColor : int32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Yellow = 3,
    Pink = 4,
    Orange = 5,
    DarkBlue = 6,
    White = 7,
    Purple = 8,
    Special = 9,
};
inline constexpr int kGridColorCount = 10;

// A cell: an offset from the anchor inside a piece, an absolute position on a board.
struct GridItemData {
    int32_t R = 0;
    int32_t C = 0;
    bool isYScale = false;  // an upward triangle on the hexagon; always false on squares

    constexpr GridItemData() = default;
    constexpr GridItemData(int32_t r, int32_t c) : R(r), C(c) {}
    constexpr GridItemData(int32_t r, int32_t c, bool yscale) : R(r), C(c), isYScale(yscale) {}

    // Same place; the facing is not compared.
    constexpr bool IsEqual(const GridItemData& other) const { return R == other.R && C == other.C; }
    // 0 is the row, anything else the column.
    constexpr int32_t& operator[](int idx) { return idx == 0 ? R : C; }
    constexpr int32_t operator[](int idx) const { return idx == 0 ? R : C; }
    std::string ToString() const { return "r=" + std::to_string(R) + ",c=" + std::to_string(C); }
};

// Drawing offset of an orientation inside its tray box, in cells.
struct GridOffset {
    float x = 0.0f;
    float y = 0.0f;
};

// One orientation of a piece; Cells[0] is the anchor (0, 0).
struct GridSelectData {
    std::vector<GridItemData> Cells;
    GridOffset Offset;

    GridSelectData() = default;
    explicit GridSelectData(std::vector<GridItemData> cells) : Cells(std::move(cells)) {}
    GridSelectData(std::vector<GridItemData> cells, GridOffset offset) : Cells(std::move(cells)), Offset(offset) {}
};

// One piece: its orientations in rotation order and its difficulty level.
struct GridSelectsData {
    std::vector<GridSelectData> Selects;
    GridColor Color = GridColor::Red;
    int32_t IndexShape = 0;
    int32_t HardestLevel = 0;

    GridSelectsData() = default;
    GridSelectsData(std::vector<GridSelectData> selects, GridColor color, int32_t indexShape, int32_t hardestLevel)
        : Selects(std::move(selects)), Color(color), IndexShape(indexShape), HardestLevel(hardestLevel) {}
    // Without a colour the piece takes one drawn uniformly over every GridColor.
    GridSelectsData(std::vector<GridSelectData> selects, int32_t indexShape, int32_t hardestLevel, Quillon::Random& rng)
        : GridSelectsData(std::move(selects), RandomColor(rng), indexShape, hardestLevel) {}
    GridSelectsData(std::vector<GridSelectData> selects, int32_t indexShape, Quillon::Random& rng)
        : GridSelectsData(std::move(selects), indexShape, 0, rng) {}

    // Largest cell count over the orientations; a tray piece makes this many pictures.
    int GetMaxCount() const;
    // Orientation after `index` in rotation order.
    int NextOrientation(int index) const { return Selects.empty() ? 0 : (index + 1) % int(Selects.size()); }

    static GridColor RandomColor(Quillon::Random& rng) { return GridColor(rng.Range(0, kGridColorCount)); }
};

// A palette entry: a colour and the picture its cells use. Picture is the scene's
// picture handle; the rules never look at it.
template <class Picture = std::string>
struct GridPieceData {
    GridColor Color = GridColor::Red;
    Picture Sprite{};
};

// The pieces of a mode. InitData fills Items and BombItem; colours come from Rng.
class BlocksItemData {
public:
    virtual ~BlocksItemData() = default;
    virtual void InitData() = 0;

    const std::vector<GridSelectsData>& GetItems() const { return Items; }
    const GridSelectsData& GetBomb() const { return BombItem; }
    // Highest HardestLevel over Items (0 when empty).
    int HighestLevel() const;

    std::vector<GridSelectsData> Items;
    GridSelectsData BombItem;
    Quillon::Random Rng;  // seed it for reproducible colours
};

// Square catalogue: 9 pieces and the 3x3 bomb.
class BlocksFlowersItemData final : public BlocksItemData {
public:
    void InitData() override;
};

// Triangle catalogue: 20 pieces and the hexagon bomb.
class BlocksHexaItemData final : public BlocksItemData {
public:
    void InitData() override;
};

inline constexpr int32_t kBombIndexShape = 99;

}  // namespace Fernwick::Blocks
