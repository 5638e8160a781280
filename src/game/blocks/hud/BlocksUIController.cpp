/*
 * Drives the displays of a block game: counting scores, the continue offer with its countdown, the
 * end screen and the buttons. InitUIController has to run first, as it sets the controller and
 * prepares the tweens and buttons; after that UpdateUIController moves everything on, frame by
 * frame. Calls run both ways between here and GameController. GameOver starts a short timer that
 * ends in the continue offer or in the controller's OnEnded, and OnEnded comes back through
 * HighScoreAnimation or ScoringAnimation to count up the end score.
 */
#include "game/blocks/hud/BlocksUIController.h"

#include <charconv>
#include <cmath>

#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/PlayerTexts.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/blocks/flow/GameController.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/locale/LocaleText.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

using Quillon::Tween::CTweenChainer;
using Quillon::Tween::Easing;
using Quillon::Tween::NumberData;

// ---- BlocksButton ----

void BlocksButton::InitButton() {
    if (!m_image) m_image = GetComponent<Platform::UiImage>();
    m_pointerTrigger = GetComponent<Platform::UiEventTrigger>();
    if (!m_pointerTrigger) m_pointerTrigger = Object()->AddComponent<Platform::UiEventTrigger>();
    m_pointerTrigger->On(Platform::PointerEventType::Down, "blocks_button", [this](const Platform::PointerEvent&) { OnPointerDown(); });
    m_pointerTrigger->On(Platform::PointerEventType::Up, "blocks_button", [this](const Platform::PointerEvent&) { OnPointerUp(); });
}

// The tint darkens the colour the picture had and keeps its alpha, so a clear hit
// area stays invisible while pressed and gets its own colour back on release.
void BlocksButton::OnPointerDown() {
    if (!m_image) return;
    // The resting colour is taken on the first Down only; a second Down before the Up would
    // otherwise store the darkened colour as the one to go back to.
    if (!m_pressed) m_restColor = m_image->color;
    m_pressed = true;
    m_image->color = {m_restColor.r * kPressedTint.r, m_restColor.g * kPressedTint.g, m_restColor.b * kPressedTint.b,
                      m_restColor.a};
}

void BlocksButton::OnPointerUp() { ResetColor(); }

// Writes the colour back only after a press, since m_restColor holds nothing of the picture's
// until then. An Up without a Down leaves the picture as it is.
void BlocksButton::ResetColor() {
    if (m_image && m_pressed) m_image->color = m_restColor;
    m_pressed = false;
}

// ---- BlocksUIController ----

BlocksUIController::~BlocksUIController() = default;

void BlocksUIController::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_buttons, "m_buttons");
    v.Ref(m_txtScore, "m_txtScore");
    v.Ref(m_resumePanel, "m_resumePanel");
    v.Ref(m_txtHighScore, "m_txtHighScore");
    v.Ref(m_dailyBadge, "m_dailyBadge");
    v.Ref(m_txtEndScore, "m_txtEndScore");
    v.Ref(m_txtHighEndScore, "m_txtHighEndScore");
    v.Ref(m_txtDailyStreak, "m_txtDailyStreak");
    v.Ref(m_txtDailyPercentile, "m_txtDailyPercentile");
    v.Ref(m_btnShare, "m_btnShare");
    v.Ref(m_txtContinueScore, "m_txtContinueScore");
    v.Ref(m_txtContinueCountdown, "m_txtContinueCountdown");
    v.Ref(m_txtLineCompleteScore, "m_txtLineCompleteScore");
    v.Ref(m_txtNoThanks, "m_txtNoThanks");
    v.Ref(m_txtAdNote, "m_txtAdNote");
    v.Ref(m_imgEndNewBest, "m_imgEndNewBest");
    v.Ref(m_tweenTxtLineComplete, "m_tweenTxtLineComplete");
    v.Ref(m_loadingGauge, "m_loadingGauge");
    v.Ref(m_highScoreAnimation, "m_highScoreAnimation");
    v.Ref(m_highScoreParticle, "m_highScoreParticle");
    v.Ref(m_highScoreCupParticle, "m_highScoreCupParticle");
    v.Ref(m_highscoreCup, "m_highscoreCup");
    v.Value(m_actionButtons, "m_actionButtons");
    // Each entry holds a button reference of its own that needs a visit too. The loop follows the
    // visit of the list, so it runs over the entries as that visit left them.
    for (HudButtonAction& a : m_actionButtons) v.InnerRef(a.m_button, "m_actionButtons");
}

