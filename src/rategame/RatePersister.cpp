/*
 * Parses a rate record from JSON text, leaving the field mapping to RatePersisterData::Visit.
 */
#include "rategame/RatePersister.h"

#include "platform/JsonRecord.h"

namespace RateGameSystem {

std::optional<RatePersisterData> ReadRateRecord(std::string_view text, std::string& error) {
    return Platform::JsonRecord::Read<RatePersisterData>(text, error);
}


}  // namespace RateGameSystem
