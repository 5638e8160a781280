// The displays around a game of any mode: the counting score, the best score, the
// points of cleared lines, the continue countdown with its gauge, the end-score
// count and the new-best celebration. It also times the game over: 0.1 s after
// the board's animation it offers the continue (once per scene) or ends the game.
// BlocksButton darkens a pressed button.
//
// Scene set-up of BlocksUIController (every field; a missing one is skipped):
//   m_txtScore, m_txtHighScore            labels of the running and the best score
//   m_txtLineCompleteScore                "+N" of cleared lines; put it under the board
//                                         cells' parent: it moves to the first cleared
//                                         cell's anchored position
//   m_tweenTxtLineComplete                a TweenFade that shows and fades that label
//   m_txtContinueScore, m_txtContinueCountdown, m_loadingGauge (a filled UiImage)
//                                         on the "continue" screen
//   m_txtNoThanks                         the decline group (UiAlphaGroup) of "continue";
//                                         tweens with the id "tw_show" under it fade it in
//   m_txtAdNote                           a line on "continue", empty until an ad ends
//                                         without its reward and says why
//   m_txtEndScore, m_txtHighEndScore, m_imgEndNewBest   on the "end" screen
//   m_highScoreAnimation                  the celebration object, kept hidden; tweens
//                                         under it with the ids "tw_highscore" (played
//                                         first) and "tw_highscore_done" (then, while
//                                         the score counts); the end score counts only
//                                         after "tw_highscore" has completed
//   m_highscoreCup                        the trophy, hidden when the celebration starts
//                                         (its "tw_highscore_done" tweens may show it)
//   m_highScoreParticle, m_highScoreCupParticle   two BlocksParticleController
//   m_buttons                             BlocksButton of every button (press tint)
//   m_actionButtons                       which object does what when clicked: Restart,
//                                         Home, RateGame (end screen), ContinuePlaying
//                                         and Decline (continue screen; Decline ends the
//                                         game and is the only way on when no ad shows)
// Every action object needs a graphic that catches the pointer.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/generic/Timer.h"
#include "framework/monetization/Monetization.h"
#include "framework/tween/CTweens.h"
#include "framework/tween/TweenChainer.h"
#include "framework/tween/TweenComponents.h"
#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGameSfxController;
class BlocksParticleController;
class BlocksPersister;
class GameController;

// Press feedback: the picture is tinted grey while the pointer is down on it.
class BlocksButton : public Platform::Component<BlocksButton> {
public:
    // Multiplies the picture's colour while pressed (alpha untouched).
    static constexpr Platform::Color kPressedTint{0.6f, 0.6f, 0.6f, 1.0f};

    // Scene set-up: the picture to tint; the object's own UiImage when not set.
    Platform::UiImage* m_image = nullptr;

    BlocksButton() = default;
    BlocksButton(const BlocksButton&) = delete;  // a copy is its listed set-up
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_image, "m_image"); }

    // Listens to the object's pointer down and up (adds a trigger when it has none).
    void InitButton();
    void OnPointerDown();
    void OnPointerUp();
    void ResetColor();

private:
    Platform::UiEventTrigger* m_pointerTrigger = nullptr;
    Platform::Color m_restColor = Platform::Color::White();  // the colour before the press
    bool m_pressed = false;
};

// What a button of the end or continue screen does when clicked.
enum class HudAction : int32_t { Restart = 0, Home = 1, RateGame = 2, ContinuePlaying = 3, Decline = 4, Share = 5, StartOver = 6 };

struct HudButtonAction {
    Platform::SceneObject* m_button = nullptr;
    HudAction m_action = HudAction::Restart;
};

class BlocksUIController : public Platform::Component<BlocksUIController> {
public:
    static constexpr float m_continueCountdown = 10.0f;  // seconds
    static constexpr float kScoreCountSeconds = 0.5f;
    static constexpr float kEndScoreDelay = 1.0f;
    static constexpr float kEndScoreSeconds = 1.0f;

