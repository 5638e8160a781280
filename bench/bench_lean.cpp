// What a player's machine pays for, each figure beside an anchor measured the same way:
//
//   BM_InstallSize             the bytes `cmake --install --strip` ships, by folder;
//                              anchors: the 5 MB goal and the 8.84 MB shipped before
//   BM_WindowIdle/<scene>      a scene left alone in a window (a game with its tutorials
//                              done): CPU seconds of all its threads over 10 s from 4 s
//                              after the start (schedstat, ns), and the resident memory
//                              then, anonymous and file-backed (and the peak), against the
//                              bare SDL window program (bench_anchor_window) sampled the
//                              same way right after it; medians of three rounds
//   BM_StartToFirstFrame/<how> start to the first frame in a window, with the dummy
//                              sound device, with a driver that finds no device, and
//                              with no driver at all
//   BM_BusiestFrameAllocs/<mode>  seeded bot games headless, drawn every frame: the
//                              first game is the warm-up; the most operator new calls the
//                              frame's thread made in any one frame of play of the games
//                              after it (a restart builds the scene again: its first frames
//                              are not play; the bot's own thinking is not counted), and
//                              their total; beside it the busiest frame before frames of
//                              play were made allocation-free (busiest_before)
//
// The window figures need a display (run under xvfb-run, or SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/PlayAllocations.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTutorialsDone =
    R"({"high":[0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})";
constexpr double kGoalBytes = 5.0e6;
constexpr double kBeforeBytes = 8.84e6;
constexpr double kIdleSeconds = 10.0;
constexpr double kSettleSeconds = 4.0;  // start-up and the first scene's build are not idle

struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tessalune-lean-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

struct Usage {
    double cpuSeconds = 0.0;  // every thread's time on a CPU, to the nanosecond
    double rssMb = 0.0;       // resident: anonymous (heap, arenas, stacks, driver buffers) + files
    double anonMb = 0.0;
    double fileMb = 0.0;      // mapped files: the program, its libraries, the GL driver
};

struct ChildRun {
    int code = -1;
    double cpuSeconds = 0.0;  // user + system, over the whole run
    double maxRssMb = 0.0;
    double sampledCpuSeconds = 0.0;  // over the sampled stretch
    Usage sampled;                   // resident at the end of it
    std::string out;
};

