// The block board's animators: one base that copies cells and plays tweens and
// particles on the copies, and the place, break and game-over looks.
//
//   cells and lists .. copies of board cells, the lists one AddGrid starts
//   tweens ........... scale and fade steps, advancing lists, UpdateAnimator
//   particles ........ the break emitters: pool, petals by colour, draw order
//   place ............ the flower look's pop on placed cells
//   break ............ blooms (flower looks) and pops (hexagon)
//   game over ........ the filled cells fading out, and back on continue
#include "game/blocks/effects/BlocksGridAnimator.h"

#include <algorithm>
#include <utility>

#include "framework/generic/ListExt.h"
#include "framework/generic/MathExtensions.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::SceneObject;
using Platform::UiImage;
using Platform::Vector2;
namespace Tw = Quillon::Tween;

namespace {

// A pooled copy takes the look its cell has now: layout, activity, pictures, colours
// and texts of the whole subtree. Both trees come from the same cell, so they match.
void CopyLook(const SceneObject& from, SceneObject& to) {
    // A reused copy still holds what its last animation left on it, so a field that the board or
    // an animation changes has to be in this walk, or the old value shows through. Components and
    // children are paired by index; the size checks and casts skip a pair that does not match.
    to.SetActive(from.ActiveSelf());
    to.Rect().CopyLayoutFrom(from.Rect());
    const auto& fc = from.Components();
    const auto& tc = to.Components();
    for (size_t i = 0; i < fc.size() && i < tc.size(); ++i) {
        if (const auto* fi = dynamic_cast<const UiImage*>(fc[i].get())) {
            if (auto* ti = dynamic_cast<UiImage*>(tc[i].get())) {
                ti->sprite = fi->sprite;
                ti->color = fi->color;
                ti->type = fi->type;
                ti->fillMethod = fi->fillMethod;
                ti->fillAmount = fi->fillAmount;
                ti->fillOrigin = fi->fillOrigin;
                ti->fillClockwise = fi->fillClockwise;
                ti->preserveAspect = fi->preserveAspect;
            }
        } else if (const auto* ft = dynamic_cast<const Platform::UiText*>(fc[i].get())) {
            if (auto* tt = dynamic_cast<Platform::UiText*>(tc[i].get())) {
                tt->text = ft->text;
                tt->color = ft->color;
            }
        } else if (const auto* fg = dynamic_cast<const Platform::UiAlphaGroup*>(fc[i].get())) {
            if (auto* tg = dynamic_cast<Platform::UiAlphaGroup*>(tc[i].get())) tg->alpha = fg->alpha;
        }
    }
    for (size_t i = 0; i < from.ChildCount() && i < to.ChildCount(); ++i) CopyLook(*from.Child(i), *to.Child(i));
}

// A copy is a picture only: it never takes the pointer from what lies under it.
void IgnorePointer(SceneObject& obj) {
    // NewCopy runs this once per copy. CopyLook does not write catchesPointer, so the setting
    // survives every reuse.
    for (const auto& c : obj.Components())
        if (auto* g = dynamic_cast<Platform::UiGraphic*>(c.get())) g->catchesPointer = false;
    for (const auto& child : obj.Children()) IgnorePointer(*child);
}

// The fade and colour tweens both get this object when the AnimatedCell is constructed, so they
// work on the same picture for as long as the cell lives.
SceneObject* FilledObject(BlocksGridItem* item) {
    if (item && item->m_imgFilled && item->m_imgFilled->Object()) return item->m_imgFilled->Object();
    // No picture: the tweens get an object without an image and write nothing.
    return item ? item->Object() : nullptr;
}

// Advances one tween of a cell if `list` owns it; true while it plays.
template <class T>
bool Step(Tw::CTween<T>& tween, const void*& owner, const void* list, float dt) {
    // A board cell placed again before its first bounce ends is in two lists at once. Without this
    // check both lists would advance the same tween, and it would run at double speed.
    if (owner != list) return false;
    if (tween.UpdateTween(dt)) return true;
    owner = nullptr;
    return false;
}

}  // namespace

// ---- cells and lists ----

