// The game save file "blocksdata.txt": its exact bytes, old and future versions,
// damaged files, failed writes, and bounds of the per-mode lookups.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/SocketFile.h"
#include "support/PersistenceRig.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using Quillon::Serialization::GamePersisters;
using TestSupport::FileSizeLimit;
using TestSupport::ListFolder;
using TestSupport::LogCapture;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

namespace {

// The exact bytes of a new player's save: five zero bests and five open tutorials, one entry per
// mode, with no white space. The tests compare it as text, so key order and spacing count. It is
// also what every reset to a fresh file must produce.
const std::string kNewPlayer =
    R"({"high":[0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[true,true,true,true,true]})";

// A persistence system with the game's persister under it, on a data folder.
class SaveFileTest : public ::testing::Test, protected TestSupport::PersistenceRig {
protected:
    // Starts the system as the engine would; returns the persister.
    BlocksPersister* Start() {
        // StartWith hands back one pointer for each type named, here a tuple of one, which is
        // unpacked into the field. A later Start replaces the pointer.
        std::tie(persister) = StartWith<BlocksPersister>();
        return persister;
    }
    // Built on tmp, whatever folder the file layer currently points at. Tests that call
    // SetDataFolder have to build their own path, and OnDisk would read the wrong file for them.
    std::string Path() const { return tmp / Constants::SavedFileName; }
    std::string OnDisk() const { return ReadText(Path()); }

    using SceneObject = Platform::SceneObject;
    // Belongs to the running system. It must not be used once that system's object has been
    // destroyed.
    BlocksPersister* persister = nullptr;
};

}  // namespace

// An empty folder is the new player's case: the start itself writes the file, before any save is
// asked for, and a missing file is logged as news and not as an error.
TEST_F(SaveFileTest, NewPlayerGetsTheExactFileAndTheLogLine) {
    LogCapture log;
    BlocksPersister* p = Start();
    EXPECT_TRUE(log.Has("data doesnt exist, create new"));
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(OnDisk(), kNewPlayer);
    EXPECT_EQ(p->GetPath(), Path());
    EXPECT_EQ(p->GameIndex(), 0);
    // Walks the modes by the game's own name list, so a mode added there without a default best
    // and flag shows up here.
    for (int i = 0; i < static_cast<int>(Constants::GameName.size()); ++i) {
        p->SetGameIndex(i);
        EXPECT_EQ(p->HighScore(), 0) << i;
        EXPECT_TRUE(p->NeedTutorial()) << i;
    }
    EXPECT_TRUE(p->Data().sfx);
    EXPECT_TRUE(p->Data().bgm);
    // The whole folder is listed to show that creating the file leaves no temporary or set-aside
    // file next to it.
    EXPECT_EQ(ListFolder(tmp.Path()), "blocksdata.txt");
}

TEST_F(SaveFileTest, BestScoreAndTutorialFlagsReachTheFileOnlyAtSaveAll) {
    BlocksPersister* p = Start();
    // The index chooses which entry of both lists the next calls touch: with 2, the 340 and the
    // false land in the third place of "high" and "needTutorial".
    p->SetGameIndex(2);
    p->SetHighScore(340);
    p->SetNeedTutorial(false);
    EXPECT_EQ(OnDisk(), kNewPlayer);  // setters never write
    ASSERT_TRUE(system->SaveAll());
    EXPECT_EQ(OnDisk(), R"({"high":[0,0,340,0,0],"sfx":true,"bgm":true,"needTutorial":[true,true,false,true,true]})");

    // The next start reads it back, with the index at 0 again.
    world.Destroy(system->Object());
    // A frame is run between the destroy and the second start, so that the old system is gone
    // before a new one opens the same file.
    world.Frame(0.0f);
    BlocksPersister* again = Start();
    // The chosen index is not one of the four stored keys, so it starts at 0 again; the 340 can be
    // seen once index 2 is chosen.
    EXPECT_EQ(again->GameIndex(), 0);
    EXPECT_EQ(again->HighScore(), 0);
    again->SetGameIndex(2);
    EXPECT_EQ(again->HighScore(), 340);
    EXPECT_FALSE(again->NeedTutorial());
}

