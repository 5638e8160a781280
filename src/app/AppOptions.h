// The command line of `tessalune`, parsed into plain options (CLI11).
//
// Header-only so tests parse exactly what the executable parses. New options go in
// AppOptions and in ParseOptions; main() hands AppOptions to the run.
#pragma once
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "framework/locale/LocaleCode.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "platform/Files.h"
#include "platform/Math.h"
#include "platform/World.h"

struct AppOptions {
    static constexpr uint64_t kHeadlessFrames = 60;  // when --frames is not given

    std::string scene;                    // empty: the scene of build index 0
    Platform::Vector2 window = Platform::kDesignSize;  // window (or headless screen) in pixels
    std::string dataDir;                  // empty: the user's data folder
    std::optional<uint64_t> seed;         // set: a reproducible run
    bool headless = false;
    std::optional<uint64_t> frames;       // none: until the window closes (headless: kHeadlessFrames)
    std::string screenshot;               // PNG of the last frame
    Platform::RunningPlatform platform = Platform::RunningPlatform::Android;
    bool storeOnDevice = true;  // --platform web: Android's values, the web page for store links
    bool verbose = false;
    std::string record;     // pointer input (and a window's frame times) as JSON lines
    std::string replay;     // JSON lines fed instead of the mouse
    std::string dumpState;  // what the player sees after the last frame, as JSON
    bool autoplay = false;  // a bot plays through pointer events
    bool stopAtEnd = false;  // the run stops when a game ends (its end screen up)
    std::optional<std::string> promoUrl;  // the cross-promo catalogue address (empty: none)
    std::string scoresUrl;  // the daily score server's address (empty: nothing is sent)
    std::string lang;       // a language id for this run only (screenshots, tests); empty: the usual choice
    std::optional<Fernwick::Blocks::DailyDate> daily;  // set: the --scene mode plays that UTC day's deal

    uint64_t FrameLimit() const { return frames ? *frames : (headless ? kHeadlessFrames : 0); }
};

struct ParsedOptions {
    AppOptions options;
    int exitCode = -1;    // 0 or more: exit now with it, after printing the message
    std::string message;  // the help, or the error followed by the usage
    bool ShouldRun() const { return exitCode < 0; }
};

namespace AppCli {

// "540x960" -> {540, 960}; both sides 64 to 8192.
inline bool ParseWindowSize(const std::string& text, Platform::Vector2& out) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& v) {
        if (s.empty() || s.size() > 5) return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = std::stoi(s);
        return v >= 64 && v <= 8192;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    out = {float(w), float(h)};
    return true;
}

// A whole number in base 10 that fits 64 bits: digits only (CLI11 would wrap "-1"
// into a huge number, saturate an overflow, and read a leading 0 as octal).
inline bool ParseWhole(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

inline const CLI::Validator& WholeNumber() {
    static const CLI::Validator kWholeNumber(
        [](std::string& s) {
            uint64_t unused = 0;
            return ParseWhole(s, unused) ? std::string() : "must be a whole number from 0 to 18446744073709551615";
        },
        "N");
    return kWholeNumber;
}

// An http or https address, or nothing at all (no catalogue).
inline bool IsPromoUrl(const std::string& url) {
    if (url.empty()) return true;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7F) return false;
    std::string lower = url.substr(0, 8);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t scheme = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    return scheme > 0 && url.size() > scheme && url[scheme] != '/';
}

// The environment variable that sets the catalogue address when --promo-url is not given.
inline constexpr const char* kPromoUrlVariable = "TESSALUNE_PROMO_URL";
// The same for the daily score server and --scores-url.
inline constexpr const char* kScoresUrlVariable = "TESSALUNE_SCORES_URL";

