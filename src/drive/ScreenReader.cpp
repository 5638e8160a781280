/*
 * Reads the running scene for its callers in two ways. SceneView::Of walks the root trees once and
 * keeps raw pointers to the controllers, board, tray, ad and screens; its queries then only follow
 * those pointers, so a view has to be taken afresh once the objects behind it are gone. The button
 * functions keep nothing and walk the world, or pick from it, at each call. Reaches joins position
 * and picking: it rounds an object's centre to a pixel and asks TapTarget who would get a press
 * there.
 */
#include "drive/ScreenReader.h"

#include <cmath>

#include "framework/monetization/PretendVideoAdNetwork.h"
#include "framework/ui/Screens.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "platform/EventTrigger.h"
#include "platform/Graphics.h"

namespace Drive {

using Platform::SceneObject;
using Platform::Vector2;
using Platform::World;
namespace Blocks = Fernwick::Blocks;

namespace {

template <class T>
T* FindInRoots(const World& world) {
    for (const auto& root : world.Roots())
        if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
}

// An inactive object ends the walk for its whole subtree. The parent is added before its children,
// which gives the tree order of the result.
void CollectButtons(SceneObject* obj, std::vector<SceneObject*>& out) {
    if (!obj->ActiveSelf()) return;
    if (IsButton(*obj)) out.push_back(obj);
    for (const auto& child : obj->Children()) CollectButtons(child.get(), out);
}

SceneObject* FindButtonIn(SceneObject* obj, std::string_view name) {
    if (!obj->ActiveSelf()) return nullptr;
    // An object with the right name that is no button does not end the search; its children are
    // still tried. With duplicate names the first button in tree order wins.
    if (obj->Name() == name && IsButton(*obj)) return obj;
    for (const auto& child : obj->Children())
        if (SceneObject* hit = FindButtonIn(child.get(), name)) return hit;
    return nullptr;
}

// A single closed alpha group on the object or on any ancestor up to the root is enough to block
// it.
bool Interactable(const SceneObject* obj) {
    for (const SceneObject* o = obj; o; o = o->Parent())
        if (const auto* g = o->GetComponent<Platform::UiAlphaGroup>(); g && !g->interactable) return false;
    return true;
}

// Whole pixels, like a mouse.
Vector2 Whole(Vector2 p) { return {std::round(p.x), std::round(p.y)}; }

}  // namespace

// ---- SceneView ----

SceneView SceneView::Of(World& world) {
    SceneView v;
    v.world = &world;
    v.game = FindInRoots<Blocks::BlocksGameController>(world);
    // Looked for only when there is no block game, so at most one of game and bricks is set, and
    // controller is whichever that is.
    v.bricks = v.game ? nullptr : FindInRoots<Blocks::BricksFallGameController>(world);
    v.controller = v.game ? static_cast<Blocks::GameController*>(v.game) : v.bricks;
    if (v.game) {
        v.board = v.game->m_grid;
        v.tray = v.game->m_selection;
        v.tutorial = v.game->TutorialController();
        if (v.tray) v.rotator = v.tray->m_rotator;
    }
    v.ad = FindInRoots<Quillon::Pretend::PretendVideoAdNetwork>(world);
    for (const auto& root : world.Roots()) root->GetComponentsInChildren(v.screens);
    return v;
}

bool SceneView::InBlockGame() const { return game && board && board->IsInitialised() && tray; }

bool SceneView::InBricksGame() const { return bricks && bricks->m_grid && bricks->m_grid->IsInitialised(); }

// Without a built well, or without a cell at that place, the result is a default point that a
// caller cannot tell from a real one; check InBricksGame() first.
Vector2 SceneView::WellCellCentre(int r, int c) const {
    const Blocks::BricksFallGridItem* cell = InBricksGame() ? bricks->m_grid->Cell(r, c) : nullptr;
    return cell ? ScreenCentre(cell->Rect()) : Vector2{};
}

bool SceneView::ScreenShown(std::string_view id) const {
    // Several screens may carry the same id; one that is both visible and active up to its root is
    // enough.
    for (const Quillon::UI::CScreen* s : screens)
        if (s->ViewData().m_viewId == id && s->Visible() && s->Object()->ActiveInHierarchy()) return true;
    return false;
}

bool SceneView::AdShowing() const { return ad && ad->IsShowing(); }

bool SceneView::Fits(const Blocks::BlocksSelectItem& piece) const {
    // Guards the uses of board and game below. A bomb piece then fits without asking the rules.
    if (!InBlockGame()) return false;
    if (piece.IsBombMode()) return true;
    return board->Rules().CanPlaceOnGrid(piece.SelectsData(), piece.RotationIndex(), game->CanRotate()).fits;
}

Vector2 SceneView::CellCentre(int cell) const {
    // Precondition: the board is built and cell is a valid index into Grids(); unlike
    // WellCellCentre, nothing is checked here.
    return board->Grids()[static_cast<size_t>(cell)]->ItemRect()->WorldPosition();
}

// ---- buttons and picking ----

bool IsButton(const SceneObject& obj) {
    // Asks for the whole hierarchy, so an object under an inactive parent is no button even when
    // it is tested directly rather than through a tree walk.
    if (!obj.ActiveInHierarchy()) return false;
    const auto* trigger = obj.GetComponent<Platform::UiEventTrigger>();
    return trigger && trigger->Has(Platform::PointerEventType::Click);
}

std::vector<SceneObject*> Buttons(const World& world) {
    std::vector<SceneObject*> found;
    for (const auto& root : world.Roots()) CollectButtons(root.get(), found);
    return found;
}

SceneObject* FindButton(const World& world, std::string_view name) {
    for (const auto& root : world.Roots())
        if (SceneObject* hit = FindButtonIn(root.get(), name)) return hit;
    return nullptr;
}

SceneObject* TapTarget(const World& world, Vector2 screen) {
    Platform::UiGraphic* g = world.Pick(screen);
    // The nearest trigger decides, whatever events it listens for. If an alpha group closes it,
    // the press goes nowhere; the search does not continue to a trigger further up.
    for (SceneObject* o = g ? g->Object() : nullptr; o; o = o->Parent())
        if (o->GetComponent<Platform::UiEventTrigger>()) return Interactable(o) ? o : nullptr;
    return nullptr;
}

bool Reaches(const World& world, const SceneObject& obj) {
    // Rounded before the edge test, so both checks use the same pixel. On a screen 720 wide a
    // centre at x 719.6 becomes 720 and is refused, as the last column is 719.
    const Vector2 at = Whole(ScreenCentre(obj.Rect()));
    // A finger stays on the screen (a dealt piece slides in from beyond its edge).
    const Vector2 screen = world.ScreenSize();
    if (at.x < 0.0f || at.y < 0.0f || at.x >= screen.x || at.y >= screen.y) return false;
    SceneObject* target = TapTarget(world, at);
    // A child with its own trigger counts as reaching the object. An ancestor's trigger does not,
    // so an object without any trigger at its centre is not reached.
    return target && (target == &obj || target->IsDescendantOf(&obj));
}

Vector2 ScreenCentre(const Platform::UiRect& rect) { return rect.LocalToWorld(rect.LocalRect().Center()); }

// With a height of 1280, y 100 becomes 1180; applying the same formula again turns it back.
Vector2 ToWindow(const World& world, Vector2 screen) { return {screen.x, world.ScreenSize().y - screen.y}; }

}  // namespace Drive
