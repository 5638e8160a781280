#include "app/web/PageState.h"

#include <emscripten.h>

#include <string>

#include "app/StateDump.h"

namespace {
Platform::World* g_world = nullptr;  // the page's one game
std::string g_text;                  // valid until the next call
}  // namespace

void PageState::Expose(Platform::World& world) { g_world = &world; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessalune_state() {
    g_text = g_world ? AppState::DumpJson(*g_world) : std::string("null");
    return g_text.c_str();
}
