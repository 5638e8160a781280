/*
 * Turns catalogue JSON into the struct and back through JsonRecord, so both directions share one
 * description of the fields.
 */
#include "crosspromo/CrossPromoPersisterData.h"

#include "platform/JsonRecord.h"

namespace CrossPromo {

std::optional<CrossPromoPersisterData> ReadCatalogue(std::string_view text, std::string& error) {
    return Platform::JsonRecord::Read<CrossPromoPersisterData>(text, error);
}

std::string WriteCatalogue(const CrossPromoPersisterData& data) { return Platform::JsonRecord::Write(data); }

}  // namespace CrossPromo
