// What the executable does with the world outside its own files: one copy per data
// folder (D39), a replay that is not a regular file, a file size limit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "support/RunProgram.h"
#include "support/Spawn.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::ReadText;
using TestSupport::TempFolder;

// Every file in the folder with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) out[entry.path().string()] = ReadText(entry.path().string());
    return out;
}

// Starts a game that would run for hours on the folder; waits for its first frame.
void StartLongGame(TestSupport::Child& game, const std::string& out) {
    ASSERT_TRUE(game.Running());
    for (int i = 0; i < 1500 && ReadText(out).find("first frame done") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadText(out).find("first frame done"), std::string::npos) << ReadText(out);
}

std::vector<std::string> LongGameArgs(const std::string& data) {
    return {"--headless", "--frames", "100000000", "--seed", "3", "--autoplay", "--scene", "Hexa", "--verbose",
            "--data-dir", data};
}

}  // namespace

TEST(OneCopy, ASecondCopyOnTheSameFolderSaysSoExits2AndWritesNothing) {
    TempFolder tmp;
    const std::string data = tmp / "data";
    TestSupport::Child first("tessalune", LongGameArgs(data), tmp / "first.txt");
    StartLongGame(first, tmp / "first.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Held still, so the folder cannot change but for the second copy.
    first.Signal(SIGSTOP);
    const auto before = Contents(data);
    // No display: a windowed second copy's message box cannot show (it would wait for
    // a click), and the words go to stderr all the same.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    for (const char* mode : {"--headless", ""}) {
        SCOPED_TRACE(*mode ? "headless" : "windowed");
        const TestSupport::ProgramRun second = TestSupport::RunProgram(
            "tessalune", std::string(mode) + " --frames 5 --data-dir '" + data + "' --dump-state '" + tmp.Path() + "/state.json'");
        EXPECT_EQ(second.code, 2) << second.out;
        EXPECT_NE(second.out.find("already running on the data folder " + data), std::string::npos) << second.out;
        EXPECT_FALSE(std::filesystem::exists(tmp / "state.json"));
        EXPECT_EQ(Contents(data), before);
    }
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    first.Signal(SIGCONT);
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(std::chrono::seconds(30)), 0) << ReadText(tmp / "first.txt");

    // Its lock went with it, and so does that of a copy killed outright.
    TestSupport::Child killed("tessalune", LongGameArgs(data), tmp / "killed.txt");
    StartLongGame(killed, tmp / "killed.txt");
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Wait(std::chrono::seconds(10)), -1);
    const TestSupport::ProgramRun after =
        TestSupport::RunProgram("tessalune", "--headless --frames 5 --data-dir '" + data + "'");
    EXPECT_EQ(after.code, 0) << after.out;
}

TEST(Outside, AReplayThatIsNotARegularFileIsRefusedAtOnce) {
    TempFolder tmp;
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);  // opened blocking, it would wait for a writer for ever
    for (const std::string& path : {tmp / "fifo", std::string("/dev/zero"), tmp.Path()}) {
        SCOPED_TRACE(path);
        const TestSupport::ProgramRun r = TestSupport::RunProgram(
            "tessalune", "--headless --frames 5 --data-dir '" + tmp.Path() + "/data' --replay '" + path + "'");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("--replay: cannot read " + path), std::string::npos) << r.out;
    }
}

TEST(Outside, UnderAFileSizeLimitAFailedWriteIsAnOrdinaryFailure) {
    TempFolder tmp;
    const std::string program = TestSupport::ProgramPath("tessalune");
    ASSERT_FALSE(program.empty());
    // A screenshot is far larger than the limit; the records fit under it.
    const std::string cmd = "ulimit -f 8; exec '" + program + "' --headless --frames 5 --data-dir '" + tmp.Path() +
                            "/data' --screenshot '" + tmp.Path() + "/shot.png' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (size_t n = 0; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_TRUE(std::filesystem::exists(tmp / "data/blocksdata.txt")) << out;
}