BlocksGridAnimator::AnimatedCell::AnimatedCell(BlocksGridItem* cell, int sourceCell)
    : item(cell),
      source(sourceCell),
      scale(Tw::TargetType::Rect, cell ? cell->Object() : nullptr, std::string()),
      fade(Tw::TargetType::Image, FilledObject(cell), std::string()),
      color(Tw::TargetType::Image, FilledObject(cell), std::string()) {
    // Room for the longest animation of each kind now, so that no later play allocates.
    scale.ReserveSegments(kMaxScaleSteps);
    // One segment is enough here, because PlayFade and PlayColor each add exactly one.
    fade.ReserveSegments(1);
    color.ReserveSegments(1);
}

// Read from the live scale, where zero counts as upright. The sign therefore has to be taken
// before a tween shrinks the cell to nothing, as the hexagon break does.
float BlocksGridAnimator::AnimatedCell::YSign() const {
    const Platform::UiRect* rect = item ? item->ItemRect() : nullptr;
    return rect && rect->localScale.y < 0.0f ? -1.0f : 1.0f;
}

BlocksGridAnimator::~BlocksGridAnimator() = default;

void BlocksGridAnimator::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_particleLayer, "m_particleLayer");
    v.Ref(m_particleControllerTemplate, "m_particleControllerTemplate");
    v.Ref(m_gridAnimationLayer, "m_gridAnimationLayer");
}

void BlocksGridAnimator::InitBlocksGridAnimator(BlocksGrid& board) {
    Reset();
    if (m_controller) {
        // The pools were built for the first board; a second set-up only stops what runs.
        if (m_controller != &board) Platform::Log::Error("board animator : set up again for another board; ignored");
        return;
    }
    // Stored before the calls below, since they all read the board through it: the lists and
    // copies are sized by its cells, and the emitters by its total.
    m_controller = &board;
    m_rand = Quillon::MathExtensions::GetRandom();
    if (m_gridAnimationLayer && m_gridAnimationLayer->Owner()) m_gridAnimationLayer->Owner()->SetAsLastSibling();
    if (UsesCopies()) MakeCopies();
    MakeLists();
    InitParticles();
}

// Lists for the animations that overlap in a busy turn (a drop, its lines, a bloom,
// the game over), made with the board: a game's turns take them, and more only past that.
void BlocksGridAnimator::MakeLists() {
    // Twelve lists are built now, each with room for the whole board, and the three vectors get
    // room for 24. A thirteenth list in use at once is made by NewList.
    constexpr size_t kListsAhead = 12;
    const size_t cells = m_controller ? m_controller->Grids().size() : 0;
    m_listStore.reserve(kListsAhead * 2);
    m_freeLists.reserve(kListsAhead * 2);
    m_animatedGrid.reserve(kListsAhead * 2);
    while (m_listStore.size() < kListsAhead) {
        m_listStore.push_back(std::make_unique<AnimatedList>());
        m_listStore.back()->cells.reserve(cells);
        m_freeLists.push_back(m_listStore.back().get());
    }
}

// Takes lists from the back, so nothing moves down in the vector. A game-over report still pending
// is dropped with its list, because NewList clears reportDone before the list is used again.
void BlocksGridAnimator::Reset() {
    while (!m_animatedGrid.empty()) RemoveAnimatedList(*m_animatedGrid.back());
}

// Null when there is neither a layer nor a board with cells. NewCopy and TakeCopy then return
// null, and the animations run with empty lists.
SceneObject* BlocksGridAnimator::CopyParent() const {
    if (m_gridAnimationLayer && m_gridAnimationLayer->Owner()) return m_gridAnimationLayer->Owner();
    // Without a layer the copies lie over the cells, under the cells' own parent.
    if (m_controller && !m_controller->Grids().empty()) return m_controller->Grids().front()->Object()->Parent();
    return nullptr;
}

// kCopiesPerCell copies of every playable cell, each cell's in a pool of its own: a
// whole-board break or game over over the blooms of the last clear needs no more.
void BlocksGridAnimator::MakeCopies() {
    const std::vector<BlocksGridItem*>& grids = m_controller->Grids();
    // A pool has the same index as its board cell, so entry 7 is either 7 or -1. An unplayable
    // cell keeps -1 and gets no copies ahead of time.
    m_cellPool.assign(grids.size(), -1);
    m_freeCopies.assign(grids.size(), {});
    for (size_t i = 0; i < grids.size(); ++i)
        if (grids[i]->Playable() && grids[i]->Object()) {
            m_cellPool[i] = static_cast<int>(i);
            m_freeCopies[i].reserve(kCopiesPerCell * 2);  // a pool that ever grows does not move either
        }
    m_copyStore.reserve(grids.size() * kCopiesPerCell * 2);
    for (int round = 0; round < kCopiesPerCell; ++round)
        for (size_t i = 0; i < grids.size(); ++i) {
            if (m_cellPool[i] < 0) continue;
            AnimatedCell* copy = NewCopy(*grids[i], m_cellPool[i]);
            if (!copy) continue;
            copy->item->Object()->SetActive(false);
            m_freeCopies[i].push_back(copy);
        }
}

