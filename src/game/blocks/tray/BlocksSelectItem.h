// One tray piece: draws the cells of its current orientation, follows the finger
// above the board, asks the board to preview and to place it, snaps back when the
// drop fails and turns on a tap while rotation mode is on. Its shape, orientation
// and rotation flag are the tray model's (piece Id()); the piece shows them.
//
// Scene set-up of the template: m_parentImages (parent of the cell pictures), the
// two decoration tweens (their objects are shown only while they apply), and a
// graphic on the piece object that catches the pointer.
#pragma once
#include <optional>
#include <vector>

#include "framework/tween/Animations.h"
#include "framework/tween/TweenComponents.h"
#include "game/blocks/rules/Pieces.h"
#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Quillon::Core {
class ISceneStarter;
}

namespace Fernwick::Blocks {

class BlocksSelect;
class IBlocksGameHost;

class BlocksSelectItem : public Platform::SceneComponent {
public:
    // Distances in units of the 540 x 960 reference canvas; on screen they scale with
    // the tray (DragScale), so every window keeps a phone's proportions.
    // In rotation mode a drag starts only this far from the piece.
    static constexpr float m_minDistanceToDrag = 50.0f;
    // A dragged piece floats this far right of and above the finger.
    static constexpr Platform::Vector2 kDragOffset{10.0f, 125.0f};
    static constexpr float kSnapBackDuration = 0.3f;

    // Screen pixels per reference unit where the piece sits in the tray (1 without a slot).
    float DragScale() const;
    // The drag start of rotation mode, in screen pixels.
    float DragStartDistance() const { return m_minDistanceToDrag * DragScale(); }
    static constexpr float kFadedAlpha = 0.6f;

    // Scene set-up.
    Platform::UiRect* m_parentImages = nullptr;
    Quillon::Tween::TweenRotation* m_tweenBomb = nullptr;
    Quillon::Tween::TweenRotation* m_tweenRotate = nullptr;

    BlocksSelectItem() = default;
    // A copy takes the set-up only; InitSelectItem builds its pictures.
    BlocksSelectItem(const BlocksSelectItem&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    // Once per piece: colour, cell pictures, decorations, pointer listeners. `id` is
    // the piece in the tray's model.
    void InitSelectItem(Quillon::Core::ISceneStarter& sceneStarter, IBlocksGameHost& controller, BlocksSelect& select,
                        int id, Platform::SceneObject* dragArea);
    // Dealt into `parent` at slot `pos`, in the orientation the model holds (0 on a deal).
    void Activate(Platform::UiRect* parent, Platform::Vector2 pos);
    // The piece's colour and the picture of its cells (a resumed game's own).
    void SetLook(GridColor color, Platform::SpritePtr sprite);
    // Back to the hidden pool parent.
    void Retire(Platform::UiRect* poolParent);
    void UpdateSelectItem(float dt);
    // Forced: lays the cells out for the current orientation at once. Not forced: turns
    // to the next orientation when rotation mode is on.
    void Rotate(bool force);

    // Re-parents without keeping the world placement; scale back to 1.
    void SetParent(Platform::SceneObject* parent);
    void Fade(bool flag);
    // While dragged: one copy of the piece is shown. Snapped onto the board (its
    // preview shows where it lands) the float hides; elsewhere it is drawn as in the tray.
    void SetSnapped(bool snapped);
    // The tray's fit result; a piece that fits nowhere is faded.
    void SetCanPlaceOnGrid(bool flag);
    bool CanDrag() const;
    bool CanRotate() const { return CanDrag() && !IsRotating(); }

    // What the board and the tutorial read.
    int Id() const { return m_id; }
    const GridSelectsData& SelectsData() const;
    int RotationIndex() const;
    const GridSelectData& CurrentGridData() const;
    Platform::UiRect* FirstChildRect() const;
    int IndexShape() const { return m_indexShape; }
    Platform::SpritePtr Sprite() const { return m_sprite; }
    GridColor GetColor() const { return m_color; }
    bool IsBombMode() const;
    bool IsRotatable() const;
    bool CanPlaceOnGridFlag() const;
    bool IsRotating() const { return !m_lerperImages.empty(); }
    bool IsDragging() const { return m_isDragging; }
    // The tray the piece belongs to (set by InitSelectItem).
    BlocksSelect* Select() const { return m_select; }
    // The board's scale changed (a resized window): a dragged piece takes it at once.
    void OnGridRatioChanged(float ratio);
    bool IsSnappingBack() const { return m_lerper.has_value(); }
    const std::vector<Platform::UiImage*>& GetImages() const { return m_images; }
    Platform::Vector2 GetPos() const;
    void SetPos(Platform::Vector2 pos);
    Platform::Vector2 GetTargetPos() const { return m_pos; }
    Platform::UiRect* ItemRect() const { return Object() ? &Object()->Rect() : nullptr; }

protected:
    // Places the cell pictures for the current orientation; `animate` queues
    // zero-length moves (the pictures jump on the next frame) where the layout allows.
    virtual void LayoutCells(bool animate) = 0;
    void PlaceImage(size_t i, Platform::Vector2 pos, bool animate);

    IBlocksGameHost* m_controller = nullptr;
    BlocksSelect* m_select = nullptr;

private:
    struct ImageMove {
        Platform::UiImage* image = nullptr;
        Quillon::Generic::CLerp lerp;
    };

    void OnPointerDown(const Platform::PointerEvent& ev);
    void OnPointerUp(const Platform::PointerEvent& ev);
    void OnSwiping(const Platform::PointerEvent& ev);
    void OnEndSwipe(const Platform::PointerEvent& ev);
    void FollowPointer(Platform::Vector2 world);
    static void ShowDecoration(Quillon::Tween::TweenRotation* tween, bool flag, float dt);

    int m_id = -1;
    std::vector<Platform::UiImage*> m_images;
    std::vector<ImageMove> m_lerperImages;
    Platform::UiEventTrigger* m_pointerTrigger = nullptr;
    Platform::Vector2 m_pos{};
    std::optional<Quillon::Generic::CLerp> m_lerper;
    Platform::SceneObject* m_dragArea = nullptr;
    Platform::SceneObject* m_activeParent = nullptr;
    Platform::SpritePtr m_sprite;
    GridColor m_color = GridColor::Blue;
    int m_indexShape = 0;
    bool m_isDragging = false;
    bool m_isTapping = false;
    int m_dragPointer = -1;
    Platform::Vector2 m_pointer{};  // the dragging finger's last point
    float m_gridRatio = 1.0f;
};

// Square cells on a grid of the board's cell size.
class BlocksSelectRectItem : public Platform::Component<BlocksSelectRectItem, BlocksSelectItem> {
protected:
    void LayoutCells(bool animate) override;
};

// Triangles on fixed steps, mirrored where they point up, centred in the box.
class BlocksSelectHexItem : public Platform::Component<BlocksSelectHexItem, BlocksSelectItem> {
public:
    static constexpr float kStepX = 31.0f;
    static constexpr float kStepY = 53.5f;
    static constexpr float kBaseShift = 2.0f;

protected:
    void LayoutCells(bool animate) override;
};

}  // namespace Fernwick::Blocks
