/*
 * Runs the rules of one game as a chain of phases, with the spawner choosing the bricks that
 * enter. Start or StartFrom lays the ground, spawns candidates and opens a turn; BeginSwipe and
 * EndSwipe then carry one slide. A slide that moved a brick submits the candidates, and each
 * Advance takes one step: falling, breaking and falling again until nothing breaks, then settled
 * and the next turn. The well, the two brick lists and the phase are shared by all of this, so a
 * caller must go on advancing until the phase is PlayerTurn or GameOver.
 */
#include "game/bricks/rules/BricksGame.h"

#include <algorithm>

namespace Fernwick::Blocks {

namespace {

constexpr int8_t kAllRows[kWellRows] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int kTutorialScript = kBricksGameIndex - 4;

}  // namespace

// --- spawner

void BricksFallSpawner::InitBrickSpawner(uint64_t seed) {
    m_move = 0;
    m_maxLevel = 0;
    m_rand.Seed(seed);
    m_forced = SpawnPatterns(0)[0][0];
}

// The count is tested before it is raised, so the fifth counted move finds m_move at 4 and opens
// level 1, and the fifteenth opens level 2. Each case matches a single value, so m_move and
// m_maxLevel must be set together, as Continue does.
void BricksFallSpawner::AddMove(bool tutorialRuns) {
    if (tutorialRuns) return;
    switch (m_move) {
        case 4: m_maxLevel = 1; break;
        case 14: m_maxLevel = 2; break;
        case 29: m_maxLevel = 3; break;
        case 69: m_maxLevel = 4; break;
        case 89: m_maxLevel = 5; break;
        default: break;
    }
    ++m_move;
}

std::span<const SpawnData> BricksFallSpawner::GetSpawnItems() {
    // Range leaves out its upper bound, hence the + 1: with m_maxLevel 2 it draws 0, 1 or 2.
    const int level = m_rand.Range(0, std::clamp(m_maxLevel, 0, kSpawnLevelCount - 1) + 1);
    const auto patterns = SpawnPatterns(level);
    const int pattern = m_rand.Range(0, int(patterns.size()));
    // This pattern is served from m_forced, so a column chosen by GetForceSpawnItems stays in use
    // here until the spawner is set up again.
    if (level == 0 && pattern == 0) return {&m_forced, 1};
    return patterns[size_t(pattern)];
}

// Aims the forced brick at the first empty cell of the top row. With that row full the old column
// stays, and the Fits test in BricksSpawn still decides.
std::span<const SpawnData> BricksFallSpawner::GetForceSpawnItems(const BricksWell& well) {
    for (int x = 0; x < kWellCols; ++x) {
        if (well.Cell(0, x) < 0) {
            m_forced.startX = x;
            break;
        }
    }
    return {&m_forced, 1};
}

std::span<const SpawnData> BricksFallSpawner::GetSpawnGroundItems() {
    const auto patterns = GroundPatterns();
    return patterns[size_t(m_rand.Range(0, int(patterns.size())))];
}

// --- game

void BricksFallGame::Start(uint64_t seed, bool needTutorial, int colorCount) {
    Begin(seed, needTutorial, colorCount);
    // Reads m_needTutorial and not the argument, because Begin clears it when the script has no
    // steps.
    GenerateInGround(m_needTutorial ? BricksFallTutorialData::Ground(kTutorialScript)
                                    : m_spawner.GetSpawnGroundItems());
    BricksSpawn();
    BeginTurn();
}

void BricksFallGame::StartFrom(uint64_t seed, std::span<const SpawnData> ground, int colorCount) {
    Begin(seed, false, colorCount);
    GenerateInGround(ground);
    BricksSpawn();
    BeginTurn();
}

void BricksFallGame::Begin(uint64_t seed, bool needTutorial, int colorCount) {
    m_well.Reset();
    // Colours and spawns draw from separate streams of the seed, so another colorCount does not
    // change which bricks come. A count of 0 or less gives colour 0 throughout.
    Quillon::Random colors(Quillon::Random::Mix(seed, 1));
    for (int i = 0; i < kBrickPoolSize; ++i) m_well.Brick(i).colorIndex = int8_t(colors.Range(0, std::max(colorCount, 1)));
    m_spawner.InitBrickSpawner(Quillon::Random::Mix(seed, 2));
    m_onGridBricks.Clear();
    m_candidateBricks.Clear();
    m_gravity.count = 0;
    m_break = BreakResult{};
    m_phase = BricksPhase::PlayerTurn;
    m_score = m_rowsBroken = m_turns = 0;
    ClearPoints();
    m_warning = false;
    m_continued = false;
    m_judgeAfterDrop = false;
    m_held = m_startX = m_minMoveX = m_maxMoveX = -1;
    m_needTutorial = needTutorial;
    m_tutorialIndex = -1;
    if (m_needTutorial) {
        if (!BricksFallTutorialData::BricksTutorial(kTutorialScript).empty()) {
            m_tutorialIndex = 0;
        } else {
            m_needTutorial = false;
        }
    }
}

const BricksTutorialSpawnData* BricksFallGame::TutorialStepData() const {
    if (!m_needTutorial || m_tutorialIndex < 0) return nullptr;
    const auto steps = BricksFallTutorialData::BricksTutorial(kTutorialScript);
    if (m_tutorialIndex >= int(steps.size())) return nullptr;
    return &steps[size_t(m_tutorialIndex)];
}

void BricksFallGame::GenerateInGround(std::span<const SpawnData> ground) {
    for (size_t k = 0; k < ground.size() && k < size_t(kBrickPoolSize); ++k)
        if (!m_well.Brick(int(k)).inGrid) AddNewBricks(int(k), ground[k], false);
}

// Refuses only an unknown form; whether the cells are free is for the caller to check. The record
// is filled in before Place, which is given nothing but the index.
bool BricksFallGame::AddNewBricks(int brick, const SpawnData& s, bool candidate) {
    if (s.indexForm < 0 || s.indexForm >= kBrickFormCount) return false;
    BrickRecord& b = m_well.Brick(brick);
    b.inGrid = true;
    b.candidate = candidate;
    b.SetForm(s.indexForm);
    b.startY = int8_t(s.startY);
    b.startX = int8_t(s.startX);
    m_well.Place(brick);
    m_onGridBricks.Push(brick);
    if (candidate) m_candidateBricks.Push(brick);
    return true;
}

// A tutorial step goes before a scripted spawn, and that before a random one.
std::span<const SpawnData> BricksFallGame::SpawnItems() {
    if (const BricksTutorialSpawnData* step = TutorialStepData()) return step->Spawn;
    if (!m_scripted.empty()) return m_scripted;
    return m_spawner.GetSpawnItems();
}

// Up to nine tries with the regular items, then one with the forced brick; a single placed brick
// is enough to stop. Each brick enters the well before the next is tested, so bricks of one
// pattern cannot overlap. If all ten fail the candidate list stays empty, which BeginTurn handles.
void BricksFallGame::BricksSpawn() {
    m_candidateBricks.Clear();
    for (int attempt = 1; attempt <= 10; ++attempt) {
        const std::span<const SpawnData> items = attempt < 10 ? SpawnItems() : m_spawner.GetForceSpawnItems(m_well);
        int placed = 0;
        for (const SpawnData& s : items) {
            if (!m_well.Fits(s.indexForm, s.startY, s.startX)) continue;
            int free = -1;
            for (int i = 0; i < kBrickPoolSize && free < 0; ++i)
                if (!m_well.Brick(i).inGrid) free = i;
            if (free < 0) continue;
            if (AddNewBricks(free, s, true)) ++placed;
        }
        if (placed > 0) break;
    }
    m_scripted = {};
}

// Each candidate scores one point. The flags are cleared but the list is kept, because NextTurn
// looks there for bricks that came to rest in the top row.
void BricksFallGame::SubmitCandidate() {
    for (const int8_t c : m_candidateBricks.View()) m_well.Brick(c).candidate = false;
    const int n = m_candidateBricks.count;
    m_score += n;
    m_lastPoints += n;
    m_well.Gravity(m_gravity);
    m_phase = BricksPhase::Falling;
}

// Counts the broken rows now but leaves the score and the change of forms to the next Advance, so
// the break can be shown while the phase is Breaking.
void BricksFallGame::CheckBreak(std::span<const int8_t> rows, bool force) {
    m_well.Break(rows, force, m_break);
    if (m_break.broken.count > 0) {
        m_rowsBroken += m_break.rows.count;
        m_phase = BricksPhase::Breaking;
        return;
    }
    m_phase = BricksPhase::Settled;
}

void BricksFallGame::NextTurn() {
    m_spawner.AddMove(m_needTutorial);
    ++m_turns;
    // Only the last turn's candidates still in the well count.
    for (const int8_t c : m_candidateBricks.View()) {
        const BrickRecord& b = m_well.Brick(c);
        if (b.inGrid && b.startY == 0) {
            SetGameover();
            return;
        }
    }
    // The bricks that dropped by themselves left no slide either: that is the end (D35).
    if (m_judgeAfterDrop) {
        m_judgeAfterDrop = false;
        if (!m_well.IsEmpty() && !AnySlideLeft()) {
            SetGameover();
            return;
        }
    }
    BricksSpawn();
    BeginTurn();
}

// Needs the turn's candidates already spawned. EmptyWellDrop makes the next Advance submit them
// without a slide, and m_judgeAfterDrop puts off the verdict until NextTurn, when those bricks
// have landed.
void BricksFallGame::BeginTurn() {
    if (m_well.IsEmpty()) {
        m_phase = BricksPhase::EmptyWellDrop;
        return;
    }
    m_warning = ShouldShowWarning();
    m_phase = BricksPhase::PlayerTurn;
    if (AnySlideLeft()) return;
    // No slide left: the new bricks drop by themselves first, and the game is judged
    // once they have (a break may free a slide); with none to drop it is over (D25).
    if (m_candidateBricks.count > 0) {
        m_phase = BricksPhase::EmptyWellDrop;
        m_judgeAfterDrop = true;
        return;
    }
    SetGameover();
}

void BricksFallGame::SetGameover() { m_phase = BricksPhase::GameOver; }

// Candidates are left out because they wait near the top anyway. A settled brick with its origin
// in row 2 warns, one in row 3 does not.
bool BricksFallGame::ShouldShowWarning() const {
    for (const int8_t i : m_onGridBricks.View()) {
        const BrickRecord& b = m_well.Brick(i);
        if (!b.candidate && b.startY <= 2) return true;
    }
    return false;
}

bool BricksFallGame::AnySlideLeft() const {
    for (int i = 0; i < kBrickPoolSize; ++i) {
        const BrickRecord& b = m_well.Brick(i);
        if (!b.inGrid || b.candidate || b.form < 0) continue;
        if (m_well.FitsMoved(i, b.startY, b.startX - 1) || m_well.FitsMoved(i, b.startY, b.startX + 1)) return true;
    }
    return false;
}

bool BricksFallGame::CanPress(int brick) const {
    if (m_phase != BricksPhase::PlayerTurn || m_held >= 0) return false;
    if (brick < 0 || brick >= kBrickPoolSize) return false;
    const BrickRecord& b = m_well.Brick(brick);
    if (!b.inGrid || b.candidate || b.form < 0) return false;
    if (const BricksTutorialSpawnData* step = TutorialStepData())
        return b.startX == step->MoveFromToGrid.From.x && b.startY == step->MoveFromToGrid.From.y;
    return true;
}

bool BricksFallGame::BeginSwipe(int brick) {
    if (!CanPress(brick)) return false;
    m_held = brick;
    m_startX = m_well.Brick(brick).startX;
    // The brick is lifted out before its reach is measured, so its own cells cannot block it.
    // EndSwipe or CancelSwipe must follow to put it back.
    m_well.Remove(brick);
    m_minMoveX = m_well.ReachLeft(brick);
    m_maxMoveX = m_well.ReachRight(brick);
    return true;
}

// More than a test: a match also moves the script on, so call it once per release. After the last
// step the tutorial is off at once, and the same turn already counts in AddMove.
bool BricksFallGame::IsValidTutorialGridPlacement(int y, int x) {
    const BricksTutorialSpawnData* step = TutorialStepData();
    if (!step) return true;
    if (x != step->MoveFromToGrid.To.x || y != step->MoveFromToGrid.To.y) return false;
    ++m_tutorialIndex;
    if (m_tutorialIndex >= int(BricksFallTutorialData::BricksTutorial(kTutorialScript).size())) {
        m_tutorialIndex = -1;
        m_needTutorial = false;
    }
    return true;
}

SlideOutcome BricksFallGame::EndSwipe(int column) {
    ClearPoints();
    SlideOutcome out;
    if (m_held < 0) return out;
    const int brick = m_held;
    BrickRecord& b = m_well.Brick(m_held);
    // With a reach of 2 to 5, column 7 becomes 5; a negative column means the start.
    int col = column < 0 ? m_startX : std::clamp(column, m_minMoveX, m_maxMoveX);
    if (!IsValidTutorialGridPlacement(b.startY, col)) {
        // Letting go at the start column is no refusal, only a slide not made.
        out.refused = col != m_startX;
        col = m_startX;
    }
    out.moved = col != m_startX;
    out.column = col;
    b.startX = int8_t(col);
    m_well.Place(m_held);
    m_held = m_startX = m_minMoveX = m_maxMoveX = -1;
    if (out.moved) {
        // Records the column after clamping, which is where the brick really went.
        m_moves.Write(RecordedMove::Slide(brick, col));
        SubmitCandidate();
    }
    return out;
}

// Unlike EndSwipe with -1, this leaves the last points and the tutorial step untouched.
void BricksFallGame::CancelSwipe() {
    if (m_held < 0) return;
    m_well.Brick(m_held).startX = int8_t(m_startX);
    m_well.Place(m_held);
    m_held = m_startX = m_minMoveX = m_maxMoveX = -1;
}

SlideOutcome BricksFallGame::Slide(int brick, int column) {
    if (!BeginSwipe(brick)) return SlideOutcome{};
    return EndSwipe(column);
}

bool BricksFallGame::Advance() {
    ClearPoints();
    switch (m_phase) {
        case BricksPhase::Falling:
            CheckBreak(kAllRows, false);
            return true;
        case BricksPhase::Breaking:
            m_score += m_break.score;
            m_lastPoints = m_break.score;
            m_lastPointsSound = true;
            // A brick for which ChangeForm returns false leaves the on-grid list; the others stay
            // and may fall in the pass below.
            for (const int8_t b : m_break.broken.View())
                if (!m_well.ChangeForm(b)) m_onGridBricks.Remove(b);
            m_well.Gravity(m_gravity);
            m_phase = BricksPhase::Falling;
            return true;
        case BricksPhase::Settled:
            NextTurn();
            return true;
        case BricksPhase::EmptyWellDrop:
            SubmitCandidate();
            return true;
        case BricksPhase::Continuing:
            // The game-over list is the pool's list: emptied, it forgets the bricks left standing.
            m_onGridBricks.Clear();
            CheckBreak(kRowsToBreakOnContinue, true);
            return true;
        case BricksPhase::PlayerTurn:
        case BricksPhase::GameOver: break;
    }
    return false;
}

// Plays the remaining phases in one go, for callers that do not wait for animations.
void BricksFallGame::Resolve() {
    while (m_phase != BricksPhase::PlayerTurn && m_phase != BricksPhase::GameOver && Advance()) {
    }
}

bool BricksFallGame::Continue() {
    if (m_phase != BricksPhase::GameOver || m_continued) return false;
    ClearPoints();
    // The state AddMove reaches after fifteen counted moves, so the next level opens at m_move 29
    // as usual. The rows are broken by the next Advance, not here.
    m_spawner.m_move = 15;
    m_spawner.m_maxLevel = 2;
    m_continued = true;
    m_phase = BricksPhase::Continuing;
    m_moves.Write(RecordedMove::Continue());
    return true;
}

}  // namespace Fernwick::Blocks
