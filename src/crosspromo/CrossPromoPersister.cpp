/*
 * Holds two catalogues: the stored one that the views use and the downloaded one that waits until
 * its pictures are ready. SetDownloadedData fills the second, OnLoadSuccess writes it to the file
 * and loads it back as the first. Init must come first, because it supplies the serializer.
 */
#include "crosspromo/CrossPromoPersister.h"

#include "crosspromo/CrossPromoUtils.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace CrossPromo {

using Platform::Log;

void CrossPromoPersister::Init(IDataSerializer& serializer) {
    m_data = CrossPromoPersisterData{};
    m_hasStoredData = LoadOrRescue(serializer);
    m_downloadedData = CrossPromoPersisterData{};
    m_dataSerializer = &serializer;
    // Runs after m_dataSerializer is set, since it may save an empty catalogue through it.
    CheckStoredDataExist();
}

void CrossPromoPersister::CheckStoredDataExist() {
    if (m_hasStoredData) return;
    Log::Info("cross promo : cross promo doesnt exist, create new");
    m_data = CrossPromoPersisterData{};
    m_hasStoredData = true;
    if (m_dataSerializer) m_dataSerializer->Save(m_data, GetPath());
}

bool CrossPromoPersister::SetDownloadedData(const std::string& jsonString) {
    std::string error;
    std::optional<CrossPromoPersisterData> parsed = ReadCatalogue(jsonString, error);
    if (!parsed) {
        Log::Warning("cross promo : " + error);
        return false;
    }
    // A server may list thousands: only the first few of each list are used.
    for (std::vector<IconData>* list : {&parsed->banners, &parsed->popups})
        if (list->size() > CrossPromoUtils::kMaxIcons) {
            Log::Warning("cross promo : catalogue list of " + std::to_string(list->size()) + " entries; the first " +
                         std::to_string(CrossPromoUtils::kMaxIcons) + " are used");
            list->resize(CrossPromoUtils::kMaxIcons);
        }
    // Assigned only after parsing and cutting, so a bad text leaves the earlier data whole.
    m_downloadedData = std::move(*parsed);
    return true;
}

void CrossPromoPersister::OnLoadSuccess() {
    if (!m_dataSerializer) return;
    m_dataSerializer->Save(m_downloadedData, GetPath());
    RefreshStoredData();
}

void CrossPromoPersister::RefreshStoredData() {
    if (!m_dataSerializer) return;
    // The file was just written; if it cannot be read back the catalogue in memory stays.
    if (std::optional<CrossPromoPersisterData> loaded = m_dataSerializer->Load<CrossPromoPersisterData>(GetPath()))
        m_data = std::move(*loaded);
    else
        Log::Error("cross promo : stored catalogue could not be read back; the previous one stays");
}

bool CrossPromoPersister::IsIntervalValid(int64_t interval) {
    const int64_t now = Object() ? CrossPromoUtils::GetCurrentSecond(GetWorld()) : 0;
    // With an interval of 60 and a last load at 1000, 1059 is refused and 1060 passes. A refusal
    // does not move the time.
    if (now - m_lastTimeLoad < interval) return false;
    m_lastTimeLoad = now;
    return true;
}

// Compares counts only; the entries are left to IsInStoredData.
bool CrossPromoPersister::IsTotalDataSimilar(const std::vector<IconData>& a, const std::vector<IconData>& b) {
    return a.size() == b.size();
}

bool CrossPromoPersister::IsInStoredData(const std::vector<IconData>& storedIcon, const IconData& downloadedIcon,
                                         int iconIndex) {
    // An index within the list checks that place alone: with A, B stored, B at index 0 is not
    // found, while index -1 searches the whole list and finds it.
    if (iconIndex >= 0 && static_cast<size_t>(iconIndex) < storedIcon.size())
        return IsIconsEqual(storedIcon[static_cast<size_t>(iconIndex)], downloadedIcon);
    for (const IconData& icon : storedIcon)
        if (IsIconsEqual(icon, downloadedIcon)) return true;
    return false;
}

bool CrossPromoPersister::IsIconsEqual(const IconData& icon1, const IconData& icon2) {
    // A new link alone makes icons differ, even with the same picture.
    return icon1.img == icon2.img && icon1.url == icon2.url;
}

}  // namespace CrossPromo
