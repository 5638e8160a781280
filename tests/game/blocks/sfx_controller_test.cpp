// The game's sound calls: which clip each event plays and when, the random voice
// lines, the countdown clock, and that the generated clips carry every name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/generic/MathExtensions.h"
#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/Constants.h"
#include "platform/AssetRoot.h"
#include "support/AudioRig.h"

using namespace Fernwick::Blocks;
using TestSupport::AudioRig;
using Controller = BlocksGameSfxController;

namespace {

// Every name the game plays.
std::vector<std::string> GameSoundNames() {
    std::vector<std::string> names = {
        Constants::SfxButton,       Constants::SfxDrop,         Constants::SfxSparkle,       Constants::SfxVictory,
        Constants::SfxScoring,      Constants::SfxEndScore,     Constants::SfxNewHighScore,  Constants::SfxObtainCrown,
        Constants::SfxButtonRotate, Constants::SfxBlockRotate,  Constants::SfxLineComplete,  Constants::SfxSnapBack,
        Constants::SfxGaugeRotateFull, Constants::SfxGameOver,  Controller::kSfxClock,        "pop"};
    // The voice lines come from the controller's own lists, so a line added there is covered by
    // the tests without a change here.
    for (const char* n : Controller::PraiseLines) names.push_back(n);
    for (const char* n : Controller::HighScoreLines) names.push_back(n);
    return names;
}

std::vector<std::pair<std::string, float>> Clips(float seconds) {
    std::vector<std::pair<std::string, float>> clips;
    for (const std::string& n : GameSoundNames()) clips.push_back({n, seconds});
    return clips;
}

// Fixes the random source for as long as the object lives. The destructor clears it even when an
// ASSERT leaves the test early, so the seed does not leak into other tests.
class SeededRandom {
public:
    SeededRandom() { Quillon::MathExtensions::SetSeedSource(1234); }
    ~SeededRandom() { Quillon::MathExtensions::ClearSeedSource(); }
};

struct GameSounds : AudioRig {
    Controller* controller = nullptr;
    // Init runs before the controller is created, because the controller is handed the rig's sfx.
    // The clips last 2 s, longer than the 1.5 s that Starts() watches, so a clip that has begun is
    // still playing when it is looked for.
    GameSounds() : AudioRig(Clips(2.0f), {}, 4) {
        Init();
        controller = world.CreateObject("game")->AddComponent<Controller>();
        controller->InitGameSfxController(nullptr, sfx);
    }
    // Each busy player's clip and the moment it first sounds (frames of 0.05 s).
    std::vector<std::pair<std::string, float>> Starts() {
        std::vector<std::pair<std::string, float>> starts;
        // One flag per player: only the first clip a player sounds is recorded, and the list is
        // ordered by frame, then by player.
        std::vector<bool> seen(sfx->m_sources.size(), false);
        const float dt = 0.05f;
        for (int frame = 1; frame <= 30; ++frame) {
            Frame(dt);
            for (size_t i = 0; i < sfx->m_sources.size(); ++i) {
                if (seen[i] || !sfx->m_sources[i]->IsPlaying()) continue;
                seen[i] = true;
                // The time is the start of the frame just run. A clip heard after the first frame
                // counts as 0 s, and one first heard after frame 21 as 20 * 0.05 = 1.0 s.
                starts.push_back({sfx->m_sources[i]->GetAudioName(), (frame - 1) * dt});
            }
        }
        return starts;
    }
};

}  // namespace

