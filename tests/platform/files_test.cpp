// The data folder: atomic writes, failures that keep the old file, safe names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/SocketFile.h"
#include "support/TempFolder.h"

using namespace Platform;
using TestSupport::ListFolder;
using TestSupport::LogCapture;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

using TestSupport::FileSizeLimit;

// The first text is longer than the second on purpose: a write that went over the old bytes
// without shortening the file would leave "secondversion, rather long". The folder listing proves
// the other half, that nothing else stays beside the file.
TEST(Files, WriteReplacesWholeFileAndLeavesNoTemporaryFile) {
    TempFolder tmp;
    const std::string path = tmp / "save.txt";
    ASSERT_TRUE(Files::Write(path, "first version, rather long"));
    ASSERT_TRUE(Files::Write(path, "second"));
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(ListFolder(tmp.Path()), "save.txt");

    const FileRead read = Files::Read(path);
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.bytes, "second");
}

TEST(Files, WriteCreatesMissingFolders) {
    TempFolder tmp;
    const std::string path = tmp / "a/b/c/save.txt";
    // None of a, b and c exists yet, so the write has to make all three. The data is empty, and an
    // empty file still counts as present: it reads back as Ok, not as Missing.
    ASSERT_TRUE(Files::Write(path, ""));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::Read(path).status, ReadStatus::Ok);
}

TEST(Files, ReadTellsMissingFromUnreadable) {
    TempFolder tmp;
    WriteText(tmp / "plain", "x");
    ASSERT_TRUE(Files::MakeFolder(tmp / "folder"));
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);  // opened blocking, this read would never return
    // The link names itself, so following it would never reach a file.
    ASSERT_EQ(::symlink("loop", (tmp / "loop").c_str()), 0);
    ASSERT_EQ(::symlink((tmp / "plain").c_str(), (tmp / "link").c_str()), 0);
    const TestSupport::SocketFile socket(tmp / "socket");
    ASSERT_TRUE(socket.Made());
    // Sparse: 100 GiB that take no room, read as a whole file they would exhaust memory.
    for (const auto& [name, size] : {std::pair{"huge", off_t(100) << 30}, std::pair{"over", off_t(Files::kMaxReadBytes) + 1}}) {
        const int fd = ::open((tmp / name).c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Setting the length without writing gives the size at once. "over" is a single byte past
        // the cap and, with the test of a file exactly at the cap, pins the limit from both sides.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    struct Case {
        std::string path;
        ReadStatus status;
    };
    const Case cases[] = {
        {tmp / "none.txt", ReadStatus::Missing},
        {tmp / "plain/inside.txt", ReadStatus::Missing},  // parent is a file
        {tmp / "folder", ReadStatus::Invalid},
        {tmp / "fifo", ReadStatus::Invalid},
        {"/dev/zero", ReadStatus::Invalid},
        {tmp / "huge", ReadStatus::Invalid},
        {tmp / "over", ReadStatus::Invalid},
        {tmp / "loop", ReadStatus::Invalid},  // a link is not a file we read
        {tmp / "link", ReadStatus::Invalid},  // not even to a file that is fine
        {tmp / "socket", ReadStatus::Failed},  // cannot be opened: not about its content
    };
    // Each kind of refusal keeps the same contract: a reason, no bytes, and a result that converts
    // to false. A caller can test the result alone and look at the status only to tell the kinds
    // apart.
    for (const Case& c : cases) {
        const FileRead r = Files::Read(c.path);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_FALSE(r.error.empty()) << c.path;
        EXPECT_TRUE(r.bytes.empty()) << c.path;
        EXPECT_FALSE(r) << c.path;
    }
}

// The cap is inclusive: kMaxReadBytes bytes are read in full, one more is Invalid.
TEST(Files, ReadTakesAFileOfExactlyTheCap) {
    TempFolder tmp;
    WriteText(tmp / "full", std::string(Files::kMaxReadBytes, 'x'));
    const FileRead r = Files::Read(tmp / "full");
    EXPECT_EQ(r.status, ReadStatus::Ok) << r.error;
    EXPECT_EQ(r.bytes.size(), Files::kMaxReadBytes);
}

