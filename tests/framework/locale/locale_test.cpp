// Locale tables, the lookup order, labels filled per scene and on a language change,
// the start language and the player's recorded choice.
#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/QuillonEngine.h"
#include "framework/core/SceneStarter.h"
#include "framework/locale/LocaleConstant.h"
#include "framework/serialization/SettingsPersister.h"
#include "framework/locale/LocaleSceneManager.h"
#include "framework/locale/LocaleText.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/AssetStore.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/SystemLanguage.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Quillon::Locale;
using Platform::SceneObject;
using Platform::UiText;
using Platform::World;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

namespace {

// A world whose first scene holds an engine with persistence and localisation, and
// a canvas of labels filled by the scene's LocaleSceneManager.
class LocaleTest : public ::testing::Test {
protected:
    // The tables differ on purpose: only_en exists in English alone, so the other languages show
    // the fallback. Registering a scene does not build it, so a test can still change tables,
    // files and services before calling Start.
    void SetUp() override {
        std::filesystem::create_directories(assetsDir / "locale");
        WriteText(assetsDir / "locale/locale_en.json", R"({"hello": "Hello", "only_en": "English only", "wait": "Wait {0} s"})");
        WriteText(assetsDir / "locale/locale_de.json", R"({"hello": "Hallo", "wait": "Warte {0} s"})");
        WriteText(assetsDir / "locale/locale_ar.json", R"({"hello": "لا", "wait": "انتظر {0}"})");
        assets = std::make_unique<Platform::AssetStore>(assetsDir.Path());
        files = std::make_unique<Platform::Files>(dataDir.Path());
        // The services hold plain pointers. The fixture owns both stores and has to keep them
        // alive as long as a world uses them.
        world->GetServices().assets = assets.get();
        world->GetServices().files = files.get();
        world->RegisterScene("Lobby", [this](World& w) { Build(w); });
        world->RegisterScene("Other", [](World& w) { w.CreateObject("empty"); });
    }

    // Runs each time Lobby is loaded and points the label fields at the new objects. Pointers
    // taken from an earlier load are no longer valid after that.
    void Build(World& w) {
        SceneObject* templates = w.CreateObject("templates");
        SceneObject* persistence = w.CreateObject("GamePersisters", templates);
        persistence->SetActive(false);
        persistence->AddComponent<Quillon::Serialization::GamePersisters>();
        w.CreateObject("SettingsPersister", persistence)->AddComponent<Quillon::Serialization::SettingsPersister>();
        SceneObject* locale = w.CreateObject("Locale", templates);
        locale->SetActive(false);
        // This local hides the fixture's field of the same name. It is the component on the
        // template, while Start fills the field with the manager the engine hands out.
        auto* manager = locale->AddComponent<LocalizationManager>();
        // The order matters to NextLanguage, which walks en, de, ar and then wraps to en.
        for (LocaleCode c : {LocaleCode::en, LocaleCode::de, LocaleCode::ar}) manager->m_languages.push_back({c});
        w.CreateObject("engine")->AddComponent<Quillon::Core::QuillonEngine>()->m_systemTemplates = {persistence, locale};

        SceneObject* canvas = w.CreateObject("canvas");
        hello = Label(w, canvas, "hello");
        onlyEn = Label(w, canvas, "only_en");
        // The label below sits under an inactive parent, so it shows whether filling reaches
        // objects that are switched off.
        SceneObject* hidden = w.CreateObject("hidden", canvas);
        hidden->SetActive(false);
        missing = Label(w, hidden, "nowhere");
        empty = Label(w, canvas, "");
        scene = w.CreateObject("locale")->AddComponent<LocaleSceneManager>();
        scene->m_root = canvas;
        w.CreateObject("starter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = {
            scene->Object()};
    }

    static UiText* Label(World& w, SceneObject* parent, const std::string& id) {
        SceneObject* o = w.CreateObject(id.empty() ? "blank" : id, parent);
        auto* text = o->AddComponent<UiText>();
        text->text = "unset";
        auto* loc = o->AddComponent<LocaleText>();
        loc->m_text = text;
        loc->m_textId = id;
        return text;
    }

    // Anything the start reads, such as the language, tables or records, has to be set before this
    // call. A failed ASSERT returns from Start only, so the calling test goes on.
    void Start() {
        ASSERT_TRUE(world->LoadSceneNow("Lobby"));
        world->Frame(1 / 60.0f);
        manager = Quillon::Core::QuillonEngine::Instance()->GetSystem<LocalizationManager>();
        ASSERT_NE(manager, nullptr);
    }

