// The downloaded cross-promotion catalogue: any bytes give a catalogue or a reason;
// a catalogue written and read again is the same; the picture names and links made
// from it are judged without a crash, and a name judged safe is a plain file name.
#include <cctype>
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

void Judge(const IconData& icon) {
    const std::string name = CrossPromoUtils::GetFileName(icon.img);
    if (CrossPromoUtils::IsSafeFileName(name)) {
        FUZZ_CHECK(!name.empty() && name != "." && name != ".." && name.size() <= 255);
        FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
        FUZZ_CHECK(name.find('\0') == std::string::npos);
    }
    if (CrossPromoUtils::IsOpenableLink(icon.url)) {
        // http or https (any case) with a host, nothing that could end or bend a command line.
        std::string scheme = icon.url.substr(0, 8);
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        FUZZ_CHECK(scheme.rfind("http://", 0) == 0 || scheme == "https://");
        for (char c : icon.url) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
    }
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
    const std::optional<CrossPromoPersisterData> back = ReadCatalogue(WriteCatalogue(*catalogue), error);
    FUZZ_CHECK(back && *back == *catalogue);
    for (const IconData& icon : catalogue->banners) Judge(icon);
    for (const IconData& icon : catalogue->popups) Judge(icon);
    return 0;
}
