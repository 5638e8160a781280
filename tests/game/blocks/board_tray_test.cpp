// The board and the tray in a small scene, driven by injected pointer events: what
// the finger does to the model and what the model shows on the cells and pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/blocks/BlocksSceneFixture.h"

using namespace BlocksTest;

namespace {

// Shapes of the square catalogue used here.
constexpr int kSingle = 0;
constexpr int kLine3 = 3;   // vertical, then horizontal
constexpr int kSquare3 = 8;

int FilledCount(const BlocksScene& s) {
    int n = 0;
    for (BlocksGridItem* c : s.grid->Grids()) n += c->IsAvailable() ? 0 : 1;
    return n;
}

bool Shown(const Platform::UiImage* img) { return img->Object()->ActiveSelf(); }

float Alpha(const BlocksSelectItem* piece) { return piece->GetImages().front()->color.a; }

}  // namespace

TEST(BlocksBoard, DropOnEmptyCellsPlacesScoresAndShowsThePiece) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    ASSERT_EQ(s.tray->GetActives().size(), 3u);
    BlocksSelectItem* line = s.Dealt(1);
    ASSERT_EQ(line->IndexShape(), kLine3);

    s.DragToCell(line, 2, 4);

    for (int r = 2; r <= 4; ++r) {
        BlocksGridItem* cell = s.Cell(r, 4);
        EXPECT_FALSE(cell->IsAvailable()) << r;
        EXPECT_TRUE(Shown(cell->m_imgFilled)) << r;
        EXPECT_EQ(cell->m_imgFilled->sprite, s.host.sprite);
        EXPECT_EQ(cell->GetColor(), GridColor::Red);
    }
    EXPECT_EQ(FilledCount(s), 3);
    ASSERT_EQ(s.host.scored.size(), 1u);
    EXPECT_EQ(s.host.scored[0].score, 3);
    EXPECT_FALSE(s.host.scored[0].playSfx);
    ASSERT_EQ(s.host.gauge.size(), 1u);
    EXPECT_FLOAT_EQ(s.host.gauge[0], 0.04f);
    // The piece went back to the pool; the other two stay in their slots.
    EXPECT_FALSE(line->Object()->ActiveSelf());
    ASSERT_EQ(s.tray->GetActives().size(), 2u);
    EXPECT_EQ(s.Dealt(0)->IndexShape(), kSingle);
    EXPECT_EQ(s.Dealt(1)->IndexShape(), kSquare3);
    EXPECT_FALSE(s.host.gameOver);
}

TEST(BlocksBoard, ClearingARowAndAColumnScoresAtTheFirstClearedCell) {
    BlocksScene s(Shape::Square, {{kSingle}});
    for (int i = 0; i < 8; ++i) {
        if (i == 5) continue;
        s.Fill({{3, i}});
    }
    for (int i = 0; i < 8; ++i) {
        if (i == 3) continue;
        s.Fill({{i, 5}});
    }
    s.DragToCell(s.Dealt(0), 3, 5);

    ASSERT_EQ(s.host.scored.size(), 2u);
    EXPECT_EQ(s.host.scored[0].score, 1);
    EXPECT_EQ(s.host.scored[1].score, 20);  // 15 cells
    EXPECT_TRUE(s.host.scored[1].playSfx);
    EXPECT_EQ(s.host.scored[1].pos, s.Cell(3, 0)->ItemRect()->anchoredPosition);
    EXPECT_FLOAT_EQ(s.host.gauge.at(0), 0.14f);
    EXPECT_EQ(FilledCount(s), 0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(Shown(s.Cell(3, i)->m_imgFilled));
        EXPECT_FALSE(Shown(s.Cell(i, 5)->m_imgFilled));
    }
}

