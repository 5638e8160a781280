// The bricks of the well as the player sees them: one pooled scene object per
// brick record of the rules model (100), each a single picture for its form and
// colour with one touchable cell per form cell, and the pool that owns them and
// keeps them in step with the model.
//
// Scene set-up of BricksFallBrick (the template): m_image (the picture, a child of
// the brick), m_tapAreaTemplate (one touchable cell, a child, inactive, with a text
// under it that names the well cell it covers, "row, column"). Of
// BricksFallBrickPool: m_template (an inactive brick). Picture families come from
// the game controller (m_spriteData): every family needs as many pictures as the
// first has.
#pragma once
#include <span>
#include <vector>

#include "game/blocks/rules/Pieces.h"
#include "game/bricks/rules/BricksWell.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BricksFallBrickPool;
class BricksFallGameController;
class BricksFallGrid;

// One family of brick pictures: a picture per colour, and the forms it draws with
// the rotation (degrees) each is drawn at.
struct BrickSpritesData {
    struct ItemDataIndex {
        int m_index = 0;
        float m_rotation = 0.0f;
    };
    std::vector<GridPieceData<Platform::SpritePtr>> m_pieces;
    std::vector<ItemDataIndex> m_itemDataIndex;
};

class BricksFallBrick : public Platform::Component<BricksFallBrick> {
public:
    // Scene set-up.
    Platform::UiImage* m_image = nullptr;
    Platform::UiRect* m_tapAreaTemplate = nullptr;

    BricksFallBrick() = default;
    // A copy takes the set-up; InitBrick binds it to its pool.
    BricksFallBrick(const BricksFallBrick&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitBrick(BricksFallBrickPool* pool, const std::vector<BrickSpritesData>* spriteData, int index,
                   Platform::UiRect* poolPlace, Platform::UiRect* gridPlace);
    // Pooled: no form, out of the well, hidden.
    void Reset();
    // Shows the model's record: form, colour, origin, candidate look, each tap area's
    // cell. The origin cell's top-left corner comes from the well.
    void Show(const BrickRecord& record, Platform::Vector2 topLeft);
    // The picture for the current form and colour, the rect sized to it.
    void SetSprite();

    int Index() const { return m_index; }
    Platform::UiImage* Picture() const { return m_image; }
    // What the brick shows, for checking it against the well.
    int ColorIndex() const { return m_indexColor; }
    int Form() const { return m_form; }
    Platform::UiRect* ItemRect() const { return m_itemRect; }
    // The label of tap area i ("row, column" of its cell), or null.
    const Platform::UiText* TapLabel(size_t i) const { return i < m_tapLabel.size() ? m_tapLabel[i] : nullptr; }
    // Greyed by the game-over effect; the sync leaves its colour alone then.
    bool m_greyed = false;

private:
    void SetForm(int form);

    BricksFallBrickPool* m_pool = nullptr;
    const std::vector<BrickSpritesData>* m_spriteData = nullptr;
    Platform::UiRect* m_itemRect = nullptr;
    Platform::UiRect* m_poolPlace = nullptr;
    Platform::UiRect* m_gridPlace = nullptr;
    std::vector<Platform::UiRect*> m_tapArea;
    std::vector<Platform::UiText*> m_tapLabel;  // one per tap area, null when it has none
    std::vector<int> m_tapCell;                 // the cell each label names, row * columns + column
    int m_index = -1;
    int m_form = -1;
    int m_indexColor = 0;
};

class BricksFallBrickPool : public Platform::Component<BricksFallBrickPool> {
public:
    static constexpr int m_totalBrick = kBrickPoolSize;

    // Scene set-up.
    BricksFallBrick* m_template = nullptr;

    BricksFallBrickPool() = default;
    // A copy takes the set-up; InitBrickPool makes its own bricks.
    BricksFallBrickPool(const BricksFallBrickPool&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitBrickPool(BricksFallGameController* controller, BricksFallGrid* grid, Platform::UiRect* gridPlace);
    // Every brick shows its record in the well; those marked in keepPosition (moving
    // or held) keep where they are drawn.
    void Sync(const BricksWell& well, std::span<const bool> keepPosition);
    // A press on brick `index` at a screen position (from its pointer trigger).
    void OnBrickPressed(int index, Platform::Vector2 tapPosition);

    BricksFallBrick* GetBrick(int index) const;
    const std::vector<BricksFallBrick*>& Bricks() const { return m_bricks; }

private:
    BricksFallGameController* m_controller = nullptr;
    BricksFallGrid* m_grid = nullptr;
    std::vector<BricksFallBrick*> m_bricks;
};

}  // namespace Fernwick::Blocks
