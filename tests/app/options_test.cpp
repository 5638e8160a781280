// The command line of tessalune: what parses, what is refused (exit code 2).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/World.h"
#include "scenes/EngineSetup.h"
#include "support/TempFolder.h"

namespace {

// Feeds argument lists to ParseOptions in process and reads back the options, exit code and
// message; no game is started. Parse puts the program name in front, so a case lists just what a
// user would type, and ParseAndPrepare adds the data folder step for cases that depend on the
// disk. Refusals are matched by a fragment of the message, which leaves the wording around it free
// to change. Later tests call the scene check and the environment fallback for the promo URL
// directly, and the last one tries output paths that land on the game's own files.
ParsedOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tessalune");
    std::vector<const char*> argv;
    // These pointers borrow from args, which must not change from here on and is gone when Parse
    // returns, so ParseOptions has to copy any text it keeps. There is no closing null pointer as
    // in main's argv: the count alone marks the end.
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(AppOptions, DefaultsOpenTheFirstSceneInAWindowUntilClosed) {
    const ParsedOptions p = Parse({});
    ASSERT_TRUE(p.ShouldRun());
    const AppOptions& o = p.options;
    EXPECT_TRUE(o.scene.empty());
    EXPECT_EQ(o.window, (Platform::Vector2{540, 960}));
    EXPECT_FALSE(o.headless);
    // An absent seed is a state of its own, apart from an explicit seed of 0.
    EXPECT_FALSE(o.seed);
    EXPECT_EQ(o.FrameLimit(), 0u);
    EXPECT_EQ(o.platform, Platform::RunningPlatform::Android);
    EXPECT_FALSE(o.verbose);
}

TEST(AppOptions, EveryOptionParses) {
    const ParsedOptions p = Parse({"--scene", "Hexa", "--window", "720x1280", "--data-dir", "/tmp/d", "--seed", "42",
                                   "--headless", "--frames", "300", "--screenshot", "shot.PNG", "--platform", "ios",
                                   "--verbose"});
    ASSERT_TRUE(p.ShouldRun()) << p.message;
    const AppOptions& o = p.options;
    EXPECT_EQ(o.scene, "Hexa");
    EXPECT_EQ(o.window, (Platform::Vector2{720, 1280}));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed.value_or(0), 42u);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.FrameLimit(), 300u);
    // The extension is accepted in capitals and the path is kept as typed.
    EXPECT_EQ(o.screenshot, "shot.PNG");
    EXPECT_EQ(o.platform, Platform::RunningPlatform::IOS);
    EXPECT_TRUE(o.verbose);
    // Headless without --frames stops on its own; --frames 0 in a window means no limit.
    EXPECT_EQ(Parse({"--headless"}).options.FrameLimit(), AppOptions::kHeadlessFrames);
    // The fallback 7 differs from the expected 0, so a seed left unset fails here instead of
    // passing for zero. This also covers the --name=value form.
    EXPECT_EQ(Parse({"--seed=0"}).options.seed.value_or(7), 0u);
}

TEST(AppOptions, MistakesPrintTheReasonAndTheUsageAndExitWith2) {
    struct Case {
        std::vector<std::string> args;
        const char* mention;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--window", "540"}, "WxH"},
        {{"--window", "10x10"}, "WxH"},
        {{"--window", "540x960x2"}, "WxH"},
        {{"--window", "-540x960"}, "WxH"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "many"}, "--frames"},
        {{"--seed", "x"}, "--seed"},
        {{"--seed", "-5"}, "--seed"},
        {{"--platform", "windows"}, "--platform"},
        {{"--screenshot", "shot.jpg"}, ".png"},
        {{"--scene"}, "--scene"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        // Some cases have a single argument, so args[1] is read only after the size check.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const ParsedOptions p = Parse(c.args);
        EXPECT_FALSE(p.ShouldRun());
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_NE(p.message.find(c.mention), std::string::npos) << p.message;
        EXPECT_NE(p.message.find("Usage: tessalune"), std::string::npos) << p.message;
    }
}

