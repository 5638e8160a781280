// The cross-promotion catalogue: banner icons and popup pictures, each an image
// address and a link. The same JSON document is downloaded and stored in
// "crosspromo.txt": {"banners":[{"img":"...","url":"..."}],"popups":[...]}.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CrossPromo {

struct CrossPromoPersisterData {
    struct IconData {
        std::string img;  // address of the image
        std::string url;  // opened when the icon is pressed

        bool operator==(const IconData&) const = default;
        template <class V>
        void Visit(V& v) {
            v("img", img);
            v("url", url);
        }
    };

    std::vector<IconData> banners;
    std::vector<IconData> popups;

    void ResetData() {
        banners.clear();
        popups.clear();
    }
    bool operator==(const CrossPromoPersisterData&) const = default;
    template <class V>
    void Visit(V& v) {
        v("banners", banners);
        v("popups", popups);
    }
};

using IconData = CrossPromoPersisterData::IconData;

// A downloaded catalogue from its JSON text, or none with the reason in error (not
// JSON, too deep, not an object, a list or a string of the wrong type). Unknown keys
// are ignored and missing ones empty, as a server of a later catalogue may send. A plain
// function of the bytes, so a fuzzer can drive it.
std::optional<CrossPromoPersisterData> ReadCatalogue(std::string_view text, std::string& error);
// The compact JSON of a catalogue, keys in declaration order.
std::string WriteCatalogue(const CrossPromoPersisterData& data);

}  // namespace CrossPromo
