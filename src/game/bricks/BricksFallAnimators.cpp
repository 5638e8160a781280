// The well's animators: broken rows (copies of the bricks, their tweens and
// particles) and the game over with its continue.
//
//   break animator ........... AddRows, the copies' tweens and particles, UpdateAnimator
//   game over and continue ... the bricks' fall-away tween and their return
#include "game/bricks/BricksFallAnimators.h"

#include <algorithm>
#include <string>

#include "framework/generic/ListExt.h"
#include "framework/generic/MathExtensions.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGrid.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

namespace Tw = Quillon::Tween;
using Platform::Vector2;

namespace {

// Timing of a row's pop in seconds: the n-th copy, counted from 0, starts at 0.2 + n * 0.035,
// grows for 0.1 and shrinks for 0.2, so the third starts at 0.27 and is gone at 0.57.
constexpr float kFirstDelay = 0.2f;
constexpr float kCellDelay = 0.035f;
constexpr float kGrowTime = 0.1f;
constexpr float kShrinkTime = 0.2f;
constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Advances a tween; true while it plays.
template <class T>
bool Step(Tw::CTween<T>& tween, float dt) {
    return tween.IsPlaying() && tween.UpdateTween(dt);
}

}  // namespace

// ---- break animator

BricksFallGridAnimator::~BricksFallGridAnimator() = default;

void BricksFallGridAnimator::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_particleLayer, "m_particleLayer");
    v.Ref(m_particleControllerTemplate, "m_particleControllerTemplate");
    v.Ref(m_gridAnimationLayer, "m_gridAnimationLayer");
}

// Builds the copies and emitters up front, the copies in the same order as the grid's cells;
// AddRows relies on that order to find a copy by row and column.
void BricksFallGridAnimator::InitBrickFallsGridAnimator(BricksFallGrid* controller) {
    m_controller = controller;
    m_rand = Quillon::MathExtensions::GetRandom();
    if (m_gridAnimationLayer) m_gridAnimationLayer->Owner()->SetAsLastSibling();
    Platform::World& world = GetWorld();
    Platform::SceneObject* layer = m_gridAnimationLayer ? m_gridAnimationLayer->Owner() : controller->Object();
    const auto& cells = controller->Grids();
    m_copies.clear();
    // Sized once: m_rowCopies holds pointers into this vector, which growing it would invalidate.
    m_copies.resize(cells.size());
    m_rowCopies.reserve(size_t(kWellCols));
    for (size_t i = 0; i < cells.size(); ++i) {
        Platform::SceneObject* obj = world.CreateObject("BreakCopy_" + std::to_string(i), layer);
        auto* img = obj->AddComponent<Platform::UiImage>();
        // The copies lie over the well and must not take presses meant for the bricks below.
        img->catchesPointer = false;
        obj->Rect().anchoredPosition = cells[i]->Rect().anchoredPosition;
        obj->Rect().SetSize(cells[i]->Rect().sizeDelta);
        obj->SetActive(false);
        m_copies[i].image = img;
        m_copies[i].scale = std::make_unique<Tw::CTween<Tw::TweenScaleData>>(Tw::TargetType::Rect, obj, std::string());
        // Two segments, the grow and the shrink that StartAnim adds.
        m_copies[i].scale->ReserveSegments(2);
    }
    // One set of emitters per well cell, one emitter per template.
    std::vector<BlocksParticleController*> templates;
    for (BlocksParticleController* t : m_particleControllerTemplate)
        if (t && t->Object()) templates.push_back(t);
    m_particleControllerTemplate.clear();
    Platform::SceneObject* particles = m_particleLayer ? m_particleLayer->Owner() : layer;
    m_particleController = MakeEmitterSets(world, templates, cells.size(), particles);
}