    TempFolder assetsDir, dataDir;
    // The stores are declared before the world, so they are destroyed after it and its pointers to
    // them hold until it is gone.
    std::unique_ptr<Platform::AssetStore> assets;
    std::unique_ptr<Platform::Files> files;
    std::unique_ptr<World> world = std::make_unique<World>();
    LocalizationManager* manager = nullptr;
    LocaleSceneManager* scene = nullptr;
    UiText *hello = nullptr, *onlyEn = nullptr, *missing = nullptr, *empty = nullptr;
};

}  // namespace

TEST(LocaleConstantTest, DisplayNamesAsTabledAndCodesByName) {
    EXPECT_EQ(LocaleConstant::NotFoundLocaleText, "??");
    // LocaleStrings and the language rows are separate sources: German is "Deutsche" here and
    // "Deutsch" as the nativeName that LanguageOf returns.
    EXPECT_EQ(LocaleConstant::LocaleStrings(LocaleCode::de), "Deutsche");
    EXPECT_EQ(LocaleConstant::LocaleStrings(LocaleCode::ch), "中文");
    EXPECT_EQ(LocaleConstant::LocaleStrings(LocaleCode::ar), "عربى");
    // "ру́сский": the combining acute U+0301 (CC 81) right after the first у (D1 83).
    EXPECT_EQ(LocaleConstant::LocaleStrings(LocaleCode::ru).substr(0, 6), "\xD1\x80\xD1\x83\xCC\x81");
    // Pins the numeric value, so putting a new enumerator in front of ar would fail here.
    EXPECT_EQ(static_cast<int>(LocaleCode::ar), 11);
    EXPECT_EQ(LocaleCodeName(LocaleCode::jp), "jp");
    EXPECT_EQ(LocaleCodeFromName("AR"), LocaleCode::ar);
    EXPECT_EQ(LocaleCodeFromName("xx"), std::nullopt);
}

// The language part decides and an encoding suffix is ignored. Chinese also needs its script or
// region: CN, SG and Hans find the table, TW, HK and Hant do not, and in zh-Hans-HK the script
// outweighs the region. The id jp is not accepted as a system tag, where Japanese is ja.
TEST(LocaleConstantTest, SystemLanguageTagsMapToTables) {
    struct Case {
        const char* tag;
        std::optional<LocaleCode> code;
    } cases[] = {{"de_DE", LocaleCode::de}, {"zh_CN", LocaleCode::ch}, {"zh-Hans", LocaleCode::ch},
                 {"ja", LocaleCode::jp},    {"ar_EG.UTF-8", LocaleCode::ar}, {"pt-BR", LocaleCode::pt},
                 {"C", std::nullopt},       {"ko_KR", std::nullopt},      {"jp", std::nullopt},
                 {"zh_TW.UTF-8", std::nullopt}, {"zh-Hant", std::nullopt},  {"zh_HK", std::nullopt},
                 {"zh-Hans-HK", LocaleCode::ch}, {"zh_SG", LocaleCode::ch}};
    for (const Case& c : cases) EXPECT_EQ(LocaleCodeFromSystem(c.tag), c.code) << c.tag;
}

