// The world: scene objects, scenes and the frame.
//
//   screen ......... SetScreenSize (one layout pass, then the resize listeners)
//   objects ........ CreateObject, roots, cloning (Instantiate), Destroy and the
//                    end-of-frame free, Find
//   scenes ......... RegisterScene, LoadScene (at the end of the frame), LoadSceneNow,
//                    loaded listeners
//   routines ....... StartRoutine, Wait, WaitUntil, RunRoutines
//   passes ......... start, frame, pause and gui passes over the tree, gui labels,
//                    Layout, Frame (the order of one frame)
//   pointer ........ picking in draw order and dispatch of press, drag and release
#include "platform/World.h"

#include <algorithm>

#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Web.h"

namespace Platform {

namespace {
// SceneName returns a reference, so a bad index needs a string that outlives the call.
const std::string kNoName;

// Parent first, then children. The child count is read again at each step, so children that fn
// appends to an object are visited in the same walk.
template <class Fn>
void ForEachObject(SceneObject* obj, Fn&& fn) {
    fn(obj);
    for (size_t i = 0; i < obj->ChildCount(); ++i) ForEachObject(obj->Child(i), fn);
}

// One group that is not interactable, on the object itself or anywhere above it, is enough to
// switch it off.
bool Interactable(const SceneObject* obj) {
    for (const SceneObject* o = obj; o; o = o->Parent())
        if (const UiAlphaGroup* g = o->GetComponent<UiAlphaGroup>(); g && !g->interactable) return false;
    return true;
}
}  // namespace

World::World(Vector2 screenSize) : m_screen(screenSize) {}

World::~World() {
    // Free everything with OnDestroy, children before nothing else holds them.
    while (!m_roots.empty()) {
        // The root leaves the list before its OnDestroy runs, so a search from there no longer
        // meets it. The loop tests the list afresh, so a root created by an OnDestroy is freed
        // too.
        std::unique_ptr<SceneObject> obj = std::move(m_roots.back());
        m_roots.pop_back();
        DestroyNow(std::move(obj));
    }
}

// Layout runs even for an unchanged size, listeners only for a new one, and after the layout so
// that they read settled rectangles.
void World::SetScreenSize(Vector2 size) {
    const bool changed = !(m_screen == size);
    m_screen = size;
    Layout();
    if (!changed) return;
    // Listeners are called from a copy, as one may add or remove listeners. One removed during the
    // round still gets this call.
    const auto listeners = m_resizeListeners;
    for (const auto& [id, fn] : listeners) fn(size);
}

// On a screen 800 high, 199 is accepted, while 200, 0, a negative value and NaN all become 0. The
// resize listeners are told although the screen size itself is the same, since the usable area
// moved.
void World::SetSafeTop(float pixels) {
    // The page's CSS says it: a nonsense value is no inset.
    const float top = pixels > 0.0f && pixels < m_screen.y * 0.25f ? pixels : 0.0f;
    if (top == m_safeTop) return;
    m_safeTop = top;
    Layout();
    const auto listeners = m_resizeListeners;
    for (const auto& [id, fn] : listeners) fn(m_screen);
}

// The counter is shared with the scene-loaded listeners, so an id belongs to one list only and
// removing it from the other does nothing.
int World::AddResizeListener(std::function<void(Vector2)> fn) {
    const int id = m_nextListenerId++;
    m_resizeListeners.emplace_back(id, std::move(fn));
    return id;
}

void World::RemoveResizeListener(int id) {
    std::erase_if(m_resizeListeners, [&](const auto& p) { return p.first == id; });
}

// The tree owns the new object; the caller gets a plain pointer. OnCreate does not run here but in
// a later CreatePass: from Instantiate, a scene load or the next StartPass.
SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(this, name);
    SceneObject* raw = obj.get();
    MarkUncreated();
    if (parent) {
        obj->m_parent = parent;
        // The passes skip all children of an object whose count is 0, so the count must rise
        // together with the list.
        ++parent->m_activeChildren;  // a new object is active
        parent->m_children.push_back(std::move(obj));
    } else {
        m_roots.push_back(std::move(obj));
    }
    return raw;
}

