// The game controller shared by the block modes and BricksFall.
//
//   scene .......... set-up, InitSceneController (engine systems, persisters, HUD),
//                    the frame, the back key
//   score .......... OnScored, ShowScored, lines, statistics of the game
//   end of game .... game-over animation done, continue (rewarded ad), OnEnded,
//                    the day's best and streak
//   leaving ........ restart, home, rate, save, scene changes
//   screens ........ screen requests kept and retried during a transition
#include "game/blocks/flow/GameController.h"

#include <algorithm>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/generic/MathExtensions.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/ui/Screens.h"
#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/ResumePersister.h"
#include "game/blocks/Constants.h"
#include "game/blocks/StatisticsPersister.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/rules/IGameModel.h"
#include "game/shell/BlocksSystem.h"
#include "game/shell/DailyScores.h"
#include "game/shell/DailyScoresSystem.h"
#include "game/shell/DailyShare.h"
#include "game/shell/Links.h"
#include "platform/AssetStore.h"
#include "platform/Log.h"
#include "platform/Share.h"
#include "platform/World.h"
#include "scenetransition/SceneTransitionManager.h"

namespace Fernwick::Blocks {

using Platform::Log;

void GameController::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_UIController, "m_UIController");
    v.Ref(m_gameSfxController, "m_gameSfxController");
    v.Ref(m_mainCanvas, "m_mainCanvas");
}

void GameController::InitSceneController(Quillon::Core::ISceneStarter& sceneStarter) {
    Quillon::Audio::SfxManager* sfxManager = nullptr;
    if (Quillon::Core::QuillonEngine* engine = sceneStarter.Engine()) {
        m_system = engine->GetSystem<BlocksSystem>();
        if (auto* scores = engine->GetSystem<DailyScoresSystem>()) m_scores = scores->Scores();
        if (auto* ads = engine->GetSystem<Quillon::Monetization::AdSystem>())
            m_rewardManager = ads->GetManager<Quillon::Monetization::AdRewardManager>();
        if (auto* audio = engine->GetSystem<Quillon::Audio::AudioSystem>())
            sfxManager = audio->GetManager<Quillon::Audio::SfxManager>();
        m_sceneManager = engine->GetSystem<SceneTransition::SceneTransitionManager>();
        m_persisters = engine->GetSystem<Quillon::Serialization::GamePersisters>();
        if (m_persisters) m_persister = m_persisters->GetPersister<BlocksPersister>();
        if (m_persisters) m_daily = m_persisters->GetPersister<DailyPersister>();
        if (m_persisters) m_statistics = m_persisters->GetPersister<StatisticsPersister>();
        if (m_persisters) m_resume = m_persisters->GetPersister<ResumePersister>();
    } else {
        Log::Error("game controller : no engine; playing without systems");
    }
    if (!m_persister) Log::Error("game controller : no BlocksPersister; the best score is not kept");
    if (m_statistics) {
        m_statistics->SetLiveGame(this, m_persister ? m_persister->GameIndex() : 0, [this] { return Summary(); });
    } else {
        Log::Warning("game controller : no StatisticsPersister; this game is not counted");
    }
    m_screenManager = sceneStarter.GetController<Quillon::UI::CScreenManager>();
    if (!m_screenManager) Log::Error("game controller : no screen manager in the scene");

    if (m_gameSfxController) m_gameSfxController->InitGameSfxController(this, sfxManager);
    if (m_UIController) {
        m_UIController->InitUIController(*this, m_gameSfxController, m_persister);
    } else {
        Log::Error("game controller : no displays set");
    }
    // A kept game of this mode (and day) resumes: the scene is dealt from its seed and
    // its moves are played on it.
    std::optional<KeptGame> kept = TakeKeptGame();
    m_dealSeed = kept ? kept->seed : DailyDealSeed().value_or(Quillon::MathExtensions::NewSeed());
    m_moves = MoveRecord{};
    // Room for a long game's moves: a drop in play does not grow the record.
    m_moves.moves.reserve(kMovesAhead);
    m_pendingScreens.reserve(8);  // screens asked for while a transition runs
    m_resumed = false;
    InitScene(sceneStarter);
    // Every picture this game may show gets its texture before play, not in its first frame shown.
    if (Platform::AssetStore* assets = GetWorld().GetServices().assets) {
        for (const auto& root : GetWorld().Roots()) assets->WarmUpImagesUnder(*root);
        WarmUpPictures(*assets);
    }
    if (kept) {
        m_resumed = ResumeScene(*kept);
        m_resumedMoves = m_moves.moves.size();
        if (m_resumed) {
            m_linesCleared = kept->lines;
            m_continuesUsed = kept->continues;
            m_playSeconds = kept->seconds;
            if (m_continuesUsed > 0 && m_UIController) m_UIController->SetContinueUsed();
            // The statistics counted the game as it stood when it was left (the save that
            // kept it wrote both); it counts once, as it ends, so that count is taken back.
            const GameSummary left{kept->score, kept->lines, kept->continues, static_cast<int64_t>(kept->seconds)};
            if (m_statistics && (left.score > 0 || left.lines > 0))
                m_statistics->WithdrawGame(m_persister ? m_persister->GameIndex() : 0, left);
            if (m_UIController) m_UIController->ShowResumed(true);
        } else {
            Log::Error("game controller : the kept game did not resume; it plays on from where its moves led");
        }
    }
    if (m_resume) {
        const int index = m_persister ? m_persister->GameIndex() : 0;
        m_resume->SetLiveGame(this, index, ResumeDay(), [this] { return KeptNow(); });
    }
}