TEST(BlocksBoard, CaptureRadiusIsMeasuredInWorldUnitsAndTiesGoToTheEarlierCell) {
    // Twice the reference size: a canvas unit is two world units (pixels).
    BlocksScene s(Shape::Square, {{kSingle, kSingle, kSingle}}, TrayAnim::Plain, {1080, 1920});
    ASSERT_FLOAT_EQ(s.canvas->Rect().localScale.x, 2.0f);
    const Vector2 corner = BlocksScene::WorldOf(s.Cell(0, 0)->ItemRect());
    const Vector2 c3 = BlocksScene::WorldOf(s.Cell(0, 3)->ItemRect());
    const Vector2 c4 = BlocksScene::WorldOf(s.Cell(0, 4)->ItemRect());
    struct Case {
        Vector2 at;
        BlocksGridItem* anchor;
    };
    const Case cases[] = {
        {corner + Vector2{-99.0f, 0.0f}, s.Cell(0, 0)},
        {corner + Vector2{0.0f, 99.0f}, s.Cell(0, 0)},
        {corner + Vector2{-101.0f, 0.0f}, nullptr},
        {corner + Vector2{-72.0f, 72.0f}, nullptr},  // 101.8 away
        {(c3 + c4) * 0.5f, s.Cell(0, 3)},            // equally near: created first
    };
    BlocksSelectItem* piece = s.Dealt(0);
    s.StartDrag(piece);
    for (const Case& c : cases) {
        s.HoverOver(piece, c.at);
        const auto* formed = s.grid->Formed();
        if (!c.anchor) {
            EXPECT_EQ(formed, nullptr) << c.at.x << "," << c.at.y;
            continue;
        }
        ASSERT_NE(formed, nullptr) << c.at.x << "," << c.at.y;
        EXPECT_EQ(formed->front(), c.anchor) << c.at.x << "," << c.at.y;
    }
    // Released out of reach, nothing is placed.
    s.HoverOver(piece, corner + Vector2{-101.0f, 0.0f});
    s.Release();
    EXPECT_EQ(FilledCount(s), 0);
}

TEST(BlocksBoard, DropOffTheBoardSnapsBackToExactlyItsSlot) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    BlocksSelectItem* piece = s.Dealt(2);
    const Vector2 slot = piece->GetTargetPos();
    EXPECT_EQ(piece->GetPos(), slot);

    s.StartDrag(piece);
    EXPECT_TRUE(piece->IsDragging());
    EXPECT_EQ(piece->Object()->Parent(), s.drag);
    // It floats right of and above the finger.
    const Vector2 floating = BlocksScene::WorldOf(piece->ItemRect()) - s.fingers[0].Position();
    EXPECT_NEAR(floating.x, 10.0f, 1e-3f);
    EXPECT_NEAR(floating.y, 125.0f, 1e-3f);
    EXPECT_FLOAT_EQ(piece->m_parentImages->localScale.x, s.host.gridRatio);
    // Far below the board: no cell within the capture radius.
    s.MoveTo({270, 20}, 0, 2);
    EXPECT_EQ(s.grid->Formed(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(piece), 1.0f);  // off the board the float is the piece itself
    s.Release();

    EXPECT_FALSE(piece->IsDragging());
    EXPECT_EQ(piece->Object()->Parent(), s.tray->m_parentActive->Owner());
    EXPECT_EQ(FilledCount(s), 0);
    EXPECT_TRUE(s.host.scored.empty());
    EXPECT_FLOAT_EQ(Alpha(piece), 1.0f);  // it still fits somewhere
    s.StepSeconds(0.15f);
    EXPECT_NE(piece->GetPos(), slot);
    s.StepSeconds(0.2f);
    EXPECT_EQ(piece->GetPos(), slot);
    EXPECT_FALSE(piece->IsSnappingBack());
    EXPECT_EQ(s.tray->GetActives().size(), 3u);
}

// While dragged one copy of the piece shows: snapped onto the board its float
// hides and the preview shows where it lands; off the board the float shows as in
// the tray, and so back in it. The square and the hexagon board share it.
TEST(BlocksBoard, ADraggedPieceShowsOneCopySnappedOrFloating) {
    struct Case {
        Shape shape;
        int piece, r, c;  // a one-cell piece and a free cell it fits on
    };
    for (const Case k : {Case{Shape::Square, kSingle, 3, 3}, Case{Shape::Hexagon, 0, 0, 5}}) {
        SCOPED_TRACE(k.shape == Shape::Square ? "square" : "hexagon");
        BlocksScene s(k.shape, {{k.piece}});
        BlocksSelectItem* piece = s.Dealt(0);
        const BlocksGridItem* middle = s.Cell(k.r, k.c);
        s.StartDrag(piece);
        s.HoverOver(piece, BlocksScene::WorldOf(middle->ItemRect()));
        ASSERT_NE(s.grid->Formed(), nullptr);
        EXPECT_FLOAT_EQ(Alpha(piece), 0.0f) << "snapped: only the preview";
        EXPECT_TRUE(s.grid->Formed()->front()->IsCandidate());
        s.MoveTo({270, 20}, 0, 2);
        ASSERT_EQ(s.grid->Formed(), nullptr);
        EXPECT_FLOAT_EQ(Alpha(piece), 1.0f) << "off the board: the float";
        s.HoverOver(piece, BlocksScene::WorldOf(middle->ItemRect()));
        s.MoveTo({270, 20}, 0, 2);
        s.Release();
        EXPECT_FLOAT_EQ(Alpha(piece), 1.0f) << "back in the tray";
    }
}

