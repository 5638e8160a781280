/*
 * Turns pointer events into the moves of one tray piece: a drag lifts it from its slot to the drag
 * layer, the board previews it and then takes it, and a refused drop glides it back. Shape,
 * orientation, bomb and fit flags are read from the tray's model by piece id, so what is held here
 * is pictures, colour and motion. InitSelectItem has to run first; then Activate starts a deal,
 * UpdateSelectItem advances the motion and Retire ends the piece's turn in the tray. The two
 * layouts turn the model's rows and columns into picture positions.
 */
#include "game/blocks/tray/BlocksSelectItem.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/blocks/Constants.h"
#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::PointerEvent;
using Platform::PointerEventType;
using Platform::Vector2;

namespace {
constexpr const char* kListenerKey = "select_item";
}

void BlocksSelectItem::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_parentImages, "m_parentImages");
    v.Ref(m_tweenBomb, "m_tweenBomb");
    v.Ref(m_tweenRotate, "m_tweenRotate");
}

void BlocksSelectItem::InitSelectItem(Quillon::Core::ISceneStarter& /*sceneStarter*/, IBlocksGameHost& controller,
                                      BlocksSelect& select, int id, Platform::SceneObject* dragArea) {
    m_controller = &controller;
    // The tray and the id must be set before SelectsData below, which looks the shape up through
    // both.
    m_select = &select;
    m_id = id;
    if (m_parentImages) m_parentImages->localScale = {select.m_initialItemScale, select.m_initialItemScale};
    m_dragArea = dragArea;
    const GridSelectsData& data = SelectsData();
    m_indexShape = data.IndexShape;

    m_sprite = controller.RandomSprite(m_color);

    // One picture per cell, built from orientation 0 and reused by every orientation.
    Platform::SceneObject* parent = m_parentImages ? m_parentImages->Owner() : Object();
    const Vector2 cellSize = controller.GetBlockPieceSize();
    const std::vector<GridItemData>& cells = CurrentGridData().Cells;
    const int count = data.GetMaxCount();
    m_images.clear();
    m_images.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* obj = GetWorld().CreateObject("Cell" + std::to_string(i), parent);
        Platform::UiImage* img = obj->AddComponent<Platform::UiImage>();
        img->sprite = m_sprite;
        obj->Rect().SetSize(cellSize);
        // The picture count belongs to the whole shape, the cell list to one orientation; a
        // picture beyond the list starts unmirrored instead of reading past its end.
        const bool mirrored = static_cast<size_t>(i) < cells.size() && cells[static_cast<size_t>(i)].isYScale;
        obj->Rect().localScale = {1.0f, mirrored ? -1.0f : 1.0f};
        m_images.push_back(img);
    }
    m_lerperImages.reserve(static_cast<size_t>(count));

    for (Quillon::Tween::TweenRotation* tween : {m_tweenBomb, m_tweenRotate}) {
        if (!tween) continue;
        tween->Setup();
        tween->Play();
    }

    m_pointerTrigger = Object()->GetComponent<Platform::UiEventTrigger>();
    if (!m_pointerTrigger) m_pointerTrigger = Object()->AddComponent<Platform::UiEventTrigger>();
    // The handlers capture this piece directly, so the trigger must not fire once the piece is
    // destroyed.
    m_pointerTrigger->On(PointerEventType::Down, kListenerKey, [this](const PointerEvent& ev) { OnPointerDown(ev); });
    m_pointerTrigger->On(PointerEventType::Up, kListenerKey, [this](const PointerEvent& ev) { OnPointerUp(ev); });
    m_pointerTrigger->On(PointerEventType::Drag, kListenerKey, [this](const PointerEvent& ev) { OnSwiping(ev); });
    m_pointerTrigger->On(PointerEventType::EndDrag, kListenerKey, [this](const PointerEvent& ev) { OnEndSwipe(ev); });
}

// Clears what the last deal left (faded alpha, a running snap-back) and parents before
// positioning, because `pos` is relative to the strip. The slot and the strip are remembered as
// the place a failed drop returns to. The forced Rotate lays the cells out without asking the
// model to turn.
void BlocksSelectItem::Activate(Platform::UiRect* parent, Vector2 pos) {
    Fade(false);
    m_lerper.reset();
    Object()->SetActive(true);
    m_pos = pos;
    SetParent(parent ? parent->Owner() : nullptr);
    m_activeParent = parent ? parent->Owner() : nullptr;
    Object()->Rect().anchoredPosition = pos;
    Rotate(true);
}

void BlocksSelectItem::SetLook(GridColor color, Platform::SpritePtr sprite) {
    m_color = color;
    m_sprite = sprite;
    for (Platform::UiImage* img : m_images) img->sprite = sprite;
}

