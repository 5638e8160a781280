// One game of any mode: the scene's link to the systems, the score and the best
// score, the game-over sequence with its one continue for a rewarded ad, and the
// ways out (restart, lobby, store page). A mode derives from it and supplies its
// board: InitScene, UpdateScene and ResetScene, and the rules' model (Model),
// which keeps the score; the controller reads it from there.
//
// Game over, step by step: the mode calls SetIsGameOver(true) and starts its
// board's game-over animation; when that ends the mode calls
// GameoverGridAnimationDone(); the displays wait 0.1 s and then either offer the
// continue ("continue" screen, ten-second countdown; once per scene) or call
// OnEnded(). A watched ad (OnRewarded) hides "continue" and calls ResetScene();
// OnEnded() saves, hides "continue", shows "end" and starts the end animation.
//
// Scene set-up (fields): m_UIController, m_gameSfxController, m_mainCanvas. The
// controller's object is listed in the scene's SceneStarter together with the
// scene's CScreenManager, whose screens must include "continue" and "end". The
// engine must carry GamePersisters (with a BlocksPersister), AudioSystem (with an
// SfxManager), AdSystem (with an AdRewardManager), SceneTransitionManager and
// BlocksSystem; a missing one is logged and its calls are skipped.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ISceneController.h"
#include "framework/monetization/Monetization.h"
#include "game/blocks/StatisticsData.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/ResumeRecord.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Platform {
class AssetStore;
}
namespace Quillon::Serialization {
class GamePersisters;
}
namespace Quillon::UI {
class CScreenManager;
}
namespace SceneTransition {
class SceneTransitionManager;
}