TEST(BlocksBoard, DraggingPreviewsThePieceAndTheLinesItWouldComplete) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    for (int c = 1; c < 8; ++c) s.Fill({{2, c}});
    BlocksSelectItem* single = s.Dealt(0);
    s.StartDrag(single);
    s.HoverOver(single, BlocksScene::WorldOf(s.Cell(2, 0)->ItemRect()));

    ASSERT_NE(s.grid->Formed(), nullptr);
    ASSERT_EQ(s.grid->Formed()->size(), 1u);
    BlocksGridItem* target = s.Cell(2, 0);
    EXPECT_EQ(s.grid->Formed()->front(), target);
    EXPECT_TRUE(target->IsCandidate());
    EXPECT_TRUE(Shown(target->m_imgCanFill));
    EXPECT_TRUE(Shown(target->m_imgHighlight));
    EXPECT_EQ(target->m_imgCanFill->sprite, s.host.sprite);
    EXPECT_TRUE(target->IsAvailable());  // only a preview
    int highlighted = 0;
    for (BlocksGridItem* c : s.grid->Grids()) {
        const bool onRow = c->GetGridItemData().R == 2;
        EXPECT_EQ(c->IsLineHighlighted(), onRow) << c->GetGridItemData().ToString();
        highlighted += c->IsLineHighlighted() ? 1 : 0;
    }
    EXPECT_EQ(highlighted, 8);

    // Moving next door moves the preview; the row is no longer complete.
    s.HoverOver(single, BlocksScene::WorldOf(s.Cell(3, 0)->ItemRect()));
    EXPECT_FALSE(target->IsCandidate());
    EXPECT_FALSE(Shown(target->m_imgCanFill));
    EXPECT_TRUE(s.Cell(3, 0)->IsCandidate());
    for (BlocksGridItem* c : s.grid->Grids()) EXPECT_FALSE(c->IsLineHighlighted());

    // Off the board: nothing is shown.
    s.MoveTo({270, 20}, 0, 1);
    EXPECT_EQ(s.grid->Formed(), nullptr);
    for (BlocksGridItem* c : s.grid->Grids()) EXPECT_FALSE(Shown(c->m_imgCanFill));
    s.Release();
}

TEST(BlocksBoard, FitTestShowsTheHintOnlyWithARotationHeld) {
    BlocksScene s(Shape::Square, {{kLine3}});
    // No three free cells in a column anywhere; three in a row at (0, 0).
    for (int c = 1; c < 8; ++c) s.Fill({{2, c}, {5, c}});
    s.Fill({{1, 0}, {4, 0}, {7, 0}});
    BlocksSelectItem* line = s.Dealt(0);
    ASSERT_EQ(line->RotationIndex(), 0);

    EXPECT_FALSE(s.grid->CanPlaceOnGrid(*line));
    for (BlocksGridItem* c : s.grid->Grids()) EXPECT_FALSE(c->IsHelperShown());

    s.rotator->UpdateCount(1);
    EXPECT_TRUE(s.grid->CanPlaceOnGrid(*line));
    EXPECT_TRUE(s.grid->IsHelperShowing());
    for (BlocksGridItem* c : s.grid->Grids()) {
        const GridItemData& d = c->GetGridItemData();
        EXPECT_EQ(c->IsHelperShown(), d.R == 0 && d.C <= 2) << d.ToString();
    }
    // The next drag step clears the hint.
    s.StartDrag(line);
    s.HoverOver(line, {270, 20});
    EXPECT_FALSE(s.grid->IsHelperShowing());
    for (BlocksGridItem* c : s.grid->Grids()) EXPECT_FALSE(c->IsHelperShown());
    s.Release();
}