void GameController::OnDestroy() {
    // Looked up again: at shutdown the engine may have gone first.
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* persisters = engine ? engine->GetSystem<Quillon::Serialization::GamePersisters>() : nullptr;
    if (auto* statistics = persisters ? persisters->GetPersister<StatisticsPersister>() : nullptr)
        statistics->ClearLiveGame(this);
    if (auto* resume = persisters ? persisters->GetPersister<ResumePersister>() : nullptr) resume->ClearLiveGame(this);
}

void GameController::StartSceneController(Quillon::Core::ISceneStarter&) {
    if (m_sceneManager) m_sceneManager->OnSceneReady();
}

void GameController::UpdateSceneController(float dt) {
    if (!m_isGameOver && dt > 0.0f) m_playSeconds += dt;
    // The resumed game's note goes with the first move after it (or a game over).
    if (m_UIController && m_UIController->ResumedShown() && (m_moves.moves.size() != m_resumedMoves || m_isGameOver))
        m_UIController->ShowResumed(false);
    RetryScreens();
    // An ad on screen has the back key to itself.
    Platform::Input& input = GetWorld().GetInput();
    if (input.BackPending() && !(m_rewardManager && m_rewardManager->IsShowingAd())) {
        input.TakeBack();
        OnBack();
    }
    UpdateScene(dt);
}

// The back key: the continue offer is declined, anything else goes to the lobby
// the way the Home button does (everything saved first).
void GameController::OnBack() {
    // Once the player is on the way home, further presses must not start the exit again.
    if (m_leaving) return;
    Quillon::UI::CViewManager* views = m_screenManager ? m_screenManager->ViewManager() : nullptr;
    Quillon::UI::IView* offer = views ? views->FindView(Constants::ScreenGameContinue) : nullptr;
    // The offer must actually be visible: during the game-over animation, before it appears, the
    // back key still goes home.
    if (m_isGameOver && !m_isEnded && offer && offer->Visible()) {
        // Declining leaves m_leaving unset, so the next press can go to the lobby from the end
        // screen.
        if (m_UIController) m_UIController->Decline();
        return;
    }
    m_leaving = true;
    if (m_UIController) {
        m_UIController->Home();
    } else {
        OnHome();
    }
}

int GameController::Score() const {
    const IGameModel* model = Model();
    return model ? model->Score() : 0;
}

