/*
 * Shows the well's bricks as scene objects and passes presses on them to the game controller. The
 * pool makes all its bricks once and numbers them like the well's records; Sync then hands each
 * brick its record, and Show moves it between the pool and the well and sets its form, picture,
 * place and alpha from it. A press goes the other way: brick, pool, controller. The bricks keep
 * pointers to the pool, the sprite data and both parents, so these have to outlive them.
 */
#include "game/bricks/BricksFallBrick.h"

#include <cmath>
#include <string>

#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/bricks/rules/BrickForms.h"
#include "platform/EventTrigger.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::UiRect;
using Platform::Vector2;

namespace {
constexpr float kCandidateAlpha = 0.5f;
}

void BricksFallBrick::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_image, "m_image");
    v.Ref(m_tapAreaTemplate, "m_tapAreaTemplate");
}

void BricksFallBrick::InitBrick(BricksFallBrickPool* pool, const std::vector<BrickSpritesData>* spriteData, int index,
                                UiRect* poolPlace, UiRect* gridPlace) {
    m_pool = pool;
    m_spriteData = spriteData;
    m_index = index;
    m_poolPlace = poolPlace;
    m_gridPlace = gridPlace;
    Object()->SetName("Brick" + std::to_string(index));
    m_itemRect = &Rect();
    // Every brick gets its four tap areas now: a change of form makes none.
    m_tapArea.clear();
    m_tapArea.reserve(kBrickMaxCells);
    m_tapLabel.clear();
    // -1 matches no cell number, so the first Show writes each label it uses.
    m_tapCell.assign(kBrickMaxCells, -1);
    for (int i = 0; m_tapAreaTemplate && i < kBrickMaxCells; ++i) {
        Platform::SceneObject* copy = GetWorld().Instantiate(*m_tapAreaTemplate->Owner(), Object());
        copy->SetName("Tap" + std::to_string(i));
        copy->Rect().localScale = {1, 1};
        copy->SetActive(false);
        if (auto* img = copy->GetComponent<Platform::UiImage>()) img->catchesPointer = true;
        m_tapArea.push_back(&copy->Rect());
        m_tapLabel.push_back(copy->GetComponentInChildren<Platform::UiText>());
    }
    if (m_tapAreaTemplate) m_tapAreaTemplate->Owner()->SetActive(false);
    Reset();
    auto* trigger = Object()->GetComponent<Platform::UiEventTrigger>();
    if (!trigger) trigger = Object()->AddComponent<Platform::UiEventTrigger>();
    trigger->On(Platform::PointerEventType::Down, "brick", [this](const Platform::PointerEvent& ev) {
        if (m_pool) m_pool->OnBrickPressed(m_index, ev.position);
    });
}

void BricksFallBrick::Reset() {
    // Makes the next Show see a changed form and lay the brick out again, even for the same form.
    m_form = -1;
    m_greyed = false;
    Object()->SetActive(false);
    if (m_poolPlace && Object()->Parent() != m_poolPlace->Owner()) Object()->SetParent(m_poolPlace->Owner());
    if (m_image) m_image->color = Platform::Color::White().WithAlpha(0.0f);
}

// The form must be a valid index into kBrickForms; Show turns negative ones away first.
void BricksFallBrick::SetForm(int form) {
    m_form = form;
    // One tap area per form cell, the others hidden.
    const BrickForm& f = kBrickForms[size_t(form)];
    const float w = m_tapAreaTemplate ? m_tapAreaTemplate->sizeDelta.x : 0.0f;
    for (size_t i = 0; i < m_tapArea.size(); ++i) {
        const bool used = int(i) < f.count;
        m_tapArea[i]->Owner()->SetActive(used);
        // Rows count downwards while y grows upwards, hence the minus: with w = 50, the cell C 1,
        // R 2 lies at (50, -100).
        if (used) m_tapArea[i]->anchoredPosition = {float(f.cells[i].C) * w, -float(f.cells[i].R) * w};
    }
    SetSprite();
}

void BricksFallBrick::SetSprite() {
    if (!m_image || !m_spriteData || m_form < 0) return;
    const GridPieceData<Platform::SpritePtr>* piece = nullptr;
    float rotation = 0.0f;
    // The last family that lists the form wins.
    for (const BrickSpritesData& family : *m_spriteData)
        for (const BrickSpritesData::ItemDataIndex& item : family.m_itemDataIndex)
            if (item.m_index == m_form && m_indexColor < int(family.m_pieces.size())) {
                piece = &family.m_pieces[size_t(m_indexColor)];
                rotation = item.m_rotation;
            }
    // A form or colour that no family covers leaves the current picture and size in place.
    if (!piece) return;
    m_image->sprite = piece->Sprite;
    // Pictures are drawn at twice their shown size.
    const Vector2 size = m_image->NativeSize() * 0.5f;
    m_image->Rect().SetSize(size);
    m_image->Rect().localRotation = rotation;
    // Quarter turns from 0 to 3, with the mask wrapping negative angles and full circles: -90
    // gives -1 & 3 = 3, 360 gives 4 & 3 = 0.
    const int quarter = int(std::lround(rotation / 90.0f)) & 3;
    const bool swapped = quarter == 1 || quarter == 3;
    // Only the picture's rect is turned here, so on an odd quarter turn the brick's own rect takes
    // the sides swapped: 40 x 120 becomes 120 x 40.
    m_itemRect->SetSize(swapped ? Vector2{size.y, size.x} : size);
    m_image->Rect().anchoredPosition = {0, 0};
}