void BlocksUIController::InitUIController(GameController& controller, BlocksGameSfxController* sfxController,
                                          BlocksPersister* persister) {
    m_controller = &controller;
    m_sfxController = sfxController;
    m_persister = persister;

    // The controller calls this before the mode's InitScene. With no model made yet Score() is 0,
    // and BestShown() gives the stored best of the mode, or of the day in a daily game.
    SetText(m_txtHighScore, m_controller->BestShown());
    SetText(m_txtScore, 0);
    if (m_dailyBadge) m_dailyBadge->SetActive(m_controller->IsDaily());
    SetText(m_txtEndScore, 0);
    SetText(m_txtHighEndScore, 0);

    if (m_tweenTxtLineComplete) m_tweenTxtLineComplete->Setup();
    m_noThanksTextTweener = std::make_unique<CTweenChainer>();
    if (m_txtNoThanks) m_noThanksTextTweener->Add(m_txtNoThanks->Object(), true);

    if (m_loadingGauge) m_loadingGauge->fillAmount = 1.0f;
    m_rewardGiven = false;
    m_timerContinue.reset();
    m_timerGameOver.reset();
    // No countdown value is -1, so the first ShowCountdown always writes its label.
    m_shownCountdown = -1;
    for (BlocksButton* button : m_buttons)
        if (button) button->InitButton();
    for (const HudButtonAction& a : m_actionButtons) {
        if (!a.m_button) continue;
        auto* trigger = a.m_button->GetComponent<Platform::UiEventTrigger>();
        // A BlocksButton on the same object, if listed in m_buttons, has made the trigger in the
        // loop above; it is then shared, under a different handler name.
        if (!trigger) trigger = a.m_button->AddComponent<Platform::UiEventTrigger>();
        // The handler captures a copy of the action, so it does not depend on the list entry
        // staying where it is.
        const HudAction action = a.m_action;
        trigger->On(Platform::PointerEventType::Click, "hud_action", [this, action](const Platform::PointerEvent&) { Act(action); });
    }

    // The score counters are made with the scene, their segments too: a count allocates nothing.
    const NumberData none(0.0f, 0.0f, Easing::OutQuad, Quillon::TimeData(kScoreCountSeconds));
    if (m_txtScore && !m_tweenScore) m_tweenScore.emplace(m_txtScore->Object(), none).Prepare();
    if (m_txtEndScore && !m_tweenEndScore) m_tweenEndScore.emplace(m_txtEndScore->Object(), none).Prepare();

    m_chainer = std::make_unique<CTweenChainer>();
    if (m_highScoreAnimation) {
        m_highScoreAnimation->SetActive(false);
        m_chainer->Add(m_highScoreAnimation, true);
    }
    if (m_highScoreParticle) m_highScoreParticle->InitParticleController();
    if (m_highScoreCupParticle) m_highScoreCupParticle->InitParticleController();
}

// Shows a score that the model has already counted; nothing here changes the score itself. From
// 120 to 150, the label counts 120 up to 150 and the line text reads "+30".
void BlocksUIController::OnScored(float prevScore, float currentScore, bool isHighScore, bool playSfx,
                                  Platform::Vector2 pos) {
    if (m_txtScore) {
        // A new count starts from the score before these points, whatever is shown now.
        const NumberData count(prevScore, currentScore, Easing::OutQuad, Quillon::TimeData(kScoreCountSeconds));
        // The tween is kept between counts, so a score allocates nothing once one has played.
        if (m_tweenScore) m_tweenScore->SetData(count);
        else m_tweenScore.emplace(m_txtScore->Object(), count);
        m_tweenScore->Start();
        // Set only where m_tweenScore exists, which lets UpdateUIController use the tween without
        // testing it.
        m_scoreCounting = true;
    }
    if (isHighScore) {
        // The crown follows the counting score up from the old best, never ahead of it.
        m_bestTarget = static_cast<int>(currentScore);
        m_bestFollowsScore = m_scoreCounting;
        // With no score label there is no count to follow, so the new best is written at once.
        if (!m_bestFollowsScore) SetText(m_txtHighScore, m_bestTarget);
    }
    // Without playSfx the "+points" text and its tween are left out as well as the sound.
    if (!playSfx) return;
    if (m_sfxController) m_sfxController->PlayLineComplete();
    if (m_txtLineCompleteScore) {
        std::string& text = m_txtLineCompleteScore->text;
        text.assign(1, '+');
        text += std::to_string(static_cast<int>(currentScore - prevScore));
        m_txtLineCompleteScore->Rect().anchoredPosition = pos;
    }
    if (m_tweenTxtLineComplete) m_tweenTxtLineComplete->Play();
}