void GameController::OnScored(int score, Platform::Vector2 pos, bool playSfx) {
    IGameModel* model = Model();
    if (!model) {
        Log::Error("game controller : no game model; points not counted");
        return;
    }
    // Read before the points are added, because the displays count up from the old value: 30
    // points on 120 become ShowScored(120, 150).
    const int prev = model->Score();
    model->AddPoints(score);
    ShowScored(prev, model->Score(), pos, playSfx);
}

void GameController::ShowScored(int from, int to, Platform::Vector2 pos, bool playSfx) {
    // Reaching the old best exactly counts; the persister holds it until the next save.
    if (IsDaily()) {
        // Measured against the best of the day; the daily record takes the score at the end.
        const DailyData& d = m_daily->Data();
        const int gameIndex = m_persister ? m_persister->GameIndex() : 0;
        const bool isDailyBest = to >= DailyBest(d, DayNumber(*m_daily->Playing()), gameIndex);
        // Once reached, the new best stays set for the rest of the game. The daily record is not
        // written until OnEnded, so the comparison is still with earlier results.
        m_isNewBest = m_isNewBest || isDailyBest;
        if (m_UIController)
            m_UIController->OnScored(static_cast<float>(from), static_cast<float>(to), isDailyBest, playSfx, pos);
        return;
    }
    // With a best of 500, a turn from 480 to 500 already counts and stores 500; the next turn to
    // 520 is then compared with 500. Without a save the best is taken as 0.
    const int best = m_persister ? m_persister->HighScore() : 0;
    const bool isHighScore = to >= best;
    if (isHighScore) {
        if (m_persister) m_persister->SetHighScore(to);
        m_isNewBest = true;
    }
    if (m_UIController)
        m_UIController->OnScored(static_cast<float>(from), static_cast<float>(to), isHighScore, playSfx, pos);
}

void GameController::AddLinesCleared(int count) {
    if (count > 0) m_linesCleared += count;
}

GameSummary GameController::Summary() const {
    // The seconds are cut to whole ones, so 59.9 counts as 59.
    return {Score(), m_linesCleared, m_continuesUsed, static_cast<int64_t>(m_playSeconds)};
}

void GameController::RecordStatistics() {
    if (m_recorded) return;
    // Set even when there are no statistics. OnEnded records the game, and leaving from the end
    // screen through OnRestart or OnHome comes here again, which must not count it twice.
    m_recorded = true;
    if (!m_statistics) return;
    // The live entry goes first, so that a later save does not carry the game both as live and as
    // finished.
    m_statistics->ClearLiveGame(this);
    m_statistics->RecordGame(m_persister ? m_persister->GameIndex() : 0, Summary());
}

void GameController::GameoverGridAnimationDone() {
    if (m_UIController) m_UIController->GameOver(static_cast<float>(Score()), m_delayEnd);
}

void GameController::ShowContinueScreen() { RequestScreen(Constants::ScreenGameContinue, true); }

void GameController::ContinuePlaying() {
    if (m_rewardManager) {
        // The controller passes itself as the listener; the outcome comes back through OnRewarded
        // or OnRewardMissed.
        m_rewardManager->Show(this);
    } else {
        Log::Warning("game controller : no rewarded-ad manager; continue unavailable");
    }
}

void GameController::OnRewarded() {
    // Only while the continue is on offer: a reward that arrives after the game has
    // ended must not empty the board under the end screen.
    if (!m_isGameOver || m_isEnded) return;
    // If a transition refuses this, the hide waits in the queue while ResetScene below still runs
    // at once, so play can resume under a screen that is still fading.
    RequestScreen(Constants::ScreenGameContinue, false);
    ++m_continuesUsed;
    ResetScene();
}

void GameController::OnRewardMissed(Quillon::Monetization::RewardMiss why) {
    // The same condition as in OnRewarded: once the game has ended or gone on, there is no offer
    // left to update.
    if (!m_isGameOver || m_isEnded) return;
    if (m_UIController) m_UIController->OnRewardMissed(why);
}

