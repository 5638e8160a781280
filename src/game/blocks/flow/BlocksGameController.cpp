/*
 * Turns a dropped piece into a played turn and passes the result on to the board, the score
 * display, the tray and the sounds. The rules' model is the single source of truth: a drop is
 * first resolved to a placement by the board, then played in the model, and only then shown from
 * the returned turn. The model is created on first use from the catalogue's kind, so the catalogue
 * has to be in place before anything asks for the game. Saving writes moves, gauge and colours,
 * and resuming replays those moves before it puts the kept gauge and colours back over the result.
 * Scene references are checked for null at most entry points, so a scene with parts left out still
 * answers with neutral defaults.
 */
#include "game/blocks/flow/BlocksGameController.h"

#include "framework/generic/MathExtensions.h"
#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/flow/BlocksGameScreenController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "platform/AssetStore.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

namespace {

// A null catalogue fails the cast and so counts as Square, which is the board kind Game() falls
// back to.
BoardKind KindOf(const BlocksItemData* data) {
    return dynamic_cast<const BlocksHexaItemData*>(data) ? BoardKind::Hexagon : BoardKind::Square;
}

// An empty catalogue of the same kind (the copy fills its own at scene start).
std::unique_ptr<BlocksItemData> SameKind(const BlocksItemData* data) {
    if (!data) return nullptr;
    return MakeCatalogue(KindOf(data));
}

}  // namespace

void BlocksGameController::VisitSetup(Platform::SetupVisitor& v) {
    GameController::VisitSetup(v);
    v.Ref(m_grid, "m_grid", true);
    v.Ref(m_selection, "m_selection", true);
    v.Ref(m_tutorialController, "m_tutorialController");
    v.Ref(m_screenController, "m_screenController");
    // The catalogue is held by a unique_ptr and cannot be copied, so the set-up visit gets its own
    // assignment: a new catalogue of the same kind, or null for null.
    v.Value(m_itemData, "m_itemData", [](auto& to, const auto& from) { to = SameKind(from.get()); });
    v.Value(m_haveRotateFeature, "m_haveRotateFeature");
    v.Value(m_gridPosOffset, "m_gridPosOffset");
    v.Value(m_gridSpace, "m_gridSpace");
    v.Value(m_pieces, "m_pieces");
}

void BlocksGameController::InitScene(Quillon::Core::ISceneStarter& sceneStarter) {
    if (m_screenController) m_screenController->InitSceneController();
    // The zero check keeps a second scene start from registering twice. It stands ahead of the
    // early return, so resizing still re-fits the screen when no board could be built.
    if (m_resizeListener == 0) m_resizeListener = GetWorld().AddResizeListener([this](Platform::Vector2) { Refit(); });
    if (!m_itemData || !m_grid || !m_selection) {
        Platform::Log::Error("block game : the scene needs a catalogue, a board and a tray; nothing built");
        return;
    }
    if (m_pieces.empty()) Platform::Log::Error("block game : no piece palette; pieces have no picture");
    // The pieces' colours belong to the deal.
    m_itemData->Rng.Seed(Quillon::Random::Mix(Deal().seed, 4));
    m_itemData->InitData();
    // Game() picks the board kind from m_itemData, which the check above has shown to exist. The
    // model is prepared before the board, tutorial and tray are initialised, because they reach it
    // through this host.
    Game().Prepare(*m_itemData, m_haveRotateFeature);
    Game().RecordMovesTo(&m_moves);
    m_grid->InitGrid(*this, m_gridPosOffset, m_gridSpace);
    if (m_tutorialController) m_tutorialController->InitTutorialController(*this, TutorialPersister(), *m_grid);
    m_selection->InitSelect(sceneStarter, *this, *m_itemData);
}

// The screen has to be fitted first, since GetGridRatio reads the scale that fit computes. A
// column 540 wide with an original width of 1080, for instance, hands the tray 0.5.
void BlocksGameController::Refit() {
    if (m_screenController) m_screenController->Refit();
    if (m_selection) m_selection->OnGridRatioChanged(GetGridRatio());
}

// The listener captures this, so it must be removed before the controller goes away.
void BlocksGameController::OnDestroy() {
    if (m_resizeListener != 0) GetWorld().RemoveResizeListener(m_resizeListener);
    m_resizeListener = 0;
    GameController::OnDestroy();
}