// The first field of every thread's schedstat (ns on a CPU) and smaps_rollup's
// resident sizes. The 10 ms ticks of /proc/<pid>/stat are too coarse for an idle
// program (a few ticks in 10 s).
bool Sample(pid_t pid, Usage& u) {
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    std::error_code ec;
    uint64_t ns = 0;
    bool any = false;
    for (const auto& task : fs::directory_iterator(proc / "task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        uint64_t onCpu = 0;
        if (in >> onCpu) ns += onCpu, any = true;
    }
    std::ifstream rollup(proc / "smaps_rollup");
    double rss = 0.0, anon = 0.0;
    for (std::string line; std::getline(rollup, line);) {
        if (line.starts_with("Rss:")) rss = std::atof(line.c_str() + 4);
        if (line.starts_with("Anonymous:")) anon = std::atof(line.c_str() + 10);
    }
    if (!any || rss <= 0.0) return false;
    u.cpuSeconds = double(ns) * 1e-9;
    u.rssMb = rss / 1024.0;
    u.anonMb = anon / 1024.0;
    u.fileMb = (rss - anon) / 1024.0;
    return true;
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // its stdout and stderr
};

// Starts a program with arguments (no shell) and an environment change.
Child Start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env) {
    Child c;
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) return c;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        for (const auto& [k, v] : env) {
            if (v.empty()) unsetenv(k.c_str());
            else setenv(k.c_str(), v.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    c.pid = pid;
    c.out = pipeFds[0];
    if (pid < 0) close(c.out), c.out = -1;
    return c;
}

// Reads what it printed until it ends, and what it used in all.
void Finish(Child& c, ChildRun& r) {
    if (c.pid < 0) return;
    char buf[4096];
    for (ssize_t n; (n = read(c.out, buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
    close(c.out);
    int status = 0;
    rusage use{};
    if (wait4(c.pid, &status, 0, &use) != c.pid) return;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.cpuSeconds = double(use.ru_utime.tv_sec) + double(use.ru_utime.tv_usec) * 1e-6 + double(use.ru_stime.tv_sec) +
                   double(use.ru_stime.tv_usec) * 1e-6;
    r.maxRssMb = double(use.ru_maxrss) / 1024.0;
}

ChildRun Run(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env) {
    ChildRun r;
    Child c = Start(argv, env);
    Finish(c, r);
    return r;
}

// Runs a program, samples it from `settle` seconds on for `seconds`, then quits it
// with SIGINT.
ChildRun RunSampled(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                    double seconds, double settle) {
    ChildRun r;
    Child c = Start(argv, env);
    usleep(static_cast<useconds_t>(settle * 1e6));
    Usage before, after;
    const bool started = c.pid > 0 && Sample(c.pid, before);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    if (started && Sample(c.pid, after)) {
        r.sampledCpuSeconds = after.cpuSeconds - before.cpuSeconds;
        r.sampled = after;
    }
    if (c.pid > 0) kill(c.pid, SIGINT);
    Finish(c, r);
    return r;
}

std::string Program(const char* name) { return (fs::path(TESSALUNE_BUILD_DIR) / name).string(); }

std::string TutorialsDoneFolder(const TempDir& tmp, const std::string& name) {
    const fs::path dir = fs::path(tmp.path) / name;
    fs::create_directories(dir);
    std::ofstream(dir / "blocksdata.txt") << kTutorialsDone;
    return dir.string();
}

uint64_t FolderBytes(const fs::path& p) {
    uint64_t bytes = 0;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return fs::file_size(p, ec);
    for (const auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file(ec)) bytes += e.file_size(ec);
    return bytes;
}

void BM_InstallSize(benchmark::State& state) {
    for (auto _ : state) {
        TempDir tmp;
        const ChildRun r = Run({"/usr/bin/cmake", "--install", TESSALUNE_BUILD_DIR, "--prefix", tmp.path, "--strip"}, {});
        if (r.code != 0) {
            state.SkipWithError(("cmake --install failed: " + r.out).c_str());
            return;
        }
        const fs::path assets = fs::path(tmp.path) / "share/tessalune/assets";
        const double total = double(FolderBytes(tmp.path));
        state.counters["total_MB"] = total / 1e6;
        state.counters["exe_MB"] = double(FolderBytes(fs::path(tmp.path) / "bin")) / 1e6;
        for (const char* folder : {"sprites", "music", "sounds", "locale"})
            state.counters[std::string(folder) + "_MB"] = double(FolderBytes(assets / folder)) / 1e6;
        state.counters["x_goal_5MB"] = total / kGoalBytes;
        state.counters["x_before"] = total / kBeforeBytes;
    }
}
BENCHMARK(BM_InstallSize)->Iterations(1)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The game in a scene and the anchor (the same window and renderer showing one
// picture and answering events) in turn, three rounds; the medians.
void BM_WindowIdle(benchmark::State& state, const char* scene) {
    constexpr int kRounds = 3;
    for (auto _ : state) {
        std::vector<double> cpu, anchorCpu, xCpu, rss, anchorRss, xRss, anon, anchorAnon, file, anchorFile, peak, presented;
        for (int round = 0; round < kRounds; ++round) {
            TempDir tmp;
            std::vector<std::string> argv = {Program("tessalune"), "--verbose", "--data-dir", TutorialsDoneFolder(tmp, "data")};
            if (std::string(scene) != "Lobby") argv.insert(argv.end(), {"--scene", scene});
            // One after the other: side by side, one window would take the other's focus
            // (and the game pauses when it loses focus).
            const ChildRun game = RunSampled(argv, {{"SDL_AUDIODRIVER", "dummy"}}, kIdleSeconds, kSettleSeconds);
            const ChildRun anchor =
                RunSampled({Program("bench_anchor_window")}, {{"SDL_AUDIODRIVER", "dummy"}}, kIdleSeconds, kSettleSeconds);
            if (game.code != 0 || anchor.code != 0 || game.sampled.rssMb <= 0.0 || anchor.sampled.rssMb <= 0.0) {
                state.SkipWithError(("no window: " + game.out + anchor.out).substr(0, 400).c_str());
                return;
            }
            cpu.push_back(game.sampledCpuSeconds);
            anchorCpu.push_back(anchor.sampledCpuSeconds);
            xCpu.push_back(game.sampledCpuSeconds / std::max(1e-4, anchor.sampledCpuSeconds));
            rss.push_back(game.sampled.rssMb);
            anchorRss.push_back(anchor.sampled.rssMb);
            xRss.push_back(game.sampled.rssMb / anchor.sampled.rssMb);
            anon.push_back(game.sampled.anonMb);
            anchorAnon.push_back(anchor.sampled.anonMb);
            file.push_back(game.sampled.fileMb);
            anchorFile.push_back(anchor.sampled.fileMb);
            peak.push_back(game.maxRssMb);
            const size_t at = game.out.find(" frames presented");
            const size_t from = at == std::string::npos ? at : game.out.rfind(' ', at - 1);
            presented.push_back(from == std::string::npos ? -1.0 : std::atof(game.out.c_str() + from + 1));
        }
        state.counters["cpu_s"] = Median(cpu);
        state.counters["anchor_cpu_s"] = Median(anchorCpu);
        state.counters["x_cpu"] = Median(xCpu);
        state.counters["x_cpu_max"] = *std::max_element(xCpu.begin(), xCpu.end());
        state.counters["rss_MB"] = Median(rss);
        state.counters["anchor_rss_MB"] = Median(anchorRss);
        state.counters["x_rss"] = Median(xRss);
        state.counters["anon_MB"] = Median(anon);
        state.counters["anchor_anon_MB"] = Median(anchorAnon);
        state.counters["file_MB"] = Median(file);
        state.counters["anchor_file_MB"] = Median(anchorFile);
        state.counters["peak_rss_MB"] = Median(peak);
        state.counters["presented"] = Median(presented);
    }
}
BENCHMARK_CAPTURE(BM_WindowIdle, Lobby, "Lobby")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, FlowerBlocks, "FlowerBlocks")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, Glitter, "Glitter")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, Hexa, "Hexa")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, FlowerHexa, "FlowerHexa")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowIdle, BricksFall, "BricksFall")->Iterations(1)->Unit(benchmark::kMillisecond);