namespace Fernwick::Blocks {

class IGameModel;
class BlocksGameSfxController;
class ResumePersister;
class BlocksPersister;
class DailyPersister;
class DailyScores;
class BlocksSystem;
class BlocksUIController;
class StatisticsPersister;

class GameController : public Platform::SceneComponent,
                       public Quillon::Core::ISceneController,
                       public Quillon::Monetization::IRewardAdListener {
public:
    // Seconds between the end of the game-over animation and the continue offer.
    static constexpr float m_delayEnd = 0.1f;

    // Scene set-up.
    BlocksUIController* m_UIController = nullptr;
    BlocksGameSfxController* m_gameSfxController = nullptr;
    Platform::UiRect* m_mainCanvas = nullptr;

    GameController() = default;
    // A copy takes the set-up; it fetches its systems when its scene starts.
    GameController(const GameController&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;
    // Takes this game off the statistics' live game.
    void OnDestroy() override;

    // Fetches the systems and the screen manager, sets up the sounds and the
    // displays, then the mode's scene (InitScene).
    void InitSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    // Tells the transition manager that the scene is ready (lifts the cover).
    void StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float dt) override;
    // The ad was watched to its reward: play goes on with the score kept.
    void OnRewarded() override;
    // The ad earned nothing: the continue stays on offer.
    void OnRewardMissed(Quillon::Monetization::RewardMiss why) override;

    // Adds points to the model's score, then as ShowScored.
    virtual void OnScored(int score, Platform::Vector2 pos, bool playSfx);
    // The model's score went from `from` to `to` (a turn counted the points): the
    // best follows, reaching the old best counts as a new best, and the displays
    // count up.
    void ShowScored(int from, int to, Platform::Vector2 pos, bool playSfx);
    // Lines (or bricks rows) cleared, for the statistics.
    void AddLinesCleared(int count);
    // The board's game-over animation has ended.
    virtual void GameoverGridAnimationDone();
    void ShowContinueScreen();
    // Asks for a rewarded ad; nothing happens when none can be shown.
    void ContinuePlaying();
    // The game is finally over: save, end screen, score count or celebration.
    // Runs once per game over; later calls are ignored.
    void OnEnded();
    // Both save first, then change scene behind the transition cover.
    void OnRestart();
    void OnHome();
    // The back key (Esc): declines the continue offer, else goes home as OnHome.
    void OnBack();
    // Opens the game's store page (the game system's configured link).
    void RateGame();
    // Writes every persister's file.
    void Save();

    bool IsNewBest() const { return m_isNewBest; }
    bool IsGameOver() const { return m_isGameOver; }
    void SetIsGameOver(bool flag) { m_isGameOver = flag; }
    // The model's score; 0 before the mode has made its model.
    int Score() const;
    // OnEnded has run for the current game over.
    bool IsEnded() const { return m_isEnded; }
    // This game so far, as the statistics will count it.
    GameSummary Summary() const;

    BlocksPersister* Persister() const { return m_persister; }
    // A daily game plays the day's deal, has no tutorial and keeps its scores in the
    // daily record, never in the normal best.
    bool IsDaily() const;
    // The seed of the day's deal of this mode; none for a normal game.
    std::optional<uint64_t> DailyDealSeed() const;
    // The deal this game plays: the day's in a daily game, else one drawn when the
    // scene starts. Every generator of the game's rules is seeded from it.
    GameDeal Deal() const;
    // The moves of this game so far, as its model wrote them (replayed on Deal(),
    // they give this game).
    const MoveRecord& Moves() const { return m_moves; }
    // This game was kept when it was left and has been resumed.
    bool IsResumed() const { return m_resumed; }
    // Drops the kept game and starts a new one in this mode (the resumed game's
    // "New game" choice); it counts in the statistics as a game played.
    void StartOver();
    // The best to show: of the day in a daily game, else the normal best (never below the score).
    int BestShown() const;
    // Days in a row the daily was played, this game counted; 0 in a normal game.
    int DailyStreakShown() const;
    // "Better than X% of today's players" for this daily game, once the score server answered.
    std::optional<int> DailyPercentile() const;
    // Shares this daily game's result (the clipboard, or the browser's share sheet).
    bool ShareDailyResult();
    // The save a tutorial reads and clears its flag in; none in a daily game.
    BlocksPersister* TutorialPersister() const { return IsDaily() ? nullptr : m_persister; }

protected:
    // The mode's scene: board, pieces, tutorial. Runs at the end of InitSceneController.
    virtual void InitScene(Quillon::Core::ISceneStarter& sceneStarter) = 0;
    // Pictures the mode's play may show that no image holds yet (a palette), for
    // AssetStore::WarmUp; the scene's images are warmed up already.
    virtual void WarmUpPictures(Platform::AssetStore&) {}
    // Each frame, after the screen requests that were waiting.
    virtual void UpdateScene(float dt) = 0;
    // Continue after a watched ad: an empty board, new pieces, IsGameOver false.
    virtual void ResetScene() = 0;
    // A kept game's moves and state applied on the freshly built scene (dealt from
    // the kept seed); false when they do not give the kept game.
    virtual bool ResumeScene(const KeptGame& kept) = 0;
    // What a kept game needs beyond its moves (the gauge, the colours, spends pending).
    virtual void KeepState(KeptGame& kept) const = 0;
    // The mode's tutorial is running: such a game is not kept.
    virtual bool TutorialRuns() const = 0;
    // The mode's rules model; null until the mode has made it.
    virtual IGameModel* Model() = 0;
    virtual const IGameModel* Model() const = 0;

    // Shows or hides a screen; a request the screen manager refuses because a
    // transition is running is kept and tried again each frame, in order.
    void RequestScreen(const char* screenId, bool flag);

    Quillon::Serialization::GamePersisters* m_persisters = nullptr;
    BlocksPersister* m_persister = nullptr;
    DailyPersister* m_daily = nullptr;
    DailyScores* m_scores = nullptr;  // the score server's client; null without an engine
    BlocksSystem* m_system = nullptr;
    Quillon::Monetization::AdRewardManager* m_rewardManager = nullptr;
    SceneTransition::SceneTransitionManager* m_sceneManager = nullptr;
    Quillon::UI::CScreenManager* m_screenManager = nullptr;
    bool m_isNewBest = false;
    bool m_isGameOver = false;
    bool m_isEnded = false;
    bool m_leaving = false;  // the back key sent the player home already
    StatisticsPersister* m_statistics = nullptr;
    uint64_t m_dealSeed = 0;
    static constexpr size_t kMovesAhead = 1024;
    MoveRecord m_moves;
    ResumePersister* m_resume = nullptr;
    bool m_resumed = false;
    bool m_abandoned = false;  // started over: nothing is kept
    size_t m_resumedMoves = 0;  // moves played when the game resumed

private:
    struct ScreenRequest {
        const char* screenId = nullptr;
        bool flag = false;
    };
    // True when the request is done (or can never be done); false while refused.
    bool TryScreen(const ScreenRequest& request) const;
    void RetryScreens();
    void ToScene(const std::string& name);
    // Adds this game to the statistics once: at its end, or when it is left with
    // something scored. Until then saves carry it as the live game.
    void RecordStatistics();
    bool HasPlayed() const { return Score() > 0 || m_linesCleared > 0; }
    // The kept game's slot: this mode, and the day of a daily game.
    std::string ResumeDay() const;
    // The game as it stands for the resume record; none when there is nothing to keep.
    std::optional<KeptGame> KeptNow() const;
    // The kept game of this slot when it replays to what was kept; else it is dropped.
    std::optional<KeptGame> TakeKeptGame();

    std::vector<ScreenRequest> m_pendingScreens;
    int64_t m_linesCleared = 0;
    int64_t m_continuesUsed = 0;
    double m_playSeconds = 0.0;  // while not over
    bool m_recorded = false;
};

}  // namespace Fernwick::Blocks
