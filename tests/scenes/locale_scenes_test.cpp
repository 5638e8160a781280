// The locale tables against the real scenes: every id a scene shows is in "en",
// every table has every "en" id and parses, every glyph has a font; the language
// row and Arabic labels in the running lobby.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "framework/locale/LocaleConstant.h"
#include "framework/locale/LocaleText.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/serialization/CJson.h"
#include "game/blocks/PlayerTexts.h"
#include "platform/ArabicShaper.h"
#include "platform/AssetStore.h"
#include "rategame/RateGameManager.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneRig.h"
#include "support/TempFolder.h"
#include "support/Utf8.h"

using namespace Quillon::Locale;
using SceneTest::SceneRig;
namespace Scenes = Fernwick::Blocks::Scenes;

using TestSupport::CodePoints;

namespace {

using Table = std::unordered_map<std::string, std::string>;

// A language whose file cannot be loaded gets no entry, so the number of tables tells whether one
// is missing, and at() throws for its code.
std::map<LocaleCode, Table> LoadTables(Platform::AssetStore& assets) {
    std::map<LocaleCode, Table> tables;
    for (LocaleCode code : kAllLocaleCodes) {
        const std::optional<std::string> text = assets.LoadText("locale/locale_" + std::string(LocaleCodeName(code)));
        if (!text) continue;
        Quillon::Serialization::CJson json;
        tables[code] = json.Deserialize(*text);
    }
    return tables;
}

// "a/b/c": the object a anywhere, then its child b, then b's child c.
Platform::UiText* TextOf(Platform::World& world, const std::string& path) {
    // Null means that no part has been found yet, so the first part is looked up in the whole
    // world and each later one under the object before it.
    Platform::SceneObject* obj = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        // With no further slash, find gives npos and min cuts it to the length. For "a/b" the
        // parts end at 1 and 3, and start becomes 4, past the length of 3, which ends the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        obj = obj ? obj->FindChild(part) : world.Find(part);
        // Leaving at once matters: a null obj carried into the next round would look like the
        // start of the path, and the next name would be searched for in the whole world.
        if (!obj) return nullptr;
        start = end + 1;
    }
    return obj ? obj->GetComponent<Platform::UiText>() : nullptr;
}

}  // namespace

TEST(LocaleTables, EveryTableParsesHasEveryEnglishIdAndItsOwnName) {
    SceneRig rig;
    Platform::AssetStore& assets = rig.app->Core().Assets();
    const std::map<LocaleCode, Table> tables = LoadTables(assets);
    // Catches a language without a file, which LoadTables passes over silently.
    ASSERT_EQ(tables.size(), kAllLocaleCodes.size());
    const Table& en = tables.at(LocaleCode::en);
    ASSERT_FALSE(en.empty());
    for (const auto& [code, table] : tables) {
        const std::string name(LocaleCodeName(code));
        for (const auto& [id, text] : en) {
            // Has to be an ASSERT, because the at() calls below would throw on a missing id.
            ASSERT_TRUE(table.contains(id)) << name << " lacks " << id;
            EXPECT_FALSE(table.at(id).empty()) << name << " " << id;
            // A value put into the text needs its place in every language.
            EXPECT_EQ(text.find("{0}") != std::string::npos, table.at(id).find("{0}") != std::string::npos)
                << name << " " << id;
        }
        // The opposite direction of the loop above; together they make the ids of each table
        // exactly those of English.
        for (const auto& [id, text] : table) EXPECT_TRUE(en.contains(id)) << name << " has " << id << ", en has not";
        EXPECT_EQ(table.at("language_name"), LanguageOf(code).nativeName) << name;
    }
}

TEST(LocaleTables, EveryGlyphOfEveryTableHasAFontNoBoxes) {
    SceneRig rig;
    Platform::AssetStore& assets = rig.app->Core().Assets();
    TTF_Font* main = assets.Font(24, false);
    TTF_Font* fallback = assets.FallbackFont(24, false);
    ASSERT_NE(main, nullptr);
    // Only a missing fallback font skips the test; the main font is required.
    if (!fallback) GTEST_SKIP() << "no CJK font installed (scripts/setup.sh installs fonts-wqy-microhei)";
    for (const auto& [code, table] : LoadTables(assets))
        for (const auto& [id, raw] : table) {
            // Arabic is drawn in its presentation forms, which is what needs glyphs.
            const std::string text = code == LocaleCode::ar ? Platform::ShapeArabic(raw) : raw;
            // Goes by code point and not by byte, since one UTF-8 character can take several
            // bytes.
            for (char32_t c : CodePoints(text)) {
                // One of the two fonts is enough for a character.
                const bool drawn = TTF_GlyphIsProvided32(main, static_cast<Uint32>(c)) ||
                                   TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(c));
                EXPECT_TRUE(drawn) << LocaleCodeName(code) << " " << id << ": U+" << std::hex << uint32_t(c);
            }
        }
}

