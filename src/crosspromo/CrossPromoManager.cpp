/*
 * Runs one catalogue download at a time and puts its result on show. System start and scene
 * changes ask for a download; the catalogue text goes to the persister, then LoadIconImages works
 * through the banner list and, from its completion callback, the popup list. These steps talk
 * through members: a failure flag, a "differs from stored" flag and running totals, which
 * DownloadImages resets before the first picture. InitSystem has to run before StartSystem,
 * because it picks the address the first download uses.
 */
#include "crosspromo/CrossPromoManager.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoPopup.h"
#include "crosspromo/CrossPromoUtils.h"
#include "crosspromo/PictureJob.h"
#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/Files.h"
#include "platform/AssetStore.h"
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

// The cache is keyed by file name, not by address, so names are what Prune has to compare; the set
// folds a picture listed twice into one entry.
void AddNames(const CrossPromoPersisterData& data, std::set<std::string>& names) {
    for (const auto* list : {&data.banners, &data.popups})
        for (const IconData& icon : *list) names.insert(CrossPromoUtils::GetFileName(icon.img));
}

}  // namespace

// Only set-up is listed here. Run state such as m_isDownloading or the picture totals stays out,
// so a copy begins idle.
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
    // Every platform other than iOS, and a manager without an object, gets the Android address.
    m_jsonURL = ios ? m_jsonUrlIOS : m_jsonUrlAndroid;
}

void CrossPromoManager::StartSystem(Quillon::Core::QuillonEngine& engine) {
    m_gamePersisters = engine.GetSystem<Quillon::Serialization::GamePersisters>();
    // A null persister is the "off" state for the whole system: ShowPopup and DownloadJson return
    // early and ShowBanner only hides.
    m_persister = m_gamePersisters ? m_gamePersisters->GetPersister<CrossPromoPersister>() : nullptr;
    if (!m_persister) {
        Log::Error("cross promo : no CrossPromoPersister among the persisters; cross promotion is off");
        return;
    }
    const std::string folder = CrossPromoUtils::CacheFolder(GetWorld());
    if (!folder.empty() && !Platform::Files::Exists(folder)) Platform::Files::MakeFolder(folder);
    // A picture write cut short by a crash leaves its temporary file behind.
    if (!folder.empty()) Platform::Files::RemoveStaleTemporaries(folder);
    // With no download running, only the stored catalogue's pictures are kept. This has to come
    // after the null check above, since Prune reads the persister directly.
    Prune(nullptr);
    // An empty list means scene 0 only, so an unconfigured manager still shows on the first scene.
    if (m_indexSceneBanner.empty()) m_indexSceneBanner.push_back(0);
    if (m_indexScenePopup.empty()) m_indexScenePopup.push_back(0);
    if (m_banner) m_banner->InitView(*m_persister);
    ShowBanner(2);
    if (m_popup) m_popup->InitView(*m_persister);
    DownloadJson();
}

void CrossPromoManager::UpdateSystem(float dt) {
    // One cached picture's decode starts a frame: without threads (the browser) it
    // runs on the frame, so a frame carries at most one. The banner's come first.
    int starts = 1;
    if (m_banner) m_banner->UpdatePictures(starts);
    if (m_popup) m_popup->UpdatePictures(starts);
    if (m_banner) m_banner->UpdateView(dt);
    if (m_popup) m_popup->UpdateView(dt);
}

// For example, the first notice only clears m_isGameStart and leaves m_currentSceneIndex at 0; a
// later notice with 3 stores 3, then may start a download and shows what scene 3 lists.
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

// Also hides the banner when the new scene is not listed or nothing is stored, so each scene
// change can call it without checking first.
void CrossPromoManager::ShowBanner(int delay) {
    if (!m_banner) return;
    if (m_persister && Contains(m_indexSceneBanner, m_currentSceneIndex) && !m_persister->StoredData().banners.empty())
        m_banner->Show(delay);
    else
        m_banner->Hide();
}

