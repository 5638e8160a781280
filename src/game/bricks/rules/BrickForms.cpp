/*
 * Fills the brick catalogue from the constant form table, one single-orientation item per form;
 * Items is cleared first, so a second InitData rebuilds the list instead of doubling it.
 */
#include "game/bricks/rules/BrickForms.h"

namespace Fernwick::Blocks {

void BricksFallItemData::InitData() {
    Items.clear();
    Items.reserve(kBrickFormCount);
    for (int f = 0; f < kBrickFormCount; ++f) {
        std::vector<GridItemData> cells;
        const BrickForm& form = kBrickForms[size_t(f)];
        for (int i = 0; i < form.count; ++i) cells.emplace_back(form.cells[size_t(i)].R, form.cells[size_t(i)].C);
        Items.emplace_back(std::vector<GridSelectData>{GridSelectData(std::move(cells))}, GridColor::Red, f, 0);
    }
    BombItem = GridSelectsData{};
}

}  // namespace Fernwick::Blocks
