/*
 * Builds the engine object of a scene and the template object of each system it hands over to it.
 * BuildEngine calls one small function per system, or builds the object in place, and hangs the
 * results under a shared holder. It then gives their pointers to the engine in a single list,
 * which is the only link between the engine and its templates here. Templates made from scratch
 * are switched off before their components are added, while those from ShellSetup are fetched
 * finished and then adjusted. DataFileNames uses the same persistence template in a throwaway
 * world to learn the file names.
 */
#include "scenes/EngineSetup.h"

#include "framework/analytic/AnalyticSystem.h"
#include "framework/analytic/FBAnalytic.h"
#include "framework/analytic/LocalAnalyticsSdk.h"
#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoUtils.h"
#include "framework/audio/AudioSystem.h"
#include "framework/audio/BgmManager.h"
#include "framework/audio/CSound.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/SettingsPersister.h"
#include "framework/ui/DialogQueue.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/ResumePersister.h"
#include "game/blocks/StatisticsPersister.h"
#include "game/shell/BlocksSystem.h"
#include "game/shell/DailyScoresSystem.h"
#include "game/shell/ShellSetup.h"
#include "platform/AssetStore.h"
#include "platform/Audio.h"
#include "platform/FolderLock.h"
#include "platform/Graphics.h"
#include "rategame/RatePersister.h"
#include "scenes/SceneKit.h"