// isAnyScene skips only the scene list; stored popups and the ads switch are still required.
// Unlike ShowBanner, a failed test leaves the popup as it is.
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
    // This test has to stay last: a true result also records the time, so a call turned away for
    // another reason must not reach it and use up the interval.
    if (m_persister->IsIntervalValid(m_loadJsonInterval)) {
        GetJson();
    } else {
        Log::Info("cross promo : try to load json, but interval too short");
    }
}

void CrossPromoManager::GetJson() {
    // Set before the request goes out, so a scene change during the wait is refused in
    // DownloadJson. Each way the download can end has to clear it again, or no later download
    // would start.
    m_isDownloading = true;
    // The unqualified limit is this class's own, 1 MiB for the catalogue text;
    // CrossPromoUtils::kCatalogueMaxBytes is a separate limit for the pictures' total.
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
            // Clears the last load time, so the next scene change may retry without waiting out
            // the interval.
            m_persister->OnLoadFailed();
        });
}

void CrossPromoManager::DownloadImages(const CrossPromoPersisterData& downloadedData) {
    // The flags and totals cover banners and popups together, so they are reset here once and not
    // in LoadIconImages, which runs twice per download.
    m_isImagesDownloadFailed = false;
    m_isDifferentVersion = false;
    m_counted.clear();
    m_countedBytes = 0;
    m_countedPixels = 0;
    Log::Info("cross promo : Start downloading, Image banner total : " + std::to_string(downloadedData.banners.size()));
    LoadIconImages(downloadedData.banners, m_persister->StoredData().banners, true, [this] { OnBannersDone(); });
}

void CrossPromoManager::OnBannersDone() {
    if (m_isImagesDownloadFailed) {
        // Prune comes before CleanDownloadedData because it reads the names from that data.
        // Pictures already fetched for the failed catalogue are kept, so a retry finds them in the
        // cache.
        Prune(&m_persister->DownloadedData());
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
        // The order matters: the new catalogue must be the stored one before the views refresh,
        // and ShowBanner reads the stored banner list.
        m_persister->OnLoadSuccess();
        if (m_banner) m_banner->RefreshIcons();
        if (m_popup) m_popup->RefreshIcon();
        ShowBanner(0);
    }
    // Say the stored catalogue names a and b, and the new one b and c. After a successful
    // replacement only b and c stay; after a failure a, b and c all stay, so the old views keep
    // their pictures and the retry has less to fetch.
    Prune(m_isImagesDownloadFailed ? &m_persister->DownloadedData() : nullptr);
    m_isDownloading = false;
    m_persister->CleanDownloadedData();
}

// Only records the failure. The caller must still stop its list and run the completion callback,
// which reads the flag and ends the download.
void CrossPromoManager::FailPicture(const std::string& error) {
    Log::Warning("cross promo : Load Failed: " + error);
    m_isImagesDownloadFailed = true;
    m_persister->OnLoadFailed();
}

bool CrossPromoManager::Account(const std::string& fileName, size_t fileBytes, int64_t pixels) {
    m_counted.insert(fileName);
    m_countedBytes += fileBytes;
    m_countedPixels += pixels;
    // The picture is added before the test, so a total exactly at a limit passes and one byte or
    // pixel more fails the whole catalogue.
    if (m_countedBytes > CrossPromoUtils::kCatalogueMaxBytes || m_countedPixels > CrossPromoUtils::kCatalogueMaxPixels) {
        FailPicture("the catalogue's pictures take more than " + std::to_string(CrossPromoUtils::kCatalogueMaxBytes) +
                    " bytes or " + std::to_string(CrossPromoUtils::kCatalogueMaxPixels) + " pixels (at " + fileName + ")");
        return false;
    }
    return true;
}

void CrossPromoManager::Prune(const CrossPromoPersisterData* downloading) {
    std::set<std::string> keep;
    AddNames(m_persister->StoredData(), keep);
    if (downloading) AddNames(*downloading, keep);
    CrossPromoUtils::PruneCache(GetWorld(), keep);
}