TEST(LocaleConstantTest, TheSystemLanguageIsReadAsGettextReadsIt) {
    // The first table among the languages the environment asks for, as the game picks it.
    struct Case {
        // Holds only the variables that are set. One set to an empty text is a different case from
        // one left out, and LANGUAGE is tried both ways.
        std::map<std::string, std::string> env;
        std::optional<LocaleCode> code;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, LocaleCode::de},
        {{{"LC_ALL", "ru_RU.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, LocaleCode::ru},
        {{{"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, LocaleCode::sv},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "sv_SE.UTF-8"}}, LocaleCode::fr},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, LocaleCode::fr},
        {{{"LANGUAGE", "ko:zh_TW:ja"}, {"LANG", "en_US.UTF-8"}}, LocaleCode::jp},  // no table for the first two
        {{{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, std::nullopt},  // "C" asks for no translation
        {{{"LANGUAGE", ""}, {"LANG", "pt_BR.UTF-8"}}, LocaleCode::pt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The lookup is passed in, so the real environment of the test process plays no part. It
        // returns null for an unset variable, and the other pointers stay valid because they point
        // into the case's own map.
        const std::vector<std::string> tags = Platform::SystemLanguagesFromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        // The first tag that has a table wins. For "ko:zh_TW:ja" the first two give nothing and ja
        // gives jp, so en_US from LANG is never reached.
        std::optional<LocaleCode> chosen;
        for (const std::string& tag : tags)
            if ((chosen = LocaleCodeFromSystem(tag))) break;
        std::string described;
        for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
        EXPECT_EQ(chosen, c.code) << described;
    }
}

TEST(LocaleConstantTest, EveryLanguageHasOneRowNamesAndTagsFindIt) {
    for (const Language& language : kLanguages) {
        EXPECT_EQ(LocaleCodeFromName(language.id), language.code) << language.id;
        EXPECT_FALSE(language.nativeName.empty()) << language.id;
        for (std::string_view alias : language.aliases) {
            // A row may have unused alias slots, and an empty text is not a name to look up.
            if (alias.empty()) continue;
            EXPECT_EQ(LocaleCodeFromName(alias), language.code) << alias;
        }
    }
    // --lang and ?lang= take the standard tags too.
    EXPECT_EQ(LocaleCodeFromName("ja"), LocaleCode::jp);
    // Case and the choice of hyphen or underscore make no difference, but the region does: zh-TW
    // finds nothing.
    EXPECT_EQ(LocaleCodeFromName("zh-CN"), LocaleCode::ch);
    EXPECT_EQ(LocaleCodeFromName("zh_cn"), LocaleCode::ch);
    EXPECT_EQ(LocaleCodeFromName("zh-TW"), std::nullopt);
    EXPECT_TRUE(IsRightToLeftId("AR"));
    EXPECT_FALSE(IsRightToLeftId("en"));
    EXPECT_EQ(LanguageOf(LocaleCode::de).nativeName, "Deutsch");
}

TEST_F(LocaleTest, LookupOrderCurrentThenEnglishThenMissing) {
    Start();
    manager->SetLang("de");
    EXPECT_EQ(manager->GetLocalizedText("hello"), "Hallo");
    EXPECT_EQ(manager->GetLocalizedText("only_en"), "English only");
    EXPECT_EQ(manager->GetLocalizedText("nowhere"), "??");
    EXPECT_EQ(manager->GetLocalizedText(""), "??");
    manager->SetLang("");  // no language
    EXPECT_EQ(manager->GetLocalizedText("hello"), "??");
    manager->SetLang("fr");  // no table loaded for it
    EXPECT_EQ(manager->GetLocalizedText("hello"), "??");
}

TEST_F(LocaleTest, SceneLabelsFilledAtStartInactiveIncludedAndOnEveryChange) {
    // Set before Start, because the manager picks its language while it starts.
    world->GetServices().language = "en";
    Start();
    EXPECT_EQ(manager->Lang(), "en");
    EXPECT_EQ(manager->Listener(), scene);
    // The four are hello, only_en, the one under the inactive parent and the one with the blank
    // id.
    EXPECT_EQ(scene->LocaleTexts().size(), 4u);
    EXPECT_EQ(hello->text, "Hello");
    EXPECT_EQ(onlyEn->text, "English only");
    EXPECT_EQ(missing->text, "??");
    EXPECT_EQ(empty->text, "??");

    manager->SetLang("de");
    EXPECT_EQ(hello->text, "Hallo");
    EXPECT_EQ(onlyEn->text, "English only");
    EXPECT_FALSE(hello->rightToLeft);

    // Arabic, in either case: shaped (lam-alef ligature, isolated), right to left.
    for (const char* ar : {"ar", "AR"}) {
        // Going back to German first makes each pass a real change, so the second pass cannot
        // succeed on Arabic text left by the first.
        manager->SetLang("de");
        manager->SetLang(ar);
        EXPECT_EQ(hello->text, "\xEF\xBB\xBB") << ar;  // U+FEFB, nothing else (no U+FEFF)
        EXPECT_TRUE(hello->rightToLeft) << ar;
        EXPECT_EQ(missing->text, "??") << ar;
    }
}

TEST_F(LocaleTest, SceneChangeForgetsTheListenerAndAFormattedLabelRefills) {
    world->GetServices().language = "de";
    Start();
    // Created after the scene gathered its labels and outside the canvas, so the scene's manager
    // does not know it.
    SceneObject* o = world->CreateObject("countdown");
    auto* text = o->AddComponent<UiText>();
    auto* loc = o->AddComponent<LocaleText>();
    loc->m_text = text;
    loc->m_textId = "wait";
    // Puts the argument in place of {0} and writes the label at once, with no Refresh needed.
    loc->SetArg("5");
    EXPECT_EQ(text->text, "Warte 5 s");
    manager->SetLang("ar");
    // Needed because the language change reaches only the gathered labels. The argument 5 is kept
    // from SetArg.
    loc->Refresh();
    // Digits become Arabic-Indic and the line reads right to left: the number
    // (U+0665) stands left of the word.
    EXPECT_EQ(text->text.substr(0, 3), "\xD9\xA5 ") << text->text;

    // The manager lives on after the change, but its listener belonged to the old scene. If the
    // pointer were not cleared, the next SetLang would call into a destroyed object.
    ASSERT_TRUE(world->LoadSceneNow("Other"));
    EXPECT_EQ(manager->Listener(), nullptr);
    manager->SetLang("en");  // nobody to tell: no crash
}

TEST_F(LocaleTest, ChoiceKeptAcrossRuns) {
    Start();
    ASSERT_TRUE(manager->ChooseLanguage("de"));
    // A language without a table is refused and changes nothing: both the current language and the
    // record read below are still German.
    EXPECT_FALSE(manager->ChooseLanguage("xx"));
    EXPECT_EQ(manager->Lang(), "de");
    EXPECT_EQ(ReadText(dataDir / Quillon::Serialization::SettingsPersister::kFileName),
              R"({"sfx":true,"bgm":true,"analytics":true,"lang":"de"})");

    // The next run starts in the recorded language, whatever the system says.
    const Platform::Services services = world->GetServices();
    // The new world is built before the old one is destroyed by the assignment. The copied
    // services still point to the fixture's stores, so both runs share one data folder.
    world = std::make_unique<World>();
    world->GetServices() = services;
    world->RegisterScene("Lobby", [this](World& w) { Build(w); });
    // Also replaces manager and the label pointers, which until now referred to objects of the
    // destroyed world.
    Start();
    EXPECT_EQ(manager->Lang(), "de");
    EXPECT_EQ(hello->text, "Hallo");
}

TEST_F(LocaleTest, CorruptRecordIsSetAsideAndTheStartFallsBack) {
    // The closing brace is missing, so the text does not parse as JSON.
    WriteText(dataDir / Quillon::Serialization::SettingsPersister::kFileName, "{\"lang\": 7");
    world->GetServices().language = "";
    TestSupport::LogCapture log;
    Start();
    EXPECT_TRUE(std::filesystem::exists(dataDir / (std::string(Quillon::Serialization::SettingsPersister::kFileName) + ".bad")));
    // The system's language when there is a table for it, else English: never "??".
    EXPECT_TRUE(manager->HasTable(manager->Lang())) << manager->Lang();
    // Which language is chosen can depend on the machine, so the test asks for a real text rather
    // than a particular one.
    EXPECT_NE(hello->text, "??");
}

TEST_F(LocaleTest, CommandLineLanguageWinsOverTheRecordAndCyclingWraps) {
    // A player who chose German in a version that kept it in its own file.
    WriteText(dataDir / Quillon::Serialization::SettingsPersister::kOldLocaleFile, R"({"lang":"de"})");
    // Given in upper case but reported as "ar" below, so the manager brings the code to its own
    // spelling. It also has to win over the German in the old file.
    world->GetServices().language = "AR";
    Start();
    EXPECT_EQ(manager->Lang(), "ar");
    EXPECT_EQ(manager->NextLanguage(), "en");  // ar is the last loaded
    manager->SetLang("en");
    EXPECT_EQ(manager->NextLanguage(), "de");
}

TEST_F(LocaleTest, MissingTableIsLoggedAndItsLanguageFallsBack) {
    // Has to happen before Start, since the tables are loaded there.
    std::filesystem::remove(assetsDir / "locale/locale_de.json");
    TestSupport::LogCapture log;
    world->GetServices().language = "de";
    Start();
    EXPECT_TRUE(log.Has("locale : table locale/locale_de is missing"));
    EXPECT_FALSE(manager->HasTable("de"));
    EXPECT_NE(manager->Lang(), "de");
    // German was asked for and cannot be used, so the language depends on the machine. With tables
    // only for en and ar, the label shows either the Arabic ligature or the English text.
    EXPECT_EQ(hello->text, manager->Lang() == "ar" ? "\xEF\xBB\xBB" : "Hello");
    // Three languages are configured and one file is gone, which leaves en and ar.
    EXPECT_EQ(manager->LoadedCodes().size(), 2u);
}