// A piece retired in mid-drag must hand back the tray's single drag, or BeginDrag would go on
// refusing the others. After a normal drop OnEndSwipe has done so already and the flag is off.
// Emptying the cell moves also makes IsRotating false for the next deal.
void BlocksSelectItem::Retire(Platform::UiRect* poolParent) {
    m_lerper.reset();
    m_lerperImages.clear();
    if (m_isDragging) m_select->EndDrag(*this);
    m_isDragging = false;
    m_dragPointer = -1;
    m_isTapping = false;
    Object()->SetActive(false);
    SetParent(poolParent ? poolParent->Owner() : nullptr);
}

void BlocksSelectItem::SetParent(Platform::SceneObject* parent) {
    Object()->SetParent(parent, false);
    Object()->Rect().localScale = {1.0f, 1.0f};
}

// Sets an absolute alpha, 0.6 or 1, so repeated calls do not add up, and a call also brings back
// pictures that SetSnapped hid.
void BlocksSelectItem::Fade(bool flag) {
    const float alpha = flag ? kFadedAlpha : 1.0f;
    for (Platform::UiImage* img : m_images) img->color.a = alpha;
}

void BlocksSelectItem::SetSnapped(bool snapped) {
    if (!snapped) {
        // Back to the alpha the model's fit flag asks for, not simply to 1: a piece that fits
        // nowhere stays faded even in the hand.
        Fade(!CanPlaceOnGridFlag());
        return;
    }
    for (Platform::UiImage* img : m_images) img->color.a = 0.0f;
}

// A piece that fits again after a later clear comes back to full alpha.
void BlocksSelectItem::SetCanPlaceOnGrid(bool flag) { Fade(!flag); }

// Asked on drag moves, at the release and before a tap turns the piece, so game over stops all
// three.
bool BlocksSelectItem::CanDrag() const {
    return Object() && Object()->ActiveSelf() && m_controller && !m_controller->IsGameOver();
}

// These read the model at each call and keep no copy, so a turn or a new fit result shows at once.
// They need InitSelectItem to have set the tray and the id.
const GridSelectsData& BlocksSelectItem::SelectsData() const { return m_select->Model().Shape(m_id); }
int BlocksSelectItem::RotationIndex() const { return m_select->Model().RotationIndex(m_id); }
const GridSelectData& BlocksSelectItem::CurrentGridData() const { return m_select->Model().CurrentGridData(m_id); }
bool BlocksSelectItem::IsBombMode() const { return m_select->Model().IsBomb(m_id); }
bool BlocksSelectItem::IsRotatable() const { return m_select->Model().PieceAt(m_id).rotatable; }
bool BlocksSelectItem::CanPlaceOnGridFlag() const { return m_select->Model().PieceAt(m_id).canPlace; }

Platform::UiRect* BlocksSelectItem::FirstChildRect() const {
    return m_images.empty() ? nullptr : &m_images.front()->Rect();
}

Vector2 BlocksSelectItem::GetPos() const { return Object()->Rect().anchoredPosition; }
void BlocksSelectItem::SetPos(Vector2 pos) { Object()->Rect().anchoredPosition = pos; }

void BlocksSelectItem::Rotate(bool force) {
    if (!force) {
        // The model decides whether the piece may turn; when it refuses, there is neither sound
        // nor new layout.
        if (!m_select->Model().Rotate(m_id)) return;
        m_select->PlaySfx(Constants::SfxBlockRotate);
    }
    LayoutCells(!force);
}

void BlocksSelectItem::PlaceImage(size_t i, Vector2 pos, bool animate) {
    Platform::UiImage* img = m_images[i];
    if (!animate) {
        img->Rect().anchoredPosition = pos;
        return;
    }
    // The queued move starts at the picture's present place. Until UpdateSelectItem removes it,
    // IsRotating is true and CanRotate refuses another tap.
    m_lerperImages.push_back(ImageMove{img, Quillon::Generic::CLerp(img->Rect().anchoredPosition, pos, 0.0f)});
}

void BlocksSelectItem::ShowDecoration(Quillon::Tween::TweenRotation* tween, bool flag, float dt) {
    if (!tween || !tween->Object()) return;
    Platform::SceneObject* obj = tween->m_tweenData.GetTweenObject(tween->Object());
    obj->SetActive(flag);
    if (flag) tween->UpdateTween(dt);
}