TEST(LocaleTables, EveryIdAScenesShowsIsInEnglish) {
    SceneRig rig;
    // Copied out of the map on purpose: the map is a temporary, and a reference into it would
    // dangle after this line.
    const Table en = LoadTables(rig.app->Core().Assets()).at(LocaleCode::en);
    std::set<std::string> used;
    for (int i = 0; i < rig.World().SceneCount(); ++i) {
        ASSERT_TRUE(EnterScene(rig.World(), rig.World().SceneName(i)));
        rig.Seconds(0.1f);
        for (const auto& root : rig.World().Roots())
            for (const LocaleText* label : root->GetComponentsInChildren<LocaleText>(true)) {
                // Ids are gathered over all the scenes, since the list at the end mixes texts from
                // the lobby and from the games.
                used.insert(label->LocId());
                EXPECT_TRUE(en.contains(label->LocId()))
                    << rig.World().SceneName(i) << ": " << label->Object()->Name() << " has \"" << label->LocId() << "\"";
                // Filled at start: nothing shows "??" in English.
                if (label->Object()->ActiveInHierarchy() && label->m_text) {
                    // Asked only of labels that are active and have a text to fill; one that is
                    // switched off need not have been filled yet.
                    EXPECT_NE(label->m_text->text, "??") << label->LocId();
                }
            }
    }
    // The lobby, settings, continue and end screens, tutorial and ad panel are all in.
    for (const char* id : {"settings_title", "language_name", "switch_on", "continue_title", "gameover_title",
                           "new_best", "tutorial_drag", "ad_title", "ad_countdown"})
        EXPECT_TRUE(used.contains(id)) << id;
}

TEST(LocaleScenes, TheLanguageRowMovesOnRefillsTheLobbyAndIsKept) {
    SceneRig rig;
    // Set before the lobby is entered, so the language at start does not depend on the machine and
    // the next step of the row is known to be Spanish.
    rig.World().GetServices().language = "en";
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    ASSERT_TRUE(rig.TapObject(Scenes::kSettingsButton));
    rig.Seconds(0.5f);
    Platform::UiText* title = TextOf(rig.World(), std::string(Scenes::kSettingsPanel) + "/fit/panel/title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Settings");

    ASSERT_TRUE(rig.TapObject(Scenes::kLanguageButton));
    // The open panel is refilled by the tap itself; no extra time is run before the check.
    EXPECT_EQ(title->text, "Ajustes");
    EXPECT_EQ(TextOf(rig.World(), std::string(Scenes::kSettingsPanel) + "/fit/panel/language/label")->text, "Español");
    EXPECT_EQ(rig.Settings()->Lang(), "es");
    // Read back from the disk while the game still runs, so the choice has to be written when it
    // is made and not on closing. The search text has no spaces, just as the file is written.
    EXPECT_NE(TestSupport::ReadText(rig.data / "settings.json").find(R"("lang":"es")"), std::string::npos);

    // On round to Arabic: shaped, right to left.
    auto* locale = Quillon::Core::QuillonEngine::Instance()->GetSystem<LocalizationManager>();
    while (locale->Lang() != "ar") ASSERT_TRUE(rig.TapObject(Scenes::kLanguageButton));
    // The label holds the shaped presentation forms, not the raw table text, so the expected text
    // has to go through the same shaper.
    EXPECT_EQ(title->text, Platform::ShapeArabic("الإعدادات"));
    EXPECT_TRUE(title->rightToLeft);
    ASSERT_TRUE(rig.TapObject(Scenes::kLanguageButton));
    // Arabic is the last language of the row, so one more tap wraps round to English, and the
    // reading direction has to be reset with it.
    EXPECT_EQ(locale->Lang(), "en");
    EXPECT_FALSE(title->rightToLeft);
}