void GameController::OnEnded() {
    // Only a game that is over ends: a decline tapped on the continue screen while it
    // fades out after a watched ad must not end the game that goes on.
    if (m_isEnded || !m_isGameOver) return;
    m_isEnded = true;
    const int score = Score();
    if (IsDaily()) {
        const int gameIndex = m_persister ? m_persister->GameIndex() : 0;
        m_daily->RecordGame(DayNumber(*m_daily->Playing()), gameIndex, score);
        // The score server replays the moves on the day's deal; it answers in the background.
        if (m_scores) m_scores->Submit(*m_daily->Playing(), gameIndex, EncodeMoveRecord(m_moves));
    }
    RecordStatistics();
    Save();
    RequestScreen(Constants::ScreenGameContinue, false);
    RequestScreen(Constants::ScreenGameOver, true);
    if (!m_UIController) return;
    if (m_isNewBest) {
        m_UIController->HighScoreAnimation(score);
    } else {
        m_UIController->ScoringAnimation(score);
    }
}

bool GameController::IsDaily() const { return m_daily && m_daily->Playing().has_value(); }

std::optional<uint64_t> GameController::DailyDealSeed() const {
    if (!IsDaily()) return std::nullopt;
    // The game index goes into the seed along with the day, so the deal is tied to the mode as
    // well as to the date.
    return DailySeed(*m_daily->Playing(), m_persister ? m_persister->GameIndex() : 0);
}

GameDeal GameController::Deal() const {
    return GameDeal{m_persister ? m_persister->GameIndex() : 0, m_dealSeed};
}

int GameController::BestShown() const {
    if (!IsDaily()) return m_persister ? m_persister->HighScore() : Score();
    const int gameIndex = m_persister ? m_persister->GameIndex() : 0;
    // The record takes the score at the end of the game, so the running score is compared as well:
    // with a daily best of 300 and a score of 340 this shows 340.
    return std::max(Score(), int(DailyBest(m_daily->Data(), DayNumber(*m_daily->Playing()), gameIndex)));
}

std::optional<int> GameController::DailyPercentile() const {
    if (!IsDaily() || !m_scores) return std::nullopt;
    return m_scores->Percentile(*m_daily->Playing(), m_persister ? m_persister->GameIndex() : 0);
}

bool GameController::ShareDailyResult() {
    if (!IsDaily()) return false;
    DailyResult result;
    result.date = *m_daily->Playing();
    result.gameIndex = m_persister ? m_persister->GameIndex() : 0;
    result.score = Score();
    result.streak = DailyStreakShown();
    result.percentile = DailyPercentile();
    Platform::Share* share = Object() ? GetWorld().GetServices().share : nullptr;
    return share && share->Text(DailyShareText(result));
}

int GameController::DailyStreakShown() const {
    if (!IsDaily()) return 0;
    // The streak this game makes, whether or not the record has taken it yet.
    DailyData d = m_daily->Data();
    // Works on the local copy, so asking for the streak does not change the record; OnEnded makes
    // the real entry.
    RecordDailyGame(d, DayNumber(*m_daily->Playing()), m_persister ? m_persister->GameIndex() : 0, Score());
    return d.streak;
}

void GameController::OnRestart() {
    // A game left with no points and no lines is not counted. One that has ended is already
    // recorded, and the call then does nothing.
    if (HasPlayed()) RecordStatistics();
    Save();
    const int index = m_persister ? m_persister->GameIndex() : 0;
    // Checked after saving, so progress is written even when the index has no scene to go to.
    if (index < 0 || index >= static_cast<int>(Constants::GameName.size())) {
        Log::Error("game controller : game index " + std::to_string(index) + " has no scene");
        return;
    }
    ToScene(Constants::GameName[static_cast<size_t>(index)]);
}

void GameController::OnHome() {
    if (HasPlayed()) RecordStatistics();
    Save();
    ToScene(Constants::SceneLobby);
}

void GameController::StartOver() {
    if (m_leaving) return;
    m_abandoned = true;
    OnRestart();
}

std::string GameController::ResumeDay() const { return IsDaily() ? FormatDailyDate(*m_daily->Playing()) : std::string(); }

