#include "app/Autoplay.h"

#include <cmath>
#include <vector>

#include "app/StateDump.h"
#include "framework/ui/Screens.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/rules/Bits.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "game/blocks/tutorial/BlocksTutorialData.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "platform/Log.h"
#include "scenes/BlockScene.h"
#include "scenes/Looks.h"

namespace AppAutoplay {

using Platform::PointerAction;
using Platform::Vector2;
namespace Blocks = Fernwick::Blocks;
namespace Scenes = Fernwick::Blocks::Scenes;

namespace {

// A human pause before acting on a screen that has just appeared, in frames.
constexpr uint64_t kReadContinue = 40;
constexpr uint64_t kReadEnd = 75;
// Between gestures, and while nothing can be done.
constexpr uint64_t kAfterDrop = 8;
constexpr uint64_t kAfterTap = 20;
constexpr uint64_t kIdle = 4;
// The lift that starts a drag: past the drag threshold and past the distance a
// rotatable piece treats as a tap, in multiples of that distance on this screen.
constexpr float kLift = 2.0f;
// Moves per drag or slide, one per frame: the finger stands at 1/3, 2/3 and then all of the path.
constexpr int kAimSteps = 3;

}  // namespace

Autoplay::Autoplay(Platform::AppCore& core, uint64_t seed)
    : m_core(core), m_seed(seed), m_rand(Quillon::Random::Mix(seed, 0xA070)),
      m_finger([&core](const Platform::PointerSample& s) { core.Pointer(s); }) {
    // Whole pixels, like a mouse: the numbers read back from a recording are the same.
    m_finger.wholePixels = true;
    m_slideBot.Reset(Blocks::BotKind::Random, Quillon::Random::Mix(seed, 0xB41C));
    // A scene change drops whatever gesture was under way: its objects are gone.
    m_sceneListener = core.GetWorld().AddSceneLoadedListener([this](int) { Reset(); });
}

// The listener captured `this`; left registered, the next scene load would call Reset on a
// destroyed object.
Autoplay::~Autoplay() { m_core.GetWorld().RemoveSceneLoadedListener(m_sceneListener); }

// Clears what belongs to the old scene. The statistics, m_offers, m_lobbyVisits and the random
// state are kept, so the accept/decline alternation and the round of lobby modes go on across
// scenes.
void Autoplay::Reset() {
    m_step = Step::Think;
    m_slideBrick = -1;
    m_slideCheck = false;
    m_piece = -1;
    m_anchor = -1;
    m_screen = 0;
    m_wasGameOver = false;
    // Released before the next frame, not now: a sample given during a frame is seen
    // by the frame after it, and the recording would put it one frame early.
    m_releasePending = m_finger.IsDown();
    m_wake = m_frame + kAfterTap;
}

std::string Autoplay::Summary() const {
    return "autoplay : " + std::to_string(m_stats.placements) + " placements, " + std::to_string(m_stats.missed) +
           " missed, " + std::to_string(m_stats.missedPickups) + " not picked up, " + std::to_string(m_stats.gameOvers) + " game overs, " + std::to_string(m_stats.continues) +
           " continues, " + std::to_string(m_stats.declines) + " declined, " + std::to_string(m_stats.restarts) +
           " restarts, " + std::to_string(m_stats.rotations) + " turns, " + std::to_string(m_stats.modesOpened) +
           " modes opened";
}

bool Autoplay::Reaches(const Platform::SceneObject& obj) const {
    // Only when the press would reach it: covered, fading or blocked objects wait.
    return Drive::Reaches(m_core.GetWorld(), obj);
}

// Starts a tap only; the release comes from Step::TapUp on the next BeforeFrame. After true the
// caller must start no other gesture in the same frame, because the finger is down and m_step is
// taken.
bool Autoplay::TapObject(const Platform::SceneObject& obj) {
    if (!Reaches(obj)) return false;
    m_finger.Down(Drive::ScreenCentre(obj.Rect()));
    m_step = Step::TapUp;
    return true;
}

// A button that is not found gives false just like a covered one, so callers simply try again
// later.
bool Autoplay::Tap(const char* button) {
    const Platform::SceneObject* obj = Drive::FindButton(m_core.GetWorld(), button);
    return obj && TapObject(*obj);
}

void Autoplay::BeforeFrame(uint64_t frame) {
    // Sleep counts from m_frame, so it has to be set before any step runs.
    m_frame = frame;
    // Comes before the state machine so that Think cannot press while the old press is still down.
    // The wait starts over from the release: a Reset at frame 50 sets the wake to 70, the release
    // at 51 moves it to 71.
    if (m_releasePending) {
        m_releasePending = false;
        m_finger.Up();
        Sleep(kAfterTap);
        return;
    }
    switch (m_step) {
        case Step::Think:
            if (frame >= m_wake) Think(frame);
            return;
        case Step::TapUp:
            m_finger.Up();
            m_step = Step::Think;
            Sleep(kAfterTap);
            return;
        // With the press at frame 100, the lift is at 101, the aim moves at 102 to 104 and the
        // drop at 105; Think runs again from 113.
        case Step::Lift: {
            const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
            const Blocks::BlocksSelectItem* piece = view.InBlockGame() ? view.tray->Item(m_piece) : nullptr;
            // Without a piece the lift still goes ahead with the general distance; the first Aim
            // step then finds nothing dragged and ends the gesture there.
            const float start = piece ? piece->DragStartDistance() : Blocks::BlocksSelectItem::m_minDistanceToDrag;
            m_finger.MoveTo(m_finger.Position() + Vector2{0.0f, kLift * start});
            m_step = Step::Aim;
            m_aimStep = 0;
            return;
        }
        case Step::Aim: {
            const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
            Blocks::BlocksSelectItem* piece = view.InBlockGame() ? view.tray->Item(m_piece) : nullptr;
            // Checked one frame after the lift, because the game must first have processed that
            // move for IsDragging to tell whether the piece was picked up.
            if (m_aimStep == 0) {
                if (!piece || !piece->IsDragging() || !piece->FirstChildRect()) {
                    // The press did not pick the piece up (it was still moving, or covered).
                    m_finger.Up();
                    ++m_stats.missedPickups;
                    m_step = Step::Think;
                    Sleep(kAfterTap);
                    return;
                }
                // The path starts from the lifted position, and its end is worked out once, from
                // the piece as it hangs on the finger now. The later aim steps only follow that
                // line.
                m_from = m_finger.Position();
                m_to = Drive::FingerForFirstCell(*piece, m_from, view.CellCentre(m_anchor));
            }
            ++m_aimStep;
            const float t = static_cast<float>(m_aimStep) / static_cast<float>(kAimSteps);
            m_finger.MoveTo(m_from + (m_to - m_from) * t);
            if (m_aimStep >= kAimSteps) m_step = Step::Drop;
            return;
        }
        // Uses m_aimStep like a drag does, but there is no lift: TrySlide has already set the path
        // and zeroed the counter.
        case Step::Slide:
            ++m_aimStep;
            m_finger.MoveTo(m_slide.At(m_aimStep, kAimSteps));
            if (m_aimStep >= kAimSteps) m_step = Step::SlideUp;
            return;
        case Step::SlideUp:
            m_finger.Up();
            // The result is not known at the release. The flag leaves it for CheckSlide, which the
            // first Think after the pause calls.
            m_slideCheck = true;
            m_step = Step::Think;
            Sleep(kAfterDrop);
            return;
        case Step::Drop: {
            const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
            // Read before the release, while the preview made by the last aim move is still there.
            // The drop is counted by this preview, not by looking at the board afterwards.
            const bool previewed = view.InBlockGame() && view.board->Formed() != nullptr;
            m_finger.Up();
            if (previewed) {
                ++m_stats.placements;
            } else {
                ++m_stats.missed;
            }
            m_step = Step::Think;
            Sleep(kAfterDrop);
            return;
        }
    }
}

uint64_t Autoplay::MovesSoFar() const {
    const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
    return view.controller ? uint64_t(view.controller->Moves().moves.size()) : 0;
}

void Autoplay::Think(uint64_t frame) {
    const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
    if (view.AdShowing()) {
        // The continue screen still fades out after the ad: read it afresh then.
        m_screen = 0;
        Sleep(15);
        return;
    }
    if (m_slideCheck) CheckSlide();
    if (view.controller) {
        const bool over = view.controller->IsGameOver() || view.controller->IsEnded();
        if (over && !m_wasGameOver) {
            ++m_stats.gameOvers;
            Platform::Log::Info("autoplay : game over in " + m_core.GetWorld().ActiveSceneName() + " at frame " +
                                std::to_string(frame) + ", score " + std::to_string(view.controller->Score()));
        }
        m_wasGameOver = over;
    }
    if (TryScreens(frame)) return;
    if (!view.controller) {
        if (!TryLobby()) Sleep(kIdle);
        return;
    }
    if (view.bricks) {
        if (!TrySlide()) Sleep(kIdle);
        return;
    }
    if (!TryPlace()) Sleep(kIdle);
}

bool Autoplay::TryScreens(uint64_t frame) {
    const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
    const int screen = view.ScreenShown("end") ? 2 : view.ScreenShown("continue") ? 1 : 0;
    if (screen != m_screen) {
        m_screen = screen;
        m_screenSince = frame;
    }
    if (screen == 0) return false;
    if (screen == 2) {
        if (frame - m_screenSince < kReadEnd) return true;
        if (Tap(Scenes::kRestartButton)) {
            ++m_stats.restarts;
            Platform::Log::Info("autoplay : restart from the end screen at frame " + std::to_string(frame));
        }
        return true;
    }
    if (frame - m_screenSince < kReadContinue) return true;
    // Every other offer is taken; an offer whose button cannot be pressed for a
    // while (no ad ready) is declined.
    const bool accept = m_offers % 2 == 0 && frame - m_screenSince < kReadContinue + 300;
    if (accept && Tap(Scenes::kContinueButton)) {
        ++m_offers;
        ++m_stats.continues;
        Platform::Log::Info("autoplay : continue accepted at frame " + std::to_string(frame));
        return true;
    }
    if (!accept && Tap(Scenes::kNoThanksButton)) {
        ++m_offers;
        ++m_stats.declines;
        Platform::Log::Info("autoplay : continue declined at frame " + std::to_string(frame));
    }
    return true;
}

bool Autoplay::TryLobby() {
    // The modes in turn, one per visit.
    const auto& looks = Scenes::kLooks;
    const char* mode = looks[static_cast<size_t>(m_lobbyVisits) % looks.size()].Scene();
    if (!Tap(mode)) return false;
    ++m_lobbyVisits;
    ++m_stats.modesOpened;
    Platform::Log::Info(std::string("autoplay : opening ") + mode);
    return true;
}

bool Autoplay::TryPlace() {
    const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
    if (!view.InBlockGame() || view.game->IsGameOver() || view.tray->DraggedItem()) return false;
    const Blocks::BoardRules& rules = view.board->Rules();

    // The tutorial's step: only its target cells are accepted, and not while the
    // next step's cells are still to come.
    Blocks::BoardRules::Mask allowed = ~Blocks::BoardRules::Mask(0);
    const Blocks::BlocksTutorialController* tutorial = view.tutorial;
    if (tutorial && tutorial->IsNeedTutorial() && tutorial->TutorialIndex() >= 0) {
        if (tutorial->IsStepTimerRunning()) return false;
        const int gameIndex = view.game->Persister() ? view.game->Persister()->GameIndex() : -1;
        const std::vector<Blocks::TutorialData>& script = Blocks::BlocksTutorialData::Script(gameIndex);
        const size_t step = static_cast<size_t>(tutorial->TutorialIndex());
        if (step < script.size()) {
            for (const auto& entry : script[step].ToFilledGrids) {
                Blocks::BoardRules::Mask cells = 0;
                for (const auto& p : entry.PlacePoints)
                    if (p.y >= 0 && p.y < rules.Rows() && p.x >= 0 && p.x < rules.Cols())
                        cells |= Blocks::Bits::One<Blocks::BoardRules::Mask>(rules.IndexOf(p.y, p.x));
                allowed &= cells;
            }
        }
    }

    struct Choice {
        int piece = -1;
        int anchor = -1;
        int lineCells = 0;
    };
    std::vector<Choice> choices;
    std::vector<int> lineCells;
    int bestLines = 0;
    int reachable = 0;
    auto consider = [&](Blocks::BlocksSelectItem* piece, bool bomb) {
        if (!piece || piece->IsSnappingBack() || piece->IsRotating()) return;
        // The press must reach the piece: nothing over it (the deal animation's blocker).
        if (!Reaches(*piece->Object())) return;
        ++reachable;
        const Blocks::GridSelectData& shape = piece->CurrentGridData();
        for (int anchor = 0; anchor < rules.Cells(); ++anchor) {
            if (!rules.IsPlayable(anchor)) continue;
            const Blocks::BoardRules::Placement p = rules.Collide(shape, anchor, !bomb);
            if (!p.ok || (p.cells & ~allowed) != 0) continue;
            int lines = 0;
            if (!bomb) {
                rules.LineCellsInOrder(rules.Filled() | p.cells, lineCells);
                lines = static_cast<int>(lineCells.size());
            }
            bestLines = std::max(bestLines, lines);
            choices.push_back({piece->Id(), anchor, lines});
        }
    };
    const Blocks::TrayModel& model = view.tray->Model();
    for (int id : model.Actives()) consider(view.tray->Item(id), false);
    if (model.IsBombMode()) consider(view.tray->GetBomb(), true);
    // Pieces still arriving or moving back: wait for them before deciding anything.
    if (reachable == 0) return false;
    if (choices.empty()) return TryRotate(view, allowed);

    // A drop that completes lines when there is one, else any that fits.
    std::erase_if(choices, [&](const Choice& c) { return c.lineCells < bestLines; });
    // Each move's draw depends on the seed and the moves of the game so far only, so a
    // resumed game is played on as the uninterrupted one was.
    m_rand.Seed(Quillon::Random::Mix(m_seed, 0xA070, MovesSoFar()));
    const Choice& pick = choices[static_cast<size_t>(m_rand.Range(0, static_cast<int>(choices.size())))];
    Blocks::BlocksSelectItem* piece = view.tray->Item(pick.piece);
    m_piece = pick.piece;
    m_anchor = pick.anchor;
    m_finger.Down(Drive::ScreenCentre(*piece->ItemRect()));
    m_step = Step::Lift;
    return true;
}

bool Autoplay::TrySlide() {
    const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
    if (!view.InBricksGame()) return false;
    const Blocks::BricksFallGame& game = view.bricks->Game();
    if (game.Phase() != Blocks::BricksPhase::PlayerTurn || game.HeldBrick() >= 0 || view.bricks->m_grid->InputBlocked())
        return false;
    Blocks::BricksSlideBot::Move move;
    if (const Blocks::BricksTutorialSpawnData* step = game.TutorialStepData()) {
        // The step's brick, to the step's column.
        for (int i = 0; i < Blocks::kBrickPoolSize && move.brick < 0; ++i) {
            const Blocks::BrickRecord& b = game.Brick(i);
            if (b.inGrid && b.startX == step->MoveFromToGrid.From.x && b.startY == step->MoveFromToGrid.From.y)
                move = {i, step->MoveFromToGrid.To.x};
        }
        if (move.brick < 0) return false;
    } else {
        // Seeded as a placement's draw is: by the moves so far.
        m_slideBot.Reset(Blocks::BotKind::Random, Quillon::Random::Mix(m_seed, 0xB41C, MovesSoFar()));
        if (!m_slideBot.Choose(game, move)) return false;
    }
    const Blocks::BricksFallBrick* brick = view.bricks->GetBrick(move.brick);
    const std::optional<Drive::BrickSlide> slide = Drive::PlanBrickSlide(view, move.brick, move.column);
    if (!brick || !slide) return false;
    // Only when a press there reaches the brick (nothing over it).
    if (Drive::TapTarget(m_core.GetWorld(), slide->from) != brick->Object()) return false;
    m_slide = *slide;
    m_slideBrick = move.brick;
    m_slideColumn = move.column;
    m_slideTurns = game.Turns();
    m_finger.Down(m_slide.from);
    m_aimStep = 0;
    m_step = Step::Slide;
    return true;
}

void Autoplay::CheckSlide() {
    m_slideCheck = false;
    const Drive::SceneView view = Drive::SceneView::Of(m_core.GetWorld());
    if (!view.InBricksGame() || m_slideBrick < 0) return;
    const Blocks::BricksFallGame& game = view.bricks->Game();
    const bool moved = game.Phase() != Blocks::BricksPhase::PlayerTurn || game.Turns() != m_slideTurns ||
                       game.Brick(m_slideBrick).startX == m_slideColumn;
    if (moved) {
        ++m_stats.placements;
    } else {
        ++m_stats.missed;
        Platform::Log::Info("autoplay : slide of brick " + std::to_string(m_slideBrick) + " to column " +
                            std::to_string(m_slideColumn) + " did not move it");
    }
    m_slideBrick = -1;
}

bool Autoplay::TryRotate(const Drive::SceneView& view, const Fernwick::Blocks::BoardRules::Mask& allowed) {
    // No piece fits as it lies, yet the game goes on: one fits turned, and a rotation
    // is held. Spend it (the gauge button), then tap that piece round to the nearest
    // orientation that fits, one turn per tap.
    if (!view.game->CanRotate() && !view.tray->IsRotateMode()) return false;
    const Blocks::BoardRules& rules = view.board->Rules();
    // Applies the same rules and tutorial mask as TryPlace, so an orientation accepted here gives
    // TryPlace a choice once the piece is turned.
    auto fitsAnywhere = [&](const Blocks::GridSelectData& o) {
        for (int anchor = 0; anchor < rules.Cells(); ++anchor) {
            if (!rules.IsPlayable(anchor)) continue;
            const Blocks::BoardRules::Placement p = rules.Collide(o, anchor, true);
            if (p.ok && (p.cells & ~allowed) == 0) return true;
        }
        return false;
    };
    Blocks::BlocksSelectItem* best = nullptr;
    int bestTurns = 0;
    for (int id : view.tray->Model().Actives()) {
        Blocks::BlocksSelectItem* piece = view.tray->Item(id);
        if (!piece || piece->IsRotating() || piece->IsSnappingBack() || !Reaches(*piece->Object())) continue;
        const Blocks::GridSelectsData& shape = piece->SelectsData();
        int o = piece->RotationIndex();
        // Starts at one turn because TryPlace has already ruled out the current orientation; four
        // orientations give 1, 2 and 3 turns. The break keeps the fewest turns for this piece, and
        // on a tie the earlier piece stays best.
        for (int turns = 1; turns < static_cast<int>(shape.Selects.size()); ++turns) {
            o = shape.NextOrientation(o);
            if (!fitsAnywhere(shape.Selects[static_cast<size_t>(o)])) continue;
            if (!best || turns < bestTurns) {
                best = piece;
                bestTurns = turns;
            }
            break;
        }
    }
    if (!best) return false;
    // Opening rotate mode and turning the piece are separate taps. A later Think finds the mode
    // on, works out the best piece again and taps it; one needing 3 turns then needs 2, then 1, so
    // the choice stays on it until TryPlace can drop it.
    if (!view.tray->IsRotateMode()) return Tap(Scenes::kRotateButton);
    if (!best->IsRotatable() || !TapObject(*best->Object())) return false;
    ++m_stats.rotations;
    return true;
}

}  // namespace AppAutoplay
