#include "crosspromo/CrossPromoManager.h"

#include <algorithm>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoPopup.h"
#include "crosspromo/CrossPromoUtils.h"
#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "platform/World.h"

namespace CrossPromo {

using Platform::Log;
using Platform::WebRequest;

namespace {

// One request through the world's web service; without one (a bare world) it fails
// at once, down the same path as a network error.
std::shared_ptr<const WebRequest> Request(Platform::World& world, const std::string& url, size_t maxBytes) {
    if (Platform::Web* web = world.GetServices().web) return web->Get(url, maxBytes);
    return Platform::Web::Failed(url, "no web service");
}

std::string ListText(const std::vector<IconData>& list) { return "stored(" + std::to_string(list.size()) + ")"; }

}  // namespace

void CrossPromoManager::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_banner, "m_banner");
    v.Ref(m_popup, "m_popup");
    v.Value(m_jsonUrlIOS, "m_jsonUrlIOS");
    v.Value(m_jsonUrlAndroid, "m_jsonUrlAndroid");
    v.Value(m_loadJsonInterval, "m_loadJsonInterval");
    v.Value(m_indexSceneBanner, "m_indexSceneBanner");
    v.Value(m_indexScenePopup, "m_indexScenePopup");
}

void CrossPromoManager::InitSystem() {
    m_isGameStart = true;
    m_isSystemAdsOn = true;
    const bool ios = Object() && GetWorld().GetServices().platform == Platform::RunningPlatform::IOS;
    m_jsonURL = ios ? m_jsonUrlIOS : m_jsonUrlAndroid;
}

void CrossPromoManager::StartSystem(Quillon::Core::QuillonEngine& engine) {
    m_gamePersisters = engine.GetSystem<Quillon::Serialization::GamePersisters>();
    m_persister = m_gamePersisters ? m_gamePersisters->GetPersister<CrossPromoPersister>() : nullptr;
    if (!m_persister) {
        Log::Error("cross promo : no CrossPromoPersister among the persisters; cross promotion is off");
        return;
    }
    const std::string folder = CrossPromoUtils::CacheFolder(GetWorld());
    if (!folder.empty() && !Platform::Files::Exists(folder)) Platform::Files::MakeFolder(folder);
    // A picture write cut short by a crash leaves its temporary file behind.
    if (!folder.empty()) Platform::Files::RemoveStaleTemporaries(folder);
    if (m_indexSceneBanner.empty()) m_indexSceneBanner.push_back(0);
    if (m_indexScenePopup.empty()) m_indexScenePopup.push_back(0);
    if (m_banner) m_banner->InitView(*m_persister);
    ShowBanner(2);
    if (m_popup) m_popup->InitView(*m_persister);
    DownloadJson();
}

void CrossPromoManager::UpdateSystem(float dt) {
    if (m_banner) m_banner->UpdateView(dt);
    if (m_popup) m_popup->UpdateView(dt);
}

void CrossPromoManager::OnChangeScene(int index) {
    if (m_isGameStart) {
        // The first notice reports the scene that was already there.
        m_isGameStart = false;
        return;
    }
    m_currentSceneIndex = index;
    DownloadJson();
    ShowBanner(2);
    ShowPopup(2, false);
}

bool CrossPromoManager::Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void CrossPromoManager::ShowBanner(int delay) {
    if (!m_banner) return;
    if (m_persister && Contains(m_indexSceneBanner, m_currentSceneIndex) && !m_persister->StoredData().banners.empty())
        m_banner->Show(delay);
    else
        m_banner->Hide();
}

void CrossPromoManager::ShowPopup(int delay, bool isAnyScene) {
    if (!m_popup || !m_persister) return;
    if ((Contains(m_indexScenePopup, m_currentSceneIndex) || isAnyScene) && !m_persister->StoredData().popups.empty() &&
        m_isSystemAdsOn)
        m_popup->Show(delay);
}

void CrossPromoManager::DownloadJson() {
    if (!m_persister) return;
    if (m_isDownloading) {
        Log::Info("cross promo : try to load json, but still downloading last request");
        return;
    }
    if (m_jsonURL.empty()) {
        Log::Info("cross promo : empty json url");
        return;
    }
    if (m_persister->IsIntervalValid(m_loadJsonInterval)) {
        GetJson();
    } else {
        Log::Info("cross promo : try to load json, but interval too short");
    }
}

void CrossPromoManager::GetJson() {
    m_isDownloading = true;
    std::shared_ptr<const WebRequest> request = Request(GetWorld(), m_jsonURL, kCatalogueMaxBytes);
    Log::Info("cross promo : try to load json ");
    GetWorld().WaitUntil(
        Object(), [request] { return request->Done(); },
        [this, request] {
            if (request->Ok()) {
                Log::Info("cross promo : load json  success");
                if (m_persister->SetDownloadedData(request->Body()))
                    DownloadImages(m_persister->DownloadedData());
                else
                    m_isDownloading = false;
                return;
            }
            Log::Warning("cross promo : Json Load Failed: " + request->Error());
            m_isImagesDownloadFailed = true;
            m_isDownloading = false;
            m_persister->OnLoadFailed();
        });
}