// Fills the continue and end screens ahead of time, then waits for the delay; UpdateUIController
// decides which of the two comes. It runs again if play went on after an ad and the board ended
// once more.
void BlocksUIController::GameOver(float score, float delay) {
    SetText(m_txtContinueScore, static_cast<int>(score));
    SetText(m_txtHighEndScore, m_controller ? m_controller->BestShown() : static_cast<int>(score));
    // The daily streak line shows in a daily game only.
    if (m_txtDailyStreak) {
        // The streak already includes this game, although the daily record takes it only in
        // OnEnded. A normal game gives 0, which hides the line.
        const int streak = m_controller ? m_controller->DailyStreakShown() : 0;
        m_txtDailyStreak->Object()->SetActive(streak > 0);
        if (auto* loc = m_txtDailyStreak->Object()->GetComponent<Quillon::Locale::LocaleText>())
            loc->SetArg(std::to_string(streak));
    }
    const bool daily = m_controller && m_controller->IsDaily();
    if (m_btnShare) m_btnShare->SetActive(daily);
    // Hidden again at each game over; PollPercentile takes the hidden label as the sign that the
    // answer is still to be shown.
    if (m_txtDailyPercentile) m_txtDailyPercentile->Object()->SetActive(false);
    m_timerGameOver.emplace(delay);
    if (m_sfxController) m_sfxController->PlayGameover(delay);
}

void BlocksUIController::UpdateUIController(float dt) {
    PollPercentile();
    if (m_scoreCounting && !m_tweenScore->UpdateTween(dt)) m_scoreCounting = false;
    // Runs after the score tween: in the frame the count ends, m_scoreCounting is already false
    // and the best gets its final value at once.
    if (m_bestFollowsScore) FollowScoreWithBest();
    if (m_endScoreCounting && !m_tweenEndScore->UpdateTween(dt)) {
        m_endScoreCounting = false;
        if (m_sfxController) m_sfxController->PlayEndScore();
    }

    if (m_chainer) m_chainer->Update(dt);
    if (m_highScoreParticle) m_highScoreParticle->UpdateParticleController(dt);
    if (m_highScoreCupParticle) m_highScoreCupParticle->UpdateParticleController(dt);

    if (m_timerContinue) {
        if (m_timerContinue->UpdateTimer(dt)) {
            const float left = m_timerContinue->GetDeltaTime();
            // Rounds up to the second in progress: 9.4 seconds left show 10 and 0.4 show 1. Zero
            // appears only when the time has run out.
            ShowCountdown(static_cast<int>(std::floor(left)) + 1);
            if (m_loadingGauge) m_loadingGauge->fillAmount = left / m_continueCountdown;
        } else {
            // Dropped before OnEnded is called, so the countdown runs out once, even if the
            // controller ignores the call.
            m_timerContinue.reset();
            ShowCountdown(0);
            if (m_loadingGauge) m_loadingGauge->fillAmount = 0.0f;
            if (m_controller) m_controller->OnEnded();
        }
    }

    // Stands after the continue countdown's step, so a countdown started here loses no time before
    // the next frame.
    if (m_timerGameOver && !m_timerGameOver->UpdateTimer(dt)) {
        m_timerGameOver.reset();
        if (m_rewardGiven) {
            if (m_controller) m_controller->OnEnded();
        } else {
            if (m_controller) m_controller->ShowContinueScreen();
            SetContinueTimer();
            // Set as soon as the offer is made. The next game over in this scene then skips the
            // offer and goes straight to OnEnded.
            m_rewardGiven = true;
        }
    }

    if (m_tweenTxtLineComplete) m_tweenTxtLineComplete->UpdateTween(dt);
    if (m_noThanksTextTweener) m_noThanksTextTweener->Update(dt);
}