// Hands ownership to the caller; null when obj is not a top-level object.
std::unique_ptr<SceneObject> World::TakeRoot(SceneObject* obj) {
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& p) { return p.get() == obj; });
    if (it == m_roots.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    m_roots.erase(it);
    return owned;
}

// With three roots, index 1 inserts before the second one; -1, 3 or more appends.
void World::AddRoot(std::unique_ptr<SceneObject> obj, int index) {
    obj->m_parent = nullptr;
    if (index < 0 || index >= static_cast<int>(m_roots.size())) m_roots.push_back(std::move(obj));
    else m_roots.insert(m_roots.begin() + index, std::move(obj));
}

// Copies the subtree and notes each original and its copy in the map. References between the
// copies still point at the originals until Instantiate remaps them.
SceneObject* World::CloneInto(const SceneObject& original, SceneObject* parent, CloneMap& map) {
    SceneObject* copy = CreateObject(original.Name(), parent);
    copy->m_rect.CopyLayoutFrom(original.m_rect);
    // CreateObject makes active objects, so the state of an inactive original has to be carried
    // over.
    copy->SetActiveFlag(original.m_active);
    map.Add(&original, copy);
    for (const auto& c : original.m_components) {
        SceneComponent* cc = copy->Attach(c->Clone());
        map.Add(c.get(), cc);
    }
    for (const auto& ch : original.m_children) CloneInto(*ch, copy, map);
    return copy;
}

// Three steps whose order matters: copy the whole tree, remap, then OnCreate. A component may
// refer to an object that is copied after it, so remapping needs the full map, and OnCreate must
// already see the remapped references.
SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    SceneObject* copy = CloneInto(original, parent, map);
    ForEachObject(copy, [&](SceneObject* o) {
        for (const auto& c : o->m_components) c->RemapRefs(map);
    });
    CreatePass(copy);
    return copy;
}

void World::CreatePass(SceneObject* root) {
    // Per component: one added to an object that already lived gets its OnCreate too.
    ForEachObject(root, [](SceneObject* o) {
        // Index loop: an OnCreate may add components to its own object, and these get their turn
        // here as well.
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            SceneComponent* c = o->m_components[i].get();
            if (c->m_created) continue;
            // Set before the call, so a pass started from inside OnCreate does not call it a
            // second time. The flag also makes it harmless to run the pass over old objects again.
            c->m_created = true;
            c->OnCreate();
        }
    });
}

// Only marks and deactivates: the passes skip the object from now on, but its memory stays until
// FreeDestroyed, so pointers to it hold for the rest of the frame. Null and repeated calls do
// nothing.
void World::Destroy(SceneObject* obj) {
    if (!obj || obj->m_destroyed) return;
    obj->m_destroyed = true;
    obj->SetActiveFlag(false);
    m_pendingDestroy.push_back(obj);
}

void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    if (obj->Parent()) {
        Log::Warning("world : only top-level objects are kept across loads: " + obj->Name());
        return;
    }
    // The list holds plain pointers without duplicates; DestroyNow takes an object out again when
    // it dies.
    if (std::find(m_keep.begin(), m_keep.end(), obj) == m_keep.end()) m_keep.push_back(obj);
}

SceneObject* World::FindRoot(const std::string& name) const {
    for (const auto& r : m_roots)
        if (r->Name() == name && !r->m_destroyed) return r.get();
    return nullptr;
}

// Searches one root and everything below it before the next root, so a match deep in the first
// root wins over a second root of that name.
SceneObject* World::Find(const std::string& name) const {
    for (const auto& r : m_roots) {
        if (r->m_destroyed) continue;
        if (r->Name() == name) return r.get();
        if (SceneObject* d = r->FindDescendant(name)) return d;
    }
    return nullptr;
}

// Only the target is dropped. The pointer still counts as down, and its later move and release
// reach nobody.
void World::ForgetPointerTargets(const SceneObject* dying) {
    for (PointerState& p : m_pointers)
        if (p.target && (p.target == dying || p.target->IsDescendantOf(dying))) p.target = nullptr;
}

