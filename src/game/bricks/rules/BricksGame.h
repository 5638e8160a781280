// One BricksFall game on plain data: the well, the pool's lists, the spawner, the
// tutorial's rules and the turn as a chain of phases. The scene animates each
// phase and calls Advance() when its animation or delay ends; the simulator calls
// Advance() until the player's turn comes back.
//
// A turn: PlayerTurn --slide--> Falling (the gravity pass is done; its moves are
// to animate) --> Breaking when full rows broke (0.2 s, then points, reshape,
// gravity again: Falling) or Settled --> next turn: game over, EmptyWellDrop (the
// new candidates drop after 0.5 s: Falling) or PlayerTurn. The new candidates also
// drop by themselves when no settled brick can slide; the next turn then ends the
// game if still none can. A continue after game over: Continuing (the flash), then
// rows 5 to 8 break whether full or not.
#pragma once
#include <cstdint>
#include <span>

#include "framework/generic/Random.h"
#include "game/blocks/rules/IGameModel.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/bricks/rules/BricksTutorialData.h"
#include "game/bricks/rules/BricksWell.h"
#include "game/bricks/rules/SpawnPatterns.h"

namespace Fernwick::Blocks {

enum class BricksPhase : uint8_t { PlayerTurn, Falling, Breaking, Settled, EmptyWellDrop, GameOver, Continuing };

inline constexpr int kBricksGameIndex = 4;
inline constexpr float kBricksBreakDelay = 0.2f;
inline constexpr float kBricksEmptyDropDelay = 0.5f;
inline constexpr float kBricksFallDuration = 0.2f;
inline constexpr int8_t kRowsToBreakOnContinue[] = {5, 6, 7, 8};

// Turns counted and the level range they open; draws patterns.
class BricksFallSpawner {
public:
    void InitBrickSpawner(uint64_t seed);
    // Counts one turn (not while the tutorial runs).
    void AddMove(bool tutorialRuns);
    // A pattern drawn over levels 0 to m_maxLevel.
    std::span<const SpawnData> GetSpawnItems();
    // Level 0, pattern 0 with its column moved to the first free column of row 0.
    std::span<const SpawnData> GetForceSpawnItems(const BricksWell& well);
    std::span<const SpawnData> GetSpawnGroundItems();

    int m_move = 0;
    int m_maxLevel = 0;

private:
    Quillon::Random m_rand;
    // The spawner's own copy of level 0, pattern 0, which the forced spawn edits.
    SpawnData m_forced{};
};

// The result of releasing a slid brick.
struct SlideOutcome {
    bool moved = false;    // the brick changed column; the turn resolves
    bool refused = false;  // the tutorial sent it back to its start column
    int column = -1;       // where it stands now
};

class BricksFallGame final : public IGameModel {
public:
    // A fresh game: ground, then the first candidates. Bricks draw colours in
    // [0, colorCount). With needTutorial the scripted ground and steps are used.
    void Start(uint64_t seed, bool needTutorial, int colorCount = 1);
    // A game on a given ground instead of a drawn one (scripted games, tests).
    void StartFrom(uint64_t seed, std::span<const SpawnData> ground, int colorCount = 1);
    // The next spawn's first attempts take this pattern instead of a drawn one
    // (the caller keeps it alive until then).
    void ScriptNextSpawn(std::span<const SpawnData> pattern) { m_scripted = pattern; }

    // --- reading
    const BricksWell& Well() const { return m_well; }
    const BrickRecord& Brick(int i) const { return m_well.Brick(i); }
    BricksPhase Phase() const { return m_phase; }
    bool IsGameOver() const override { return m_phase == BricksPhase::GameOver; }
    bool InputBlocked() const { return m_phase != BricksPhase::PlayerTurn; }
    bool Warning() const { return m_warning; }
    int Score() const override { return m_score; }
    // Points won outside a turn.
    void AddPoints(int points) override { m_score += points; }
    int RowsBroken() const { return m_rowsBroken; }
    int Turns() const { return m_turns; }
    const BricksFallSpawner& Spawner() const { return m_spawner; }
    std::span<const int8_t> OnGridBricks() const { return m_onGridBricks.View(); }
    std::span<const int8_t> Candidates() const { return m_candidateBricks.View(); }
    // Falls of the last gravity pass; the scene animates them while Falling.
    std::span<const GravityMove> Moves() const { return m_gravity.View(); }
    // The last break pass (valid while Breaking).
    const BreakResult& LastBreak() const { return m_break; }
    // Points of the last call and whether they are scored with the scoring sound.
    int LastPoints() const { return m_lastPoints; }
    bool LastPointsSound() const { return m_lastPointsSound; }