void BlocksUIController::SetContinueTimer() {
    m_timerContinue.emplace(m_continueCountdown);
    ShowCountdown(static_cast<int>(m_continueCountdown));
    if (m_loadingGauge) m_loadingGauge->fillAmount = 1.0f;
    // The text starts clear each time the offer opens, and "tw_show" plays on it from there.
    if (m_txtNoThanks) m_txtNoThanks->alpha = 0.0f;
    if (m_txtAdNote) m_txtAdNote->text.clear();
    if (m_noThanksTextTweener) m_noThanksTextTweener->PlayExistingTween("tw_show");
    if (m_sfxController) m_sfxController->PlayClock(true);
}

// Stops the countdown while an ad is asked for, so it cannot run out and end the game meanwhile.
// The time left is read before DropCountdown, which sets m_countdownAtAd to 0, and is stored after
// it, yet before the controller is asked, so a miss reported at once finds it.
void BlocksUIController::ContinuePlaying() {
    const float left = CountdownLeft();
    if (m_txtAdNote) m_txtAdNote->text.clear();
    DropCountdown();
    m_countdownAtAd = left;
    if (m_sfxController) m_sfxController->PlayClock(false);
    if (m_controller) m_controller->ContinuePlaying();
}

void BlocksUIController::OnRewardMissed(Quillon::Monetization::RewardMiss why) {
    if (m_countdownAtAd <= 0.0f) return;  // no countdown was stopped for an ad
    // The countdown goes on from where it stopped, not from the start: with 6.5 seconds left at
    // the tap, 6.5 remain after the miss. Clearing the kept time makes a second report of the same
    // miss do nothing.
    m_timerContinue.emplace(m_countdownAtAd);
    m_countdownAtAd = 0.0f;
    if (m_txtAdNote) {
        const Texts::Note& note =
            why == Quillon::Monetization::RewardMiss::ClosedEarly ? Texts::kRewardNeedsWholeVideo : Texts::kNoVideoNow;
        Quillon::Locale::SetLocalizedText(*m_txtAdNote, note.id, note.english);
    }
    if (m_sfxController) m_sfxController->PlayClock(true);
}

// The clock sound and the countdown are not stopped here: OnEnded does that through the end
// animations. It ignores the call when the game is not over or has ended already.
void BlocksUIController::Decline() {
    if (m_controller) m_controller->OnEnded();
}

void BlocksUIController::Restart() {
    if (m_sfxController) m_sfxController->PlayButton();
    if (m_controller) m_controller->OnRestart();
}

void BlocksUIController::StartOver() {
    if (m_sfxController) m_sfxController->PlayButton();
    ShowResumed(false);
    // The controller marks the game as abandoned before it saves, so the save does not keep it for
    // resuming.
    if (m_controller) m_controller->StartOver();
}

void BlocksUIController::ShowResumed(bool flag) {
    if (m_resumePanel) m_resumePanel->SetActive(flag);
}

// The panel's active flag is the only record of the note being shown. The controller reads it each
// frame to hide the note after the first new move.
bool BlocksUIController::ResumedShown() const { return m_resumePanel && m_resumePanel->ActiveSelf(); }

// The back key comes through here too, so it sounds like the button.
void BlocksUIController::Home() {
    if (m_sfxController) m_sfxController->PlayButton();
    if (m_controller) m_controller->OnHome();
}

void BlocksUIController::RateGame() {
    if (m_sfxController) m_sfxController->PlayButton();
    if (m_controller) m_controller->RateGame();
}

// Reached straight from OnEnded, or after the celebration. In the second case the clock and
// countdown are stopped already, and doing it again changes nothing.
void BlocksUIController::ScoringAnimation(int score) {
    if (m_sfxController) m_sfxController->PlayClock(false);
    DropCountdown();
    StartEndScore(score);
}

void BlocksUIController::StartEndScore(int score) {
    if (m_txtEndScore) {
        const NumberData count(0.0f, static_cast<float>(score), Easing::OutQuad,
                               Quillon::TimeData(kEndScoreSeconds, kEndScoreDelay));
        if (m_tweenEndScore) m_tweenEndScore->SetData(count);
        else m_tweenEndScore.emplace(m_txtEndScore->Object(), count);
        m_tweenEndScore->Start();
        // Makes UpdateUIController advance the count and play the closing sound when it finishes.
        m_endScoreCounting = true;
    }
    if (m_sfxController) {
        m_sfxController->PlayButton();
        m_sfxController->PlayScoring();
    }
}

