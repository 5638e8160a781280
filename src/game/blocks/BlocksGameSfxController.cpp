/*
 * Turns game events into sounds: a public method picks a clip name, from the constants or by a
 * random draw, and hands it to Play, which asks the sound manager to start it. PlayClock(false) is
 * the exception and goes to the manager itself to stop the clock. Both routes test m_sfxManager,
 * so calls made before InitGameSfxController are silent.
 */
#include "game/blocks/BlocksGameSfxController.h"

#include "framework/generic/MathExtensions.h"
#include "game/blocks/Constants.h"

namespace Fernwick::Blocks {

void BlocksGameSfxController::InitGameSfxController(GameController*, Quillon::Audio::SfxManager* sfxManager) {
    m_sfxManager = sfxManager;
    m_rand = Quillon::MathExtensions::GetRandom();
}

void BlocksGameSfxController::Play(const char* name, float delay) {
    if (m_sfxManager) m_sfxManager->PlaySound(name, 1, delay, false);
}

void BlocksGameSfxController::PlayButton() { Play(Constants::SfxButton); }

void BlocksGameSfxController::PlaySelectItemPlaced(bool isBomb) {
    Play(isBomb ? Constants::SfxVictory : Constants::SfxDrop);
}

void BlocksGameSfxController::PlaySnapBack() { Play(Constants::SfxSnapBack); }

void BlocksGameSfxController::PlayGameover(float delay) { Play(Constants::SfxGameOver, delay); }

void BlocksGameSfxController::PlayAddRotate() { Play(Constants::SfxObtainCrown); }

void BlocksGameSfxController::PlayScoring() { Play(Constants::SfxScoring, 1.0f); }

void BlocksGameSfxController::PlayLineComplete() {
    Play(Constants::SfxLineComplete);
    // The upper bound is exclusive, so r - 1 runs from 0 to 6 and covers the seven PraiseLines;
    // change the bound together with the list.
    const int r = m_rand.Range(1, 8);  // 1 to 7
    Play(PraiseLines[static_cast<size_t>(r - 1)]);
}

void BlocksGameSfxController::PlayEndScore() { Play(Constants::SfxEndScore); }

void BlocksGameSfxController::PlayHighScore() {
    // Clip and voice line share the 0.2 delay, so neither runs ahead of the other.
    Play(Constants::SfxNewHighScore, 0.2f);
    const int r = m_rand.Range(1, 3);  // 1 or 2
    Play(HighScoreLines[static_cast<size_t>(r - 1)], 0.2f);
}

void BlocksGameSfxController::PlayClock(bool start) {
    if (start) {
        Play(kSfxClock);
    } else if (m_sfxManager) {
        m_sfxManager->StopAudioByName(kSfxClock, false, 1.0f);
    }
}

}  // namespace Fernwick::Blocks