void BlocksGameController::UpdateScene(float dt) {
    if (m_grid && m_grid->IsInitialised()) m_grid->UpdateGrid(dt);
    if (m_selection) m_selection->UpdateSelect(dt);
    if (m_UIController) m_UIController->UpdateUIController(dt);
    if (m_tutorialController) m_tutorialController->UpdatTutorialController(dt);
}

void BlocksGameController::ResetScene() {
    // The model continues (its score kept); the board and the tray show it.
    Game().Continue();
    if (m_grid) m_grid->Reset();
    if (m_selection) m_selection->ShowContinued();
    SetIsGameOver(false);
}

bool BlocksGameController::TutorialRuns() const {
    return m_tutorialController && m_tutorialController->IsNeedTutorial();
}

void BlocksGameController::KeepState(KeptGame& kept) const {
    if (!m_model || !m_selection) return;
    // A rotation spent or pieces turned since the last placement.
    std::vector<RecordedMove> pending;
    m_model->PendingMoves(pending);
    for (const RecordedMove& m : pending) kept.moves.push_back(MoveTuple(m));
    const RotationGauge& gauge = m_model->Gauge();
    kept.rotations = gauge.Count();
    kept.gaugeCount = gauge.GaugeCount();
    kept.gaugeFill = gauge.Fill();
    kept.gaugeRising = gauge.IsRising();
    const BoardRules& board = m_model->Board();
    kept.cellColors.clear();
    // One entry per cell in index order, -1 for an empty one: a 9 x 9 board gives 81 entries.
    // ResumeScene looks them up by the same index.
    for (int cell = 0; cell < board.Rows() * board.Cols(); ++cell)
        kept.cellColors.push_back(board.IsFilled(cell) ? int32_t(board.ColorOf(cell)) : -1);
    kept.pieceColors.clear();
    for (const BlocksSelectItem* item : m_selection->Items()) kept.pieceColors.push_back(int32_t(item->GetColor()));
}

// Returns false when the moves cannot be read, a needed part is absent or the replay faults. The
// order matters: the replay asks the pieces for their colours, and the gauge and cell colours must
// come after it or the replay would change them again.
bool BlocksGameController::ResumeScene(const KeptGame& kept) {
    const std::optional<MoveRecord> moves = KeptMoves(kept);
    if (!moves || !m_model || !m_selection || !m_grid) return false;
    // The pieces' own colours, then the moves with them.
    const std::vector<BlocksSelectItem*>& items = m_selection->Items();
    // Colours are matched to pieces by position, so a list of another length is ignored as a
    // whole. Within a matching list, an unknown colour or one without a palette picture leaves
    // that piece's look alone.
    if (kept.pieceColors.size() == items.size())
        for (size_t i = 0; i < items.size(); ++i) {
            const int c = kept.pieceColors[i];
            if (c < 0 || c >= kGridColorCount) continue;
            if (Platform::SpritePtr sprite = GetPieceSprite(GridColor(c))) items[i]->SetLook(GridColor(c), sprite);
        }
    const ReplayError e = m_model->PlayMoves(moves->moves, [&items](int piece) {
        return piece >= 0 && piece < int(items.size()) ? items[size_t(piece)]->GetColor() : GridColor::Blue;
    });
    if (e.fault != ReplayFault::None) {
        Platform::Log::Error("block game : kept move " + std::to_string(e.move) + " does not play: " + e.reason);
        return false;
    }
    // The kept values replace whatever gauge state the replay arrived at.
    if (m_haveRotateFeature) m_model->Gauge().Restore(kept.rotations, kept.gaugeCount, kept.gaugeFill, kept.gaugeRising);
    // The board's colours as they were shown, and its cells.
    BoardRules& board = m_model->Board();
    for (BlocksGridItem* cell : m_grid->Grids()) {
        const int i = cell->CellIndex();
        if (!board.IsFilled(i)) continue;
        // The replay decides which cells are filled; the kept list only supplies their colours. A
        // missing, negative or too large entry leaves the colour from the replay.
        if (i < int(kept.cellColors.size()) && kept.cellColors[size_t(i)] >= 0 && kept.cellColors[size_t(i)] < kGridColorCount)
            board.Fill(i, GridColor(kept.cellColors[size_t(i)]));
        const GridColor color = board.ColorOf(i);
        cell->SetFilled(true, GetPieceSprite(color), color);
    }
    m_selection->ShowResumed();
    if (m_selection->m_rotator) m_selection->m_rotator->UpdateCount(0);
    if (Score() > 0) ShowScored(0, Score(), {0.0f, 0.0f}, false);
    if (m_model->IsGameOver()) SetGameover();
    return true;
}

