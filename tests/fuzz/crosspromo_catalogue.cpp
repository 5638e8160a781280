// The cross-promo catalogue reader (downloaded and stored): any bytes give a catalogue
// or a reason; a catalogue written and read again is the same; a picture name that
// passes the check can never leave the cache folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "crosspromo/CrossPromoPersisterData.h"
#include "crosspromo/CrossPromoUtils.h"

using namespace CrossPromo;

namespace {
void CheckName(const std::string& img) {
    const std::string name = CrossPromoUtils::GetFileName(img);
    if (!CrossPromoUtils::IsSafeFileName(name)) return;
    FUZZ_CHECK(!name.empty() && name != "." && name != "..");
    FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
    FUZZ_CHECK(name.find('\0') == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<CrossPromoPersisterData> catalogue = ReadCatalogue(text, error);
    if (!catalogue) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto* list : {&catalogue->banners, &catalogue->popups})
        for (const IconData& icon : *list) CheckName(icon.img);
    const std::string written = WriteCatalogue(*catalogue);
    const std::optional<CrossPromoPersisterData> back = ReadCatalogue(written, error);
    FUZZ_CHECK(back);
    FUZZ_CHECK(WriteCatalogue(*back) == written);
    FUZZ_CHECK(back->banners.size() == catalogue->banners.size() && back->popups.size() == catalogue->popups.size());
    return 0;
}