// Dresses one copy per covered cell and starts each row by itself, so rows broken together pop at
// the same time, each in its own shuffled order. brickAt is indexed by slot in the result, the
// copies by the row's place in the well.
void BricksFallGridAnimator::AddRows(const BreakResult& result, const BricksWell& well,
                                     std::span<const Platform::SpritePtr> cellByColour) {
    if (!m_controller || m_copies.empty()) return;
    for (int slot = 0; slot < result.rows.count; ++slot) {
        const int row = result.rows.items[size_t(slot)];
        m_rowCopies.clear();
        for (int x = 0; x < kWellCols; ++x) {
            const int brick = result.brickAt[size_t(slot)][size_t(x)];
            if (brick < 0) continue;  // a forced row's empty cells do not pop
            const size_t colour = size_t(well.Brick(brick).colorIndex);
            Copy& copy = m_copies[size_t(row * kWellCols + x)];
            copy.image->sprite = colour < cellByColour.size() ? cellByColour[colour] : nullptr;
            copy.image->color = Platform::Color::White();
            copy.image->Object()->SetActive(true);
            // The previous pop left the copy at scale 0.
            copy.image->Rect().localScale = {1, 1};
            m_rowCopies.push_back(&copy);
        }
        if (!m_rowCopies.empty()) StartAnim(m_rowCopies);
    }
    if (m_particleLayer) m_particleLayer->Owner()->SetAsLastSibling();
}

// The shuffle lets any copy be the last, so the largest remainder is taken. Ten copies in a row
// give 0.2 + 9 * 0.035 + 0.3 = 0.815 seconds at the start.
float BricksFallGridAnimator::TimeLeft() const {
    float left = 0.0f;
    for (const Copy& copy : m_copies)
        if (copy.playing) left = std::max(left, copy.left);
    return left;
}

void BricksFallGridBreakAnimator::StartAnim(std::vector<Copy*>& copies) {
    Quillon::ListExt::Shuffle(copies, m_rand);
    float delay = kFirstDelay;
    for (Copy* copy : copies) {
        copy->image->Object()->SetAsLastSibling();
        std::vector<Tw::TweenLerpData> segments = copy->scale->TakeSegmentBuffer();
        const Tw::TweenValues start(Vector2{1, 1});
        const Tw::TweenValues big(Vector2{1.2f, 1.2f});
        const Tw::TweenValues gone(Vector2{0, 0});
        segments.emplace_back(start, big, Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(kGrowTime, delay)));
        segments.emplace_back(big, gone, Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(kShrinkTime, 0.0f)));
        copy->scale->Play(std::move(segments), Tw::LoopData());
        copy->playing = true;
        // Must match the length of the two segments above, since TimeLeft reads this and not the
        // tween.
        copy->left = delay + kGrowTime + kShrinkTime;
        // Raised before the particles start, so they get the next copy's delay: the first copy
        // pops at 0.2, its particles follow at 0.235.
        delay += kCellDelay;
        PlayParticles(*copy, delay);
    }
}

// Shows one emitter of each type, taken from the first set where that type is idle, not from the
// set of the copy's own cell. An active object marks an emitter as taken; when all are, that type
// is left out for this copy.
void BricksFallGridAnimator::PlayParticles(const Copy& copy, float delay) {
    const size_t types = m_particleController.empty() ? 0 : m_particleController[0].size();
    for (size_t t = 0; t < types; ++t) {
        for (auto& set : m_particleController) {
            BlocksParticleController* e = set[t];
            if (e->Object()->ActiveSelf()) continue;
            e->Object()->SetActive(true);
            // Whole hundredths of a second, the rest cut off: 0.235 becomes 23.
            e->AddShowDelay(int32_t(delay * 100.0f));
            e->SetPos(copy.image->Rect().anchoredPosition);
            e->StartParticle();
            break;
        }
    }
}

void BricksFallGridAnimator::UpdateAnimator(float dt) {
    for (Copy& copy : m_copies) {
        if (!copy.playing) continue;
        copy.left = std::max(0.0f, copy.left - dt);
        if (!Step(*copy.scale, dt)) {
            copy.playing = false;
            copy.image->Object()->SetActive(false);
        }
    }
    StepEmitterSets(m_particleController, dt);
}

int BricksFallGridAnimator::EmittersInUse() const { return EmittersShown(m_particleController); }

// ---- game over and continue

BricksFallGameoverAnimator::~BricksFallGameoverAnimator() = default;

void BricksFallGameoverAnimator::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_breakIndicator, "m_breakIndicator"); }

void BricksFallGameoverAnimator::InitGameoverAnimator(BricksFallGrid* controller, BricksFallBrickPool* pool) {
    m_controller = controller;
    m_pool = pool;
    // MakeTweens does nothing while the list has entries, so it is emptied to bind the tweens to
    // this pool's pictures.
    m_tweens.clear();
    MakeTweens();
    m_greyed.fill(false);
    if (m_breakIndicator) {
        m_breakIndicator->color.a = 0.0f;
        m_flash = std::make_unique<Tw::CTween<Tw::TweenFadeData>>(Tw::TargetType::Image, m_breakIndicator->Object(),
                                                                 std::string());
        // Eight segments: the four rises, the three falls between them and the final fade of
        // OnContinueAnim.
        m_flash->ReserveSegments(8);
    }
}