// The caller has already taken obj out of its parent or the root list. The whole subtree gets
// OnDestroy, parents first, while all of it is still in memory; then the memory goes in one step.
void World::DestroyNow(std::unique_ptr<SceneObject> obj) {
    SceneObject* raw = obj.get();
    ForEachObject(raw, [&](SceneObject* o) {
        o->m_destroyed = true;
        for (const auto& c : o->m_components) c->OnDestroy();
        // This can shrink the routine list while RunRoutines is walking it, which is why that loop
        // looks up its slot again after each step.
        std::erase_if(m_routines, [&](const Routine& r) { return r.owner == o; });
        std::erase(m_keep, o);
        // A child can be pending on its own; left in the list, its pointer would dangle once the
        // parent is freed.
        std::erase(m_pendingDestroy, o);
    });
    ForgetPointerTargets(raw);
    obj.reset();
}

// Runs until the list is empty, so objects that an OnDestroy destroys in turn are freed in the
// same call.
void World::FreeDestroyed() {
    while (!m_pendingDestroy.empty()) {
        SceneObject* obj = m_pendingDestroy.back();
        m_pendingDestroy.pop_back();
        // An ancestor also pending frees this one with it.
        bool ancestorPending = false;
        for (SceneObject* p = obj->Parent(); p; p = p->Parent())
            if (p->m_destroyed) ancestorPending = true;
        // If parent and child are both pending and the child comes up first, it is skipped here
        // and freed with the parent. If the parent comes first, DestroyNow strikes the child from
        // the list.
        if (ancestorPending) continue;
        std::unique_ptr<SceneObject> owned = obj->Parent() ? obj->Parent()->DetachChild(obj) : TakeRoot(obj);
        if (owned) DestroyNow(std::move(owned));
    }
}

// A scene's index is its place in registration order. A second registration of a name is refused
// and the first builder stays.
void World::RegisterScene(const std::string& name, SceneBuilderFn builder) {
    if (SceneIndex(name) >= 0) {
        Log::Error("world : scene registered twice: " + name);
        return;
    }
    m_scenes.push_back({name, std::move(builder)});
}

int World::SceneIndex(const std::string& name) const {
    for (size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::SceneName(int index) const {
    if (index < 0 || index >= SceneCount()) return kNoName;
    return m_scenes[static_cast<size_t>(index)].name;
}

const std::string& World::ActiveSceneName() const { return SceneName(m_activeScene); }

// Only notes the request; EndOfFrame does the load. Of several requests in one frame the last one
// wins.
bool World::LoadScene(const std::string& name) {
    const int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("world : no scene named \"" + name + "\"");
        return false;
    }
    m_pendingScene = index;
    return true;
}

// True means accepted, not always loaded: with the gate closed the load waits for an end of frame.
// Otherwise the old objects are already freed on return, so the caller must not touch them.
bool World::LoadSceneNow(const std::string& name) {
    const int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("world : no scene named \"" + name + "\"");
        return false;
    }
    if (m_sceneGate && !m_sceneGate(name)) {
        m_pendingScene = index;  // built at the end of the frame its files are in
        return true;
    }
    DoLoad(index);
    return true;
}

void World::DoLoad(int index) {
    // Everything not kept goes, with OnDestroy, before the new scene is built.
    FreeDestroyed();
    // Backwards, so that erasing a root does not shift those still to be checked.
    for (size_t i = m_roots.size(); i-- > 0;) {
        SceneObject* r = m_roots[i].get();
        if (std::find(m_keep.begin(), m_keep.end(), r) != m_keep.end()) continue;
        std::unique_ptr<SceneObject> owned = std::move(m_roots[i]);
        m_roots.erase(m_roots.begin() + static_cast<long>(i));
        DestroyNow(std::move(owned));
    }
    // Only the id survives. A finger held across the load is no longer down, so its moves and
    // release are ignored until it presses again.
    for (PointerState& p : m_pointers) p = PointerState{p.id};
    m_activeScene = index;
    m_scenes[static_cast<size_t>(index)].builder(*this);
    // OnCreate runs after the builder has finished, so it can find any object of the scene. Roots
    // it adds extend the loop, and kept objects are passed over by their created flag.
    for (size_t i = 0; i < m_roots.size(); ++i) {
        CheckSetup(*m_roots[i]);
        CreatePass(m_roots[i].get());
    }
    // Before the listeners, so they see the new scene laid out.
    Layout();
    const auto listeners = m_loadedListeners;
    for (const auto& [id, fn] : listeners) fn(index);
}