// The new copy is active and in no free list: MakeCopies hides and pools it, while TakeCopy hands
// it straight out. The store holds each AnimatedCell through its own pointer, so the addresses
// kept in lists and pools stay valid when the store grows.
BlocksGridAnimator::AnimatedCell* BlocksGridAnimator::NewCopy(const BlocksGridItem& cell, int pool) {
    SceneObject* parent = CopyParent();
    if (!cell.Object() || !parent) return nullptr;
    SceneObject* obj = GetWorld().Instantiate(*cell.Object(), parent);
    BlocksGridItem* item = obj->GetComponent<BlocksGridItem>();
    if (!item) {
        // An instance without a grid item cannot be animated, so it is destroyed instead of being
        // left under the layer.
        GetWorld().Destroy(obj);
        return nullptr;
    }
    IgnorePointer(*obj);
    m_copyStore.push_back(std::make_unique<AnimatedCell>(item, cell.CellIndex()));
    m_copyStore.back()->pool = pool;
    return m_copyStore.back().get();
}

BlocksGridAnimator::AnimatedCell* BlocksGridAnimator::TakeCopy(const BlocksGridItem& cell) {
    if (!cell.Object() || !CopyParent()) return nullptr;
    const int index = cell.CellIndex();
    const int pool = index >= 0 && static_cast<size_t>(index) < m_cellPool.size() ? m_cellPool[static_cast<size_t>(index)] : -1;
    AnimatedCell* copy = nullptr;
    if (pool >= 0 && !m_freeCopies[static_cast<size_t>(pool)].empty()) {
        copy = m_freeCopies[static_cast<size_t>(pool)].back();
        m_freeCopies[static_cast<size_t>(pool)].pop_back();
    } else {
        // More copies at once than ever before: the pool grows.
        copy = NewCopy(cell, pool);
        if (!copy) return nullptr;
    }
    copy->source = index;
    SceneObject& obj = *copy->item->Object();
    // CopyLook also copies the cell's own active flag, so the copy is switched on after it, not
    // before. The look is the cell's at this moment; to show filled cells, the copies must be
    // taken before the board empties them.
    CopyLook(*cell.Object(), obj);
    obj.SetActive(true);
    obj.SetAsLastSibling();
    // The colour is not part of the pictures CopyLook transfers. The break animators later ask the
    // copy for it to choose the bloom and the petals.
    copy->item->SetColor(cell.GetColor());
    ++m_copiesInUse;
    return copy;
}

void BlocksGridAnimator::MakeBoardCells() {
    if (!m_controller || !m_boardCells.empty()) return;
    const std::vector<BlocksGridItem*>& grids = m_controller->Grids();
    m_boardCells.reserve(grids.size());
    for (size_t i = 0; i < grids.size(); ++i)
        m_boardCells.push_back(std::make_unique<AnimatedCell>(grids[i], static_cast<int>(i)));
}

BlocksGridAnimator::AnimatedCell* BlocksGridAnimator::BoardCell(const BlocksGridItem& cell) {
    // Null for a cell of another board, for a still copy, and while MakeBoardCells has not run;
    // callers leave such cells out of their list.
    if (cell.Board() != m_controller) return nullptr;
    const int i = cell.CellIndex();
    if (i < 0 || static_cast<size_t>(i) >= m_boardCells.size()) return nullptr;
    return m_boardCells[static_cast<size_t>(i)].get();
}