void BlocksUIController::HighScoreAnimation(int score) {
    if (m_sfxController) m_sfxController->PlayClock(false);
    DropCountdown();
    if (m_highScoreParticle) m_highScoreParticle->StartParticle();
    if (m_highscoreCup) m_highscoreCup->SetActive(false);
    if (m_highScoreAnimation) m_highScoreAnimation->SetActive(true);
    if (m_sfxController) m_sfxController->PlayHighScore();
    // Without its tweens the celebration would never hand over to the count.
    if (!m_chainer || !m_chainer->PlayExistingTween("tw_highscore", [this, score] { OnHighScoreShown(score); })) {
        Platform::Log::Warning("hud : no tween tw_highscore; the end score counts at once");
        OnHighScoreShown(score);
    }
}

// The particles change over when "tw_highscore_done" calls back, or at once if that tween is
// missing. The end score does not wait for it and starts counting right away.
void BlocksUIController::OnHighScoreShown(int score) {
    auto swapParticles = [this] {
        if (m_highScoreParticle) m_highScoreParticle->StopParticle();
        if (m_highScoreCupParticle) m_highScoreCupParticle->StartParticle();
    };
    if (!m_chainer || !m_chainer->PlayExistingTween("tw_highscore_done", swapParticles)) swapParticles();
    ScoringAnimation(score);
}

// There is no default case: a new HudAction needs its own line here, or its button does nothing.
void BlocksUIController::Act(HudAction action) {
    switch (action) {
        case HudAction::Restart: Restart(); break;
        case HudAction::Home: Home(); break;
        case HudAction::RateGame: RateGame(); break;
        case HudAction::ContinuePlaying: ContinuePlaying(); break;
        case HudAction::Decline: Decline(); break;
        case HudAction::Share: Share(); break;
        case HudAction::StartOver: StartOver(); break;
    }
}

void BlocksUIController::Share() {
    if (m_controller) m_controller->ShareDailyResult();
}

// Asks each frame until there is an answer, and stops once the label is active. It waits for
// IsEnded because the moves are submitted in OnEnded. The number is set before the label is shown.
void BlocksUIController::PollPercentile() {
    if (!m_txtDailyPercentile || !m_controller || !m_controller->IsEnded() || m_txtDailyPercentile->Object()->ActiveSelf())
        return;
    const std::optional<int> percentile = m_controller->DailyPercentile();
    if (!percentile) return;
    if (auto* loc = m_txtDailyPercentile->Object()->GetComponent<Quillon::Locale::LocaleText>())
        loc->SetArg(std::to_string(*percentile));
    m_txtDailyPercentile->Object()->SetActive(true);
}

void BlocksUIController::DropCountdown() {
    m_timerContinue.reset();
    // The time kept for an ad goes too, so a late miss cannot start the countdown again under the
    // end screen.
    m_countdownAtAd = 0.0f;
}

void BlocksUIController::ShowCountdown(int seconds) {
    // Called every frame of the countdown; the label is rewritten only when the whole second
    // changes.
    if (seconds == m_shownCountdown) return;
    m_shownCountdown = seconds;
    SetText(m_txtContinueCountdown, seconds);
}

// Keeps the best level with the counting score once that passes it. With a best of 200 and a count
// from 180 to 230, the best stays at 200 until the score label shows more, then rises with it to
// 230. When the count is over, or a label is missing, the target is written directly.
void BlocksUIController::FollowScoreWithBest() {
    if (!m_scoreCounting || !m_txtScore || !m_txtHighScore) {
        m_bestFollowsScore = false;
        SetText(m_txtHighScore, m_bestTarget);
        return;
    }
    const auto Number = [](const std::string& s) {
        int value = 0;
        // Text that does not begin with a number leaves the value at 0.
        std::from_chars(s.data(), s.data() + s.size(), value);
        return value;
    };
    if (Number(m_txtScore->text) > Number(m_txtHighScore->text)) m_txtHighScore->text = m_txtScore->text;
}

void BlocksUIController::SetText(Platform::UiText* label, int value) {
    // A label the scene does not set is skipped, so callers pass theirs without testing it.
    if (label) label->text = std::to_string(value);
}

}  // namespace Fernwick::Blocks