TEST(BlocksTray, RotationModeByTapRotatesOnShortSlidesAndEndsAtTheNextPlacement) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    SceneObject* rotatorObj = s.rotator->Object();
    // No rotation held: a tap on the gauge does nothing.
    s.Tap(rotatorObj);
    EXPECT_FALSE(s.tray->IsRotateMode());

    // Earn one rotation through the gauge.
    s.tray->OnAddRotate(1.0f);
    s.StepSeconds(1.2f);
    ASSERT_EQ(s.rotator->Count(), 1);
    EXPECT_EQ(s.rotator->m_txtCount->text, "1");
    EXPECT_TRUE(s.rotator->m_totalIndicator->ActiveSelf());

    s.Tap(rotatorObj);
    EXPECT_TRUE(s.tray->IsRotateMode());
    EXPECT_EQ(s.rotator->Count(), 0);
    EXPECT_EQ(s.rotator->m_txtCount->text, "0");
    EXPECT_FALSE(s.rotator->m_totalIndicator->ActiveSelf());
    BlocksSelectItem* line = s.Dealt(1);
    ASSERT_TRUE(line->IsRotatable());
    s.Step();
    EXPECT_TRUE(line->m_tweenRotate->Object()->ActiveSelf());

    // A slide of 40 units is still a tap: the piece turns and stays in its slot.
    const Vector2 cell0Before = line->GetImages()[0]->Rect().anchoredPosition;
    s.Tap(line->Object(), {0, 40});
    EXPECT_EQ(line->RotationIndex(), 1);
    EXPECT_FALSE(line->IsDragging());
    EXPECT_EQ(line->Object()->Parent(), s.tray->m_parentActive->Owner());
    s.Step(2);  // the pictures jump on the next frame
    EXPECT_FALSE(line->IsRotating());
    EXPECT_NE(line->GetImages()[0]->Rect().anchoredPosition, cell0Before);
    const float rowY = line->GetImages()[0]->Rect().anchoredPosition.y;  // now a row
    EXPECT_FLOAT_EQ(line->GetImages()[1]->Rect().anchoredPosition.y, rowY);
    EXPECT_FLOAT_EQ(line->GetImages()[2]->Rect().anchoredPosition.y, rowY);
    // Tapping again wraps round to orientation 0.
    s.Tap(line->Object());
    EXPECT_EQ(line->RotationIndex(), 0);
    s.Step(2);

    // Beyond 50 units the slide becomes a drag.
    s.Press(line);
    s.MoveTo(s.fingers[0].Position() + Vector2{0, 30}, 0, 1);
    EXPECT_FALSE(line->IsDragging());
    s.MoveTo(s.fingers[0].Position() + Vector2{0, 30}, 0, 1);
    EXPECT_TRUE(line->IsDragging());
    EXPECT_FALSE(line->m_tweenRotate->Object()->ActiveSelf());
    s.HoverOver(line, BlocksScene::WorldOf(s.Cell(0, 0)->ItemRect()));
    s.Release();
    EXPECT_FALSE(s.Cell(0, 0)->IsAvailable());
    EXPECT_FALSE(s.Cell(2, 0)->IsAvailable());

    // The placement ended rotation mode.
    EXPECT_FALSE(s.tray->IsRotateMode());
    for (BlocksSelectItem* p : s.tray->GetActives()) EXPECT_FALSE(p->IsRotatable());
    s.Step();
    for (BlocksSelectItem* p : s.tray->GetActives()) EXPECT_FALSE(p->m_tweenRotate->Object()->ActiveSelf());
}

TEST(BlocksTray, RotatorSpendsOneRotationPerModeAndCarriesTheGaugeOver) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    s.rotator->UpdateCount(2);
    EXPECT_EQ(s.rotator->m_txtCount->text, "2");
    s.Tap(s.rotator->Object());
    EXPECT_TRUE(s.tray->IsRotateMode());
    EXPECT_EQ(s.rotator->Count(), 1);
    s.Tap(s.rotator->Object());  // already on: nothing spent
    EXPECT_EQ(s.rotator->Count(), 1);

    s.tray->OnAddRotate(1.1f);
    s.StepSeconds(1.5f);
    EXPECT_EQ(s.rotator->Count(), 2);
    EXPECT_NEAR(s.rotator->m_imgGauge->fillAmount, 0.1f, 1e-4f);
    EXPECT_FALSE(s.rotator->IsGaugeIncreaseAnimated());
}