inline bool EndsWithPng(const std::string& path) {
    if (path.size() < 5) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace AppCli

inline ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions result;
    AppOptions& o = result.options;
    CLI::App app{"Tessalune, a casual block-puzzle game.", "tessalune"};
    app.failure_message(CLI::FailureMessage::help);

    std::string window;  // empty: the default window
    std::string platform = "android";
    // Kept as text: CLI11's own number reading is not base 10 only.
    std::string seed;
    std::string frames;
    app.add_option("--scene", o.scene, "Scene to start in (default: the first)");
    app.add_option("--window", window, "Window size WxH in pixels (also the headless screen)")
        ->check(CLI::Validator(
            [](std::string& s) {
                Platform::Vector2 size;
                return AppCli::ParseWindowSize(s, size) ? std::string() : "must be WxH, each side 64 to 8192, e.g. 540x960";
            },
            "WxH"));
    // An empty folder would silently mean the default one.
    app.add_option("--data-dir", o.dataDir, "Folder for the saved game (default: the user's data folder)")
        ->check(CLI::Validator(
            [](std::string& s) { return s.empty() ? std::string("must name a folder, not the empty string") : std::string(); },
            "DIR"));
    CLI::Option* seedOpt = app.add_option("--seed", seed, "Seed for a reproducible run (fixed clock, fixed frame step)")
                               ->check(AppCli::WholeNumber());
    app.add_flag("--headless", o.headless, "No window: fixed 1/60 s frames, nothing needs a display");
    CLI::Option* framesOpt =
        app.add_option("--frames", frames, "Stop after N frames (headless default 60)")->check(AppCli::WholeNumber());
    app.add_option("--screenshot", o.screenshot, "Write the last frame to FILE.png (works headless)")
        ->check(CLI::Validator(
            [](std::string& s) { return AppCli::EndsWithPng(s) ? std::string() : "must be a .png file"; }, "FILE.png"));
    app.add_option("--platform", platform, "Which platform's values apply (web: a computer, no app store)")
        ->check(CLI::IsMember({"android", "ios", "web"}));
    app.add_flag("--verbose", o.verbose, "Log info lines too");
    app.add_option("--record", o.record, "Write the pointer input (and a window's frame times) to F.jsonl");
    CLI::Option* replayOpt =
        app.add_option("--replay", o.replay, "Play the pointer input of F.jsonl instead of the mouse");
    app.add_option("--dump-state", o.dumpState, "After the last frame, write what is on screen to F.json");
    app.add_flag("--autoplay", o.autoplay, "A bot plays the game through pointer events")->excludes(replayOpt);
    app.add_flag("--stop-at-end", o.stopAtEnd, "Stop the run a second after a game ends (its end screen shows), --frames at the latest");
    std::string promoUrl;
    CLI::Option* promoOpt =
        app.add_option("--promo-url", promoUrl,
                       std::string("Cross-promotion catalogue address, http or https (default: $") + AppCli::kPromoUrlVariable +
                           ", else none)")
            ->check(CLI::Validator(
                [](std::string& s) { return AppCli::IsPromoUrl(s) ? std::string() : "must be an http:// or https:// address"; },
                "URL"));
    app.add_option("--scores-url", o.scoresUrl,
                       std::string("Daily score server address, http or https (default: $") + AppCli::kScoresUrlVariable +
                           ", else none: nothing is sent)")
            ->check(CLI::Validator(
                [](std::string& s) { return AppCli::IsPromoUrl(s) ? std::string() : "must be an http:// or https:// address"; },
                "URL"));
    app.add_option("--lang", o.lang, "Language for this run: " + Quillon::Locale::LocaleCodeList())
        ->transform(CLI::Validator(
            [](std::string& s) {
                const auto code = Quillon::Locale::LocaleCodeFromName(s);
                if (!code) return "unknown language \"" + s + "\"; codes: " + Quillon::Locale::LocaleCodeList();
                s = std::string(Quillon::Locale::LocaleCodeName(*code));
                return std::string();
            },
            "CODE"));

    std::string daily;
    CLI::Option* dailyOpt =
        app.add_option("--daily", daily, "Play the daily deal of that UTC day (YYYY-MM-DD) in the --scene mode")
            ->check(CLI::Validator(
                [](std::string& s) {
                    return Fernwick::Blocks::ParseDailyDate(s) ? std::string()
                                                               : "must be a day written YYYY-MM-DD, from 1970-01-01";
                },
                "YYYY-MM-DD"));

    std::ostringstream out, err;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        // Help asked for is a success; every mistake exits with 2.
        result.exitCode = code == 0 ? 0 : 2;
        result.message = out.str() + err.str();
        return result;
    }
    if (!window.empty()) AppCli::ParseWindowSize(window, o.window);
    uint64_t number = 0;
    if (*seedOpt && AppCli::ParseWhole(seed, number)) o.seed = number;
    if (*framesOpt && AppCli::ParseWhole(frames, number)) o.frames = number;
    if (*promoOpt) o.promoUrl = promoUrl;
    if (*dailyOpt) {
        o.daily = Fernwick::Blocks::ParseDailyDate(daily);
        if (!Fernwick::Blocks::FindMode(o.scene)) {
            std::string modes;
            for (const auto& m : Fernwick::Blocks::kModes) modes += " " + std::string(m.name);
            result.exitCode = 2;
            result.message = "--daily: a daily deal is played in a mode; give --scene one of:" + modes + "\n";
            return result;
        }
    }
    o.platform = platform == "ios" ? Platform::RunningPlatform::IOS : Platform::RunningPlatform::Android;
    o.storeOnDevice = platform != "web";
    return result;
}

