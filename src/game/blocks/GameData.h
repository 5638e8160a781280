// The game save record ("blocksdata.txt"). Both lists hold one entry per game index.
#pragma once
#include <cstdint>
#include <vector>

namespace Fernwick::Blocks {

struct GameData {
    std::vector<int32_t> high;       // best score per game index
    bool sfx = true;                 // sound effects on
    bool bgm = true;                 // music on
    std::vector<bool> needTutorial;  // tutorial still to show, per game index

    template <class V> void Visit(V& v) {
        v("high", high);
        v("sfx", sfx);
        v("bgm", bgm);
        v("needTutorial", needTutorial);
    }
};

}  // namespace Fernwick::Blocks