TEST(BlocksTray, AFreshDealThatFitsNowhereEndsTheGameAtOnce) {
    BlocksScene s(Shape::Square, {{kSingle}, {kSquare3, kSquare3, kSquare3}});
    // A checkerboard: singles fit, no 3 x 3 does, and no line completes.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((r + c) % 2 == 0) s.Fill({{r, c}});
    s.DragToCell(s.Dealt(0), 0, 1);

    ASSERT_EQ(s.tray->GetActives().size(), 3u);
    EXPECT_EQ(s.host.gameOverCalls, 1);
    EXPECT_TRUE(s.host.gameOver);
    for (BlocksSelectItem* p : s.tray->GetActives()) {
        EXPECT_TRUE(p->Object()->ActiveSelf());
        EXPECT_FALSE(p->CanPlaceOnGridFlag());
        EXPECT_FLOAT_EQ(Alpha(p), BlocksSelectItem::kFadedAlpha);
    }
    // The plain game-over animator reported on the update of that frame, once.
    EXPECT_EQ(s.host.animationDone, 1);
    s.Step(5);
    EXPECT_EQ(s.host.animationDone, 1);
    // Its report comes from the update, never from the hand-over itself.
    s.grid->Gameover();
    EXPECT_EQ(s.host.animationDone, 1);
    s.grid->UpdateGrid(1 / 60.0f);
    EXPECT_EQ(s.host.animationDone, 2);

    // After game over no piece can be dragged.
    BlocksSelectItem* piece = s.Dealt(0);
    s.StartDrag(piece);
    EXPECT_FALSE(piece->IsDragging());
    s.Release();

    // Continue: the board empties, three new pieces are dealt into the slots.
    s.host.gameOver = false;
    s.grid->Reset();
    s.tray->Reset();
    s.Step();
    EXPECT_EQ(FilledCount(s), 0);
    for (BlocksGridItem* c : s.grid->Grids()) {
        EXPECT_FALSE(Shown(c->m_imgFilled));
        EXPECT_FALSE(c->IsCandidate());
    }
    ASSERT_EQ(s.tray->GetActives().size(), 3u);
    for (BlocksSelectItem* p : s.tray->GetActives()) {
        EXPECT_EQ(p->GetPos(), p->GetTargetPos());
        EXPECT_FLOAT_EQ(Alpha(p), 1.0f);
    }
}

TEST(BlocksTray, OnlyThePieceThatFitsNowhereIsFaded) {
    BlocksScene s(Shape::Square, {{kSingle, kSquare3, kLine3}});
    // Columns 2 and 5 filled down to row 6: no 3 x 3 fits, a column of three does.
    for (int r = 0; r < 7; ++r) s.Fill({{r, 2}, {r, 5}});
    s.DragToCell(s.Dealt(0), 0, 0);

    ASSERT_EQ(s.tray->GetActives().size(), 2u);
    BlocksSelectItem* square = s.Dealt(0);
    BlocksSelectItem* line = s.Dealt(1);
    ASSERT_EQ(square->IndexShape(), kSquare3);
    EXPECT_FLOAT_EQ(Alpha(square), BlocksSelectItem::kFadedAlpha);
    EXPECT_FLOAT_EQ(Alpha(line), 1.0f);
    EXPECT_FALSE(s.host.gameOver);
}

TEST(BlocksTray, AFadedPieceComesBackWhenALaterClearMakesRoom) {
    // Rows 0 to 2 are full but for column 0, rows 3 to 7 a checkerboard: no 3 x 3
    // fits; the column of three fills column 0 and clears rows 0 to 2 unless a
    // hole keeps row 2 open.
    struct Case {
        bool holeInRow2;
        float squareAlphaAfter;
    };
    for (const Case& c : {Case{false, 1.0f}, Case{true, BlocksSelectItem::kFadedAlpha}}) {
        SCOPED_TRACE(c.holeInRow2 ? "row 2 stays open" : "rows 0 to 2 clear");
        BlocksScene s(Shape::Square, {{kSingle, kSquare3, kLine3}});
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col) {
                const bool open = r < 3 ? (col == 0 || (c.holeInRow2 && r == 2 && col == 7)) : (r + col) % 2 == 1;
                if (!open) s.Fill({{r, col}});
            }
        s.DragToCell(s.Dealt(0), 3, 0);
        BlocksSelectItem* square = s.Dealt(0);
        BlocksSelectItem* line = s.Dealt(1);
        ASSERT_EQ(square->IndexShape(), kSquare3);
        EXPECT_FLOAT_EQ(Alpha(square), BlocksSelectItem::kFadedAlpha);
        EXPECT_FLOAT_EQ(Alpha(line), 1.0f);

        s.DragToCell(line, 0, 0);
        ASSERT_EQ(s.tray->GetActives().size(), 1u);
        EXPECT_EQ(square->CanPlaceOnGridFlag(), !c.holeInRow2);
        EXPECT_FLOAT_EQ(Alpha(square), c.squareAlphaAfter);
    }
}