void BlocksSelectItem::UpdateSelectItem(float dt) {
    Vector2 cur;
    if (m_lerper) {
        if (m_lerper->IsLerping(dt, cur)) {
            Object()->Rect().anchoredPosition = cur;
        } else {
            m_lerper.reset();
        }
    }
    // The index advances only past a move that is kept, because erasing shifts the next one into
    // its place. With moves A, B, C and B finished at index 1, C slides to 1 and is still advanced
    // in this frame.
    for (size_t i = 0; i < m_lerperImages.size();) {
        ImageMove& move = m_lerperImages[i];
        if (move.lerp.IsLerping(dt, cur)) {
            move.image->Rect().anchoredPosition = cur;
            ++i;
        } else {
            m_lerperImages.erase(m_lerperImages.begin() + static_cast<long>(i));
        }
    }
    // The rotation mark disappears while the piece is in the hand; the bomb mark stays.
    ShowDecoration(m_tweenRotate, !m_isDragging && IsRotatable(), dt);
    ShowDecoration(m_tweenBomb, IsBombMode(), dt);
}

// ---- pointer ----

void BlocksSelectItem::OnPointerDown(const PointerEvent& /*ev*/) { m_isTapping = true; }

// A tap is a press and release without a drag. This counts on Up arriving before EndDrag, which
// clears m_isDragging; otherwise the release of a drag could also turn the piece.
void BlocksSelectItem::OnPointerUp(const PointerEvent& /*ev*/) {
    if (m_isDragging || !m_isTapping) return;
    m_isTapping = false;
    if (CanRotate()) Rotate(false);
}

float BlocksSelectItem::DragScale() const {
    const float s = m_activeParent ? m_activeParent->Rect().LossyScale().x : 1.0f;
    // A zero or negative scale falls back to 1, so the finger offset and the drag threshold cannot
    // collapse to nothing.
    return s > 0.0f ? s : 1.0f;
}

// Stores the bare finger point, without the offset, so a resize can place the piece again from it.
// At scale 2 a finger at (300, 400) puts the piece at (320, 650).
void BlocksSelectItem::FollowPointer(Vector2 world) {
    m_pointer = world;
    Object()->Rect().SetWorldPosition(world + kDragOffset * DragScale());
}

// In rotation mode the start distance is measured from the piece, not from where the finger went
// down: at scale 2 the finger must be more than 100 pixels away. The event that starts the drag
// just lifts the piece; previews are asked for from the next one on.
void BlocksSelectItem::OnSwiping(const PointerEvent& ev) {
    if (!CanDrag()) return;
    // Screen pixels are world units.
    const Vector2 world = ev.position;
    if (m_isDragging) {
        // A second finger on the same piece must not pull it away from the one that started the
        // drag.
        if (ev.pointerId != m_dragPointer) return;
        FollowPointer(world);
        m_controller->OnSelectItemDragging(*this);
        return;
    }
    // In rotation mode a short slide is still a tap.
    if (IsRotatable() && Vector2::Distance(world, Object()->Rect().WorldPosition()) <= DragStartDistance()) return;
    // One drag at a time.
    if (!m_select->BeginDrag(*this)) return;
    m_isDragging = true;
    m_dragPointer = ev.pointerId;
    // A piece caught during its snap-back must drop that motion, or the next frames would pull it
    // from the finger.
    m_lerper.reset();
    Object()->SetParent(m_dragArea, true);
    // The board's scale now: the window may have been resized since the deal.
    m_gridRatio = m_controller->GetGridRatio();
    if (m_parentImages) m_parentImages->localScale = {m_gridRatio, m_gridRatio};
    SetSnapped(false);
    FollowPointer(world);
}

void BlocksSelectItem::OnGridRatioChanged(float ratio) {
    m_gridRatio = ratio;
    // A resting piece keeps its tray scale; the next drag asks the board for the ratio again.
    if (!m_isDragging) return;
    if (m_parentImages) m_parentImages->localScale = {ratio, ratio};
    // The canvas under the piece was re-laid: back at the finger's last point.
    FollowPointer(m_pointer);
}

void BlocksSelectItem::OnEndSwipe(const PointerEvent& ev) {
    if (!CanDrag() || !m_isDragging || ev.pointerId != m_dragPointer) return;
    // The drag is closed before the board is asked, since a successful drop can lead to Retire,
    // which would otherwise end it a second time. The tray scale is restored here for both
    // outcomes.
    m_isDragging = false;
    m_dragPointer = -1;
    m_select->EndDrag(*this);
    const float s = m_select->m_initialItemScale;
    if (m_parentImages) m_parentImages->localScale = {s, s};
    if (m_controller->OnSelectItemDragged(*this)) {
        m_select->OnPlaced(*this);
        // Nothing may follow OnPlaced: the piece may be back in the pool or dealt again, and a
        // snap-back would move it wrongly.
        return;
    }
    // Keeping the world placement leaves the piece where it was released, now in strip coordinates
    // like m_pos, so the glide starts there without a jump.
    Object()->SetParent(m_activeParent, true);
    m_lerper.emplace(Object()->Rect().anchoredPosition, m_pos, kSnapBackDuration);
    SetSnapped(false);
}