namespace Fernwick::Blocks::Scenes {

using Platform::SceneObject;
using Platform::World;

namespace {

// The root carries GamePersisters and each persister sits on a child object of its own. Both
// BuildEngine and DataFileNames go through this function, so a persister added here reaches the
// engine and the list of files together. The holder may be null, as it is in DataFileNames.
SceneObject* PersistenceTemplate(World& world, SceneObject* holder) {
    SceneObject* tpl = world.CreateObject("GamePersisters", holder);
    tpl->SetActive(false);
    tpl->AddComponent<Quillon::Serialization::GamePersisters>();
    world.CreateObject("BlocksPersister", tpl)->AddComponent<BlocksPersister>();
    world.CreateObject("DailyPersister", tpl)->AddComponent<DailyPersister>();
    world.CreateObject("ResumePersister", tpl)->AddComponent<ResumePersister>();
    world.CreateObject("CrossPromoPersister", tpl)->AddComponent<CrossPromo::CrossPromoPersister>();
    world.CreateObject("RatePersister", tpl)->AddComponent<RateGameSystem::RatePersister>();
    world.CreateObject("SettingsPersister", tpl)->AddComponent<Quillon::Serialization::SettingsPersister>();
    world.CreateObject("StatisticsPersister", tpl)->AddComponent<StatisticsPersister>();
    return tpl;
}

}  // namespace

// Builds the persistence template in a world of its own, asks each persister for its file name,
// then adds by hand the names that no persister reports. A file kept by anything other than a
// persister therefore has to be added to that second list. Names are neither sorted nor checked
// for duplicates.
std::vector<std::string> DataFileNames() {
    // Read off the persistence template itself, so a new persister is never missed.
    World scratch;
    std::vector<Quillon::Serialization::IPersister*> persisters;
    // The template root is switched off, so the search passes true to reach components on inactive
    // objects too.
    PersistenceTemplate(scratch, nullptr)->GetComponentsInChildren(persisters, true);
    // The names are copied into strings because the persisters belong to the scratch world, which
    // is gone once this function returns.
    std::vector<std::string> names;
    // A persister without a file name returns null and is skipped; building a string from null
    // would be undefined.
    for (const Quillon::Serialization::IPersister* p : persisters)
        if (p->FileName()) names.emplace_back(p->FileName());
    using Quillon::Analytic::LocalAnalyticsSdk;
    using Quillon::Serialization::SettingsPersister;
    for (const char* other : {LocalAnalyticsSdk::kLogName, SettingsPersister::kOldLocaleFile, SettingsPersister::kOldAnalyticsFile,
                              CrossPromo::CrossPromoUtils::kFolderName, Platform::FolderLock::kFileName})
        names.emplace_back(other);
    return names;
}

namespace {

// Activations go to the local SDK's file in the data folder; nothing leaves the machine.
SceneObject* AnalyticsTemplate(World& world, SceneObject* holder) {
    using namespace Quillon::Analytic;
    SceneObject* tpl = world.CreateObject("AnalyticSystem", holder);
    tpl->SetActive(false);
    tpl->AddComponent<AnalyticSystem>();
    SceneObject* adapter = world.CreateObject("FBAnalytic", tpl);
    // The SDK is added first so that its pointer exists when the adapter on the same object is
    // wired to it.
    auto* sdk = adapter->AddComponent<LocalAnalyticsSdk>();
    adapter->AddComponent<FBAnalytic>()->m_sdk = sdk;
    return tpl;
}

// Every language the game has a table for.
SceneObject* LocaleTemplate(World& world, SceneObject* holder) {
    SceneObject* tpl = world.CreateObject("LocalizationManager", holder);
    tpl->SetActive(false);
    auto* manager = tpl->AddComponent<Quillon::Locale::LocalizationManager>();
    // The entries follow the order of kAllLocaleCodes, so a code added to that array gets its
    // entry here with no other change.
    for (Quillon::Locale::LocaleCode code : Quillon::Locale::kAllLocaleCodes) manager->m_languages.push_back({code});
    return tpl;
}

// Makes one object holding both the platform's sound source and the CSound that drives it. The
// effect pool and the music use the same pairing.
Quillon::Audio::CSound* Player(World& world, SceneObject* parent, const char* name) {
    SceneObject* p = world.CreateObject(name, parent);
    auto* source = p->AddComponent<Platform::SoundSource>();
    auto* sound = p->AddComponent<Quillon::Audio::CSound>();
    sound->m_soundSource = source;
    return sound;
}

// Effects get a pool of players and music gets a single one, all children of their manager.
SceneObject* AudioTemplate(World& world, SceneObject* holder, const EngineSettings& settings) {
    using namespace Quillon::Audio;
    SceneObject* tpl = world.CreateObject("AudioSystem", holder);
    tpl->SetActive(false);
    tpl->AddComponent<AudioSystem>();

    auto* sfx = world.CreateObject("SfxManager", tpl)->AddComponent<SfxManager>();
    sfx->m_path = "sounds";
    // With the default of 12 this makes twelve children, all named SfxPlayer and told apart only
    // by their place in m_sources. A count of zero or less leaves the pool empty.
    for (int i = 0; i < settings.effectPlayers; ++i) sfx->m_sources.push_back(Player(world, sfx->Object(), "SfxPlayer"));

    auto* bgm = world.CreateObject("BgmManager", tpl)->AddComponent<BgmManager>();
    bgm->m_path = "music";
    bgm->m_sourceSound = Player(world, bgm->Object(), "MusicPlayer");
    // One loop per scene, fading in, played without end.
    for (const std::string& scene : settings.scenes) {
        // Playlists are matched to scenes by position, so exactly one is pushed per scene name.
        // With scenes {"A", "B"}, m_bgms[0] holds the loop "A" and m_bgms[1] the loop "B";
        // skipping a scene here would shift the music of those after it.
        BgmLevelsData playlist;
        playlist.m_bgmLevels.push_back(BgmLevelData(scene, -1, true, 0.0f));
        bgm->m_bgms.push_back(std::move(playlist));
    }
    return tpl;
}

// Starts from the shell's transition template and changes only the look of its cover. If the
// cover, its image or the asset store is absent, the template is returned with the plain colour.
SceneObject* TransitionTemplate(World& world, SceneObject* holder, const EngineSettings& settings) {
    SceneObject* tpl = ShellSetup::SceneTransitionTemplate(world, holder, settings.coverFadeSeconds);
    // The generated cover picture instead of the plain colour; its alpha still fades.
    if (SceneObject* cover = tpl->FindDescendant("SceneTransitionCover")) {
        auto* image = cover->GetComponent<Platform::UiImage>();
        Platform::AssetStore* assets = world.GetServices().assets;
        if (image && assets) {
            image->sprite = assets->GetSprite("transition_cover");
            // White leaves the picture's own colours untinted, and alpha 0 keeps the cover
            // invisible until a transition fades it in.
            image->color = Platform::Color::White().WithAlpha(0.0f);
            cover->AddComponent<CoverFit>();  // the pattern keeps its shape in wide windows
        }
    }
    return tpl;
}

// The pretend ad's panel in the game's art: the round close button, a video icon.
SceneObject* AdTemplate(World& world, SceneObject* holder, const EngineSettings& settings) {
    SceneObject* tpl = ShellSetup::AdSystemTemplate(world, holder, settings.pretendVideoSeconds, true);
    Platform::AssetStore* assets = world.GetServices().assets;
    SceneObject* panel = tpl->FindDescendant("PretendAdPanel");
    // Without assets or the panel there is nothing to dress, so the shell's template goes back as
    // it came.
    if (!assets || !panel) return tpl;
    if (SceneObject* close = panel->FindChild("Close")) {
        if (auto* image = close->GetComponent<Platform::UiImage>()) {
            image->sprite = assets->GetSprite("btn_close");
            image->color = Platform::Color::White();
        }
        // The sprite takes over from the text label, which would otherwise be drawn on top of it.
        if (SceneObject* cross = close->FindChild("Label")) cross->SetActive(false);
    }
    SceneObject* icon = world.CreateObject("VideoIcon", panel);
    icon->Rect().anchoredPosition = {0, 290};  // above the title
    icon->Rect().sizeDelta = {104, 104};
    auto* image = icon->AddComponent<Platform::UiImage>();
    image->sprite = assets->GetSprite("btn_video");
    // The icon is decoration, so it must not take presses meant for what lies behind it.
    image->catchesPointer = false;
    return tpl;
}

// Copies the outside links into the game's own system and chooses its reward ad source. The
// shell's template must carry BlocksSystem on its root, since the pointer is used without a check.
SceneObject* SystemTemplate(World& world, SceneObject* holder, const EngineSettings& settings) {
    SceneObject* tpl = ShellSetup::BlocksSystemTemplate(world, holder);
    auto* system = tpl->GetComponent<BlocksSystem>();
    system->m_moreGamesAndroid = settings.links.moreGamesAndroid;
    system->m_moreGamesIOS = settings.links.moreGamesIOS;
    system->m_moreGamesWeb = settings.links.moreGamesWeb;
    system->m_rateGameUrlAndroid = settings.links.rateGameAndroid;
    system->m_rateGameUrlIOS = settings.links.rateGameIOS;
    system->m_emailTo = settings.links.emailTo;
    // The pretend video network serves the continue; there is no mobile ads SDK here.
    system->m_rewardVideo.m_gameIdAndroid = "tessalune-android";
    system->m_rewardVideo.m_gameIdIOS = "tessalune-ios";
    system->m_rewardVideo.m_showOrder = 0;
    system->m_rewardVideo.m_shouldLoad = true;
    system->m_rewardAdmob.m_shouldLoad = false;
    return tpl;
}

// The template is built even when scoresUrl is empty, so the engine's list has the same entries
// with or without a server.
SceneObject* DailyScoresTemplate(World& world, SceneObject* holder, const EngineSettings& settings) {
    SceneObject* tpl = world.CreateObject("DailyScoresSystem", holder);
    tpl->SetActive(false);
    tpl->AddComponent<DailyScoresSystem>()->m_url = settings.scoresUrl;
    return tpl;
}

}  // namespace

// Order matters in one respect: the templates have to exist before the list is filled. The engine
// object is created apart from the holder, at the top level.
SceneObject* BuildEngine(World& world, const EngineSettings& settings) {
    SceneObject* holder = world.CreateObject("SystemTemplates");
    SceneObject* persistence = PersistenceTemplate(world, holder);
    SceneObject* audio = AudioTemplate(world, holder, settings);
    SceneObject* ads = AdTemplate(world, holder, settings);
    SceneObject* analytics = AnalyticsTemplate(world, holder);
    SceneObject* locale = LocaleTemplate(world, holder);
    SceneObject* dialogs = world.CreateObject("DialogQueue", holder);
    dialogs->SetActive(false);
    dialogs->AddComponent<Quillon::UI::DialogQueue>();
    SceneObject* promo = CrossPromoTemplate(world, holder, settings.promo);
    SceneObject* rate =
        RatePromptTemplate(world, holder, {settings.rateShowCounter, settings.links.rateGameAndroid, settings.links.rateGameIOS});
    SceneObject* transitions = TransitionTemplate(world, holder, settings);
    SceneObject* system = SystemTemplate(world, holder, settings);
    SceneObject* scores = DailyScoresTemplate(world, holder, settings);

    SceneObject* engineObj = world.CreateObject("QuillonEngine");
    auto* engine = engineObj->AddComponent<Quillon::Core::QuillonEngine>();
    // A new system must be added to this list as well as built above; otherwise its template stays
    // under the holder and the engine is never given it.
    engine->m_systemTemplates = {persistence, audio, ads, analytics, locale, dialogs, promo, rate, transitions, system, scores};
    return engineObj;
}

}  // namespace Fernwick::Blocks::Scenes