BlocksGridAnimator::AnimatedList& BlocksGridAnimator::NewList(bool copies) {
    AnimatedList* list = nullptr;
    if (!m_freeLists.empty()) {
        list = m_freeLists.back();
        m_freeLists.pop_back();
    } else {
        m_listStore.push_back(std::make_unique<AnimatedList>());
        list = m_listStore.back().get();
        list->cells.reserve(m_controller ? m_controller->Grids().size() : 0);
        // Both vectors get room for every list in the store, so neither the push below nor the one
        // in RemoveAnimatedList has to allocate.
        m_animatedGrid.reserve(m_listStore.size());
        m_freeLists.reserve(m_listStore.size());
    }
    // A list from the store still carries the flags of its last use, so all of them are set again.
    // Callers that want other endings change them after this call.
    list->cells.clear();
    list->copies = copies;
    list->removeAtEnd = true;
    list->reportDone = false;
    m_animatedGrid.push_back(list);
    Animate(*list);
    return *list;
}

void BlocksGridAnimator::Animate(AnimatedList& list) {
    list.m_animating = true;
    // Counts as playing before any tween has advanced. A list started from inside Done joins the
    // vector UpdateAnimator is still walking, and this flag keeps it from being ended there before
    // its first step.
    list.m_playing = true;
}

// Null cells and cells that yield no copy are left out. The list is returned even when it is
// empty, and then ends on the next update.
BlocksGridAnimator::AnimatedList* BlocksGridAnimator::CopyCells(const std::vector<BlocksGridItem*>& cells) {
    if (!m_controller) return nullptr;
    AnimatedList& list = NewList(true);
    for (const BlocksGridItem* cell : cells)
        if (cell)
            if (AnimatedCell* copy = TakeCopy(*cell)) list.cells.push_back(copy);
    return &list;
}

void BlocksGridAnimator::AddGrid(const std::vector<BlocksGridItem*>& cells) {
    if (AnimatedList* list = CopyCells(cells)) StartAnim(*list);
}

void BlocksGridAnimator::RemoveAnimatedList(AnimatedList& list) {
    auto it = std::find(m_animatedGrid.begin(), m_animatedGrid.end(), &list);
    // A list that is not being animated is left alone, so a second removal cannot put it in the
    // free store twice.
    if (it == m_animatedGrid.end()) return;
    m_animatedGrid.erase(it);
    for (AnimatedCell* cell : list.cells) {
        // A board cell keeps the tweens another list took over.
        for (int k = 0; k < AnimatedCell::kKinds; ++k) {
            // If list A placed a cell and list B placed it again, B owns the scale tween. Removing
            // A must not stop it, or the cell would freeze in mid-bounce. Copies belong to one
            // list, so all their tweens are stopped.
            if (list.copies || cell->m_owner[k] == &list) {
                cell->m_owner[k] = nullptr;
                if (k == AnimatedCell::kScale) cell->scale.Stop();
                if (k == AnimatedCell::kFade) cell->fade.Stop();
                if (k == AnimatedCell::kColor) cell->color.Stop();
            }
        }
        if (!list.copies) continue;
        cell->item->Object()->SetActive(false);
        --m_copiesInUse;
        // A copy made for a cell without a pool is hidden but not handed out again.
        if (cell->pool >= 0) m_freeCopies[static_cast<size_t>(cell->pool)].push_back(cell);
    }
    list.cells.clear();
    list.m_animating = list.m_playing = false;
    m_freeLists.push_back(&list);
}

// ---- tweens ----

void BlocksGridAnimator::PlayScale(AnimatedList& list, AnimatedCell& cell, std::initializer_list<ScaleStep> steps) {
    if (steps.size() == 0) return;
    std::vector<Tw::TweenLerpData> segments = cell.scale.TakeSegmentBuffer();
    // The first segment starts from the scale at this moment, so callers write localScale before
    // they call. Each later segment starts where the one before ends: from 0.45, the steps 1.1 and
    // 1.0 give 0.45 to 1.1, then 1.1 to 1.0.
    Tw::TweenValues prev = cell.scale.GetValues();
    for (const ScaleStep& s : steps) {
        const Tw::TweenValues end(s.to);
        segments.emplace_back(prev, end, Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(s.duration, s.delay)));
        prev = end;
    }
    cell.scale.Play(std::move(segments), Tw::LoopData());
    cell.m_owner[AnimatedCell::kScale] = &list;
}

void BlocksGridAnimator::PlayFade(AnimatedList& list, AnimatedCell& cell, float alpha, float duration, float delay) {
    std::vector<Tw::TweenLerpData> segments = cell.fade.TakeSegmentBuffer();
    // The starting alpha is taken now, not when the delay is over, so the picture's alpha must be
    // set before this call.
    segments.emplace_back(cell.fade.GetValues(), Tw::TweenValues(alpha),
                          Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(duration, delay)));
    cell.fade.Play(std::move(segments), Tw::LoopData());
    cell.m_owner[AnimatedCell::kFade] = &list;
}