TEST(Files, RescueCopiesAreNumberedNeverOverwrittenAndBounded) {
    TempFolder tmp;
    const std::string path = tmp / "save.txt";
    // Three rounds more than are kept, so the oldest three copies (".bad", ".bad.1" and ".bad.2")
    // must have gone by the end.
    const int rescues = Files::kRescueCopies + 3;
    for (int i = 0; i < rescues; ++i) {
        WriteText(path, "bad " + std::to_string(i));
        const std::string copy = Files::MoveToRescue(path);
        // The first copy has no number and the second is ".bad.1". The number keeps climbing with
        // the round even once old copies are dropped, so a name that came free is not handed out
        // again.
        EXPECT_EQ(copy, i == 0 ? path + ".bad" : path + ".bad." + std::to_string(i));
        EXPECT_EQ(ReadText(copy), "bad " + std::to_string(i));
        EXPECT_FALSE(Files::Exists(path));
    }
    // The newest kRescueCopies stay; the oldest went first.
    std::vector<std::string> names;
    // Starts at 3, the first round whose copy survives, so the unnumbered ".bad" never belongs in
    // this list.
    for (int i = rescues - Files::kRescueCopies; i < rescues; ++i) {
        names.push_back("save.txt.bad." + std::to_string(i));
        EXPECT_EQ(ReadText(path + ".bad." + std::to_string(i)), "bad " + std::to_string(i));
    }
    // Sorted as text, not by number, because the listing is compared as one string: ".bad.10"
    // comes before ".bad.9".
    std::sort(names.begin(), names.end());
    std::string want;
    for (const std::string& n : names) want += (want.empty() ? "" : " ") + n;
    EXPECT_EQ(ListFolder(tmp.Path()), want);

    // Names that only look alike are not rescue copies and are never touched.
    TempFolder other;
    // Each name misses by one detail: a letter for the number, a leading zero, no dot before the
    // rest, another file's name in front.
    for (const char* name : {"save.txt.bad.x", "save.txt.bad.01", "save.txt.badly", "xsave.txt.bad"}) WriteText(other / name, "keep");
    WriteText(other / "save.txt", "bad");
    // The copy gets the plain ".bad", so the lookalikes did not count as earlier copies either.
    EXPECT_EQ(Files::MoveToRescue(other / "save.txt"), other / "save.txt.bad");
    EXPECT_EQ(ListFolder(other.Path()), "save.txt.bad save.txt.bad.01 save.txt.bad.x save.txt.badly xsave.txt.bad");

    LogCapture log;
    // With nothing to move the result is an empty path, which callers must check before using it
    // as a file name.
    EXPECT_EQ(Files::MoveToRescue(tmp / "none"), "");
    EXPECT_EQ(log.Errors(), 1);
}

TEST(Files, StaleTemporariesOfOurNamingAreRemoved) {
    TempFolder tmp;
    // A write killed half-way leaves "<name>.tmp." and six letters or digits.
    WriteText(tmp / "blocksdata.txt.tmp.Ab3xYz", "{\"hi");
    // An empty leftover goes as well; the name decides, not the content.
    WriteText(tmp / "rate.txt.tmp.000000", "");
    // Kept for one reason each: no suffix at all, five characters instead of six, more text after
    // the six, a hyphen among them.
    for (const char* name : {"blocksdata.txt", "notes.tmp.abcde", "notes.tmp.abcdef.txt", "x.tmp.ab-def"}) WriteText(tmp / name, "keep");
    // The name fits the pattern but it is a folder, so it stays and the count below is 2, not 3.
    ASSERT_TRUE(Files::MakeFolder(tmp / "dir.tmp.abcdef"));
    LogCapture log;
    EXPECT_EQ(Files::RemoveStaleTemporaries(tmp.Path()), 2);
    EXPECT_EQ(ListFolder(tmp.Path()), "blocksdata.txt dir.tmp.abcdef notes.tmp.abcde notes.tmp.abcdef.txt x.tmp.ab-def");
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(Files::RemoveStaleTemporaries(tmp / "no-such-folder"), 0);
}

TEST(Files, FailedWriteIsLoggedAndCreatesNothing) {
    TempFolder tmp;
    WriteText(tmp / "plain", "keep");
    LogCapture log;
    // "plain" is a file, so no folder can be made at that path and the write fails before there is
    // anywhere to put data.
    EXPECT_FALSE(Files::Write(tmp / "plain/save.txt", "data"));
    EXPECT_EQ(log.Errors(), 1);
    // The log entry has to name the full target path, not just say that a write failed.
    EXPECT_TRUE(log.HasPart(tmp / "plain/save.txt"));
    EXPECT_EQ(ReadText(tmp / "plain"), "keep");
    EXPECT_EQ(ListFolder(tmp.Path()), "plain");
}

TEST(Files, WriteOverAFolderFailsAndKeepsIt) {
    TempFolder tmp;
    ASSERT_TRUE(Files::MakeFolder(tmp / "save.txt"));
    LogCapture log;
    EXPECT_FALSE(Files::Write(tmp / "save.txt", "data"));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "save.txt"));
    EXPECT_EQ(ListFolder(tmp.Path()), "save.txt");
}