std::optional<KeptGame> GameController::KeptNow() const {
    if (!m_resume || m_abandoned || m_isEnded || TutorialRuns()) return std::nullopt;
    KeptGame k;
    k.mode = m_persister ? m_persister->GameIndex() : 0;
    k.day = ResumeDay();
    k.seed = m_dealSeed;
    k.moves = MoveTuples(m_moves);
    k.score = Score();
    k.lines = m_linesCleared;
    k.continues = m_continuesUsed;
    k.seconds = m_playSeconds;
    KeepState(k);
    if (k.moves.empty() && k.score == 0) return std::nullopt;  // nothing played yet
    return k;
}

std::optional<KeptGame> GameController::TakeKeptGame() {
    if (!m_resume) return std::nullopt;
    const int index = m_persister ? m_persister->GameIndex() : 0;
    const std::string day = ResumeDay();
    if (!day.empty()) m_resume->ForgetOtherDays(index, day);
    const KeptGame* found = m_resume->Find(index, day);
    if (!found) return std::nullopt;
    KeptGame kept = *found;
    const std::optional<MoveRecord> moves = KeptMoves(kept);
    std::string why;
    if (!moves) {
        why = "a move is no move";
    } else if (IsDaily() && kept.seed != *DailyDealSeed()) {
        why = "it is not the day's deal";
    } else {
        const ReplayResult r = Replay(GameDeal{index, kept.seed}, *moves);
        if (!r.Ok()) {
            why = "move " + std::to_string(r.error.move) + ": " + r.error.reason;
        } else if (r.outcome->score != kept.score) {
            why = "its moves score " + std::to_string(r.outcome->score) + ", not " + std::to_string(kept.score);
        }
    }
    if (why.empty()) return kept;
    Log::Warning("game controller : the kept game cannot resume (" + why + "); a new game starts");
    m_resume->Forget(index, day);
    return std::nullopt;
}

void GameController::RateGame() {
    if (!m_system) {
        Log::Warning("game controller : no game system; no store link");
        return;
    }
    OpenLink(GetWorld(), m_system->RateGameUrl());
}

void GameController::Save() {
    if (m_persisters) m_persisters->SaveAll();
}

void GameController::ToScene(const std::string& name) {
    if (m_sceneManager) {
        m_sceneManager->ToScene(name);
    } else {
        Log::Error("game controller : no scene transition manager; cannot go to " + name);
    }
}

void GameController::RequestScreen(const char* screenId, bool flag) {
    const ScreenRequest request{screenId, flag};
    // A new request may go straight through only while nothing is waiting; otherwise it would
    // overtake older ones, for example showing the end screen before the continue screen is
    // hidden.
    if (m_pendingScreens.empty() && TryScreen(request)) return;
    // The entry keeps the pointer and not a copy of the text, so screenId must stay valid for as
    // long as the request waits.
    m_pendingScreens.push_back(request);
}

bool GameController::TryScreen(const ScreenRequest& request) const {
    Quillon::UI::CViewManager* views = m_screenManager ? m_screenManager->ViewManager() : nullptr;
    // Without a view manager the request is reported as done, since keeping it would block the
    // queue behind it.
    if (!views) return true;
    Quillon::UI::IView* view = views->FindView(request.screenId);
    if (!view) {
        Log::Error(std::string("game controller : no screen ") + request.screenId);
        // An unknown screen is dropped too, so the error is logged once per request and not on
        // each frame.
        return true;
    }
    // Already in the wanted state, so no transition is started.
    if (view->Visible() == request.flag) return true;
    // False here means the manager is in a transition that it will not interrupt.
    return m_screenManager->ShowScreen(request.screenId, request.flag);
}

void GameController::RetryScreens() {
    // Stops at the first refusal to keep the order: with three waiting and the second refused, one
    // is erased and two stay for the next frame.
    size_t done = 0;
    while (done < m_pendingScreens.size() && TryScreen(m_pendingScreens[done])) ++done;
    if (done > 0) m_pendingScreens.erase(m_pendingScreens.begin(), m_pendingScreens.begin() + static_cast<long>(done));
}

}  // namespace Fernwick::Blocks