TEST(BlocksTray, PiecesOfOneTwoAndThreeRowsSitCentredInTheirSlots) {
    BlocksScene s(Shape::Square, {{kSingle, 1, 6}, {kLine3, 2, kSquare3}});
    for (int deal = 0; deal < 2; ++deal) {
        for (BlocksSelectItem* piece : s.tray->GetActives()) {
            SCOPED_TRACE("shape " + std::to_string(piece->IndexShape()));
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (const Platform::UiImage* img : piece->GetImages()) {
                if (!img->Object()->ActiveSelf()) continue;
                const Vector2 p = img->Rect().anchoredPosition;
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            EXPECT_NEAR(minX + maxX, 0.0f, 1e-3f);
            EXPECT_NEAR(minY + maxY, 0.0f, 1e-3f);
        }
        for (int i = 0; i < 3; ++i) s.DragToCell(s.Dealt(0), 3 * (i % 2), 3 * i);
    }
}

TEST(BlocksTray, ASecondFingerCannotStartADragWhileOneRuns) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    BlocksSelectItem* first = s.Dealt(0);
    BlocksSelectItem* second = s.Dealt(2);
    s.StartDrag(first, 0);
    ASSERT_TRUE(first->IsDragging());

    s.StartDrag(second, 1);
    EXPECT_FALSE(second->IsDragging());
    EXPECT_EQ(second->GetPos(), second->GetTargetPos());
    EXPECT_EQ(second->Object()->Parent(), s.tray->m_parentActive->Owner());

    // The board places only the previewed piece's own cells.
    s.HoverOver(first, BlocksScene::WorldOf(s.Cell(6, 6)->ItemRect()), 0);
    ASSERT_NE(s.grid->Formed(), nullptr);
    EXPECT_FALSE(s.grid->ProcessDraggedItem(*second));
    EXPECT_EQ(FilledCount(s), 0);
    // The first piece lands where its own finger put it.
    s.HoverOver(first, BlocksScene::WorldOf(s.Cell(6, 6)->ItemRect()), 0);
    s.MoveTo(s.fingers[1].Position() + Vector2{30, 30}, 1, 1);
    s.Release(1);
    EXPECT_EQ(FilledCount(s), 0);
    s.Release(0);
    EXPECT_FALSE(s.Cell(6, 6)->IsAvailable());
    EXPECT_EQ(FilledCount(s), 1);
    EXPECT_FALSE(first->Object()->ActiveSelf());
    EXPECT_EQ(s.tray->DraggedItem(), nullptr);

    // The lock is free again.
    s.StartDrag(second, 1);
    EXPECT_TRUE(second->IsDragging());
    s.Release(1);
}

TEST(BlocksTray, BombEmptiesFilledCellsAndTheFitTestRunsAfterIt) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}, {kSquare3, kSquare3, kSquare3}});
    s.tray->SetBombMode(true);
    EXPECT_TRUE(s.tray->m_parentBomb->Owner()->ActiveSelf());
    EXPECT_FALSE(s.tray->m_parentActive->Owner()->ActiveSelf());
    EXPECT_TRUE(s.tray->GetActives().empty());
    // A checkerboard with the 3 x 3 at (0, 0) partly filled.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((r + c) % 2 == 0) s.Fill({{r, c}});
    BlocksSelectItem* bomb = s.tray->GetBomb();
    s.StartDrag(bomb);
    s.HoverOver(bomb, BlocksScene::WorldOf(s.Cell(0, 0)->ItemRect()));
    const int fitTestsBefore = s.host.fitTests;
    s.Release();
    EXPECT_EQ(s.host.fitTests - fitTestsBefore, 3);  // every piece of the new deal

    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(s.Cell(r, c)->IsAvailable()) << r << "," << c;
    EXPECT_EQ(s.host.scored.at(0).score, 9);
    EXPECT_FALSE(s.tray->IsBombMode());
    // The new deal of three 3 x 3 pieces fits: at (0, 0).
    ASSERT_EQ(s.tray->GetActives().size(), 3u);
    EXPECT_FALSE(s.host.gameOver);
    for (BlocksSelectItem* p : s.tray->GetActives()) EXPECT_FLOAT_EQ(Alpha(p), 1.0f);
}

TEST(BlocksTray, PoolHoldsThreeCopiesPerShapeAndTheBomb) {
    BlocksScene s(Shape::Square);
    EXPECT_EQ(s.tray->Items().size(), 9u * 3u + 1u);
    EXPECT_TRUE(s.tray->GetBomb()->IsBombMode());
    EXPECT_EQ(s.tray->GetActives().size(), 3u);
    EXPECT_EQ(s.tray->GetPool().size(), 24u);
    int inactive = 0;
    for (BlocksSelectItem* p : s.tray->Items()) inactive += p->Object()->ActiveSelf() ? 0 : 1;
    EXPECT_EQ(inactive, 24);
    // Slots: equal thirds of the strip.
    const float w = s.tray->m_parentActive->Size().x;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.Dealt(i)->GetTargetPos(), (Vector2{-w / 2 + w / 3 * (float(i) + 0.5f), 0}));
}

// ---- hexagon ----