int World::AddSceneLoadedListener(std::function<void(int)> fn) {
    const int id = m_nextListenerId++;
    m_loadedListeners.emplace_back(id, std::move(fn));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(m_loadedListeners, [&](const auto& p) { return p.first == id; });
}

// Ids only grow and new entries go to the end, so the list stays sorted by id; RunRoutines relies
// on that. Without an owner a routine runs until its step returns false.
uint64_t World::StartRoutine(SceneObject* owner, RoutineStep step) {
    const uint64_t id = m_nextRoutineId++;
    m_routines.push_back({id, owner, std::move(step)});
    return id;
}

// The countdown starts with the first step, not with this call. Wait of 0.5 at dt 0.25 leaves
// 0.25, then 0, and fires on the second step; 0 seconds fires on the first.
uint64_t World::Wait(SceneObject* owner, float seconds, std::function<void()> then) {
    float left = seconds;
    return StartRoutine(owner, [left, then = std::move(then)](float dt) mutable {
        left -= dt;
        if (left > 0.0f) return true;
        if (then) then();
        return false;
    });
}

// The condition must be callable, as it is not tested for empty; then may be empty. It is first
// asked when the routines next run, even if it already holds.
uint64_t World::WaitUntil(SceneObject* owner, std::function<bool()> condition, std::function<void()> then) {
    return StartRoutine(owner, [condition = std::move(condition), then = std::move(then)](float) {
        if (!condition()) return true;
        if (then) then();
        return false;
    });
}

void World::RunRoutines(float dt) {
    // Routines started during this pass run from the next frame; those a step removes
    // (a scene loaded at once destroys their owners) are gone before their turn.
    const uint64_t lastId = m_nextRoutineId - 1;
    // As ids ascend, the first one above lastId ends the pass.
    for (size_t i = 0; i < m_routines.size() && m_routines[i].id <= lastId; ++i) {
        Routine& r = m_routines[i];
        if (!r.step) continue;
        // An inactive owner ends the routine for good; it does not resume when the owner is
        // activated again.
        if (r.owner && (r.owner->m_destroyed || !r.owner->ActiveInHierarchy())) {
            r.step = nullptr;
            continue;
        }
        // The step runs from a local (it may start routines and grow the list); its
        // slot is emptied explicitly, as a moved-from function may still hold it.
        const uint64_t id = r.id;
        RoutineStep step = std::move(r.step);
        r.step = nullptr;
        const bool more = step(dt);
        // The step may have removed routines (its own too): the list is in id order,
        // so its slot, or where it was, is found again.
        if (i >= m_routines.size() || m_routines[i].id != id) {
            // Say 4, 5, 6 are listed and 5, at index 1, removes 4: index 1 now holds 6, and the
            // search finds 5 at index 0.
            const auto at = std::lower_bound(m_routines.begin(), m_routines.end(), id,
                                             [](const Routine& x, uint64_t want) { return x.id < want; });
            i = static_cast<size_t>(at - m_routines.begin());
            if (at == m_routines.end() || at->id != id) {
                // Say 5 removes both 4 and itself: only 6 is left, the search gives 0, and the
                // step back with the loop's own increment lands on 0, so 6 is not missed.
                --i;  // gone with its owner: go on with the one after it (wraps to 0 at the front)
                continue;
            }
        }
        if (more) m_routines[i].step = std::move(step);
    }
    // Finished slots stay as empty entries during the loop and are swept out here, so ending a
    // routine shifts no index.
    std::erase_if(m_routines, [](const Routine& r) { return !r.step; });
}