    // Scene set-up.
    std::vector<BlocksButton*> m_buttons;
    Platform::UiText* m_txtScore = nullptr;
    Platform::SceneObject* m_resumePanel = nullptr;  // hidden until a kept game resumes
    Platform::UiText* m_txtHighScore = nullptr;
    Platform::UiText* m_txtEndScore = nullptr;
    Platform::UiText* m_txtHighEndScore = nullptr;
    Platform::UiText* m_txtDailyStreak = nullptr;  // "end" screen, daily games only; may be null
    Platform::SceneObject* m_dailyBadge = nullptr;  // on the top bar, shown in daily games only; may be null
    Platform::UiText* m_txtDailyPercentile = nullptr;  // "end" screen, once the score server answered; may be null
    Platform::SceneObject* m_btnShare = nullptr;       // "end" screen, daily games only; may be null
    Platform::UiText* m_txtContinueScore = nullptr;
    Platform::UiText* m_txtContinueCountdown = nullptr;
    Platform::UiText* m_txtLineCompleteScore = nullptr;
    Platform::UiAlphaGroup* m_txtNoThanks = nullptr;
    Platform::UiText* m_txtAdNote = nullptr;
    Platform::SceneObject* m_imgEndNewBest = nullptr;
    Quillon::Tween::TweenFade* m_tweenTxtLineComplete = nullptr;
    Platform::UiImage* m_loadingGauge = nullptr;
    Platform::SceneObject* m_highScoreAnimation = nullptr;
    BlocksParticleController* m_highScoreParticle = nullptr;
    BlocksParticleController* m_highScoreCupParticle = nullptr;
    Platform::SceneObject* m_highscoreCup = nullptr;
    std::vector<HudButtonAction> m_actionButtons;

    BlocksUIController() = default;
    // A copy takes the set-up; InitUIController makes its tweens and timers.
    BlocksUIController(const BlocksUIController&) = delete;
    ~BlocksUIController() override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitUIController(GameController& controller, BlocksGameSfxController* sfxController,
                          BlocksPersister* persister);
    // Counts the score from prevScore to currentScore; cleared lines (playSfx) also
    // show "+N" at pos with their sounds.
    void OnScored(float prevScore, float currentScore, bool isHighScore, bool playSfx, Platform::Vector2 pos);
    // The board's game-over animation has ended: scores on the screens, "game_over"
    // after delay, and the decision (continue or end) after delay.
    void GameOver(float score, float delay);
    void UpdateUIController(float dt);
    // The end screen counts the score up from 0.
    void ScoringAnimation(int score);
    // The new-best celebration, then the count.
    void HighScoreAnimation(int score);
    // Starts the ten-second continue countdown and fades the decline group in.
    void SetContinueTimer();

    // Button actions.
    void Restart();
    // Drops the resumed game for a new one.
    void StartOver();
    // Shows or hides the note that a kept game has resumed, with its "New game" choice.
    void ShowResumed(bool flag);
    bool ResumedShown() const;
    void Home();
    void RateGame();
    // Stops the countdown where it stands and asks for the rewarded ad.
    void ContinuePlaying();
    // The ad ended without its reward: the countdown goes on from where it stood and
    // the panel says why; Continue and the decline still work.
    void OnRewardMissed(Quillon::Monetization::RewardMiss why);
    // The decline control of the continue screen: the game ends.
    void Decline();
    // The daily end screen's Share button: the result to the clipboard or share sheet.
    void Share();

    bool IsCountdownRunning() const { return m_timerContinue.has_value(); }
    // The one continue was taken already (a resumed game): a game over ends the game.
    void SetContinueUsed() { m_rewardGiven = true; }
    // Seconds left on the countdown; 0 when none runs.
    float CountdownLeft() const { return m_timerContinue ? m_timerContinue->GetDeltaTime() : 0.0f; }
    bool IsScoreCounting() const { return m_scoreCounting; }
    bool IsEndScoreCounting() const { return m_endScoreCounting; }
    Quillon::Tween::CTweenChainer* Chainer() const { return m_chainer.get(); }

private:
    void Act(HudAction action);
    // Shows "better than X%" once the server's answer is in (daily end screen only).
    void PollPercentile();
    void DropCountdown();
    void ShowCountdown(int seconds);
    static void SetText(Platform::UiText* label, int value);
    void FollowScoreWithBest();
    void StartEndScore(int score);
    void OnHighScoreShown(int score);

    GameController* m_controller = nullptr;
    BlocksGameSfxController* m_sfxController = nullptr;
    BlocksPersister* m_persister = nullptr;
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_noThanksTextTweener;
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_chainer;
    std::optional<Quillon::Chrono::Timer> m_timerContinue;
    float m_countdownAtAd = 0.0f;  // seconds left when the ad was asked for; 0: none asked
    std::optional<Quillon::Chrono::Timer> m_timerGameOver;
    std::optional<Quillon::Tween::CTweenNumber> m_tweenScore;
    bool m_scoreCounting = false;  // m_tweenScore is kept after its count ends
    // A new best is shown as the score counts up to it.
    bool m_bestFollowsScore = false;
    int m_bestTarget = 0;
    std::optional<Quillon::Tween::CTweenNumber> m_tweenEndScore;
    bool m_endScoreCounting = false;  // the end screen's count is playing
    bool m_rewardGiven = false;
    int m_shownCountdown = -1;  // last whole seconds written, so the label is set once a second
};

}  // namespace Fernwick::Blocks