void BlocksGridAnimator::PlayColor(AnimatedList& list, AnimatedCell& cell, Platform::Color color, float duration,
                                   float delay) {
    std::vector<Tw::TweenLerpData> segments = cell.color.TakeSegmentBuffer();
    segments.emplace_back(cell.color.GetValues(), Tw::TweenValues(color),
                          Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(duration, delay)));
    cell.color.Play(std::move(segments), Tw::LoopData());
    cell.m_owner[AnimatedCell::kColor] = &list;
}

bool BlocksGridAnimator::Advance(AnimatedList& list, float dt) {
    bool playing = false;
    for (AnimatedCell* cell : list.cells) {
        // The |= calls Step every time. With a short-circuiting || the first running tween would
        // hold back all those after it.
        playing |= Step(cell->scale, cell->m_owner[AnimatedCell::kScale], &list, dt);
        playing |= Step(cell->fade, cell->m_owner[AnimatedCell::kFade], &list, dt);
        playing |= Step(cell->color, cell->m_owner[AnimatedCell::kColor], &list, dt);
    }
    return playing;
}

void BlocksGridAnimator::UpdateAnimator(float dt) {
    // Advancing and ending are separate passes, because ending a list erases it from the vector
    // this loop walks. The second pass goes by index: after an erase the next list sits at the
    // same i, and Done may append more.
    for (AnimatedList* list : m_animatedGrid)
        if (list->m_animating) list->m_playing = Advance(*list, dt);
    // Lists whose tweens are over end here, in the update on which the last one ended.
    for (size_t i = 0; i < m_animatedGrid.size();) {
        AnimatedList& list = *m_animatedGrid[i];
        if (!list.m_animating || list.m_playing) {
            ++i;
            continue;
        }
        list.m_animating = false;
        // Taken out before the removal, which returns the list to the store. Clearing it also
        // means that a game-over list restarted on continue ends without a second report.
        const bool report = std::exchange(list.reportDone, false);
        if (list.removeAtEnd) {
            RemoveAnimatedList(list);
        } else {
            ++i;
        }
        // Last, so that whatever the report sets off finds this animator settled.
        if (report) Done();
    }
    // Runs even with no list left, since emitters go on after the copies that started them are
    // gone.
    UpdateParticles(dt);
}

// Reorders the pointers in the list, not the cells. As delays grow along the list, this decides
// which cell starts first.
void BlocksGridAnimator::Shuffle(AnimatedList& list) { Quillon::ListExt::Shuffle(list.cells, m_rand); }

void BlocksGridAnimator::Done() {
    if (m_controller) m_controller->GameoverAnimationDone();
}

// ---- particles ----

void BlocksGridAnimator::InitParticles() {
    std::vector<BlocksParticleController*> templates;
    for (BlocksParticleController* t : m_particleControllerTemplate) {
        // Missing templates are dropped before types are numbered. With the second of three
        // missing, the remaining two become types 0 and 1.
        if (t && t->Object()) {
            templates.push_back(t);
        } else {
            Platform::Log::Error("board animator : an emitter template is missing; its particles are skipped");
        }
    }
    m_particleControllerTemplate.clear();
    // Set even if no layer is found below. There are no emitter sets then, so GetNonactiveParticle
    // finds none and PlayParticles does nothing.
    m_totalParticleType = static_cast<int>(templates.size());
    if (templates.empty()) return;
    SceneObject* layer = m_particleLayer && m_particleLayer->Owner() ? m_particleLayer->Owner() : CopyParent();
    if (!layer) return;
    const size_t n = static_cast<size_t>(m_controller->GetTotalGrids());
    m_particleController = MakeEmitterSets(GetWorld(), templates, n, layer);
}

// An inactive object marks a free emitter. Each type is searched on its own, so one cell may take
// type 0 from set 3 and type 1 from set 1.
int BlocksGridAnimator::GetNonactiveParticle(int type) const {
    if (type < 0 || type >= m_totalParticleType) return -1;
    for (size_t i = 0; i < m_particleController.size(); ++i)
        if (!m_particleController[i][static_cast<size_t>(type)]->Object()->ActiveSelf()) return static_cast<int>(i);
    return -1;
}