// OnStart comes once per component. A disabled component, or one below an inactive object, keeps
// its flag unset and is started by a later pass.
void World::StartPass(SceneObject* obj) {
    if (!obj->m_active || obj->m_destroyed) return;
    for (size_t i = 0; i < obj->m_components.size(); ++i) {
        SceneComponent* c = obj->m_components[i].get();
        if (c->m_started || !c->m_enabled) continue;
        c->m_started = true;
        c->OnStart();
    }
    if (obj->m_activeChildren == 0) return;
    for (size_t i = 0; i < obj->m_children.size(); ++i) StartPass(obj->m_children[i].get());
}

// The two flags spare a walk over the whole tree in frames where nothing new was made.
void World::StartPass() {
    // Objects made outside a builder, inactive ones too, get OnCreate first.
    if (m_uncreated) {
        // Cleared before the walk, so a mark set by an OnCreate during it survives for the next
        // frame.
        m_uncreated = false;
        for (size_t i = 0; i < m_roots.size(); ++i) CreatePass(m_roots[i].get());
    }
    if (!m_startPending) return;
    m_startPending = false;  // what an OnStart makes startable sets it again
    for (size_t i = 0; i < m_roots.size(); ++i) StartPass(m_roots[i].get());
}

void World::FramePass(SceneObject* obj, float dt) {
    if (!obj->m_active || obj->m_destroyed) return;
    for (size_t i = 0; i < obj->m_components.size(); ++i) {
        SceneComponent* c = obj->m_components[i].get();
        // A component added during this pass has not started yet, so its first OnFrame comes after
        // its OnStart in a later frame.
        if (c->m_started && c->m_enabled) c->OnFrame(dt);
        if (!obj->m_active) return;  // deactivated by its own component
    }
    if (obj->m_activeChildren == 0) return;
    for (size_t i = 0; i < obj->m_children.size(); ++i) FramePass(obj->m_children[i].get(), dt);
}

// Unlike the other passes this one reaches inactive objects and disabled or unstarted components
// too, so none misses a change of the pause state.
void World::PausePass(SceneObject* obj, bool paused) {
    for (size_t i = 0; i < obj->m_components.size(); ++i) obj->m_components[i]->OnPause(paused);
    for (size_t i = 0; i < obj->m_children.size(); ++i) PausePass(obj->m_children[i].get(), paused);
}

void World::GuiPass(SceneObject* obj) {
    if (!obj->m_active || obj->m_destroyed) return;
    for (size_t i = 0; i < obj->m_components.size(); ++i)
        if (obj->m_components[i]->m_started && obj->m_components[i]->m_enabled) obj->m_components[i]->OnGui();
    if (obj->m_activeChildren == 0) return;
    for (size_t i = 0; i < obj->m_children.size(); ++i) GuiPass(obj->m_children[i].get());
}

void World::SetPaused(bool paused) {
    for (size_t i = 0; i < m_roots.size(); ++i) PausePass(m_roots[i].get(), paused);
}

void World::Gui() {
    // Only the count goes back to 0. The old labels stay as slots, and their text buffers are used
    // again.
    m_guiCount = 0;
    for (size_t i = 0; i < m_roots.size(); ++i) GuiPass(m_roots[i].get());
}

void World::DrawGuiLabel(Vector2 topLeft, float height, Color color, std::string_view text) {
    if (m_guiCount == m_gui.size()) m_gui.emplace_back();
    GuiLabel& l = m_gui[m_guiCount++];
    l.topLeft = topLeft;
    l.height = height;
    l.color = color;
    // The text is copied, so the caller's view need not outlive the call.
    l.text.assign(text);
}

// The list holds plain pointers, so a scaler has to unregister before it dies. Registering twice
// has no further effect.
void World::RegisterScaler(UiScaler* scaler) {
    if (std::find(m_scalers.begin(), m_scalers.end(), scaler) == m_scalers.end()) m_scalers.push_back(scaler);
}

void World::UnregisterScaler(UiScaler* scaler) { std::erase(m_scalers, scaler); }