// Both lists are brought to one length, the greatest of the mode count (five), the stored bests
// and the stored flags. With six bests and one flag, five flags are added and both end with six.
// Added bests are 0 and added flags are true, so a mode the file did not know still gets its
// tutorial.
TEST_F(SaveFileTest, OldAndFutureFilesAreExtendedNeverShortened) {
    struct Case {
        const char* name;
        std::string stored;
        // What the file holds after the start alone; no SaveAll is called, so the extended form is
        // written back while loading.
        std::string after;
    };
    const Case cases[] = {
        {"three modes",
         R"({"high":[50,60,70],"sfx":true,"bgm":false,"needTutorial":[false,false,true]})",
         R"({"high":[50,60,70,0,0],"sfx":true,"bgm":false,"needTutorial":[false,false,true,true,true]})"},
        {"unchanged", kNewPlayer, kNewPlayer},
        {"seven modes from a later version",
         R"({"high":[1,2,3,4,5,6,7],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false,false,true]})",
         R"({"high":[1,2,3,4,5,6,7],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false,false,true]})"},
        {"tutorial list shorter",
         R"({"high":[9,9,9,9,9,9],"sfx":true,"bgm":true,"needTutorial":[false]})",
         R"({"high":[9,9,9,9,9,9],"sfx":true,"bgm":true,"needTutorial":[false,true,true,true,true,true]})"},
        {"best scores shorter",
         R"({"high":[9],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false,false]})",
         R"({"high":[9,0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false,false]})"},
        {"empty lists", R"({"high":[],"sfx":true,"bgm":true,"needTutorial":[]})", kNewPlayer},
        {"negative bests read as 0",
         R"({"high":[-5,10,-2147483648,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})",
         R"({"high":[0,10,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})"},
        {"white space and other key order",
         "{ \"bgm\" : false ,\n \"needTutorial\":[true], \"high\" : [ 1 , 2 , 3 , 4 , 5 ] , \"sfx\":true}\n",
         R"({"high":[1,2,3,4,5],"sfx":true,"bgm":false,"needTutorial":[true,true,true,true,true]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The folder has to be set before Start, which looks for the save there. A new folder for
        // each case keeps one case's files out of the next one's listing.
        files.SetDataFolder(folder.Path());
        WriteText(folder / Constants::SavedFileName, c.stored);
        LogCapture log;
        Start();
        EXPECT_EQ(ReadText(folder / Constants::SavedFileName), c.after);
        // An extended file counts as loaded: it must take neither the new-player path nor the
        // error log.
        EXPECT_FALSE(log.Has("data doesnt exist, create new"));
        EXPECT_EQ(log.Errors(), 0);
        EXPECT_EQ(ListFolder(folder.Path()), "blocksdata.txt");
    }
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAsideAndAFreshOneMade) {
    // Each entry fails in its own way: no JSON, a list at the top, a wrong type, a fraction, a
    // best above the 32-bit limit of 2147483647, numbers in place of flags, a byte order mark, and
    // wrong sets of keys.
    const std::string cases[] = {
        "not json", "[0,0,0,0,0]", R"({"high":"lots"})", R"({"high":[1,2.5]})", R"({"sfx":"yes"})",
        R"({"high":[99999999999]})", R"({"needTutorial":[1,0]})", "\xEF\xBB\xBF{",
        // D37: a key too many or too few is damage, not a record of defaults.
        "{}", R"({"coins":12,"high":[5,6,7,8,9],"sfx":true,"bgm":true,"needTutorial":[true,true,true,true,true]})",
        R"({"high":[5,6,7,8,9],"sfx":true,"needTutorial":[true,true,true,true,true]})",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        TempFolder folder;
        files.SetDataFolder(folder.Path());
        WriteText(folder / Constants::SavedFileName, bytes);
        LogCapture log;
        BlocksPersister* p = Start();
        // The damaged bytes must survive unchanged under the .bad name, so the move aside has to
        // come before the fresh file is written over the old name.
        EXPECT_EQ(ReadText(folder / "blocksdata.txt.bad"), bytes);
        EXPECT_EQ(ReadText(folder / Constants::SavedFileName), kNewPlayer);
        EXPECT_TRUE(log.Has("data doesnt exist, create new"));
        EXPECT_TRUE(log.HasPart("blocksdata.txt.bad"));
        // Two of the damaged files hold a readable best of 5 for this mode. Reading 0 shows that
        // nothing is taken over from a refused file.
        EXPECT_EQ(p->HighScore(), 0);
    }
}

TEST_F(SaveFileTest, ASaveCutAtAnyByteLoadsOrIsKeptAside) {
    const std::string full =
        R"({"high":[120,45,0,9,0],"sfx":false,"bgm":true,"needTutorial":[false,true,true,true,true]})";
    // Runs from 0, an empty file, up to and including the full length. The closing brace is the
    // last byte, so every shorter piece is incomplete JSON and must be refused. An empty file is
    // treated as damage too, not as a missing save.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        TempFolder folder;
        files.SetDataFolder(folder.Path());
        const std::string stored = full.substr(0, cut);
        WriteText(folder / Constants::SavedFileName, stored);
        LogCapture log;
        BlocksPersister* p = Start();
        if (cut == full.size()) {
            EXPECT_EQ(p->HighScore(), 120);
            EXPECT_EQ(ReadText(folder / Constants::SavedFileName), full);
            EXPECT_EQ(ListFolder(folder.Path()), "blocksdata.txt");
        } else {
            // Nothing of the old bytes is lost: they sit beside the fresh file.
            EXPECT_EQ(ReadText(folder / "blocksdata.txt.bad"), stored);
            EXPECT_EQ(ReadText(folder / Constants::SavedFileName), kNewPlayer);
            EXPECT_EQ(ListFolder(folder.Path()), "blocksdata.txt blocksdata.txt.bad");
        }
    }
}