TEST(BlocksGameSfxController, EachEventPlaysItsClipOnceAfterItsDelay) {
    SeededRandom seeded;
    struct Case {
        const char* what;
        std::function<void(Controller&)> call;
        std::vector<std::pair<std::string, float>> starts;  // clip, delay in seconds
    };
    // The expected names are spelled out instead of taken from Constants, so a changed constant
    // fails here.
    const Case cases[] = {
        {"button", [](Controller& c) { c.PlayButton(); }, {{"button", 0.0f}}},
        {"piece placed", [](Controller& c) { c.PlaySelectItemPlaced(false); }, {{"drop", 0.0f}}},
        {"bomb placed", [](Controller& c) { c.PlaySelectItemPlaced(true); }, {{"victory", 0.0f}}},
        {"snap back", [](Controller& c) { c.PlaySnapBack(); }, {{"snap_back", 0.0f}}},
        {"game over", [](Controller& c) { c.PlayGameover(0.5f); }, {{"game_over", 0.5f}}},
        {"rotation earned", [](Controller& c) { c.PlayAddRotate(); }, {{"rotate_upgrade", 0.0f}}},
        {"scoring", [](Controller& c) { c.PlayScoring(); }, {{"scoring", 1.0f}}},
        {"end score", [](Controller& c) { c.PlayEndScore(); }, {{"end_score", 0.0f}}},
        {"clock", [](Controller& c) { c.PlayClock(true); }, {{"clock", 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a rig of its own, so a clip left from one event cannot appear among the
        // starts of the next.
        GameSounds game;
        c.call(*game.controller);
        const auto starts = game.Starts();
        // The equal size rules out extra clips and keeps the index into the expected list in
        // range.
        ASSERT_EQ(starts.size(), c.starts.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i].first, c.starts[i].first);
            // The tolerance is one frame of 0.05 s plus a little for float rounding.
            EXPECT_NEAR(starts[i].second, c.starts[i].second, 0.051f);
        }
    }
}

TEST(BlocksGameSfxController, LinesAndBestScoresAddARandomVoiceLine) {
    SeededRandom seeded;
    GameSounds game;
    std::set<std::string> praise, best;
    // The seed is fixed, so the draws are the same on each run, and 200 rounds have to bring up
    // each line at least once.
    for (int i = 0; i < 200; ++i) {
        game.controller->PlayLineComplete();
        // No frame has run since the call. A player counts as busy as soon as it has its clip,
        // even while the clip waits out a delay, as both best-score sounds do.
        auto names = game.BusyNames();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], Constants::SfxLineComplete);
        praise.insert(names[1]);
        // Stopping everything frees the players; otherwise the next event would find more than two
        // names.
        game.sfx->StopAllAudio();

        game.controller->PlayHighScore();
        names = game.BusyNames();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], Constants::SfxNewHighScore);
        best.insert(names[1]);
        game.sfx->StopAllAudio();
    }
    // Comparing whole sets fails both for a line that was never drawn and for a name that is not
    // in the list.
    EXPECT_EQ(praise, std::set<std::string>(Controller::PraiseLines.begin(), Controller::PraiseLines.end()));
    EXPECT_EQ(best, std::set<std::string>(Controller::HighScoreLines.begin(), Controller::HighScoreLines.end()));

    // Both best-score sounds wait 0.2 s.
    game.controller->PlayHighScore();
    // All players were stopped at the end of the loop, so only the two sounds just requested can
    // show up.
    const auto starts = game.Starts();
    ASSERT_EQ(starts.size(), 2u);
    for (const auto& s : starts) EXPECT_NEAR(s.second, 0.2f, 0.051f) << s.first;
}

TEST(BlocksGameSfxController, TheClockStopsAtOnceAndStoppingNoClockChangesNothing) {
    SeededRandom seeded;
    GameSounds game;
    game.controller->PlayButton();
    game.controller->PlayClock(false);  // none plays
    EXPECT_EQ(game.BusyNames(), std::vector<std::string>{"button"});
    game.controller->PlayClock(true);
    // Half a second is well within the 2 s clips, so neither sound ends by itself and the clock
    // can only go silent through the call below.
    game.Run(0.5f, 0.05f);
    EXPECT_TRUE(game.sfx->IsSoundPlaying("clock"));
    game.controller->PlayClock(false);
    // Read without running another frame: the clock must be gone at once, while the button clip
    // plays on.
    EXPECT_EQ(game.BusyNames(), std::vector<std::string>{"button"});
}

TEST(BlocksGameSfxController, SilentNotBrokenWithoutSoundOrSetUp) {
    // This controller was never given an sfx object, so its calls have nothing to play through.
    // There is nothing to compare; the check is that they return.
    Controller bare;  // never initialised
    bare.PlayButton();
    bare.PlayLineComplete();
    bare.PlayHighScore();
    bare.PlayClock(true);
    bare.PlayClock(false);

    // A game whose audio output is missing: no clips, every call is dropped.
    AudioRig rig(Clips(1.0f), {}, 2);
    // The output is taken away before Init, so the rig sets itself up without one.
    rig.world.GetServices().audio = nullptr;
    rig.Init();
    Controller* c = rig.world.CreateObject("game")->AddComponent<Controller>();
    c->InitGameSfxController(nullptr, rig.sfx);
    c->PlayLineComplete();
    c->PlayGameover(0.0f);
    rig.Run(1.0f, 0.1f);
    EXPECT_EQ(rig.Busy(), 0);
}

TEST(BlocksGameSfxController, TheGeneratedClipsCarryEveryName) {
    const std::filesystem::path sounds = std::filesystem::path(Platform::AssetRoot()) / "sounds";
    // Without the folder the check of each name would fail separately, so the test stops here with
    // one message.
    ASSERT_TRUE(std::filesystem::is_directory(sounds)) << sounds << " (the asset build makes it)";
    Platform::AudioOutput out;
    std::set<std::string> have;
    for (const Platform::SoundClip* clip : out.LoadFolder(sounds.string())) {
        // Names are collected in a set first, because the folder may hold clips the game does not
        // ask for; only a missing name is an error.
        have.insert(clip->name);
        // A clip of zero length would carry the right name and still play nothing.
        EXPECT_GT(clip->length, 0.0f) << clip->name;
    }
    for (const std::string& name : GameSoundNames()) EXPECT_TRUE(have.count(name)) << name;
}
