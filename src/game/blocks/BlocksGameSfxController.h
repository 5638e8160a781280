// The game's sound calls: each game event mapped to its effect, with a praise or
// best-score voice line drawn at random. Every sound plays once, without fade.
#pragma once
#include <array>

#include "framework/audio/SfxManager.h"
#include "framework/generic/Random.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class GameController;

class BlocksGameSfxController : public Platform::Component<BlocksGameSfxController> {
public:
    // Sounds of the game that are not among the shared constants.
    static constexpr const char* kSfxClock = "clock";
    static constexpr std::array<const char*, 7> PraiseLines = {"cool", "excellent", "good_job", "great",
                                                               "nice_work", "super", "well_done"};
    static constexpr std::array<const char*, 2> HighScoreLines = {"new_highscore", "new_highscore2"};

    // No set-up: the game controller hands over the sound manager and the draw at
    // scene start, so a copy starts silent until its own InitGameSfxController.
    BlocksGameSfxController() = default;
    BlocksGameSfxController(const BlocksGameSfxController&) = delete;

    // Called by the game controller at scene start; the controller is not kept.
    void InitGameSfxController(GameController* controller, Quillon::Audio::SfxManager* sfxManager);

    void PlayButton();
    void PlaySelectItemPlaced(bool isBomb);
    void PlaySnapBack();
    void PlayGameover(float delay);
    void PlayAddRotate();
    void PlayScoring();
    void PlayLineComplete();
    void PlayEndScore();
    void PlayHighScore();
    // true starts the countdown tick; false stops every one at once.
    void PlayClock(bool start);

private:
    void Play(const char* name, float delay = 0.0f);

    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
    Quillon::Random m_rand;
};

}  // namespace Fernwick::Blocks