// What main() does before anything runs: parse, then make sure the data folder can be used.
ParsedOptions ParseAndPrepare(std::vector<std::string> args) {
    ParsedOptions p = Parse(std::move(args));
    // A command line already refused, or a plain --help, returns here with its own message, before
    // any folder is touched.
    if (!p.ShouldRun()) return p;
    // An empty string means the folder can be used; otherwise the text is the reason, and it
    // replaces the message. ShouldRun then turns false, which is how the tests below see the
    // refusal.
    if (std::string problem = PrepareDataFolder(p.options, Fernwick::Blocks::Scenes::DataFileNames()); !problem.empty()) {
        p.exitCode = 2;
        p.message = problem;
    }
    return p;
}

TEST(AppOptions, BadNumbersAndDataFoldersAreRefusedBeforeAnythingRuns) {
    TestSupport::TempFolder tmp;
    // A plain file standing where a folder is expected, both as the data folder itself and as the
    // parent of one.
    TestSupport::WriteText(tmp / "file", "x");
    const struct {
        std::vector<std::string> args;
        const char* mention;
    } cases[] = {
        {{"--seed", "18446744073709551616"}, "--seed"},  // one past 2^64 - 1
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--frames", "18446744073709551616"}, "--frames"},
        {{"--frames", "123456789012345678901234567890"}, "--frames"},
        {{"--seed", ""}, "--seed"},
        {{"--frames", ""}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--frames", "-0"}, "--frames"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--frames", " 5"}, "--frames"},
        {{"--frames", "5 "}, "--frames"},
        {{"--frames", "five"}, "--frames"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir", tmp / "file"}, "is not a folder"},
        {{"--data-dir", tmp / "file/under"}, "cannot be made"},
        {{"--data-dir", "/dev/null"}, "is not a folder"},
        {{"--data-dir", "/proc/self"}, "kernel's proc file system"},
        {{"--data-dir", "/sys/kernel"}, "kernel's sysfs file system"},
    };
    for (const auto& c : cases) {
        // Every case here has exactly two arguments, so args[1] needs no size check; a
        // one-argument case would read past the end.
        SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
        const ParsedOptions p = ParseAndPrepare(c.args);
        EXPECT_FALSE(p.ShouldRun());
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_NE(p.message.find(c.mention), std::string::npos) << p.message;
    }
    // The refused folder cases that go through this file must leave its bytes as they were.
    EXPECT_EQ(TestSupport::ReadText(tmp / "file"), "x");
}

TEST(AppOptions, NumbersAreBase10AndUseAll64Bits) {
    // A leading zero does not switch to octal: "010" is 10, not 8, and "09" is a valid 9.
    EXPECT_EQ(Parse({"--seed", "010"}).options.seed.value_or(0), 10u);
    EXPECT_EQ(Parse({"--seed", "09"}).options.seed.value_or(0), 9u);
    // The largest value that fits, one below the 18446744073709551616 refused above.
    EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options.seed.value_or(0), UINT64_MAX);
    // Longer than the 20 digits of the 64-bit maximum yet worth just 7, so overflow has to be
    // judged by value and not by length.
    EXPECT_EQ(Parse({"--frames", "0000000000000000000000007"}).options.FrameLimit(), 7u);
    // A data folder that does not exist yet is made.
    TestSupport::TempFolder tmp;
    // Both a and a/b are missing, so the parent has to be made as well.
    const ParsedOptions p = ParseAndPrepare({"--data-dir", tmp / "a/b"});
    EXPECT_TRUE(p.ShouldRun()) << p.message;
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "a/b"));
}

TEST(AppOptions, HelpIsNotAnError) {
    const ParsedOptions p = Parse({"--help"});
    // Help does not run the game although its exit code is 0, so a caller must ask ShouldRun and
    // not infer it from the code.
    EXPECT_FALSE(p.ShouldRun());
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_NE(p.message.find("--screenshot"), std::string::npos);
}

TEST(AppOptions, AnUnknownSceneNamesTheScenesThatExist) {
    Platform::World world;
    world.RegisterScene("Lobby", [](Platform::World&) {});
    world.RegisterScene("Hexa", [](Platform::World&) {});
    AppOptions o;
    // An empty scene name, the default, passes the check.
    EXPECT_EQ(CheckScene(o, world), "");
    o.scene = "Hexa";
    EXPECT_EQ(CheckScene(o, world), "");
    o.scene = "hexa";
    // Names are case-sensitive, and the list follows the order of registration: Lobby comes before
    // Hexa.
    EXPECT_EQ(CheckScene(o, world), "--scene: no scene named \"hexa\"; scenes: Lobby Hexa\n");
}

}  // namespace