    // --- tutorial
    bool NeedTutorial() const { return m_needTutorial; }
    int TutorialStep() const { return m_tutorialIndex; }
    // The current step, or null when no tutorial runs.
    const BricksTutorialSpawnData* TutorialStepData() const;

    // --- the player's slide
    // A press counts on a settled brick during the player's turn while no brick is
    // held (a second press is ignored); in the tutorial only on the step's brick.
    bool CanPress(int brick) const;
    // Takes the brick out of its cells and finds the columns it can reach.
    bool BeginSwipe(int brick);
    int HeldBrick() const { return m_held; }
    int SwipeStartX() const { return m_startX; }
    int MinMoveX() const { return m_minMoveX; }
    int MaxMoveX() const { return m_maxMoveX; }
    // Releases the held brick at a column (clamped to the reachable ones; -1 is no
    // move). A move submits the candidates and runs gravity.
    SlideOutcome EndSwipe(int column);
    // A cancelled touch: the brick goes back to its start column.
    void CancelSwipe();
    // Press and release in one call (simulator, tests).
    SlideOutcome Slide(int brick, int column);

    // Goes on after the phase's animation or delay; false when nothing waits.
    bool Advance();
    // Runs Advance() until the player's turn or game over.
    void Resolve();

    // The one rewarded continue (from GameOver): level 2, 15 turns counted.
    bool Continue();

    // Can some settled brick slide to another column? (No: game over, not a hang.)
    bool AnySlideLeft() const;
    // Every slide and continue from now on is written to `record` (null: nowhere).
    // The caller keeps it alive; a copy of the game writes nowhere.
    void RecordMovesTo(MoveRecord* record) { m_moves.to = record; }
    // The continue was played.
    bool Continued() const { return m_continued; }

private:
    void Begin(uint64_t seed, bool needTutorial, int colorCount);
    void GenerateInGround(std::span<const SpawnData> ground);
    void BricksSpawn();
    bool AddNewBricks(int brick, const SpawnData& s, bool candidate);
    void SubmitCandidate();
    void CheckBreak(std::span<const int8_t> rows, bool force);
    void NextTurn();
    // After a spawn: the player's turn, or the drop that needs no player.
    void BeginTurn();
    void SetGameover();
    bool ShouldShowWarning() const;
    std::span<const SpawnData> SpawnItems();
    bool IsValidTutorialGridPlacement(int y, int x);
    void ClearPoints() {
        m_lastPoints = 0;
        m_lastPointsSound = false;
    }

    BricksWell m_well;
    BricksFallSpawner m_spawner;
    BrickList m_onGridBricks;
    BrickList m_candidateBricks;
    GravityResult m_gravity;
    BreakResult m_break;
    BricksPhase m_phase = BricksPhase::PlayerTurn;
    int m_score = 0;
    int m_rowsBroken = 0;
    int m_turns = 0;
    int m_lastPoints = 0;
    bool m_lastPointsSound = false;
    bool m_warning = false;
    bool m_continued = false;
    bool m_judgeAfterDrop = false;  // the candidates dropped because nothing could slide
    bool m_needTutorial = false;
    int m_tutorialIndex = -1;
    int m_held = -1;
    int m_startX = -1;
    int m_minMoveX = -1;
    int m_maxMoveX = -1;
    std::span<const SpawnData> m_scripted;
    MoveSink m_moves;
};

}  // namespace Fernwick::Blocks