void BlocksGameController::OnAddRotate(float inc) {
    if (m_haveRotateFeature && m_selection) m_selection->OnAddRotate(inc);
}

BlocksGame& BlocksGameController::Game() {
    if (!m_model) m_model = MakeBlocksGame(KindOf(m_itemData.get()));
    return *m_model;
}

bool BlocksGameController::CanRotate() const { return m_selection && m_selection->CanRotate(); }

bool BlocksGameController::OnSelectItemDragged(BlocksSelectItem& item) {
    const std::optional<BoardRules::Placement> target = m_grid ? m_grid->ProcessDraggedItem(item) : std::nullopt;
    const bool placed = target.has_value();
    if (placed) {
        BlocksSelect* tray = item.Select();
        // The model gets the tray's fit test as a callback, so it can ask about pieces by id
        // during the turn. Without a tray the answer is false for each id.
        const BlocksTurn turn =
            Game().PlayTurn(item.Id(), *target, item.GetColor(), [tray](int id) { return tray && tray->FitTest(id); });
        ShowTurn(item, turn);
    }
    if (m_gameSfxController) {
        if (placed) {
            m_gameSfxController->PlaySelectItemPlaced(item.IsBombMode());
        } else {
            m_gameSfxController->PlaySnapBack();
        }
    }
    return placed;
}

void BlocksGameController::ShowTurn(const BlocksSelectItem& item, const BlocksTurn& turn) {
    // The model counted the points; the piece's and the lines' are shown apart.
    const BoardRules::Drop& d = turn.drop;
    // With 100 points before, 4 for the piece and 124 after the turn, the display first goes from
    // 100 to 104, then from 104 to 124 at the lines' position.
    const int afterPiece = turn.scoreBefore + d.piecePoints;
    ShowScored(turn.scoreBefore, afterPiece, {0.0f, 0.0f}, false);
    // m_grid needs no check here: the only caller gets its placement from the board, so a turn
    // exists only if the board does.
    const std::optional<Platform::Vector2> linesAt = m_grid->ShowTurn(item, turn);
    if (linesAt) {
        ShowScored(afterPiece, Game().Score(), *linesAt, true);
        AddLinesCleared(d.lines);
    }
    if (m_haveRotateFeature && m_selection) m_selection->ShowGaugeStep();
}

void BlocksGameController::OnSelectItemDragging(BlocksSelectItem& item) {
    if (m_grid) m_grid->ProcessDraggingItem(item);
}

bool BlocksGameController::CanPlaceOnGrid(BlocksSelectItem& item) { return m_grid && m_grid->CanPlaceOnGrid(item); }

Platform::Vector2 BlocksGameController::GetBlockPieceSize() const {
    return m_grid ? m_grid->GetBlockPieceSize() : Platform::Vector2{};
}

float BlocksGameController::GetGridSize() const { return m_grid ? m_grid->GetGridSize() : 0.0f; }

float BlocksGameController::GetGridRatio() const {
    return m_screenController ? m_screenController->GetGridScale() : 1.0f;
}

// Colour and picture come from the same entry, so they always agree. The colour is written on both
// paths, Blue with no picture for an empty palette.
Platform::SpritePtr BlocksGameController::RandomSprite(GridColor& color) {
    if (m_pieces.empty()) {
        color = GridColor::Blue;
        return nullptr;
    }
    Quillon::Random rand = Quillon::MathExtensions::GetRandom();
    const BlocksPieceData& entry = m_pieces[static_cast<size_t>(rand.Range(0, static_cast<int>(m_pieces.size())))];
    color = entry.Color;
    return entry.Sprite;
}

Platform::SpritePtr BlocksGameController::GetPieceSprite(GridColor color) const {
    for (const BlocksPieceData& entry : m_pieces)
        if (entry.Color == color) return entry.Sprite;
    return nullptr;
}

// The flag is set before the board is told, so IsGameOver already answers true to anything the
// board asks during the call.
void BlocksGameController::SetGameover() {
    SetIsGameOver(true);
    if (m_grid) m_grid->Gameover();
}

IBlocksTutorialHost* BlocksGameController::GetTutorialController() { return m_tutorialController; }

void BlocksGameController::WarmUpPictures(Platform::AssetStore& assets) {
    for (const BlocksPieceData& piece : m_pieces) assets.WarmUp(piece.Sprite);
}

}  // namespace Fernwick::Blocks