TEST(LocaleScenes, TheAnalyticsSwitchIsKeptAndStopsTheRecord) {
    SceneRig rig;
    // The switch's label is itself translated; German makes the expected words "An" and "Aus".
    rig.World().GetServices().language = "de";
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    // Started: one activation recorded locally.
    EXPECT_NE(TestSupport::ReadText(rig.data / "analytics.jsonl").find("\"event\":\"activate\""), std::string::npos);
    ASSERT_TRUE(rig.TapObject(Scenes::kSettingsButton));
    rig.Seconds(0.5f);
    Platform::UiText* state = TextOf(rig.World(), std::string(Scenes::kSettingsPanel) + "/fit/panel/analytics/label");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text, "An");
    ASSERT_TRUE(rig.TapObject(Scenes::kAnalyticsButton));
    // One tap has to reach three places: the label, the settings file and the settings object in
    // memory.
    EXPECT_EQ(state->text, "Aus");
    EXPECT_NE(TestSupport::ReadText(rig.data / "settings.json").find(R"("analytics":false)"), std::string::npos);
    EXPECT_FALSE(rig.Settings()->AnalyticsOn());
}

TEST(LocaleScenes, SystemPanelsTakeTheLanguageWhenShown) {
    SceneRig rig;
    rig.World().GetServices().language = "ar";
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* rate = engine->GetSystem<RateGameSystem::RateGameManager>();
    ASSERT_NE(rate, nullptr);
    rate->Show(false);
    rig.Seconds(0.1f);
    // The view is looked up only after Show and a few frames, and its title has to be in Arabic
    // already although no language was chosen since the start.
    ASSERT_NE(rate->m_viewObj, nullptr);
    Platform::SceneObject* titleObj = rate->m_viewObj->FindChild("panel")->FindChild("title");
    ASSERT_NE(titleObj, nullptr);
    Platform::UiText* title = titleObj->GetComponent<Platform::UiText>();
    EXPECT_EQ(title->text, Platform::ShapeArabic("هل تستمتع بلعبة Tessalune؟"));
    EXPECT_TRUE(title->rightToLeft);
    // A later change reaches the open panel too.
    engine->GetSystem<LocalizationManager>()->ChooseLanguage("fr");
    // The panel stays open and Show is not called again, so the new text can only come from the
    // language change.
    rig.Seconds(0.05f);
    EXPECT_EQ(title->text, "Tu aimes Tessalune ?");
    EXPECT_FALSE(title->rightToLeft);
}

TEST(LocaleScenes, TheStatisticsTableReadsFromTheRightInArabic) {
    SceneRig rig;
    rig.World().GetServices().language = "ar";
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    const std::string row = std::string(Scenes::kStatisticsPanel) + "/fit/panel/stats_games";
    // The panel is not opened for this test; its rows are found and their positions compared while
    // it stays closed.
    Platform::UiText* label = TextOf(rig.World(), row);
    Platform::UiText* value = TextOf(rig.World(), row + "_value");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(value, nullptr);
    // Labels first in reading order: on the right, the numbers on the left of them.
    EXPECT_GT(label->Rect().WorldPosition().x, value->Rect().WorldPosition().x);
    EXPECT_TRUE(label->rightToLeft);
    EXPECT_TRUE(value->rightToLeft);
    Quillon::Core::QuillonEngine::Instance()->GetSystem<LocalizationManager>()->ChooseLanguage("en");
    // Compared directly after the change with no frame in between: choosing a language swaps the
    // two columns at once, not only their texts.
    EXPECT_LT(label->Rect().WorldPosition().x, value->Rect().WorldPosition().x);
    EXPECT_FALSE(value->rightToLeft);
}

TEST(LocaleScenes, ModeNamesAreTheTablesInEveryLanguageAndEnglishIsTheModeRow) {
    SceneRig rig;
    const std::map<LocaleCode, Table> tables = LoadTables(rig.app->Core().Assets());
    for (const Fernwick::Blocks::ModeInfo& mode : Fernwick::Blocks::kModes) {
        const std::string id = Fernwick::Blocks::Texts::ModeTitleId(mode.gameIndex);
        // The English title exists twice, in the mode row and in the table, and this keeps the two
        // equal. A mode without an id in the table makes at() throw.
        EXPECT_EQ(tables.at(LocaleCode::en).at(id), mode.title) << id;
    }
    rig.World().GetServices().language = "de";
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    EXPECT_EQ(TextOf(rig.World(), "FlowerBlocks/name_band/name")->text, "Blumenblöcke");
    ASSERT_TRUE(rig.TapObject(Scenes::kStatisticsButton));
    rig.Seconds(0.5f);
    // The mode button has not been tapped, so the panel opens on the flower mode, and its name has
    // to match the one on the lobby card.
    EXPECT_EQ(TextOf(rig.World(), std::string(Scenes::kStatisticsPanel) + "/fit/panel/" + Scenes::kStatisticsModeButton + "/label")->text,
              "Blumenblöcke");
}
