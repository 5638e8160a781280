/*
 * Keeps the rate prompt's record in memory and moves it to and from its file through the
 * serializer passed to each call. Init has to come before Save, which writes whatever m_data holds
 * and would otherwise put default values over a stored record.
 */
#include "rategame/RatePersister.h"

#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace RateGameSystem {

std::optional<RatePersisterData> ReadRateRecord(std::string_view text, std::string& error) {
    return Platform::JsonRecord::Read<RatePersisterData>(text, error);
}

std::string RatePersister::GetPath() const {
    // The component check comes first, because the services are reached through the object's
    // world.
    const Platform::Files* files = Object() ? GetWorld().GetServices().files : nullptr;
    return files ? files->PathOf(kFileName) : std::string();
}

void RatePersister::Init(IDataSerializer& serializer) {
    if (std::optional<RatePersisterData> loaded = serializer.Load<RatePersisterData>(GetPath())) {
        m_data = *loaded;
        // A count of games cannot be negative; a file that says so is wrong there.
        if (m_data.m_counter < 0) m_data.m_counter = 0;
        return;
    }
    Platform::Log::Info("ptd data doesnt exist, create new");
    m_data = RatePersisterData{};
    Save(serializer);
}

bool RatePersister::Save(IDataSerializer& serializer) { return serializer.Save(m_data, GetPath()); }

}  // namespace RateGameSystem
