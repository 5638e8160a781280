// The two piece catalogues, built once per test program.
#pragma once
#include "game/blocks/rules/Pieces.h"

namespace RulesTest {

template <class Catalogue>
const Catalogue& Built() {
    static const Catalogue kBuilt = [] {
        Catalogue d;
        d.InitData();
        return d;
    }();
    return kBuilt;
}

inline const Fernwick::Blocks::BlocksFlowersItemData& Squares() { return Built<Fernwick::Blocks::BlocksFlowersItemData>(); }
inline const Fernwick::Blocks::BlocksHexaItemData& Triangles() { return Built<Fernwick::Blocks::BlocksHexaItemData>(); }

}  // namespace RulesTest