TEST(BlocksHexBoard, TrianglesLandOnlyOnCellsPointingTheirWay) {
    // Shape 0 is dealt pointing up, shape 1 pointing down.
    BlocksScene s(Shape::Hexagon, {{0, 1}});
    EXPECT_EQ(s.grid->GetTotalGrids(), 120);
    BlocksGridItem* down = s.Cell(0, 4);
    BlocksGridItem* up = s.Cell(0, 5);
    ASSERT_TRUE(down->Playable() && up->Playable());
    EXPECT_FALSE(down->IsYScale());
    EXPECT_TRUE(up->IsYScale());
    EXPECT_FLOAT_EQ(up->ItemRect()->localScale.y, -1.0f);
    EXPECT_FLOAT_EQ(down->ItemRect()->localScale.y, 1.0f);
    EXPECT_FALSE(s.Cell(0, 0)->Object()->ActiveSelf());  // outside the hexagon
    EXPECT_EQ(s.Cell(3, 14)->m_text->text, "3,14");

    BlocksSelectItem* upPiece = s.Dealt(0);
    ASSERT_EQ(upPiece->IndexShape(), 0);
    EXPECT_FLOAT_EQ(upPiece->GetImages()[0]->Rect().localScale.y, -1.0f);

    // Over a downward cell: no preview, and the drop is refused.
    s.StartDrag(upPiece);
    s.HoverOver(upPiece, BlocksScene::WorldOf(down->ItemRect()));
    EXPECT_EQ(s.grid->Formed(), nullptr);
    s.Release();
    EXPECT_TRUE(down->IsAvailable());
    s.StepSeconds(0.4f);

    // Over the upward neighbour it lands.
    s.StartDrag(upPiece);
    s.HoverOver(upPiece, BlocksScene::WorldOf(up->ItemRect()));
    ASSERT_NE(s.grid->Formed(), nullptr);
    EXPECT_EQ(s.grid->Formed()->front(), up);
    s.Release();
    EXPECT_FALSE(up->IsAvailable());
    EXPECT_TRUE(down->IsAvailable());
    EXPECT_EQ(s.host.scored.at(0).score, 1);

    // The downward piece fits the downward cell.
    s.DragTo(s.Dealt(0), BlocksScene::WorldOf(down->ItemRect()));
    EXPECT_FALSE(down->IsAvailable());
}

TEST(BlocksHexBoard, FillingARowPreviewsAndClearsIt) {
    BlocksScene s(Shape::Hexagon, {{0}});
    // Row 0 holds columns 3 to 11; leave the upward cell (0, 5) free.
    for (int c = 3; c <= 11; ++c)
        if (c != 5) s.Fill({{0, c}});
    BlocksSelectItem* piece = s.Dealt(0);
    s.StartDrag(piece);
    s.HoverOver(piece, BlocksScene::WorldOf(s.Cell(0, 5)->ItemRect()));
    for (int c = 3; c <= 11; ++c) EXPECT_TRUE(s.Cell(0, c)->IsLineHighlighted()) << c;
    EXPECT_FALSE(s.Cell(1, 5)->IsLineHighlighted());
    s.Release();
    for (int c = 3; c <= 11; ++c) EXPECT_TRUE(s.Cell(0, c)->IsAvailable()) << c;
    ASSERT_EQ(s.host.scored.size(), 2u);
    EXPECT_EQ(s.host.scored[1].score, 10);  // nine cells
    EXPECT_EQ(s.host.scored[1].pos, s.Cell(0, 3)->ItemRect()->anchoredPosition);
}

// ---- tray animators ----

namespace {

bool Arrived(const BlocksSelectItem* p) {
    for (const Platform::UiImage* img : p->GetImages()) {
        const Vector2 sc = img->Rect().localScale;
        if (sc.x != 1.0f || std::fabs(sc.y) != 1.0f) return false;
    }
    return true;
}

}  // namespace