int BlocksGridAnimator::EmittersInUse() const { return EmittersShown(m_particleController); }

void BlocksGridAnimator::UpdateParticles(float dt) { StepEmitterSets(m_particleController, dt); }

int BlocksGridAnimator::PetalIndex(GridColor color) {
    switch (color) {
        case GridColor::Blue: return 1;
        case GridColor::Orange: return 2;
        case GridColor::Pink: return 3;
        case GridColor::Yellow: return 4;
        default: return 0;
    }
}

void BlocksGridAnimator::PlayParticles(const AnimatedCell& cell, int32_t delay, bool petals) {
    const Vector2 pos = cell.item->ItemRect()->anchoredPosition;
    for (int t = 0; t < m_totalParticleType; ++t) {
        const int slot = GetNonactiveParticle(t);
        // Goes on to the next type, which may still have a free emitter.
        if (slot < 0) continue;
        BlocksParticleController* e = m_particleController[static_cast<size_t>(slot)][static_cast<size_t>(t)];
        if (petals && e->m_type == ParticleType::Petal && !e->m_sprites.empty()) {
            size_t i = static_cast<size_t>(PetalIndex(cell.item->GetColor()));
            // A colour beyond the end of the list falls back to the first picture: with three
            // pictures, pink has index 3 and gets picture 0.
            if (i >= e->m_sprites.size()) i = 0;
            e->ForceChangeImage(e->m_sprites[i], 7, 13);
        }
        // Marks the emitter as taken, so the search for the next cell passes over it.
        e->Object()->SetActive(true);
        e->AddShowDelay(delay);
        e->SetPos(pos);
        e->StartParticle();
    }
}

void BlocksGridAnimator::BringParticlesToFront() {
    if (m_particleLayer && m_particleLayer->Owner()) m_particleLayer->Owner()->SetAsLastSibling();
}

// ---- place ----

void BlocksGridPlaceAnimatorFlower::InitBlocksGridAnimator(BlocksGrid& board) {
    // The base call comes first because it stores the board that MakeBoardCells reads. On a second
    // set-up MakeBoardCells finds its cells already made and returns.
    BlocksGridPlaceAnimator::InitBlocksGridAnimator(board);
    MakeBoardCells();
}

void BlocksGridPlaceAnimatorFlower::AddGrid(const std::vector<BlocksGridItem*>& cells) {
    if (!m_controller) return;
    AnimatedList& list = NewList(false);
    for (const BlocksGridItem* cell : cells)
        if (cell)
            if (AnimatedCell* own = BoardCell(*cell)) list.cells.push_back(own);
    StartAnim(list);
}

void BlocksGridPlaceAnimatorFlower::StartAnim(AnimatedList& list) {
    for (AnimatedCell* cell : list.cells) {
        // From the cell's rest scale, even when it is placed again mid-squash.
        const float y = cell->YSign();
        cell->item->ItemRect()->localScale = {1.0f, y};
        // Every y target carries the sign, so a mirrored cell goes to -0.8, -1.1, -0.95, -1.05 and
        // back to -1 without flipping over.
        PlayScale(list, *cell,
                  {{{0.8f, 0.8f * y}, 0.08f},
                   {{1.1f, 1.1f * y}, 0.12f},
                   {{0.95f, 0.95f * y}, 0.07f},
                   {{1.05f, 1.05f * y}, 0.06f},
                   {{1.0f, y}, 0.04f}});
    }
}

// ---- break ----

void BlocksGridBreakAnimator::ShowFilledAtCentre(BlocksGridItem& copy) {
    UiImage* img = copy.m_imgFilled;
    if (!img || !img->Object()) return;
    img->Rect().localScale = {1.0f, 1.0f};
    img->Rect().anchoredPosition = {0.0f, 0.0f};
    img->Object()->SetActive(true);
    // The bloom's fade takes this alpha as its starting value, so it has to be full before
    // PlayFade is called.
    img->color.a = 1.0f;
}

const FlowerBloomData* BlocksGridBreakAnimatorFlower::BloomOf(GridColor color) const {
    for (const FlowerBloomData& d : m_bloomData)
        if (d.m_color == color) return &d;
    return nullptr;
}