TEST(Files, WriteCutShortKeepsTheOldFileWhole) {
    TempFolder tmp;
    const std::string path = tmp / "save.txt";
    const std::string old = "{\"high\":[120,0,0,0,0]}";
    ASSERT_TRUE(Files::Write(path, old));
    LogCapture log;
    {
        // The old text is 22 bytes and the new one 64, so a writer working directly on save.txt
        // would leave 8 bytes of x. The inner braces end the limit before the checks and before
        // the write that must succeed again.
        FileSizeLimit limit(8);  // the new text runs out of room after 8 bytes
        EXPECT_FALSE(Files::Write(path, std::string(64, 'x')));
    }
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(ReadText(path), old);
    EXPECT_EQ(ListFolder(tmp.Path()), "save.txt");
    // And the next write, with room again, goes through.
    EXPECT_TRUE(Files::Write(path, "new"));
    EXPECT_EQ(ReadText(path), "new");
}

TEST(Files, WriteIntoReadOnlyFolderKeepsTheOldFile) {
    TempFolder tmp;
    const std::string path = tmp / "save.txt";
    ASSERT_TRUE(Files::Write(path, "old"));
    // This stops new names from appearing in the folder, while save.txt itself stays writable. A
    // writer that opened the old file in place would therefore succeed here and fail the test.
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0555), 0);
    // Root writes through permissions; the failure path is covered by the tests above.
    if (::access(tmp.Path().c_str(), W_OK) == 0) {
        ::chmod(tmp.Path().c_str(), 0755);
        GTEST_SKIP() << "permissions do not stop this user from writing";
    }
    LogCapture log;
    // Permissions come back right after this call, ahead of the checks, because entries can't be
    // removed from a folder without write permission.
    EXPECT_FALSE(Files::Write(path, "new"));
    ::chmod(tmp.Path().c_str(), 0755);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(ListFolder(tmp.Path()), "save.txt");
}

TEST(Files, ExistsDeleteAndMove) {
    TempFolder tmp;
    const std::string a = tmp / "a", b = tmp / "b";
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_TRUE(Files::Delete(a));  // nothing to delete is no error
    WriteText(a, "A");
    WriteText(b, "B");
    EXPECT_TRUE(Files::Exists(a));
    // The target already holds "B"; a move replaces it without asking.
    EXPECT_TRUE(Files::Move(a, b));
    EXPECT_FALSE(Files::Exists(a));
    EXPECT_EQ(ReadText(b), "A");
    EXPECT_TRUE(Files::Delete(b));
    EXPECT_FALSE(Files::Exists(b));

    LogCapture log;
    // The first move took a away. Unlike Delete, Move treats a missing source as an error and logs
    // it.
    EXPECT_FALSE(Files::Move(a, b));
    EXPECT_EQ(log.Errors(), 1);
}

TEST(Files, PathOfAcceptsOnlyPlainNames) {
    Files files("/data/app");
    EXPECT_EQ(files.PathOf("blocksdata.txt"), "/data/app/blocksdata.txt");
    EXPECT_EQ(files.PathOf("crosspromo"), "/data/app/crosspromo");
    LogCapture log;
    // The last name needs its length given, or the string would end at the NUL and become the
    // valid name "a".
    const std::string bad[] = {"", ".", "..", "a/b", "../x", "/etc/passwd", "a\\b", std::string("a\0b", 3)};
    for (const std::string& name : bad) EXPECT_EQ(files.PathOf(name), "") << name;
    // One logged error for each refused name, the empty one included.
    EXPECT_EQ(log.Errors(), static_cast<int>(std::size(bad)));
    EXPECT_EQ(Files::Join("/data/app/", "x"), "/data/app/x");
}

TEST(Files, DefaultDataFolderFollowsTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, since changing the environment may invalidate the pointers
    // getenv returned.
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Files::DefaultDataFolder(), "/xdg/data/tessalune");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is ignored and the folder falls back to HOME, just as when the
    // variable is unset.
    EXPECT_EQ(Files::DefaultDataFolder(), "/home/player/.local/share/tessalune");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::DefaultDataFolder(), "/home/player/.local/share/tessalune");
    EXPECT_EQ(Files().DataFolder(), "/home/player/.local/share/tessalune");

    // The old pointers are only tested for null here, so a variable that was set but empty returns
    // as empty rather than unset. The checks above are EXPECT, not ASSERT, so a failure still
    // reaches this restore.
    if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1); else ::unsetenv("HOME");
}