// Milliseconds from start to the first frame, as the game logs it.
double FirstFrameMs(const std::string& out) {
    const std::string key = "app : first frame done ";
    const size_t at = out.find(key);
    return at == std::string::npos ? -1.0 : std::atof(out.c_str() + at + key.size());
}

void BM_StartToFirstFrame(benchmark::State& state, const char* audioDriver) {
    std::vector<double> ms;
    for (auto _ : state) {
        TempDir tmp;
        const ChildRun r = Run({Program("tessalune"), "--frames", "2", "--verbose", "--data-dir", TutorialsDoneFolder(tmp, "d"),
                                "--scene", "Hexa"},
                               {{"SDL_AUDIODRIVER", audioDriver}});
        const double first = FirstFrameMs(r.out);
        if (r.code != 0 || first < 0) {
            state.SkipWithError(("no first frame: " + r.out).substr(0, 400).c_str());
            return;
        }
        ms.push_back(first);
        state.SetIterationTime(first / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, DummyDevice, "dummy")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, NoDevice, "alsa")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, NoDriver, "no-such-driver")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The busiest frame of play before frames of play were made allocation-free: Glitter and
// BricksFall measured as below; the others by this benchmark when it still counted every
// thread and the bot's own thinking (Glitter gave the same figure both ways).
double BusiestBefore(const std::string& scene) {
    if (scene == "FlowerBlocks") return 560.0;
    if (scene == "Glitter" || scene == "BricksFall") return 544.0;
    if (scene == "Hexa" || scene == "FlowerHexa") return 550.0;
    return 0.0;
}

void BM_BusiestFrameAllocs(benchmark::State& state, const char* scene) {
    constexpr int kGamesPerSeed = 2;  // after each seed's warm-up game
    for (auto _ : state) {
        TempDir tmp;
        uint64_t busiest = 0, total = 0, frames = 0, busiestFrame = 0;
        int games = 0;
        for (uint64_t seed : {11u, 12u, 13u}) {
            const Bench::PlayAllocations play = Bench::CountPlayAllocations(
                {.scene = scene, .seed = seed, .dataFolder = (fs::path(tmp.path) / std::to_string(seed)).string(),
                 .games = kGamesPerSeed});
            if (!play.entered) {
                state.SkipWithError("no scene");
                return;
            }
            if (play.busiest > busiest) busiest = play.busiest, busiestFrame = frames + play.busiestFrame;
            total += play.total;
            frames += play.frames;
            games += play.games;
        }
        state.counters["busiest_frame_allocs"] = double(busiest);
        if (BusiestBefore(scene) > 0) state.counters["busiest_before"] = BusiestBefore(scene);
        state.counters["busiest_at_frame"] = double(busiestFrame);
        state.counters["allocs_total"] = double(total);
        state.counters["frames"] = double(frames);
        state.counters["games"] = double(games);
    }
}
BENCHMARK_CAPTURE(BM_BusiestFrameAllocs, FlowerBlocks, "FlowerBlocks")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusiestFrameAllocs, Glitter, "Glitter")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusiestFrameAllocs, Hexa, "Hexa")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusiestFrameAllocs, FlowerHexa, "FlowerHexa")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BusiestFrameAllocs, BricksFall, "BricksFall")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
