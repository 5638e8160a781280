// The board's three animators: a piece placed, lines broken, the game over (and
// undone on continue). The board calls them; only the game-over animator reports
// back, through the board's GameoverAnimationDone.
//
// The shared machinery: copies of cells on an animation layer, each copy with its
// own tweens, grouped in one list per started animation, and a pool of particle
// emitters (one set of every emitter template per board cell). Copies, their tweens,
// the lists and the emitters are all made once and reused, so a break or a game over
// allocates nothing once the pools are warm.
//
// Scene set-up (every animator that makes copies or particles):
//   m_gridAnimationLayer          parent of the copies, laid over the board so that equal
//                                 anchored positions coincide (none: the cells' own parent)
//   m_particleLayer               parent of the emitters, laid out like the animation layer
//   m_particleControllerTemplate  emitter templates (their particle template a child of
//                                 each), one per kind of particle played with a break;
//                                 destroyed once the pools exist
// and on BlocksGridBreakAnimatorFlower m_bloomData: one flower picture per colour.
//
// Variants: BlocksGridPlaceAnimator (no animation) and BlocksGridPlaceAnimatorFlower
// (squash of the placed cells); BlocksGridBreakAnimator (no animation: its copies go
// on the next update), BlocksGridBreakAnimatorFlower (bloom and fade) and
// BlocksGridBreakAnimatorHex (pop and shrink); BlocksGridGameoverAnimator (done on the
// next update, copies gone on continue) and BlocksGridGameoverAnimatorFlower (cells
// turn grey one by one, fade away on continue).
//
// Mirrored cells (upward triangles, scale y -1) stay mirrored: every scale target
// takes the sign of the cell's own y scale.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "framework/generic/Random.h"
#include "framework/tween/CTween.h"
#include "game/blocks/rules/Pieces.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGrid;
class BlocksGridItem;
class BlocksParticleController;

class BlocksGridAnimator : public Platform::SceneComponent {
public:
    // One animated cell: a pooled copy of a board cell (or, for the place animation,
    // the board's own cell) with the tweens that move it.
    struct AnimatedCell {
        AnimatedCell(BlocksGridItem* item, int source);
        AnimatedCell(const AnimatedCell&) = delete;
        AnimatedCell& operator=(const AnimatedCell&) = delete;

        BlocksGridItem* item = nullptr;
        int source = -1;  // the board cell it shows
        int pool = -1;    // the pool a copy goes back to; -1: none
        Quillon::Tween::CTween<Quillon::Tween::TweenScaleData> scale;  // the cell's rect
        Quillon::Tween::CTween<Quillon::Tween::TweenFadeData> fade;    // the filled picture's alpha
        Quillon::Tween::CTween<Quillon::Tween::TweenColorData> color;  // the filled picture's colour

        // Sign of the cell's y scale: -1 for a mirrored cell.
        float YSign() const;

    private:
        friend class BlocksGridAnimator;
        enum Kind { kScale, kFade, kColor, kKinds };
        // The list that last started each tween; only that list advances it.
        const void* m_owner[kKinds] = {};
    };

    // The cells of one started animation and what happens when its tweens are over.
    struct AnimatedList {
        std::vector<AnimatedCell*> cells;
        bool copies = false;      // cells are pooled copies, returned when the list goes
        bool removeAtEnd = true;  // the list goes when its tweens are over
        bool reportDone = false;  // the game-over report, once, when its tweens are over

    private:
        friend class BlocksGridAnimator;
        bool m_animating = false;  // started, its end not handled yet
        bool m_playing = false;    // a tween of it is still playing
    };

    // Scene set-up.
    Platform::UiRect* m_particleLayer = nullptr;
    std::vector<BlocksParticleController*> m_particleControllerTemplate;
    Platform::UiRect* m_gridAnimationLayer = nullptr;

    BlocksGridAnimator() = default;
    // A copy takes the set-up only; it builds its own pools when initialised.
    BlocksGridAnimator(const BlocksGridAnimator&) = delete;
    ~BlocksGridAnimator() override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    // Board set-up: stores the board, brings the animation layer to the front, builds
    // the copy and particle pools.
    virtual void InitBlocksGridAnimator(BlocksGrid& board);
    // Starts the animation of these cells (the board's own cells, in the board's
    // order): copies them onto the animation layer, then StartAnim.
    virtual void AddGrid(const std::vector<BlocksGridItem*>& cells);
    // Each frame, from the board's UpdateGrid: advances every list's tweens, ends the
    // lists whose tweens are over, then advances the emitters in use.
    void UpdateAnimator(float dt);