void CrossPromoManager::DownloadImages(const CrossPromoPersisterData& downloadedData) {
    m_isImagesDownloadFailed = false;
    m_isDifferentVersion = false;
    Log::Info("cross promo : Start downloading, Image banner total : " + std::to_string(downloadedData.banners.size()));
    LoadIconImages(downloadedData.banners, m_persister->StoredData().banners, true, [this] { OnBannersDone(); });
}

void CrossPromoManager::OnBannersDone() {
    if (m_isImagesDownloadFailed) {
        m_isDownloading = false;
        m_persister->CleanDownloadedData();
        return;
    }
    const CrossPromoPersisterData& downloaded = m_persister->DownloadedData();
    Log::Info("cross promo : Start downloading, Image popup total : " + std::to_string(downloaded.popups.size()));
    LoadIconImages(downloaded.popups, m_persister->StoredData().popups, true, [this] { OnPopupsDone(); });
}

void CrossPromoManager::OnPopupsDone() {
    if (!m_isImagesDownloadFailed && m_isDifferentVersion) {
        Log::Info("cross promo : refresh stored json");
        m_persister->OnLoadSuccess();
        if (m_banner) m_banner->RefreshIcons();
        if (m_popup) m_popup->RefreshIcon();
        ShowBanner(0);
    }
    m_isDownloading = false;
    m_persister->CleanDownloadedData();
}

void CrossPromoManager::FailPicture(const std::string& error) {
    Log::Warning("cross promo : Load Failed: " + error);
    m_isImagesDownloadFailed = true;
    m_persister->OnLoadFailed();
}

void CrossPromoManager::LoadIconImages(std::vector<IconData> iconData, std::vector<IconData> storedIconData,
                                       bool isUsingOrder, std::function<void()> onComplete) {
    if (!m_isDifferentVersion && !CrossPromoPersister::IsTotalDataSimilar(iconData, storedIconData))
        m_isDifferentVersion = true;

    // One picture at a time: the routine resumes each frame until its request is done.
    struct Loader {
        std::vector<IconData> icons;
        std::vector<IconData> stored;
        bool useOrder = true;
        std::function<void()> onComplete;
        size_t index = 0;
        std::shared_ptr<const WebRequest> request;
        std::string path;
    };
    auto loader = std::make_shared<Loader>();
    loader->icons = std::move(iconData);
    loader->stored = std::move(storedIconData);
    loader->useOrder = isUsingOrder;
    loader->onComplete = std::move(onComplete);

    // Moves on as far as it can without waiting; false once the list is done or failed.
    auto advance = [this, loader]() -> bool {
        Loader& l = *loader;
        if (l.request) {
            if (!l.request->Done()) return true;
            std::shared_ptr<const WebRequest> done = std::move(l.request);
            std::string png, error;
            if (!done->Ok()) {
                FailPicture(done->Error());
            } else if (!Platform::ImageCodec::ToPng(done->Body(), png, error)) {
                FailPicture(error + " (" + done->Url() + ")");
            } else if (png.size() > CrossPromoUtils::kMaxCachedPictureBytes) {
                FailPicture("picture larger than " + std::to_string(CrossPromoUtils::kMaxCachedPictureBytes) +
                            " bytes as PNG (" + done->Url() + ")");
            } else if (!Platform::Files::Write(l.path, png)) {
                FailPicture("could not write " + l.path);
            } else {
                ++l.index;
            }
            if (m_isImagesDownloadFailed) {
                l.onComplete();
                return false;
            }
        }
        for (; l.index < l.icons.size(); ++l.index) {
            const IconData& icon = l.icons[l.index];
            const std::string fileName = CrossPromoUtils::GetFileName(icon.img);
            if (!m_isDifferentVersion &&
                !CrossPromoPersister::IsInStoredData(l.stored, icon, l.useOrder ? static_cast<int>(l.index) : -1))
                m_isDifferentVersion = true;
            std::string why;
            if (!CrossPromoUtils::IsSafeFileName(fileName, &why) ||
                (l.path = CrossPromoUtils::CachePath(GetWorld(), fileName)).empty()) {
                FailPicture("bad picture name \"" + fileName + "\": " + (why.empty() ? "no data folder" : why));
                l.onComplete();
                return false;
            }
            if (Platform::Files::Exists(l.path)) continue;  // cached pictures are never fetched again
            l.request = Request(GetWorld(), icon.img, kPictureMaxBytes);
            Log::Info("cross promo : Load Icon " + ListText(l.stored) + " " + std::to_string(l.index) +
                      " - fileName : " + fileName);
            return true;
        }
        l.onComplete();
        return false;
    };
    if (advance()) GetWorld().StartRoutine(Object(), [advance](float) { return advance(); });
}

}  // namespace CrossPromo
