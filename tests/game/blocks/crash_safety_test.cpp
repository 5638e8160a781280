// A process that saves again and again, killed with SIGKILL at many moments: the save
// always loads as it is (nothing set aside, nothing reset), a best never goes back,
// and what a cut write leaves behind is only our temporary file, removed at start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using Quillon::Serialization::GamePersisters;

namespace {

// The game's persistence on a data folder, started as a run starts it.
struct SaveRig {
    explicit SaveRig(const std::string& folder) : files(folder) {
        world.GetServices().files = &files;
        Platform::SceneObject* root = world.CreateObject("persistence");
        system = root->AddComponent<GamePersisters>();
        persister = root->AddChild("blocks")->AddComponent<BlocksPersister>();
        system->InitSystem();
    }
    Platform::Files files;
    Platform::World world;
    GamePersisters* system = nullptr;
    BlocksPersister* persister = nullptr;
};

// The child: load, then better the best and flip a tutorial flag, saving each time, until killed.
[[noreturn]] void SaveUntilKilled(const std::string& folder) {
    SaveRig rig(folder);
    for (;;) {
        rig.persister->SetHighScore(rig.persister->HighScore() + 1);
        rig.persister->SetNeedTutorial(!rig.persister->NeedTutorial());
        rig.system->SaveAll();
    }
}

}  // namespace

TEST(CrashSafety, ASaveKilledAtAnyMomentLoadsAndItsBestNeverGoesBack) {
    TestSupport::TempFolder tmp;
    const std::string save = tmp / Constants::SavedFileName;
    std::mt19937 delays(17);  // the same moments on every run
    constexpr int kKills = 200;
    int best = 0, cutWrites = 0, loads = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveUntilKilled(tmp.Path());
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + delays() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own";

        cutWrites += Platform::Files::RemoveStaleTemporaries(tmp.Path());
        const bool existed = Platform::Files::Exists(save);
        TestSupport::LogCapture log;
        SaveRig next(tmp.Path());
        EXPECT_EQ(log.Errors(), 0);
        if (existed) {
            EXPECT_FALSE(log.Has("data doesnt exist, create new"));
            ++loads;
        }
        EXPECT_FALSE(Platform::Files::Exists(save + ".bad"));
        EXPECT_GE(next.persister->HighScore(), best);
        best = next.persister->HighScore();
        EXPECT_EQ(TestSupport::ListFolder(tmp.Path()), Constants::SavedFileName);
    }
    // The kills landed while saving: bests were written and writes were cut.
    EXPECT_GT(best, 0);
    EXPECT_GT(cutWrites, 0);
    EXPECT_GT(loads, kKills / 2);
    RecordProperty("kills", kKills);
    RecordProperty("cut_writes", cutWrites);
    RecordProperty("final_best", best);
    std::printf("%d kills: %d cut mid-write, %d loads, best %d\n", kKills, cutWrites, loads, best);
}