// Walks the live list: Apply must not register or unregister a scaler.
void World::Layout() {
    for (UiScaler* s : m_scalers) s->Apply();
}

void World::EndOfFrame() {
    FreeDestroyed();
    // While the gate says no, the request stays and the gate is asked again at the end of each
    // frame.
    if (m_pendingScene >= 0 && (!m_sceneGate || m_sceneGate(SceneName(m_pendingScene)))) {
        const int index = m_pendingScene;
        // Cleared before the load, so a LoadScene called by the new scene's builder or OnCreate is
        // kept for the next frame.
        m_pendingScene = -1;
        DoLoad(index);
    }
}

// The order counts: new components start before they can get input, pointer events come before
// OnFrame so it sees their effects in the same frame, and objects are freed or a scene swapped
// only after the passes and routines. The closing layout covers whatever was built or changed on
// the way.
void World::Frame(float dt) {
    m_inFrame = true;
    m_lastDt = dt;
    m_input.BeginFrame();
    if (m_services.web) m_services.web->Poll();
    StartPass();
    DispatchPointers();
    for (size_t i = 0; i < m_roots.size(); ++i) FramePass(m_roots[i].get(), dt);
    RunRoutines(dt);
    EndOfFrame();
    Layout();
    ++m_frameCount;
    m_inFrame = false;
}

// ---- pointer picking and dispatch ----

namespace {
// Looks for the topmost graphic by going against the draw order: last child first, children before
// their parent's own graphics, last component first.
struct PickVisitor {
    Vector2 point;
    UiGraphic* hit = nullptr;

    bool Visit(SceneObject* obj) {
        if (!obj->ActiveSelf() || obj->Destroyed()) return false;
        // Takes the whole subtree out of picking. A group that is merely not interactable still
        // catches the pointer here, and FireAll then drops the event, so nothing behind it is
        // pressed.
        if (const UiAlphaGroup* g = obj->GetComponent<UiAlphaGroup>(); g && !g->blocksPointer) return false;
        // Outside the mask's rectangle nothing below it can be hit, even a child that reaches over
        // the edge.
        if (obj->GetComponent<UiMask>() && !obj->Rect().ContainsWorldPoint(point)) return false;
        for (size_t i = obj->ChildCount(); i-- > 0;)
            if (Visit(obj->Child(i))) return true;
        const auto& comps = obj->Components();
        for (size_t i = comps.size(); i-- > 0;) {
            UiGraphic* g = UiGraphic::Of(comps[i].get());
            if (!g || !g->Enabled() || !g->catchesPointer) continue;
            if (obj->Rect().ContainsWorldPoint(point)) {
                hit = g;
                return true;
            }
        }
        return false;
    }
};

bool UnderCanvas(const SceneObject* obj) {
    for (const SceneObject* p = obj->Parent(); p; p = p->Parent())
        if (p->GetComponent<UiCanvas>()) return true;
    return false;
}

// Stops at the outermost canvas of each branch; a nested one is picked as part of it.
void CollectCanvases(SceneObject* obj, std::vector<SceneObject*>& out) {
    if (obj->GetComponent<UiCanvas>() && !UnderCanvas(obj)) {
        out.push_back(obj);
        return;
    }
    for (size_t i = 0; i < obj->ChildCount(); ++i) CollectCanvases(obj->Child(i), out);
}
}  // namespace