// The folder the run keeps its records in: --data-dir, else the user's.
inline std::string DataFolderOf(const AppOptions& o) {
#ifdef __EMSCRIPTEN__
    return o.dataDir;  // the page's own storage when empty
#else
    return o.dataDir.empty() ? Platform::Files::DefaultDataFolder() : o.dataDir;
#endif
}

// True when the path (links resolved) is in the folder and is one of the game's own
// files there: a name of gameFiles, its rescue copies or rotations ("<name>.bad",
// "<name>.1"), or anything under a folder of that name.
inline bool IsGameFile(const std::string& path, const std::string& folder, const std::vector<std::string>& gameFiles) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const fs::path relative = p.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..") return false;
    const std::string first = relative.begin()->string();
    for (const std::string& name : gameFiles)
        if (first == name || first.rfind(name + ".", 0) == 0) return true;
    return false;
}

// Empty when the data folder can be used (it is made when missing), else the message
// to print, so a run that could save nothing is refused rather than played: not a
// folder, on a kernel file system (/proc, /sys, ...), not writable, or an output
// (--record, --dump-state, --screenshot) that is one of gameFiles there, which it
// would empty before the game even read it.
inline std::string PrepareDataFolder(const AppOptions& o, const std::vector<std::string>& gameFiles) {
    const std::string folder = DataFolderOf(o);
    if (folder.empty()) return {};
    namespace fs = std::filesystem;
    const std::string prefix = (o.dataDir.empty() ? "data folder " : "--data-dir: ") + folder;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return prefix + " is not a folder\n";
    if (!fs::exists(status)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) return prefix + " cannot be made (" + (ec ? ec.message() : "not a folder") + ")\n";
    }
    if (const char* kernel = Platform::Files::KernelFileSystemOf(folder))
        return prefix + " is on the kernel's " + kernel + " file system, which keeps no files\n";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return prefix + " cannot be written (" + std::strerror(errno) + ")\n";
    const struct {
        const char* option;
        const std::string& path;
    } outputs[] = {{"--record", o.record}, {"--dump-state", o.dumpState}, {"--screenshot", o.screenshot}};
    for (const auto& out : outputs)
        if (!out.path.empty() && IsGameFile(out.path, folder, gameFiles))
            return std::string(out.option) + ": " + out.path + " is one of the game's own files in the data folder " +
                   folder + "; write it elsewhere\n";
    return {};
}

// The catalogue address from the environment when the command line gave none; a
// value that is not an http or https address is ignored with a warning.
inline void ApplyPromoUrlVariable(AppOptions& o, const char* value, std::string& warning) {
    if (o.promoUrl || !value) return;
    if (!AppCli::IsPromoUrl(value)) {
        warning = std::string(AppCli::kPromoUrlVariable) + " ignored: \"" + value + "\" is not an http or https address";
        return;
    }
    o.promoUrl = value;
}

// The score server's address from the environment when the command line gave none;
// a value that is not an http or https address is ignored with a warning.
inline void ApplyScoresUrlVariable(AppOptions& o, const char* value, std::string& warning) {
    if (!o.scoresUrl.empty() || !value) return;
    if (!AppCli::IsPromoUrl(value)) {
        warning = std::string(AppCli::kScoresUrlVariable) + " ignored: \"" + value + "\" is not an http or https address";
        return;
    }
    o.scoresUrl = value;
}

// Empty when the scene exists (or none was asked for), else the message to print.
inline std::string CheckScene(const AppOptions& o, const Platform::World& world) {
    if (o.scene.empty() ? world.SceneCount() > 0 : world.SceneIndex(o.scene) >= 0) return {};
    std::string msg = o.scene.empty() ? "no scene is registered" : "--scene: no scene named \"" + o.scene + "\"";
    msg += "; scenes:";
    for (int i = 0; i < world.SceneCount(); ++i) msg += " " + world.SceneName(i);
    return msg + "\n";
}
