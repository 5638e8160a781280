// The stored cross-promotion catalogue ("crosspromo.txt") and the one being
// downloaded. The file is written only when a complete new catalogue replaces the
// stored one (OnLoadSuccess); SaveAll never writes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "crosspromo/CrossPromoPersisterData.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"

namespace CrossPromo {

class CrossPromoPersister : public Quillon::Serialization::Persister<CrossPromoPersister, CrossPromoPersisterData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* filename = "crosspromo.txt";

    CrossPromoPersister() : Persister(filename) {}

    // Loads the stored catalogue; a missing (or unreadable, kept aside) file is
    // replaced by an empty catalogue, written at once.
    void Init(IDataSerializer& serializer) override;
    void Reset(IDataSerializer&) override {}
    bool Save(IDataSerializer&) override { return true; }
    void StartPersister(Quillon::Serialization::GamePersisters&) override {}

    const CrossPromoPersisterData& StoredData() const { return m_data; }
    const CrossPromoPersisterData& DownloadedData() const { return m_downloadedData; }

    // Parses a downloaded catalogue into DownloadedData(), each list cut to its first
    // CrossPromoUtils::kMaxIcons entries; false (warning logged, the downloaded data
    // unchanged) when the text is not a catalogue.
    bool SetDownloadedData(const std::string& jsonString);
    // Stores the downloaded catalogue and reads it back as the stored one.
    void OnLoadSuccess();
    void OnLoadFailed() { m_lastTimeLoad = 0; }
    void CleanDownloadedData() { m_downloadedData = CrossPromoPersisterData{}; }
    void RefreshStoredData();
    void CheckStoredDataExist();

    // True (and now becomes the last load time) when at least interval seconds
    // passed since the last download that was let through.
    bool IsIntervalValid(int64_t interval);

    static bool IsTotalDataSimilar(const std::vector<IconData>& storedIcon, const std::vector<IconData>& downloadedIcon);
    static bool IsInStoredData(const std::vector<IconData>& storedIcon, const IconData& downloadedIcon, int iconIndex);
    static bool IsIconsEqual(const IconData& icon1, const IconData& icon2);

private:
    CrossPromoPersisterData m_downloadedData;
    bool m_hasStoredData = false;
    IDataSerializer* m_dataSerializer = nullptr;
    int64_t m_lastTimeLoad = 0;  // seconds since 1970; memory only
};

}  // namespace CrossPromo