TEST_F(SaveFileTest, ASaveThatCannotBeReadIsLeftAloneAndTheGamePlaysFromMemory) {
    // Opening fails (for root too) though the bytes may be fine: no reset over them.
    const TestSupport::SocketFile socket(Path());
    // Without the socket the path would be empty and the start would simply create a new save, so
    // the rest would test something else.
    ASSERT_TRUE(socket.Made());
    LogCapture log;
    BlocksPersister* p = Start();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.HasPart("left as it is"));
    p->SetHighScore(90);
    EXPECT_EQ(p->HighScore(), 90);
    // Saving has to fail as well, or the defaults in memory would replace a save that might still
    // be good. The socket check below would notice a replacement by rename.
    EXPECT_FALSE(system->SaveAll());
    EXPECT_TRUE(std::filesystem::is_socket(Path()));
    EXPECT_EQ(ListFolder(tmp.Path()), "blocksdata.txt");
}

TEST_F(SaveFileTest, AFailedWriteIsLoggedAndKeepsTheOldFileAndTheGame) {
    BlocksPersister* p = Start();
    p->SetHighScore(77);
    ASSERT_TRUE(system->SaveAll());
    // These bytes hold 77. Finding them again after the failed save shows that the new text is not
    // written straight over the old file.
    const std::string before = OnDisk();

    p->SetHighScore(500);
    LogCapture log;
    {
        // Sixteen bytes are far fewer than the save needs, so the write stops partway. The limit
        // ends with this block, before the later save that has to succeed.
        FileSizeLimit limit(16);  // the disk fills up in the middle of the write
        EXPECT_FALSE(system->SaveAll());
    }
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.HasPart(Path()));
    EXPECT_EQ(OnDisk(), before);
    // The half-written file must be cleaned up, not left beside the good one.
    EXPECT_EQ(ListFolder(tmp.Path()), "blocksdata.txt");
    EXPECT_EQ(p->HighScore(), 500);  // the game goes on with it

    // Once there is room again the next save writes it.
    ASSERT_TRUE(system->SaveAll());
    EXPECT_EQ(OnDisk(), R"({"high":[500,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[true,true,true,true,true]})");
}