// Both lists are taken by value because the work spans frames, while the persister's own lists may
// be replaced or cleared.
void CrossPromoManager::LoadIconImages(std::vector<IconData> iconData, std::vector<IconData> storedIconData,
                                       bool isUsingOrder, std::function<void()> onComplete) {
    // A different count settles it at once, for example 3 stored against 4 downloaded; with equal
    // counts the loop below compares entry by entry.
    if (!m_isDifferentVersion && !CrossPromoPersister::IsTotalDataSimilar(iconData, storedIconData))
        m_isDifferentVersion = true;

    // One picture at a time: the routine resumes each frame until its request, then
    // its check off the frame, is done.
    using Steady = std::chrono::steady_clock;
    // Everything that must survive between frames. It is shared because the lambdas are copied
    // into the routine, and all copies have to see the same index, request and job.
    struct Loader {
        std::vector<IconData> icons;
        std::vector<IconData> stored;
        bool useOrder = true;
        std::function<void()> onComplete;
        size_t index = 0;
        std::shared_ptr<const WebRequest> request;
        std::shared_ptr<PictureJob> job;
        Steady::time_point jobStarted;
        std::string path;
        std::string fileName;
    };
    auto loader = std::make_shared<Loader>();
    loader->icons = std::move(iconData);
    loader->stored = std::move(storedIconData);
    loader->useOrder = isUsingOrder;
    loader->onComplete = std::move(onComplete);

    auto startJob = [this](Loader& l, std::shared_ptr<const WebRequest> download) {
        auto job = std::make_shared<PictureJob>();
        job->download = std::move(download);
        job->path = l.path;
        job->limits = CrossPromoUtils::PictureLimits();
        // No download marks a check of a file already in the cache, which has its own size limit.
        // The same mark later decides whether a bad picture is fetched again or fails the list.
        if (!job->download) job->limits.maxBytes = CrossPromoUtils::kMaxCachedPictureBytes;
        // The room left: for one picture, for this catalogue, and in the whole cache.
        const size_t used = CrossPromoUtils::CacheBytes(GetWorld());
        // The inner min keeps the unsigned subtraction from wrapping: once the used amount reaches
        // the limit, the room is 0 and not a huge number.
        size_t room = std::min(CrossPromoUtils::kMaxCachedPictureBytes, CrossPromoUtils::kCatalogueMaxBytes - std::min(m_countedBytes, CrossPromoUtils::kCatalogueMaxBytes));
        room = std::min(room, CrossPromoUtils::kCacheMaxBytes - std::min(used, CrossPromoUtils::kCacheMaxBytes));
        job->maxFileBytes = room;
        l.job = job;
        l.jobStarted = Steady::now();
        StartPictureJob(std::move(job));
    };
    auto startDownload = [this](Loader& l) {
        // The address comes from the current index, while l.path and l.fileName must already be
        // set for it; the job started after the download writes to that path.
        l.request = Request(GetWorld(), l.icons[l.index].img, kPictureMaxBytes);
        Log::Info("cross promo : Load Icon " + ListText(l.stored) + " " + std::to_string(l.index) +
                  " - fileName : " + l.fileName);
    };

    // Moves on as far as it can without waiting; false once the list is done or failed.
    auto advance = [this, loader, startJob, startDownload]() -> bool {
        Loader& l = *loader;
        // Every end of the list, good or bad, runs onComplete exactly once and returns false,
        // which stops the routine.
        auto fail = [&](const std::string& error) {
            FailPicture(error);
            l.onComplete();
            return false;
        };
        if (l.request) {
            if (!l.request->Done()) return true;
            // Moving the request out empties l.request, so the next frame goes on to the job and
            // does not handle this answer twice.
            std::shared_ptr<const WebRequest> done = std::move(l.request);
            if (!done->Ok()) return fail(done->Error());
            startJob(l, std::move(done));
        }
        if (l.job) {
            if (!l.job->Done()) {
                const double waited = std::chrono::duration<double>(Steady::now() - l.jobStarted).count();
                if (waited < kPictureSeconds) return true;
                // The thread ends on its own; what it makes is not used.
                l.job.reset();
                return fail("picture not checked within " + std::to_string(static_cast<int>(kPictureSeconds)) + " s (" +
                            l.icons[l.index].img + ")");
            }
            std::shared_ptr<PictureJob> job = std::move(l.job);
            Platform::AssetStore* assets = GetWorld().GetServices().assets;
            if (!job->pixels && !job->download) {
                // A damaged cached picture: gone, and fetched again.
                Platform::Files::Delete(l.path);
                if (assets) assets->KeepPicture(CrossPromoUtils::KeptName(l.fileName), nullptr);
                Log::Warning("cross promo : cached picture " + l.fileName + " refused (" + job->error + "); fetched again");
                // The index stays put, and the name and path still belong to this icon. The second
                // job carries a download, so another refusal fails the list instead of looping.
                startDownload(l);
                return true;
            }
            if (!job->pixels) return fail(job->error + " (" + job->download->Url() + ")");
            // Widened before multiplying: 50000 by 50000 is 2,500,000,000, more than a 32-bit int
            // holds.
            const int64_t pixels = int64_t(job->pixels->w) * job->pixels->h;
            // Account has already logged and flagged the failure, so only the callback is left to
            // run; calling fail would report it twice.
            if (!Account(l.fileName, job->fileBytes, pixels)) {
                l.onComplete();
                return false;
            }
            if (assets)
                assets->KeepPicture(CrossPromoUtils::KeptName(l.fileName),
                                    assets->SpriteFromSurface(CrossPromoUtils::KeptName(l.fileName), job->pixels.release()));
            ++l.index;
        }
        // A return from inside the loop leaves the index on the current icon, and the next call
        // resumes there. It moves on only after a finished job or a continue.
        for (; l.index < l.icons.size(); ++l.index) {
            const IconData& icon = l.icons[l.index];
            l.fileName = CrossPromoUtils::GetFileName(icon.img);
            if (!m_isDifferentVersion &&
                !CrossPromoPersister::IsInStoredData(l.stored, icon, l.useOrder ? static_cast<int>(l.index) : -1))
                m_isDifferentVersion = true;
            std::string why;
            if (!CrossPromoUtils::IsSafeFileName(l.fileName, &why) ||
                (l.path = CrossPromoUtils::CachePath(GetWorld(), l.fileName)).empty())
                return fail("bad picture name \"" + l.fileName + "\": " + (why.empty() ? "no data folder" : why));
            // The set spans both lists, so a popup that reuses a banner's file is not loaded or
            // counted again. The comparison above still runs first, as its link may differ.
            if (m_counted.count(l.fileName)) continue;  // one file for two addresses, counted once
            if (Platform::Files::Exists(l.path)) {
                // Cached: checked off the frame before it counts, unless checked already.
                Platform::AssetStore* assets = GetWorld().GetServices().assets;
                Platform::SpritePtr kept = assets ? assets->KeptPicture(CrossPromoUtils::KeptName(l.fileName)) : nullptr;
                if (!kept) {
                    startJob(l, nullptr);
                    return true;
                }
                std::error_code ec;
                // The error_code form does not throw; if the size cannot be read, the picture
                // counts as 0 bytes but its pixels still count.
                const uintmax_t bytes = std::filesystem::file_size(l.path, ec);
                if (!Account(l.fileName, ec ? 0 : static_cast<size_t>(bytes), int64_t(kept->width) * kept->height)) {
                    l.onComplete();
                    return false;
                }
                continue;
            }
            startDownload(l);
            return true;
        }
        l.onComplete();
        return false;
    };
    // The first pass runs right here, so a list whose pictures are all checked already completes
    // within this call and needs no routine.
    if (advance()) GetWorld().StartRoutine(Object(), [advance](float) { return advance(); });
}

}  // namespace CrossPromo