TEST(BlocksSelectAnimator, FadeInPopsCellsBottomRowFirstAndUnblocksAfterTheLast) {
    // 3, 4 and 1 cells: the L of shape 4 has its long row at the bottom.
    BlocksScene s(Shape::Square, {{kLine3, 4, kSingle}}, TrayAnim::Fade);
    // The fixture ran one update already.
    BlocksSelectItem* line = s.Dealt(0);
    BlocksSelectItem* ell = s.Dealt(1);
    BlocksSelectItem* single = s.Dealt(2);
    ASSERT_TRUE(s.tray->m_blocker->blocksPointer);

    float lineAt = -1, ellAt = -1, singleAt = -1, unblockedAt = -1;
    bool checkedOrder = false;
    for (int frame = 2; frame <= 40; ++frame) {
        s.Step();
        const float t = float(frame) / 60.0f;
        if (!checkedOrder && t >= 0.12f) {
            // Cell 0 is the top of the L: it comes last, the bottom row left to right first.
            const auto& img = ell->GetImages();
            EXPECT_EQ(img[0]->Rect().localScale.x, 0.0f);
            EXPECT_GT(img[1]->Rect().localScale.x, img[2]->Rect().localScale.x);
            EXPECT_GE(img[2]->Rect().localScale.x, img[3]->Rect().localScale.x);
            checkedOrder = true;
        }
        if (lineAt < 0 && Arrived(line)) lineAt = t;
        if (ellAt < 0 && Arrived(ell)) ellAt = t;
        if (singleAt < 0 && Arrived(single)) singleAt = t;
        if (unblockedAt < 0 && !s.tray->m_blocker->blocksPointer) unblockedAt = t;
    }
    // 0.05 s apart, 0.2 s each, plus the updates each delay costs.
    EXPECT_NEAR(singleAt, 0.2f, 0.06f);
    EXPECT_NEAR(lineAt, 0.3f, 0.06f);
    EXPECT_NEAR(ellAt, 0.35f, 0.06f);
    EXPECT_GT(lineAt, singleAt);
    EXPECT_GT(ellAt, lineAt);
    EXPECT_GE(unblockedAt, ellAt);
    EXPECT_LE(unblockedAt, ellAt + 2.5f / 60.0f);
}

TEST(BlocksSelectAnimator, FadeInPopsEveryCellOfThreeBigPieces) {
    BlocksScene s(Shape::Square, {{kSquare3, kSquare3, kSquare3}}, TrayAnim::Fade);
    // One update ran: every one of the 27 cells starts hidden, none pops at once.
    for (BlocksSelectItem* piece : s.tray->GetActives()) {
        ASSERT_EQ(piece->GetImages().size(), 9u);
        for (const Platform::UiImage* img : piece->GetImages()) EXPECT_LT(img->Rect().localScale.x, 0.5f);
    }
    s.Step(90);
    for (BlocksSelectItem* piece : s.tray->GetActives())
        for (const Platform::UiImage* img : piece->GetImages()) EXPECT_FLOAT_EQ(img->Rect().localScale.x, 1.0f);
    EXPECT_FALSE(s.tray->m_blocker->blocksPointer);
}

TEST(BlocksSelectAnimator, SlideInBringsPiecesOneAfterAnother) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}}, TrayAnim::FromLeft);
    const float start = s.tray->m_parentActive->Size().x / 2 + 100;
    BlocksSelectItem* first = s.Dealt(0);
    BlocksSelectItem* third = s.Dealt(2);
    EXPECT_FLOAT_EQ(third->GetPos().x, start);
    EXPECT_TRUE(s.tray->m_blocker->blocksPointer);

    s.StepSeconds(0.3f);
    EXPECT_EQ(first->GetPos(), first->GetTargetPos());
    EXPECT_FLOAT_EQ(third->GetPos().x, start);  // waits until 0.4 s
    EXPECT_TRUE(s.tray->m_blocker->blocksPointer);
    s.StepSeconds(0.2f);
    EXPECT_LT(third->GetPos().x, start);
    EXPECT_NE(third->GetPos(), third->GetTargetPos());
    s.StepSeconds(0.15f);
    EXPECT_EQ(third->GetPos(), third->GetTargetPos());
    EXPECT_FALSE(s.tray->m_blocker->blocksPointer);
}

TEST(BlocksSelectAnimator, PlainAnimatorUnblocksOnTheFirstUpdateAndADealWhileBlockedIsSwallowed) {
    BlocksScene s(Shape::Square, {{kSingle, kLine3, kSquare3}});
    EXPECT_FALSE(s.tray->m_blocker->blocksPointer);
    EXPECT_FALSE(s.tray->m_blocker->interactable);

    // While the blocker is up a press on a piece never reaches it.
    BlocksScene f(Shape::Square, {{kSingle, kLine3, kSquare3}}, TrayAnim::FromLeft);
    f.tray->Reset();  // a new deal: blocked again
    ASSERT_TRUE(f.tray->m_blocker->blocksPointer);
    BlocksSelectItem* piece = f.Dealt(0);
    f.world.GetInput().PushDown(BlocksScene::WorldOf(piece->ItemRect()));
    f.world.GetInput().PushMove(BlocksScene::WorldOf(piece->ItemRect()) + Vector2{0, 150});
    f.Step();
    EXPECT_FALSE(piece->IsDragging());
    f.world.GetInput().PushUp(BlocksScene::WorldOf(piece->ItemRect()) + Vector2{0, 150});
    f.Step();
}
