/*
 * Two functions exported to the page's JavaScript each build their answer in one shared string and
 * return a pointer into it, so a caller has to copy the text before calling either again. Both
 * read the world that Expose stored. Before Expose has run they still answer with valid JSON: null
 * for the state, an empty list for the cells.
 */
#include "app/web/PageState.h"

#include <emscripten.h>

#include <string>

#include "app/StateDump.h"
#include "drive/ScreenReader.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "game/blocks/tutorial/BlocksTutorialData.h"

namespace {
Platform::World* g_world = nullptr;  // the page's one game
std::string g_text;                  // valid until the next call
}  // namespace

void PageState::Expose(Platform::World& world) { g_world = &world; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessalune_state() {
    g_text = g_world ? AppState::DumpJson(*g_world) : std::string("null");
    return g_text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessalune_tutorial_cells() {
    namespace Blocks = Fernwick::Blocks;
    g_text = "[";
    const Drive::SceneView view = g_world ? Drive::SceneView::Of(*g_world) : Drive::SceneView{};
    const Blocks::BlocksTutorialController* tutorial = view.tutorial;
    // While the step timer runs, the list stays empty even though a step is set.
    if (view.game && tutorial && tutorial->IsNeedTutorial() && tutorial->TutorialIndex() >= 0 &&
        !tutorial->IsStepTimerRunning()) {
        const int gameIndex = view.game->Persister() ? view.game->Persister()->GameIndex() : -1;
        const std::vector<Blocks::TutorialData>& script = Blocks::BlocksTutorialData::Script(gameIndex);
        const size_t step = static_cast<size_t>(tutorial->TutorialIndex());
        if (step < script.size())
            for (const auto& entry : script[step].ToFilledGrids)
                for (const auto& p : entry.PlacePoints) {
                    // A length above 1 means a cell already follows the opening bracket.
                    if (g_text.size() > 1) g_text += ",";
                    // Row comes first: a point with x 3 and y 5 is written as [5,3].
                    g_text += "[" + std::to_string(p.y) + "," + std::to_string(p.x) + "]";
                }
    }
    g_text += "]";
    return g_text.c_str();
}