    // Stops every animation; the copies go back to the pool (the emitters finish).
    void Reset();

    // The lists of copies shown or animated, oldest first (the game-over copies stay
    // listed until the player continues).
    const std::vector<AnimatedList*>& AnimatedGrid() const { return m_animatedGrid; }
    // Copies shown at the moment, and all copies made so far (in use or pooled).
    int CopiesInUse() const { return m_copiesInUse; }
    int CopiesMade() const { return static_cast<int>(m_copyStore.size()); }
    // One set per board cell, one emitter per template in template order.
    const std::vector<std::vector<BlocksParticleController*>>& ParticleControllers() const {
        return m_particleController;
    }
    int TotalParticleType() const { return m_totalParticleType; }
    // The first set whose emitter of template index `type` is free, or -1.
    int GetNonactiveParticle(int type) const;
    int EmittersInUse() const;

protected:
    // Plays the animation of a new list; nothing in the base.
    virtual void StartAnim(AnimatedList& /*list*/) {}
    // Whether AddGrid makes copies (the place animators work on the board's cells).
    virtual bool UsesCopies() const { return true; }

    // A list from the store, appended to the lists being animated; its end is handled
    // on the next update unless a tween keeps it playing.
    AnimatedList& NewList(bool copies);
    // Copies of the cells in a new list (none before the board set-up).
    AnimatedList* CopyCells(const std::vector<BlocksGridItem*>& cells);
    // Restarts an ended list (the game-over copies on continue).
    void Animate(AnimatedList& list);
    // Destroys nothing: the copies go back to the pool and the list to the store.
    void RemoveAnimatedList(AnimatedList& list);

    // Tweens, all Linear, the delay on the first segment; each starts from the
    // element's current value and belongs to `list` until it ends or another list
    // takes it over.
    struct ScaleStep {
        Platform::Vector2 to;
        float duration = 0.0f;
        float delay = 0.0f;
    };
    // The most steps any animator plays on one cell (the five-step place bounce).
    static constexpr size_t kMaxScaleSteps = 5;
    void PlayScale(AnimatedList& list, AnimatedCell& cell, std::initializer_list<ScaleStep> steps);
    void PlayFade(AnimatedList& list, AnimatedCell& cell, float alpha, float duration, float delay);
    void PlayColor(AnimatedList& list, AnimatedCell& cell, Platform::Color color, float duration, float delay);

    // One emitter of every template at the cell's position, its particles shown
    // `delay` hundredths of a second later than their own delay; with petals, petal
    // emitters take the picture of the cell's colour. A template whose emitters are
    // all in use is skipped.
    void PlayParticles(const AnimatedCell& cell, int32_t delay, bool petals);
    void BringParticlesToFront();
    // The list's cells in random order (the animator's own generator).
    void Shuffle(AnimatedList& list);
    // Tells the board (and through it the game controller) that the game-over animation ended.
    void Done();
    // Petal picture index in a petal emitter's list: 0 red, 1 blue, 2 orange, 3 pink, 4 yellow.
    static int PetalIndex(GridColor color);

    // The board's own cells with tweens of their own (for the place animation).
    void MakeBoardCells();
    AnimatedCell* BoardCell(const BlocksGridItem& cell);

    BlocksGrid* m_controller = nullptr;
    Quillon::Random m_rand;

private:
    void InitParticles();
    void MakeLists();
    void MakeCopies();
    AnimatedCell* TakeCopy(const BlocksGridItem& cell);
    void UpdateParticles(float dt);
    bool Advance(AnimatedList& list, float dt);
    Platform::SceneObject* CopyParent() const;

