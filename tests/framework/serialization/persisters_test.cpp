// The persister registry and the JSON file serializer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/serialization/GamePersisters.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/SocketFile.h"
#include "support/TempFolder.h"

using namespace Quillon::Serialization;
using Platform::Component;
using Platform::Files;
using Platform::SceneObject;
using Platform::World;
using TestSupport::ListFolder;
using TestSupport::LogCapture;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

namespace {

// Visit names each member once for whatever visitor is passed in, so the same template serves
// saving and loading. Its order is the order of the saved text: text first, then count, as in
// {"text":"hi","count":3}. Swapping the two lines would break the exact comparison in the save
// test.
struct Note {
    std::string text;
    int count = 0;
    template <class V> void Visit(V& v) {
        v("text", text);
        v("count", count);
    }
};

// Points at the running fixture's list and is null outside a test. The recorders use it unchecked,
// so a persister callback may run only between SetUp and TearDown.
std::vector<std::string>* g_calls = nullptr;

// Self is passed on to Component, which makes PersisterA and PersisterB separate component types
// that GetPersister can tell apart although they share this body.
template <class Self>
struct Recording : Component<Self>, IPersister {
    // Read when a callback runs, so a test can set it after AddComponent as long as it does so
    // before InitSystem.
    std::string tag;
    // Returned only after the call is logged, so a failing save still shows up in the list.
    bool saveResult = true;
    // Stays null until StartPersister runs; kept only to compare addresses, not owned.
    GamePersisters* started = nullptr;
    bool Save(IDataSerializer&) override {
        g_calls->push_back(tag + ".save");
        return saveResult;
    }
    void Reset(IDataSerializer&) override { g_calls->push_back(tag + ".reset"); }
    void Init(IDataSerializer&) override { g_calls->push_back(tag + ".init"); }
    void StartPersister(GamePersisters& p) override {
        g_calls->push_back(tag + ".start");
        started = &p;
    }
};
struct PersisterA : Recording<PersisterA> {};
struct PersisterB : Recording<PersisterB> {};
// Has no IPersister base, so gathering must pass over it and GetPersister must give null for it
// even though the component is present.
struct NotAPersister : Component<NotAPersister> {};

class PersistersTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    World world;
};

}  // namespace

// The order wanted is depth first: an object, then its children, then its next sibling. The
// components are added as hidden, first, second, so a registry that followed the order of adding
// would fail.
TEST_F(PersistersTest, GathersInHierarchyOrderInactiveIncludedThenInitsThenStarts) {
    SceneObject* root = world.CreateObject("persistence");
    GamePersisters* sys = root->AddComponent<GamePersisters>();
    SceneObject* first = root->AddChild("first");
    SceneObject* hidden = first->AddChild("hidden");
    hidden->SetActive(false);
    SceneObject* second = root->AddChild("second");
    second->AddComponent<NotAPersister>();
    auto* b = hidden->AddComponent<PersisterB>();
    b->tag = "hidden";
    auto* a = first->AddComponent<PersisterA>();
    a->tag = "first";
    auto* c = second->AddComponent<PersisterA>();
    c->tag = "second";

    sys->InitSystem();
    // The three inits come before the first start, so a persister can rely on the others being
    // initialised by the time it is started.
    const std::vector<std::string> want = {"first.init", "hidden.init", "second.init",
                                           "first.start", "hidden.start", "second.start"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(a->started, sys);

    EXPECT_EQ(sys->GetPersister<PersisterA>(), a);  // the first of two
    EXPECT_EQ(sys->GetPersister<PersisterB>(), b);
    EXPECT_EQ(sys->GetPersister<NotAPersister>(), nullptr);

    // Drops the init and start entries, so the next comparison sees only saves and resets.
    calls.clear();
    // The failing persister is the middle one: "second.save" after it proves that the loop goes
    // on, while the false result proves that the failure is not lost.
    b->saveResult = false;
    EXPECT_FALSE(sys->SaveAll());  // one failure does not stop the others
    sys->ResetPersisters();
    const std::vector<std::string> after = {"first.save", "hidden.save", "second.save",
                                            "first.reset", "hidden.reset", "second.reset"};
    EXPECT_EQ(calls, after);
}

TEST_F(PersistersTest, PausingSavesEveryPersisterResumingDoesNot) {
    SceneObject* root = world.CreateObject("persistence");
    GamePersisters* sys = root->AddComponent<GamePersisters>();
    // This persister sits on the same object as the registry, the other on a child; both places
    // must be gathered.
    root->AddComponent<PersisterA>()->tag = "a";
    root->AddChild("child")->AddComponent<PersisterB>()->tag = "b";
    sys->InitSystem();
    calls.clear();
    sys->OnApplicationPause(true);
    // Would add two more entries if resuming saved as well, since the list is not cleared in
    // between.
    sys->OnApplicationPause(false);
    const std::vector<std::string> want = {"a.save", "b.save"};
    EXPECT_EQ(calls, want);
}

TEST_F(PersistersTest, NoPersistersIsFine) {
    GamePersisters* sys = world.CreateObject("persistence")->AddComponent<GamePersisters>();
    sys->InitSystem();
    // With nothing to save nothing has failed, so the result is true.
    EXPECT_TRUE(sys->SaveAll());
    EXPECT_EQ(sys->GetPersister<PersisterA>(), nullptr);
}

TEST(JsonDataSerializer, SavesCompactTextAndLoadsItBack) {
    TempFolder tmp;
    JsonDataSerializer s;
    const std::string path = tmp / "note.txt";
    EXPECT_FALSE(s.Exists(path));
    EXPECT_FALSE(s.Load<Note>(path));  // missing: none, and nothing set aside

    ASSERT_TRUE(s.Save(Note{"hi", 3}, path));
    // Compares the exact bytes: no spaces or line breaks, and the keys in Visit order.
    EXPECT_EQ(ReadText(path), R"({"text":"hi","count":3})");
    const auto back = s.Load<Note>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "hi");
    EXPECT_EQ(back->count, 3);

    s.Delete(path);
    s.Delete(path);  // twice is no error
    EXPECT_FALSE(s.Exists(path));
    // Neither the save, the load nor the two deletes may leave a helper file or a .bad copy in the
    // folder.
    EXPECT_EQ(ListFolder(tmp.Path()), "");
}

