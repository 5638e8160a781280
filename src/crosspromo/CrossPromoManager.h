// The cross-promotion system: downloads the catalogue and its pictures from a
// configured address, keeps the last complete one for offline use, and shows the
// banner and the popup on the scenes that list them.
//
// A download may start at system start and at each scene change after the first,
// only when none runs, the address is not empty and m_loadJsonInterval seconds
// passed since the last one let through (at once after a failure). Sequence: the
// catalogue, then every banner picture, then every popup picture, one request at a
// time, each waited for across frames by a routine on the main thread. Pictures are
// cached as PNG under "crosspromo/"; the catalogue replaces the stored one only when
// every picture is cached and it differs (count, or any img/url pair at the same
// place). A failure anywhere leaves what is stored alone.
//
// Pictures come from outside, so none is decoded on the frame: each is checked
// (ImageCodec), decoded and written on a thread of its own (PictureJob) that the
// routine waits for, at most kPictureSeconds. The views prepare the cached pictures
// they show the same way (CachedPicture). A cached picture is checked the same
// way before it counts as cached; a bad one is removed and fetched again. The
// catalogue uses at most kMaxIcons entries per list, its pictures at most
// kCatalogueMaxBytes and kCatalogueMaxPixels, and the cache keeps only what the
// stored and the latest downloaded catalogue name.
//
// Set-up: m_jsonUrlAndroid / m_jsonUrlIOS, m_loadJsonInterval, m_banner, m_popup,
// m_indexSceneBanner, m_indexScenePopup (empty: scene 0 only). The engine must carry
// GamePersisters with a CrossPromoPersister.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "crosspromo/CrossPromoPersisterData.h"
#include "framework/core/ISystem.h"
#include "platform/SceneObject.h"

namespace Quillon::Serialization {
class GamePersisters;
}

namespace CrossPromo {

class CrossPromoBanner;
class CrossPromoPersister;
class CrossPromoPopup;

class CrossPromoManager : public Platform::Component<CrossPromoManager>, public Quillon::Core::ISystem {
public:
    static constexpr const char* m_folderName = "crosspromo";
    static constexpr size_t kCatalogueMaxBytes = size_t(1) << 20;
    static constexpr size_t kPictureMaxBytes = size_t(8) << 20;
    // The longest wait for one picture's check and decode off the frame.
    static constexpr double kPictureSeconds = 10.0;

    // Scene set-up.
    std::string m_jsonUrlIOS;
    std::string m_jsonUrlAndroid;
    int m_loadJsonInterval = 0;  // seconds
    CrossPromoBanner* m_banner = nullptr;
    CrossPromoPopup* m_popup = nullptr;
    std::vector<int> m_indexSceneBanner;
    std::vector<int> m_indexScenePopup;

    CrossPromoManager() = default;
    // A copy takes the set-up; it starts with no download and no persister.
    CrossPromoManager(const CrossPromoManager&) = delete;

    void InitSystem() override;
    void StartSystem(Quillon::Core::QuillonEngine& engine) override;
    void UpdateSystem(float dt) override;
    void OnChangeScene(int index) override;
    void OnApplicationPause(bool) override {}
    void VisitSetup(Platform::SetupVisitor& v) override;

    void DownloadJson();
    void ShowBanner(int delay);
    void ShowPopup(int delay) { ShowPopup(delay, false); }
    void ShowPopup(int delay, bool isAnyScene);
    void SetAdsStatus(bool adStatus) { m_isSystemAdsOn = adStatus; }

    // State, for the game and its tests.
    const std::string& JsonUrl() const { return m_jsonURL; }
    bool IsDownloading() const { return m_isDownloading; }
    int CurrentSceneIndex() const { return m_currentSceneIndex; }
    CrossPromoPersister* Persister() const { return m_persister; }

private:
    void GetJson();
    void DownloadImages(const CrossPromoPersisterData& downloadedData);
    void LoadIconImages(std::vector<IconData> iconData, std::vector<IconData> storedIconData, bool isUsingOrder,
                        std::function<void()> onComplete);
    void OnBannersDone();
    void OnPopupsDone();
    void FailPicture(const std::string& error);
    // Counts a checked picture toward the catalogue's room; false (failed) when over.
    bool Account(const std::string& fileName, size_t fileBytes, int64_t pixels);
    // Removes cached pictures neither the stored nor (when given) this catalogue names.
    void Prune(const CrossPromoPersisterData* downloading);
    static bool Contains(const std::vector<int>& list, int value);

    Quillon::Serialization::GamePersisters* m_gamePersisters = nullptr;
    CrossPromoPersister* m_persister = nullptr;
    int m_currentSceneIndex = 0;
    std::string m_jsonURL;
    bool m_isImagesDownloadFailed = false;
    bool m_isDifferentVersion = false;
    bool m_isGameStart = false;
    bool m_isDownloading = false;
    bool m_isSystemAdsOn = false;
    // The download under way: the pictures counted, their bytes and pixels.
    std::set<std::string> m_counted;
    size_t m_countedBytes = 0;
    int64_t m_countedPixels = 0;
};

}  // namespace CrossPromo