TEST_F(SaveFileTest, AReadOnlyFolderIsLoggedAndTheOldFileStays) {
    BlocksPersister* p = Start();
    p->SetHighScore(10);
    ASSERT_TRUE(system->SaveAll());
    const std::string before = OnDisk();
    // Mode 0555 stops entries from being created or renamed in the folder, though an existing file
    // could still be written in place. The mode is put back on both ways out, so that the folder
    // can be emptied again.
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0555), 0);
    // Root ignores permission bits, so the test first asks whether the folder is still writable
    // for this user.
    if (::access(tmp.Path().c_str(), W_OK) == 0) {
        ::chmod(tmp.Path().c_str(), 0755);
        GTEST_SKIP() << "permissions do not stop this user; the full-disk test covers the failure";
    }
    p->SetHighScore(20);
    LogCapture log;
    EXPECT_FALSE(system->SaveAll());
    ::chmod(tmp.Path().c_str(), 0755);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(OnDisk(), before);
    EXPECT_EQ(p->HighScore(), 20);
}

TEST_F(SaveFileTest, AnUnusableDataFolderLeavesAPlayableGame) {
    WriteText(tmp / "blocker", "a file where the folder should be");
    // A folder cannot be made beneath a regular file, whoever the user is, so unlike the
    // permission test this one needs no skip.
    files.SetDataFolder(tmp / "blocker/data");
    LogCapture log;
    BlocksPersister* p = Start();
    EXPECT_TRUE(log.Has("data doesnt exist, create new"));
    EXPECT_EQ(log.Errors(), 1);  // the write of the fresh file
    EXPECT_EQ(p->HighScore(), 0);
    p->SetHighScore(30);
    EXPECT_EQ(p->HighScore(), 30);
    EXPECT_EQ(ReadText(tmp / "blocker"), "a file where the folder should be");
}

TEST_F(SaveFileTest, LookupsOutsideTheModesAreBoundsChecked) {
    BlocksPersister* p = Start();
    // One below the first index, the first one past the five modes, and one far outside.
    for (int index : {-1, 5, 1000}) {
        SCOPED_TRACE(index);
        p->SetGameIndex(index);
        EXPECT_EQ(p->HighScore(), 0);
        EXPECT_TRUE(p->NeedTutorial());
        // Capturing starts after the two reads, so the two errors counted are those of the
        // setters, one each.
        LogCapture log;
        p->SetHighScore(9);
        p->SetNeedTutorial(false);
        EXPECT_EQ(log.Errors(), 2);
    }
    // The refused setters must neither change an entry nor lengthen a list, which the saved bytes
    // would show.
    system->SaveAll();
    EXPECT_EQ(OnDisk(), kNewPlayer);
}

TEST_F(SaveFileTest, AnUninitialisedPersisterReadsDefaults) {
    BlocksPersister p;
    EXPECT_EQ(p.HighScore(), 0);
    EXPECT_TRUE(p.NeedTutorial());
    EXPECT_EQ(p.GetPath(), "");  // not on a scene object: no data folder
}

TEST_F(SaveFileTest, GameCodeReachesThePersisterThroughTheEngine) {
    using Quillon::Core::QuillonEngine;
    SceneObject* tpl = world.CreateObject("persistence-template");
    tpl->SetActive(false);
    tpl->AddComponent<GamePersisters>();
    tpl->AddChild("blocks")->AddComponent<BlocksPersister>();

    SceneObject* engineObj = world.CreateObject("engine");
    auto* engine = engineObj->AddComponent<QuillonEngine>();
    // The templates are listed before CreatePass, because the engine is asked for its system
    // straight afterwards.
    engine->m_systemTemplates = {tpl};
    world.CreatePass(engineObj);
    ASSERT_EQ(QuillonEngine::Instance(), engine);

    auto* persisters = engine->GetSystem<GamePersisters>();
    ASSERT_NE(persisters, nullptr);
    // The persister is found by its type although it sits on a child object and not beside
    // GamePersisters itself.
    BlocksPersister* p = persisters->GetPersister<BlocksPersister>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(OnDisk(), kNewPlayer);
    p->SetHighScore(5);
    persisters->SaveAll();
    EXPECT_EQ(OnDisk(), R"({"high":[5,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[true,true,true,true,true]})");
    world.Destroy(engineObj);
    world.Frame(0.0f);
    // The instance is global to the test program, so it has to be cleared for the tests that
    // follow.
    EXPECT_EQ(QuillonEngine::Instance(), nullptr);
}