namespace {

TEST(AppOptions, PromoUrlFromTheCommandLineOrTheEnvironment) {
    // No value and an empty value are different answers, so the option must stay unset when it is
    // not given.
    EXPECT_FALSE(Parse({}).options.promoUrl);
    EXPECT_EQ(Parse({"--promo-url", "http://127.0.0.1:8080/promo.json"}).options.promoUrl,
              "http://127.0.0.1:8080/promo.json");
    EXPECT_EQ(Parse({"--promo-url", ""}).options.promoUrl, "");  // no catalogue at all
    // In turn: two other schemes, no scheme, two URLs without a host, and a space.
    for (const char* bad : {"file:///etc/passwd", "ftp://h/x", "127.0.0.1/promo.json", "http://", "http:///x", "http://a b"}) {
        const ParsedOptions p = Parse({"--promo-url", bad});
        EXPECT_EQ(p.exitCode, 2) << bad;
        EXPECT_NE(p.message.find("--promo-url"), std::string::npos) << p.message;
    }

    std::string warning;
    AppOptions fromEnv;
    ApplyPromoUrlVariable(fromEnv, "https://promo.example/c.json", warning);
    EXPECT_EQ(fromEnv.promoUrl, "https://promo.example/c.json");
    AppOptions given = Parse({"--promo-url", "http://a/1.json"}).options;
    ApplyPromoUrlVariable(given, "http://b/2.json", warning);
    EXPECT_EQ(given.promoUrl, "http://a/1.json");  // the command line wins
    // One warning string is shared by the calls, so this covers both of those above and must come
    // before the bad value fills it.
    EXPECT_TRUE(warning.empty());
    AppOptions bad;
    ApplyPromoUrlVariable(bad, "javascript:alert(1)", warning);
    // A bad URL in the environment is dropped with a warning, where the same mistake on the
    // command line ends with exit code 2.
    EXPECT_FALSE(bad.promoUrl);
    EXPECT_NE(warning.find("TESSALUNE_PROMO_URL ignored"), std::string::npos);
}

}  // namespace

// An output that is one of the game's own files would be emptied before the game
// read it (--record <data>/blocksdata.txt); anything else in the folder is fine.
TEST(AppOptions, AnOutputOverOneOfTheGamesFilesIsRefusedBeforeAnythingRuns) {
    TestSupport::TempFolder tmp;
    const std::string data = tmp / "data";
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink(data, tmp / "alias");
    // The data folder is empty, so the refusals go by name and place, not by a file being there.
    const struct {
        std::vector<std::string> args;
        bool refused;
    } cases[] = {
        {{"--record", data + "/blocksdata.txt"}, true},
        {{"--record", tmp / "alias/blocksdata.txt"}, true},  // the same folder through a link
        {{"--record", data + "/./statsdata.txt"}, true},
        {{"--dump-state", data + "/ratedata.txt"}, true},
        {{"--screenshot", data + "/blocksdata.txt.bad.png"}, true},  // a rescue copy's name
        {{"--record", data + "/crosspromo/x.jsonl"}, true},
        {{"--record", data + "/tessalune.lock"}, true},
        {{"--record", data + "/mine.jsonl"}, false},
        {{"--dump-state", data + "/state.json"}, false},
        {{"--record", tmp / "blocksdata.txt"}, false},  // another folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        const ParsedOptions p = ParseAndPrepare(args);
        // Checks both directions: a refused case must not run, and an allowed one must.
        EXPECT_EQ(!p.ShouldRun(), c.refused) << p.message;
        if (c.refused) {
            EXPECT_NE(p.message.find("one of the game's own files"), std::string::npos) << p.message;
        }
    }
    // Neither the refused nor the allowed cases may create anything: outputs are not opened at
    // this stage.
    EXPECT_EQ(TestSupport::ListFolder(data), "");
}