TEST(JsonDataSerializer, UnreadableFilesAreKeptAsideAndCountAsMissing) {
    // Among these are text cut off after a colon, an array where an object is needed, a word for a
    // number, 1e12, which is beyond a 32-bit int, and bytes that cannot occur in UTF-8. The wrong
    // types must fail the whole load rather than leave count at its default.
    const std::string cases[] = {"", "{\"text\":", "[1,2]", R"({"count":"many"})", R"({"count":1e12})", "\xFF\xFE"};
    for (const std::string& bytes : cases) {
        // A new folder for each case keeps the name note.txt.bad free; in a shared one the second
        // case would end up under a numbered name.
        TempFolder tmp;
        JsonDataSerializer s;
        const std::string path = tmp / "note.txt";
        WriteText(path, bytes);
        LogCapture log;
        EXPECT_FALSE(s.Load<Note>(path)) << bytes;
        EXPECT_EQ(log.Errors(), 1) << bytes;
        EXPECT_TRUE(log.HasPart("kept as " + path + ".bad")) << bytes;
        EXPECT_EQ(ReadText(path + ".bad"), bytes);
        // The file was moved, not copied: its old name is gone.
        EXPECT_EQ(ListFolder(tmp.Path()), "note.txt.bad");
    }
}

TEST(JsonDataSerializer, AFolderFifoOrHugeFileInTheFilesPlaceIsSetAsideToo) {
    TempFolder tmp;
    JsonDataSerializer s;
    std::filesystem::create_directories(tmp / "note.txt");
    LogCapture log;
    EXPECT_FALSE(s.Load<Note>(tmp / "note.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "note.txt.bad"));
    // Moving the folder away frees the name, so the save can create an ordinary file there.
    EXPECT_TRUE(s.Save(Note{}, tmp / "note.txt"));

    TempFolder other;
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang this test.
    ASSERT_EQ(::mkfifo((other / "fifo.txt").c_str(), 0600), 0);
    EXPECT_FALSE(s.Load<Note>(other / "fifo.txt"));  // at once, not waiting for a writer
    EXPECT_TRUE(std::filesystem::is_fifo(other / "fifo.txt.bad"));
    WriteText(other / "big.txt", "{}");
    // The cast comes first because 100 << 30 does not fit a 32-bit int. The size must be checked
    // before the content is read, or the load would try to take in 100 GiB.
    std::filesystem::resize_file(other / "big.txt", std::uintmax_t(100) << 30);  // sparse 100 GiB
    EXPECT_FALSE(s.Load<Note>(other / "big.txt"));
    EXPECT_TRUE(Files::Exists(other / "big.txt.bad"));
    EXPECT_TRUE(log.HasPart("larger than"));
}

TEST(JsonDataSerializer, ASecondUnreadableFileNeverReplacesTheFirstRescueCopy) {
    TempFolder tmp;
    const std::string path = tmp / "note.txt";
    // A new serializer in each round has no memory of earlier rescues, so the free name must be
    // found from the disk: .bad, then .bad.1, then .bad.2.
    for (const char* bytes : {"{first", "{second", "{third"}) {
        WriteText(path, bytes);
        JsonDataSerializer s;  // a run each
        LogCapture log;
        EXPECT_FALSE(s.Load<Note>(path));
        EXPECT_EQ(log.Errors(), 1);
    }
    EXPECT_EQ(ReadText(path + ".bad"), "{first");
    EXPECT_EQ(ReadText(path + ".bad.1"), "{second");
    EXPECT_EQ(ReadText(path + ".bad.2"), "{third");
}

// Content that was read and found bad is moved aside, but a file that could not be read may still
// be good. It therefore stays in place, and saving to that path is refused so that it is not lost.
TEST(JsonDataSerializer, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
    TempFolder tmp;
    // A socket fails to open for everyone, root included: no content was seen.
    const TestSupport::SocketFile socket(tmp / "note.txt");
    ASSERT_TRUE(socket.Made());
    JsonDataSerializer s;
    LogCapture log;
    EXPECT_FALSE(s.Load<Note>(tmp / "note.txt"));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.HasPart("left as it is"));
    EXPECT_FALSE(s.Save(Note{"later", 1}, tmp / "note.txt"));
    EXPECT_TRUE(std::filesystem::is_socket(tmp / "note.txt"));
    EXPECT_EQ(ListFolder(tmp.Path()), "note.txt");
    EXPECT_TRUE(s.Save(Note{}, tmp / "other.txt"));  // other files save as usual

    // A file without read permission (and a folder where nothing can be moved aside).
    WriteText(tmp / "locked.txt", R"({"count":7})");
    ::chmod((tmp / "locked.txt").c_str(), 0);
    // Root can read the file whatever its mode, so neither the rest of this part nor the sealed
    // folder below would prove anything.
    if (::access((tmp / "locked.txt").c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not stop this user";
    EXPECT_FALSE(s.Load<Note>(tmp / "locked.txt"));
    EXPECT_FALSE(s.Save(Note{}, tmp / "locked.txt"));
    ::chmod((tmp / "locked.txt").c_str(), 0644);
    EXPECT_EQ(ReadText(tmp / "locked.txt"), R"({"count":7})");

    // Here the file itself can be read and is bad, but renaming it needs write permission on the
    // folder. As the rescue fails, the save must fail too, or the only copy would be overwritten.
    TempFolder sealed;
    WriteText(sealed / "note.txt", "{bad");
    ::chmod(sealed.Path().c_str(), 0555);
    JsonDataSerializer fresh;
    EXPECT_FALSE(fresh.Load<Note>(sealed / "note.txt"));
    EXPECT_FALSE(fresh.Save(Note{}, sealed / "note.txt"));
    ::chmod(sealed.Path().c_str(), 0755);
    EXPECT_EQ(ReadText(sealed / "note.txt"), "{bad");
}

TEST(JsonDataSerializer, ALinkIsSetAsideNeverReadThroughOrWrittenThrough) {
    TempFolder tmp, elsewhere;
    // The target holds a valid Note, so a load that followed the link would succeed and the test
    // would notice.
    WriteText(elsewhere / "secret.txt", R"({"text":"not the game's","count":1})");
    ASSERT_EQ(::symlink((elsewhere / "secret.txt").c_str(), (tmp / "note.txt").c_str()), 0);
    JsonDataSerializer s;
    LogCapture log;
    EXPECT_FALSE(s.Load<Note>(tmp / "note.txt"));
    EXPECT_TRUE(log.HasPart("a symbolic link"));
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "note.txt.bad"));  // the link itself, moved aside
    // Writes a new regular file where the link was; the target's text is checked afterwards to
    // show that nothing went through.
    EXPECT_TRUE(s.Save(Note{"ours", 2}, tmp / "note.txt"));
    EXPECT_FALSE(std::filesystem::is_symlink(tmp / "note.txt"));
    EXPECT_EQ(ReadText(elsewhere / "secret.txt"), R"({"text":"not the game's","count":1})");
}

TEST(JsonDataSerializer, NoPathNeverTouchesTheDisk) {
    JsonDataSerializer s;
    LogCapture log;
    EXPECT_FALSE(s.Save(Note{}, ""));
    // Counted straight after the save, so the one error belongs to Save; whether Load logs is left
    // open.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_FALSE(s.Load<Note>(""));
    EXPECT_FALSE(s.Exists(""));
}
