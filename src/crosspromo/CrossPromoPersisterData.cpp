#include "crosspromo/CrossPromoPersisterData.h"

#include "platform/JsonRecord.h"

namespace CrossPromo {

std::optional<CrossPromoPersisterData> ReadCatalogue(std::string_view text, std::string& error) {
    // A server may send keys of a later catalogue; the stored file is ours and strict.
    return Platform::JsonRecord::Read<CrossPromoPersisterData>(text, error, Platform::Shape::Lenient);
}

std::string WriteCatalogue(const CrossPromoPersisterData& data) { return Platform::JsonRecord::Write(data); }

}  // namespace CrossPromo