void BricksFallBrick::Show(const BrickRecord& record, Vector2 topLeft) {
    if (!record.inGrid || record.form < 0) {
        // Skips a brick that is already put away, so repeated syncs do no work for it.
        if (m_form >= 0 || Object()->ActiveSelf()) Reset();
        return;
    }
    if (m_gridPlace && Object()->Parent() != m_gridPlace->Owner()) Object()->SetParent(m_gridPlace->Owner());
    // Set before SetForm, whose SetSprite picks the picture by this colour.
    m_indexColor = record.colorIndex;
    if (record.form != m_form) SetForm(record.form);
    if (!Object()->ActiveSelf()) Object()->SetActive(true);
    m_itemRect->anchoredPosition = topLeft;
    // Each tap area names the well cell it covers, "8, 3"; rewritten only when it changes.
    const BrickForm& f = kBrickForms[size_t(record.form)];
    for (size_t i = 0; i < m_tapLabel.size() && int(i) < f.count; ++i) {
        const int y = record.startY + f.cells[i].R;
        const int x = record.startX + f.cells[i].C;
        // The cached number stays right through Reset and a change of form, as the label keeps its
        // text too.
        if (!m_tapLabel[i] || m_tapCell[i] == y * kWellCols + x) continue;
        m_tapCell[i] = y * kWellCols + x;
        m_tapLabel[i]->text = std::to_string(y) + ", " + std::to_string(x);
    }
    // A greyed brick's colour belongs to the game-over tween until the continue has ended.
    if (m_image && !m_greyed) m_image->color = Platform::Color::White().WithAlpha(record.candidate ? kCandidateAlpha : 1.0f);
}

// ---- pool

void BricksFallBrickPool::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_template, "m_template"); }

void BricksFallBrickPool::InitBrickPool(BricksFallGameController* controller, BricksFallGrid* grid, UiRect* gridPlace) {
    m_controller = controller;
    m_grid = grid;
    m_bricks.clear();
    if (!m_template) {
        Platform::Log::Error("bricks pool : no brick template; the well stays empty");
        return;
    }
    m_bricks.reserve(m_totalBrick);
    // Bricks move between the pool and the well during play: both have room for all.
    Object()->ReserveChildren(size_t(m_totalBrick));
    if (gridPlace && gridPlace->Owner()) gridPlace->Owner()->ReserveChildren(size_t(m_totalBrick));
    for (int i = 0; i < m_totalBrick; ++i) {
        Platform::SceneObject* obj = GetWorld().Instantiate(*m_template->Object(), Object());
        obj->Rect().localScale = {1, 1};
        auto* brick = obj->GetComponent<BricksFallBrick>();
        brick->InitBrick(this, &controller->m_spriteData, i, &Rect(), gridPlace);
        m_bricks.push_back(brick);
    }
    m_template->Object()->SetActive(false);
}

// Brings each brick in line with the record of the same index. A brick flagged in keepPosition
// stays where it is, so that something else can move it; indices past the span's end count as not
// flagged.
void BricksFallBrickPool::Sync(const BricksWell& well, std::span<const bool> keepPosition) {
    for (size_t i = 0; i < m_bricks.size(); ++i) {
        const BrickRecord& r = well.Brick(int(i));
        BricksFallBrick* b = m_bricks[i];
        Vector2 topLeft = b->ItemRect()->anchoredPosition;
        const bool keep = i < keepPosition.size() && keepPosition[i];
        if (!keep && r.inGrid && m_grid) topLeft = m_grid->TopLeftOf(r.startY, r.startX);
        b->Show(r, topLeft);
    }
}

void BricksFallBrickPool::OnBrickPressed(int index, Vector2 tapPosition) {
    if (!m_controller) return;
    m_controller->OnBrickPressed(index, tapPosition);
}

// Gives null for an index outside the pool, which BricksFallGameoverAnimator relies on: it passes
// listed bricks and greyed slots without checking their range first.
BricksFallBrick* BricksFallBrickPool::GetBrick(int index) const {
    if (index < 0 || index >= int(m_bricks.size())) return nullptr;
    return m_bricks[size_t(index)];
}

}  // namespace Fernwick::Blocks