// ---- layouts ----

// The cells centred on the slot by their bounding box, so a piece of one or two rows
// sits as centred as one of three.
void BlocksSelectRectItem::LayoutCells(bool animate) {
    const Vector2 cell = m_controller->GetBlockPieceSize();
    const GridSelectData& o = CurrentGridData();
    const size_t n = std::min(o.Cells.size(), GetImages().size());
    if (n == 0) return;
    int minR = o.Cells[0].R, maxR = minR, minC = o.Cells[0].C, maxC = minC;
    for (size_t i = 1; i < n; ++i) {
        minR = std::min(minR, o.Cells[i].R);
        maxR = std::max(maxR, o.Cells[i].R);
        minC = std::min(minC, o.Cells[i].C);
        maxC = std::max(maxC, o.Cells[i].C);
    }
    // The middle may fall between cells. Columns 0 to 2 with 40-wide cells give x = -40, 0, 40;
    // rows 0 and 1 with 40-high cells give y = 20, -20, negated because rows count downwards.
    const float midR = 0.5f * static_cast<float>(minR + maxR);
    const float midC = 0.5f * static_cast<float>(minC + maxC);
    for (size_t i = 0; i < n; ++i) {
        const GridItemData& c = o.Cells[i];
        PlaceImage(i, {cell.x * (static_cast<float>(c.C) - midC), -cell.y * (static_cast<float>(c.R) - midR)}, animate);
    }
}

// Ignores `animate` and places the pictures at once, so a turned hex piece is not held back by
// IsRotating.
void BlocksSelectHexItem::LayoutCells(bool /*animate*/) {
    const std::vector<Platform::UiImage*>& images = GetImages();
    if (images.empty()) return;
    const Vector2 box = Object()->Rect().Size();
    const Vector2 cell = m_controller->GetBlockPieceSize();
    const Vector2 origin{-box.x * 0.5f + cell.x * 0.5f, box.y * 0.5f - cell.y * 0.5f};
    const GridSelectData& o = CurrentGridData();
    const size_t n = std::min(o.Cells.size(), images.size());

    // Positions on the fixed triangle steps, each picture nudged towards its base.
    const Vector2 first = images.front()->Rect().Size();
    float minX = 9999.0f, maxX = -9999.0f, minY = 9999.0f, maxY = -9999.0f;
    std::array<Vector2, 32> pos{};
    // Positions live in a fixed array of 32, so this cap must bound every loop that uses it.
    const size_t count = std::min(n, pos.size());
    for (size_t i = 0; i < count; ++i) {
        const GridItemData& c = o.Cells[i];
        const float d = c.isYScale ? -kBaseShift : kBaseShift;
        pos[i] = {origin.x + kStepX * (static_cast<float>(c.C) + o.Offset.x),
                  origin.y - kStepY * (static_cast<float>(c.R) + o.Offset.y) + d};
        // A turn can flip the cell a picture stands for, so the mirroring set at creation is
        // written anew.
        images[i]->Rect().localScale = {1.0f, c.isYScale ? -1.0f : 1.0f};
        minX = std::min(minX, pos[i].x - first.x * 0.5f);
        maxX = std::max(maxX, pos[i].x + first.x * 0.5f);
        minY = std::min(minY, pos[i].y - first.y * 0.5f);
        maxY = std::max(maxY, pos[i].y + first.y * 0.5f);
    }
    // Centre the shape in the picture parent.
    const Vector2 area = m_parentImages ? m_parentImages->Size() : box;
    // Half the spare width, right for a shape starting at the area's left edge: in an area of 200,
    // a shape from -100 to 20 moves by 40 to -60 to 60. One starting at -130 gets the missing 30
    // on top.
    float shiftX = (area.x - (maxX - minX)) * 0.5f;
    if (minX < -area.x * 0.5f) shiftX += -area.x * 0.5f - minX;
    float shiftY = (area.y - (maxY - minY)) * 0.5f;
    if (minY < -area.y * 0.5f) shiftY += -area.y * 0.5f - minY;
    for (size_t i = 0; i < count; ++i) PlaceImage(i, {pos[i].x + shiftX, pos[i].y - shiftY}, false);
}

}  // namespace Fernwick::Blocks
