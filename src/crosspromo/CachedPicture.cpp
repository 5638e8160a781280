#include "crosspromo/CachedPicture.h"

#include "crosspromo/CrossPromoUtils.h"
#include "crosspromo/PictureJob.h"
#include "platform/AssetStore.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace CrossPromo {

Platform::SpritePtr CachedPicture::Ask(Platform::World& world, const std::string& fileName) {
    Drop();
    m_fileName = fileName;
    m_path = CrossPromoUtils::CachePath(world, fileName);
    Platform::AssetStore* assets = world.GetServices().assets;
    m_state = State::Failed;
    if (m_path.empty() || !assets) return nullptr;
    const std::string name = CrossPromoUtils::KeptName(fileName);
    const bool exists = Platform::Files::Exists(m_path);
    if (Platform::SpritePtr kept = assets->KeptPicture(name)) {
        if (exists) {
            m_sprite = std::move(kept);
            m_state = State::Ready;
            return m_sprite;
        }
        assets->KeepPicture(name, nullptr);  // removed since
    }
    if (exists) m_state = State::Waiting;
    return nullptr;
}

Platform::SpritePtr CachedPicture::Update(Platform::World& world, int& starts) {
    Platform::AssetStore* assets = world.GetServices().assets;
    if (!IsPending() || !assets) return nullptr;
    const std::string name = CrossPromoUtils::KeptName(m_fileName);
    if (m_state == State::Waiting) {
        // Another view (or a download) may have decoded it meanwhile.
        if (Platform::SpritePtr kept = assets->KeptPicture(name)) {
            m_sprite = std::move(kept);
            m_state = State::Ready;
            return m_sprite;
        }
        if (starts <= 0) return nullptr;
        --starts;
        m_job = std::make_shared<PictureJob>();
        m_job->path = m_path;
        m_job->limits = CrossPromoUtils::PictureLimits();
        m_job->limits.maxBytes = CrossPromoUtils::kMaxCachedPictureBytes;
        m_state = State::Decoding;
        StartPictureJob(m_job);  // without threads: here and now
    }
    if (!m_job->Done()) return nullptr;
    std::shared_ptr<PictureJob> job = std::move(m_job);
    if (!job->pixels) {
        // Fetched again meanwhile (a download wrote and decoded a good one): that one.
        if (Platform::SpritePtr kept = assets->KeptPicture(name)) {
            m_sprite = std::move(kept);
            m_state = State::Ready;
            return m_sprite;
        }
        if (job->readFailed) {  // an I/O error: the file may be good, so it stays
            Platform::Log::Warning("cross promo : cached picture " + m_fileName + " not shown (" + job->error + ")");
        } else {
            // A damaged or hostile file: gone, so the next download fetches it again.
            Platform::Files::Delete(m_path);
            Platform::Log::Warning("cross promo : cached picture " + m_fileName + " refused (" + job->error + "); removed");
        }
        m_state = State::Failed;
        return nullptr;
    }
    // The frame thread makes the sprite; its texture is made when first drawn.
    m_sprite = assets->KeptPicture(name);
    if (!m_sprite) {
        m_sprite = assets->SpriteFromSurface(name, job->pixels.release());
        assets->KeepPicture(name, m_sprite);
    }
    m_state = State::Ready;
    return m_sprite;
}

void CachedPicture::Drop() {
    m_job.reset();
    m_sprite.reset();
    m_fileName.clear();
    m_path.clear();
    m_state = State::None;
}

}  // namespace CrossPromo