void World::CanvasesInDrawOrder(std::vector<SceneObject*>& out) const {
    out.clear();
    for (const auto& r : m_roots) CollectCanvases(r.get(), out);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (a few
    // canvases, sorted every drawn frame).
    auto order = [](const SceneObject* o) { return o->GetComponent<UiCanvas>()->sortOrder; };
    // Orders 0, 2, 1 become 0, 1, 2. The strict comparison leaves equal orders in tree order.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && order(out[j]) < order(out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

UiGraphic* World::Pick(Vector2 screen) const {
    CanvasesInDrawOrder(m_canvasScratch);
    // From the back, as the canvas drawn last lies on top; the first hit ends the search. Inactive
    // canvases are in the list and are skipped here.
    for (size_t i = m_canvasScratch.size(); i-- > 0;) {
        SceneObject* canvas = m_canvasScratch[i];
        if (!canvas->ActiveInHierarchy()) continue;
        PickVisitor v{screen};
        if (v.Visit(canvas)) return v.hit;
    }
    return nullptr;
}

World::PointerState& World::StateFor(int id) {
    for (PointerState& p : m_pointers)
        if (p.id == id) return p;
    m_pointers.push_back(PointerState{id});
    return m_pointers.back();
}

namespace {
// The nearest trigger at or above the graphic, so a press on a label inside a button goes to the
// button. Null when nothing was hit or no trigger is found.
SceneObject* TriggerTarget(UiGraphic* g) {
    for (SceneObject* o = g ? g->Object() : nullptr; o; o = o->Parent())
        if (o->GetComponent<UiEventTrigger>()) return o;
    return nullptr;
}

void FireAll(SceneObject* target, PointerEventType type, const PointerEvent& ev) {
    if (!target || target->Destroyed() || !Interactable(target)) return;
    // Index loop: a listener may add components.
    for (size_t i = 0; i < target->Components().size(); ++i)
        if (auto* t = dynamic_cast<UiEventTrigger*>(target->Components()[i].get()); t && t->Enabled()) t->Fire(type, ev);
}
}  // namespace

// Follows one pointer from press to release. A second press while down, and a move or release
// without a press, are dropped.
void World::DispatchSample(const PointerSample& s) {
    PointerState& st = StateFor(s.pointerId);
    PointerEvent ev;
    ev.pointerId = s.pointerId;
    ev.position = s.position;
    // Measured before lastPosition is updated below, so it is the way since the previous sample.
    ev.delta = s.position - st.lastPosition;
    ev.pressPosition = st.pressPosition;
    switch (s.action) {
        case PointerAction::Down: {
            if (st.down) return;
            st.down = true;
            st.dragging = false;
            st.pressPosition = s.position;
            st.lastPosition = s.position;
            // Fixed for the whole press: drags and the release go to this target even when the
            // pointer has left it.
            st.target = TriggerTarget(Pick(s.position));
            ev.delta = {};
            ev.pressPosition = s.position;
            ev.pressTarget = st.target;
            FireAll(st.target, PointerEventType::Down, ev);
            break;
        }
        case PointerAction::Move: {
            if (!st.down) return;
            st.lastPosition = s.position;
            ev.pressTarget = st.target;
            if (!st.dragging) {
                // With a threshold of 10, a press at x 100 and a move to 106 send nothing. A move
                // on to 112 sends BeginDrag and then Drag, both with delta 6; the full 12 follows
                // from pressPosition.
                if (Vector2::Distance(s.position, st.pressPosition) < dragThreshold) return;
                st.dragging = true;
                FireAll(st.target, PointerEventType::BeginDrag, ev);
            }
            FireAll(st.target, PointerEventType::Drag, ev);
            break;
        }
        case PointerAction::Up:
        case PointerAction::Cancel: {
            if (!st.down) return;
            SceneObject* target = st.target;
            const bool dragging = st.dragging;
            // The state is reset before any listener runs, so the press is already over for
            // whatever a listener does; the events below use the local copies.
            st.down = false;
            st.dragging = false;
            st.target = nullptr;
            st.lastPosition = s.position;
            ev.pressTarget = target;
            FireAll(target, PointerEventType::Up, ev);
            // A click needs the release to land on the pressed target again, and a cancel never
            // gives one. A drag that ends on its target still clicks, and EndDrag comes last.
            if (s.action == PointerAction::Up && target && TriggerTarget(Pick(s.position)) == target)
                FireAll(target, PointerEventType::Click, ev);
            if (dragging) FireAll(target, PointerEventType::EndDrag, ev);
            break;
        }
    }
}

// Goes through the samples in order, so a press and release within one frame still make a click.
void World::DispatchPointers() {
    for (const PointerSample& s : m_input.FrameSamples()) DispatchSample(s);
}

}  // namespace Platform
