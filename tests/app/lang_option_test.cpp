// --lang: a run in one language (not kept), unknown codes refused; the dump's lang
// and texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>

#include "app/AppOptions.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

TEST(LangOption, KnownCodesInAnyCaseAndUnknownOnesRefusedWithTheList) {
    const char* ok[] = {"tessalune", "--lang", "AR"};
    const ParsedOptions parsed = ParseOptions(3, ok);
    ASSERT_TRUE(parsed.ShouldRun()) << parsed.message;
    EXPECT_EQ(parsed.options.lang, "ar");
    // The standard tags name our tables too; a language without one is refused.
    for (auto [tag, code] : {std::pair{"ja", "jp"}, std::pair{"zh-CN", "ch"}, std::pair{"zh", "ch"}}) {
        const char* standard[] = {"tessalune", "--lang", tag};
        const ParsedOptions taken = ParseOptions(3, standard);
        ASSERT_TRUE(taken.ShouldRun()) << tag << ": " << taken.message;
        EXPECT_EQ(taken.options.lang, code) << tag;
    }
    for (const char* tag : {"zh-TW", "ko"}) {
        const char* bad[] = {"tessalune", "--lang", tag};
        const ParsedOptions refused = ParseOptions(3, bad);
        EXPECT_EQ(refused.exitCode, 2) << tag;
        EXPECT_NE(refused.message.find("en es it nl de ch jp fr ru pt sv ar"), std::string::npos) << refused.message;
    }
}

TEST(LangOption, TheDumpTellsTheLanguageAndEveryLabelAsDrawn) {
    TestSupport::TempFolder tmp;
    const std::string dump = tmp / "state.json";
    const TestSupport::ProgramRun r = TestSupport::RunProgram(
        "tessalune", "--headless --lang jp --scene FlowerBlocks --frames 150 --data-dir '" + tmp.Path() +
                         "/data' --dump-state '" + dump + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(TestSupport::ReadText(dump));
    EXPECT_EQ(j["lang"], "jp");
    ASSERT_TRUE(j["texts"].is_array());
    // A first game: the tutorial's hint is on screen; the hidden continue and end
    // screens and the pretend ad's panel are not listed.
    EXPECT_EQ(j["texts"], nlohmann::json::parse(R"([{"id":"tutorial_drag","text":"ピースを盤面にドラッグしよう"}])"));
    // Only for this run: no language is chosen in the settings record.
    EXPECT_NE(TestSupport::ReadText(tmp / "data/settings.json").find(R"("lang":"")"), std::string::npos);

    const TestSupport::ProgramRun bad = TestSupport::RunProgram("tessalune", "--headless --lang xx");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("codes: en es"), std::string::npos) << bad.out;
}
