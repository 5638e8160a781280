// A headless game: the shell's engine (save file in a temp folder, silent audio
// with the game's clips, the pretend ad network, the fading transition cover, the
// game system) and the block-mode scenes built by the minimal scene builder.
// A player's hand: presses, drags and taps through injected pointer events.
#pragma once
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drive/Finger.h"
#include "framework/monetization/PretendVideoAdNetwork.h"
#include "framework/ui/Screens.h"
#include "game/blocks/Constants.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/support/MinimalBlockScene.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRandom.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "game/shell/ShellTestWorld.h"
#include "scenetransition/SceneTransitionManager.h"

namespace FlowTest {

using namespace Fernwick::Blocks;
using Platform::SceneObject;
using Platform::Vector2;

constexpr const char* kStoreLink = "https://store.example.com/tessalune";

struct FlowWorld {
    // Clips of the sounds the tests listen for (the clock must outlast the countdown).
    FlowWorld() {
        for (const char* clip : {"game_over", "line_complete", "drop", "snap_back", "big_win", "scoring", "end_score"})
            TestSupport::WriteSilentWav(shell.clips / (std::string(clip) + ".wav"), 0.3f);
        TestSupport::WriteSilentWav(shell.clips / "clock.wav", 12.0f);
    }

    // Registers the lobby (which makes the engine) and the four block modes, enters the lobby.
    void Start(Vector2 screen = {540, 960}, float screenFade = 0.2f) {
        shell.world.SetScreenSize(screen);
        shell.world.RegisterScene("Lobby", [this](Platform::World& w) {
            if (!shell.Engine())
                shell.BuildEngine(w, [](BlocksSystem& s) {
                    s.m_rateGameUrlAndroid = kStoreLink;
                    s.m_rewardVideo = {"pretend", "pretend", 0, true};
                });
        });
        for (int i = 0; i < 4; ++i)
            shell.world.RegisterScene(Constants::GameName[static_cast<size_t>(i)], [this, i, screenFade](Platform::World& w) {
                scene = Testing::BuildMinimalBlockScene(w, {i, screenFade});
                ++builds;
            });
        ASSERT_TRUE(shell.world.LoadSceneNow("Lobby"));
        transitions = shell.System<SceneTransition::SceneTransitionManager>();
        ASSERT_NE(transitions, nullptr);
        ASSERT_NE(Persister(), nullptr);
        shell.Frames(1);
    }

    BlocksPersister* Persister() const { return shell.Persister(); }
    Quillon::Pretend::PretendVideoAdNetwork* AdNetwork() const {
        auto* ads = shell.System<Quillon::Monetization::AdSystem>();
        return ads ? ads->GetNetwork<Quillon::Pretend::PretendVideoAdNetwork>() : nullptr;
    }

    // As the lobby does: the game index, then the scene behind the cover; waits until
    // the cover is gone.
    void Enter(int gameIndex) {
        Persister()->SetGameIndex(gameIndex);
        transitions->ToScene(Constants::GameName[static_cast<size_t>(gameIndex)]);
        WaitForScene(Constants::GameName[static_cast<size_t>(gameIndex)]);
    }
    void WaitForScene(const std::string& name) {
        for (int i = 0; i < 600 && (shell.world.ActiveSceneName() != name ||
                                    transitions->GetPhase() != SceneTransition::SceneTransitionManager::Phase::Idle);
             ++i)
            shell.Frames(1);
        ASSERT_EQ(shell.world.ActiveSceneName(), name);
        ASSERT_EQ(transitions->GetPhase(), SceneTransition::SceneTransitionManager::Phase::Idle) << "the cover stays";
    }

    void Frames(int n) { shell.Frames(n); }
    void Seconds(float s) { shell.Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // ---- deals ----

    // From now on the tray deals these shapes (by IndexShape), one list per deal; the
    // dealer draws again once they are used up. The tray is dealt afresh at once.
    void ScriptDeals(std::deque<std::vector<int>> deals) {
        script = std::move(deals);
        TrayModel& model = scene.tray->Model();
        model.SetDealSource([this, &model](std::vector<int>& out) {
            if (script.empty()) return false;
            // Pool pieces only: the tray takes them out of the pool itself.
            for (int shape : script.front())
                for (int id : model.Pool())
                    if (model.Shape(id).IndexShape == shape && std::find(out.begin(), out.end(), id) == out.end()) {
                        out.push_back(id);
                        break;
                    }
            script.pop_front();
            return true;
        });
        scene.tray->Reset();
        Frames(1);  // the deal animation ends on its first update
    }

    // ---- board ----

    BlocksGridItem* Cell(int r, int c) const { return scene.grid->JaggedGrid(r, c); }
    Vector2 CellWorld(int r, int c) const { return Cell(r, c)->ItemRect()->WorldPosition(); }
    bool Filled(int r, int c) const { return !Cell(r, c)->IsAvailable(); }
    int FilledCount() const {
        int n = 0;
        for (BlocksGridItem* cell : scene.grid->Grids()) n += cell->Playable() && !cell->IsAvailable() ? 1 : 0;
        return n;
    }
    // Sets every square cell at once: filled unless `empty(r, c)`.
    template <class Empty>
    void Paint(Empty&& empty) {
        const Platform::SpritePtr sprite = scene.controller->m_pieces.front().Sprite;
        for (int r = 0; r < scene.grid->m_totalRow; ++r)
            for (int c = 0; c < scene.grid->m_totalCol; ++c) Cell(r, c)->SetFilled(!empty(r, c), sprite, GridColor::Red);
    }
    // A square board where a 3 x 3 fits only on rows 5 to 7, columns 5 to 7, and
    // filling that block completes no line: one hole per row and column elsewhere.
    void PaintDeadBoard() {
        Paint([](int r, int c) { return (r >= 5 && c >= 5) || c == 7 - r; });
    }

    // ---- the player's hand ----

    std::vector<BlocksSelectItem*> Dealt() const { return scene.tray->GetActives(); }

    // The finger (drive/Finger.h), a frame after each sample.
    void Down(Vector2 p) { finger.Down(p); }
    void Up(Vector2 p) {
        if (p != finger.Position()) finger.MoveTo(p);
        finger.Up();
    }
    void Tap(SceneObject* obj) { finger.Tap(obj->Rect().WorldPosition()); }
    // Picks the piece up, lays its first cell on the world point and lets go.
    void DragFirstCellTo(BlocksSelectItem* piece, Vector2 target) { Drive::DragFirstCellTo(finger, *piece, target); }
    void DragToCell(BlocksSelectItem* piece, int r, int c) { DragFirstCellTo(piece, CellWorld(r, c)); }

    // ---- what the player sees ----

    static std::string Text(const Platform::UiText* label) { return label ? label->text : "<none>"; }
    bool Visible(const Quillon::UI::CScreen* screen) const { return screen->Object()->ActiveSelf(); }
    std::string SaveFile() const { return TestSupport::ReadText(shell.SavePath()); }

    ShellTest::ShellWorld shell;
    Drive::Finger finger{[this](const Platform::PointerSample& s) { shell.world.GetInput().Push(s); },
                         [this] { Frames(1); }};
    SceneTransition::SceneTransitionManager* transitions = nullptr;
    Testing::MinimalBlockScene scene;
    int builds = 0;
    std::deque<std::vector<int>> script;
};

}  // namespace FlowTest