void BlocksGridBreakAnimatorFlower::StartAnim(AnimatedList& list) {
    Shuffle(list);
    float delay = 0.0f;
    for (AnimatedCell* cell : list.cells) {
        BlocksGridItem& copy = *cell->item;
        if (const FlowerBloomData* bloom = BloomOf(copy.GetColor())) {
            copy.Object()->SetAsLastSibling();
            if (UiImage* img = copy.m_imgFilled) {
                // The new picture goes in first because the size below comes from it: a bloom of
                // 200 by 200 is shown at 100 by 100.
                img->sprite = bloom->m_bloomSprite;
                ShowFilledAtCentre(copy);
                // Bloom pictures are drawn at twice their shown size.
                if (img->sprite) img->Rect().SetSize(img->NativeSize() * 0.5f);
            }
            const float s = cell->YSign();
            copy.ItemRect()->localScale = {0.45f, 0.45f * s};
            // Each bloom opens and settles in 0.2 s, holds for 0.4 s, and fades from 0.6 to 0.7 s
            // after its own start. With ten blooms the last waits 0.315 s, so the list ends after
            // about 1.015 s.
            PlayScale(list, *cell, {{{1.1f, 1.1f * s}, 0.1f, delay}, {{1.0f, s}, 0.1f}});
            PlayFade(list, *cell, 0.0f, 0.1f, delay + 0.6f);
            delay += kCellDelay;
        }
        // When the cell has a bloom, the delay has already moved on, so its particles come one
        // step after it. The first gets 0.035 s, cut to 3 hundredths, and the third 0.105 s, cut
        // to 10. A cell without a bloom adds no delay.
        PlayParticles(*cell, Hundredths(delay), true);
    }
    BringParticlesToFront();
}

void BlocksGridBreakAnimatorHex::StartAnim(AnimatedList& list) {
    Shuffle(list);
    float delay = 0.0f;
    for (AnimatedCell* cell : list.cells) {
        BlocksGridItem& copy = *cell->item;
        copy.Object()->SetAsLastSibling();
        ShowFilledAtCentre(copy);
        const float s = cell->YSign();
        // Grows for 0.1 s, then shrinks for 0.2 s. With ten cells the last starts at 0.315 s and
        // is gone at about 0.615 s.
        PlayScale(list, *cell, {{{1.2f, 1.2f * s}, 0.1f, delay}, {{0.0f, 0.0f}, 0.2f}});
        delay += kCellDelay;
        PlayParticles(*cell, Hundredths(delay), false);
    }
    BringParticlesToFront();
}

// ---- game over ----

void BlocksGridGameoverAnimator::AddGrid(const std::vector<BlocksGridItem*>& cells) {
    // Null before the board set-up, and then no report follows. Otherwise both flags must be set
    // before the next update, which may already end the list.
    AnimatedList* list = CopyCells(cells);
    if (!list) return;
    // The copies stay until the player continues; the report comes when the animation
    // ends (on the next update when there is nothing to animate).
    list->removeAtEnd = false;
    list->reportDone = true;
    StartAnim(*list);
}

void BlocksGridGameoverAnimator::OnContinueAnim() {
    AnimatedList* list = GameoverList();
    if (!list) return;
    list->removeAtEnd = true;
    // The ended list has no tween left, so the next update finds nothing playing and removes it.
    // Without the restart UpdateAnimator would pass over it.
    Animate(*list);
}

void BlocksGridGameoverAnimatorFlower::StartAnim(AnimatedList& list) {
    Shuffle(list);
    float delay = 0.0f;
    for (AnimatedCell* cell : list.cells) {
        // PlayColor starts from the picture's current colour, so white is written first to give
        // every cell the same start.
        if (UiImage* img = cell->item->m_imgFilled) img->color = Platform::Color::White();
        // The last cell sets the length: with 51 cells it waits 1.0 s and is grey at 1.2 s, when
        // the list ends and the report goes out.
        PlayColor(list, *cell, {0.5f, 0.5f, 0.5f, 1.0f}, 0.2f, delay);
        delay += 0.02f;
    }
}

void BlocksGridGameoverAnimatorFlower::OnContinueAnim() {
    AnimatedList* list = GameoverList();
    if (!list) return;
    // All copies share one delay, so they vanish together 0.3 s after the call, whatever order the
    // shuffle left them in.
    for (AnimatedCell* cell : list->cells) PlayFade(*list, *cell, 0.0f, 0.1f, 0.2f);
    list->removeAtEnd = true;
    Animate(*list);
}

}  // namespace Fernwick::Blocks