    std::vector<AnimatedList*> m_animatedGrid;  // being animated, oldest first
    std::vector<std::unique_ptr<AnimatedList>> m_listStore;
    std::vector<AnimatedList*> m_freeLists;
    std::vector<std::unique_ptr<AnimatedCell>> m_copyStore;
    // Copies made at set-up per playable cell: a cell cleared again while its last copy
    // still blooms takes a second one from the pool instead of building it mid-game.
    static constexpr int kCopiesPerCell = 2;
    AnimatedCell* NewCopy(const BlocksGridItem& cell, int pool);
    std::vector<std::vector<AnimatedCell*>> m_freeCopies;  // by pool
    std::vector<int> m_cellPool;                           // by board cell: its pool, -1 none (unplayable)
    std::vector<std::unique_ptr<AnimatedCell>> m_boardCells;  // by board cell, when made
    std::vector<std::vector<BlocksParticleController*>> m_particleController;
    int m_totalParticleType = 0;
    int m_copiesInUse = 0;
};

// A piece has been dropped: no animation.
class BlocksGridPlaceAnimator : public Platform::Component<BlocksGridPlaceAnimator, BlocksGridAnimator> {
public:
    void AddGrid(const std::vector<BlocksGridItem*>&) override {}

protected:
    bool UsesCopies() const override { return false; }
};

// The placed cells squash and settle (0.37 s), on the board's own cells.
class BlocksGridPlaceAnimatorFlower : public Platform::Component<BlocksGridPlaceAnimatorFlower, BlocksGridPlaceAnimator> {
public:
    void InitBlocksGridAnimator(BlocksGrid& board) override;
    void AddGrid(const std::vector<BlocksGridItem*>& cells) override;

protected:
    void StartAnim(AnimatedList& list) override;
};

// Lines are cleared. The base shows nothing: its copies go on the next update.
class BlocksGridBreakAnimator : public Platform::Component<BlocksGridBreakAnimator, BlocksGridAnimator> {
protected:
    // Delay between two copies of a break, in seconds.
    static constexpr float kCellDelay = 0.035f;
    // The filled picture of a copy, shown at the cell's centre at full alpha and scale 1.
    static void ShowFilledAtCentre(BlocksGridItem& copy);
    // Hundredths of a second, the integer part.
    static int32_t Hundredths(float seconds) { return static_cast<int32_t>(seconds * 100.0f); }
};

// A flower picture for the cleared cells of one colour.
struct FlowerBloomData {
    GridColor m_color = GridColor::Red;
    Platform::SpritePtr m_bloomSprite;  // drawn at twice its shown size
};

// Cleared cells bloom into flowers of their colour, then fade, with particles.
class BlocksGridBreakAnimatorFlower : public Platform::Component<BlocksGridBreakAnimatorFlower, BlocksGridBreakAnimator> {
public:
    // Scene set-up: the first entry of a colour is used; colours without one show
    // only particles.
    std::vector<FlowerBloomData> m_bloomData;

    const FlowerBloomData* BloomOf(GridColor color) const;

protected:
    void StartAnim(AnimatedList& list) override;
};

// Cleared cells pop and shrink to nothing, with particles.
class BlocksGridBreakAnimatorHex : public Platform::Component<BlocksGridBreakAnimatorHex, BlocksGridBreakAnimator> {
protected:
    void StartAnim(AnimatedList& list) override;
};

// No piece fits. The base reports done on the next update; its copies (the filled
// cells as they were) stay until the player continues, and then go at once.
class BlocksGridGameoverAnimator : public Platform::Component<BlocksGridGameoverAnimator, BlocksGridAnimator> {
public:
    void AddGrid(const std::vector<BlocksGridItem*>& cells) override;
    // After the board was emptied on continue: the game-over copies go.
    virtual void OnContinueAnim();

protected:
    // The game-over copies (the oldest list), or none.
    AnimatedList* GameoverList() const { return AnimatedGrid().empty() ? nullptr : AnimatedGrid().front(); }
};

// The filled cells turn grey one by one (done when the last one is grey); on
// continue they fade away together while the board underneath is already empty.
class BlocksGridGameoverAnimatorFlower
    : public Platform::Component<BlocksGridGameoverAnimatorFlower, BlocksGridGameoverAnimator> {
public:
    void OnContinueAnim() override;

protected:
    void StartAnim(AnimatedList& list) override;
};

}  // namespace Fernwick::Blocks