void BricksFallGameoverAnimator::MakeTweens() {
    if (!m_pool || !m_tweens.empty()) return;
    m_tweens.resize(m_pool->Bricks().size());
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        Platform::UiImage* picture = m_pool->Bricks()[i]->Picture();
        // A brick without a picture still gets a tween, to keep tween and brick indices equal;
        // InitTween and OnContinueAnim skip it.
        m_tweens[i] = std::make_unique<Tw::CTween<Tw::TweenColorData>>(Tw::TargetType::Image,
                                                                      picture ? picture->Object() : nullptr, std::string());
        m_tweens[i]->ReserveSegments(1);
    }
}

void BricksFallGameoverAnimator::InitTween(std::span<const int8_t> bricks) {
    // Set before any brick is looked at: with no pool or an empty list, the next UpdateAnimator
    // finds nothing playing and clears it.
    m_greying = true;
    if (!m_pool) return;
    BricksFallBrickPool& pool = *m_pool;
    MakeTweens();
    float delay = 0.0f;
    for (const int8_t b : bricks) {
        BricksFallBrick* brick = pool.GetBrick(b);
        if (!brick || !brick->Picture() || size_t(b) >= m_tweens.size()) continue;
        // Keeps BricksFallBrick::Show from writing its own colour over the tween.
        brick->m_greyed = true;
        m_greyed[size_t(b)] = true;
        brick->Picture()->color = Platform::Color::White();
        m_tweens[size_t(b)]->Play(Tw::TweenLerpData(Tw::TweenValues(Platform::Color::White()), Tw::TweenValues(kGrey),
                                                   Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(0.2f, delay))),
                                  Tw::LoopData());
        // Grows only for bricks that play, so skipped entries leave no gap; the third turns grey
        // from 0.04 to 0.24 seconds.
        delay += 0.02f;
    }
}

void BricksFallGameoverAnimator::OnContinueAnim() {
    if (m_flash) {
        std::vector<Tw::TweenLerpData> segments = m_flash->TakeSegmentBuffer();
        // Starts from the alpha now shown, and each step continues from the last one's end, so the
        // flash has no jumps.
        float from = m_breakIndicator->color.a;
        auto step = [&](float to, float duration, float delay) {
            segments.emplace_back(Tw::TweenValues(from), Tw::TweenValues(to),
                                  Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(duration, delay)));
            from = to;
        };
        for (int i = 0; i < 4; ++i) {
            step(0.7f, 0.1f, 0.1f);
            if (i < 3) step(0.0f, 0.1f, 0.1f);
        }
        // Holds 0.7 for half a second, then fades. Seven steps of 0.2 and this one of 0.7 make 2.1
        // seconds in all.
        step(0.0f, 0.2f, 0.5f);
        m_flash->Play(std::move(segments), Tw::LoopData());
    }
    m_flashing = true;
    if (!m_pool) return;
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        if (!m_greyed[i]) continue;
        Platform::UiImage* picture = m_pool->Bricks()[i]->Picture();
        if (!picture) continue;
        // Starts from the present colour, so a continue that comes before the greying is over does
        // not jump to grey first.
        m_tweens[i]->Play(Tw::TweenLerpData(Tw::TweenValues(picture->color), Tw::TweenValues(Platform::Color::White()),
                                           Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(0.2f, 0.1f))),
                          Tw::LoopData());
    }
}

void BricksFallGameoverAnimator::UpdateAnimator(float dt) {
    bool colouring = false;
    // No short circuit here: with || the first playing tween would keep the others from advancing.
    for (auto& t : m_tweens) colouring |= Step(*t, dt);
    if (m_greying && !colouring) m_greying = false;
    // The flash is stepped before colouring is looked at, so it advances while bricks are still
    // turning white. Both must be over before the bricks are released.
    if (m_flashing && !(m_flash && Step(*m_flash, dt)) && !colouring) {
        m_flashing = false;
        if (m_pool)
            for (size_t i = 0; i < m_greyed.size(); ++i)
                if (m_greyed[i]) {
                    m_greyed[i] = false;
                    if (BricksFallBrick* b = m_pool->GetBrick(int(i))) b->m_greyed = false;
                }
    }
}

}  // namespace Fernwick::Blocks
