// Stopping the game saves it: the end of a run, SIGTERM and SIGINT, in a window and
// headless. The best reached mid-game is on disk afterwards, not only after a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "scenes/SceneRig.h"
#include "support/RunProgram.h"
#include "support/Spawn.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using TestSupport::ReadText;
using TestSupport::TempFolder;

json ReadJson(const std::string& path) { return json::parse(ReadText(path), nullptr, false); }

// The best of the Glitter mode (game index 2) in the save file.
int SavedBest(const std::string& dataFolder) {
    const json save = ReadJson(dataFolder + "/blocksdata.txt");
    return save.is_object() && save["high"].is_array() && save["high"].size() > 2 ? save["high"][2].get<int>() : -1;
}

TEST(Quit, ThePauseNotificationAndTheQuitSaveEverything) {
    SceneTest::SceneRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    rig.Seconds(1);
    Fernwick::Blocks::BlocksPersister* p = rig.Persister();
    ASSERT_NE(p, nullptr);
    p->SetHighScore(1234);  // as a line cleared mid-game would
    rig.app->Core().SetPaused(true);  // the window lost focus or was minimised
    EXPECT_EQ(SavedBest(rig.data.Path()), 1234);
    rig.app->Core().SetPaused(false);
    p->SetHighScore(1500);
    rig.app->Core().Quit();
    EXPECT_EQ(SavedBest(rig.data.Path()), 1500);
}

TEST(Quit, TheEndOfARunSavesTheBestReachedMidGame) {
    TempFolder tmp;
    // 600 frames: well into the first game, before any game over or restart.
    const TestSupport::ProgramRun r = TestSupport::RunProgram(
        "tessalune", "--headless --frames 600 --seed 2 --autoplay --scene Glitter --data-dir '" + tmp.Path() +
                         "/data' --dump-state '" + tmp.Path() + "/state.json'");
    ASSERT_EQ(r.code, 0) << r.out;
    const int best = ReadJson(tmp / "state.json")["best"].get<int>();
    EXPECT_GT(best, 0);
    EXPECT_EQ(SavedBest(tmp / "data"), best);
}

TEST(Quit, SigtermAndSigintSaveAndExitCleanlyInAWindowAndHeadless) {
    for (const bool headless : {true, false})
        for (const int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(headless ? "headless " : "window ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT"));
            TempFolder tmp;
            std::vector<std::string> args = {"--seed", "2", "--autoplay", "--scene", "Glitter", "--verbose",
                                             "--data-dir", tmp / "data", "--dump-state", tmp / "state.json"};
            if (headless) args.insert(args.end(), {"--headless", "--frames", "100000000"});  // would run for hours
            TestSupport::Child game("tessalune", args, tmp / "out.txt");
            ASSERT_TRUE(game.Running());
            // The first frame of the scene (the save file is written before it, at the
            // start); then let the bot score a little. A loaded machine can take seconds.
            for (int i = 0; i < 1500 && ReadText(tmp / "out.txt").find("first frame done") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            game.Signal(sig);
            EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0) << ReadText(tmp / "out.txt");
            const std::string out = ReadText(tmp / "out.txt");
            EXPECT_NE(out.find(sig == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT"), std::string::npos) << out;
            EXPECT_EQ(out.find("error:"), std::string::npos) << out;
            const json state = ReadJson(tmp / "state.json");
            ASSERT_TRUE(state.is_object() && state.contains("best") && state["best"].is_number()) << out;
            EXPECT_EQ(SavedBest(tmp / "data"), state["best"].get<int>());
        }
}

}  // namespace
