// The running scene graph: objects, scenes, frames, pointer dispatch and routines.
//
// Frame order: poll input and web requests -> pending starts -> pointer dispatch -> OnFrame ->
// routines -> end of frame (destroys, scene load) -> layout. Rendering and OnGui
// are done by the app after Frame().
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Platform {

class Files;
class Clock;
class AssetStore;
class AudioOutput;
class UrlOpener;
class Web;
class Share;
class UiGraphic;
class UiEventTrigger;
class UiScaler;

enum class RunningPlatform { Android, IOS };

// Services the app provides; any may be null in a bare test world.
struct Services {
    Files* files = nullptr;
    Clock* clock = nullptr;
    AssetStore* assets = nullptr;
    AudioOutput* audio = nullptr;
    UrlOpener* urls = nullptr;
    Web* web = nullptr;
    Share* share = nullptr;  // the clipboard or the browser's share sheet
    RunningPlatform platform = RunningPlatform::Android;
    bool storeOnDevice = true;  // false (a desktop browser): a store link opens the web page instead
    std::string language;  // a language id asked for on the command line; empty: none
};

// Immediate-mode label in screen pixels, top-left origin; queued from OnGui.
struct GuiLabel {
    Vector2 topLeft{};
    float height = 20.0f;  // pixels
    Color color = Color::White();
    std::string text;
};

using SceneBuilderFn = std::function<void(World&)>;

// A routine step returns true while it wants more frames.
using RoutineStep = std::function<bool(float dt)>;

class World {
public:
    explicit World(Vector2 screenSize = kDesignSize);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Services& GetServices() { return m_services; }
    const Services& GetServices() const { return m_services; }
    Input& GetInput() { return m_input; }

    // Screen size in pixels. A change re-lays the canvases, then tells the resize
    // listeners (a game re-fits its layout there).
    Vector2 ScreenSize() const { return m_screen; }
    void SetScreenSize(Vector2 size);
    int AddResizeListener(std::function<void(Vector2 screen)> fn);
    // How much of the screen's top a notch or status bar covers, in pixels (0 where
    // the platform tells none; at most a quarter of the screen). A change re-lays
    // and tells the resize listeners, as a resize does.
    float SafeTop() const { return m_safeTop; }
    void SetSafeTop(float pixels);
    void RemoveResizeListener(int id);

    // Objects.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Deep copy of original (components, children, remapped inner references) as the
    // parent's last child (top level when parent is null). OnCreate runs on the copy.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);
    // Inactive at once, freed at the end of the frame (OnDestroy then).
    void Destroy(SceneObject* obj);
    void DontDestroyOnLoad(SceneObject* obj);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return m_roots; }
    SceneObject* FindRoot(const std::string& name) const;
    // Pre-order search of every object.
    SceneObject* Find(const std::string& name) const;
    // Runs OnCreate on every object of the subtree that has not had it (builders call
    // this implicitly through the scene load; tests may call it directly).
    void CreatePass(SceneObject* root);

    // Scenes: the build index is the registration order.
    void RegisterScene(const std::string& name, SceneBuilderFn builder);
    int SceneCount() const { return static_cast<int>(m_scenes.size()); }
    int SceneIndex(const std::string& name) const;  // -1 when unknown
    const std::string& SceneName(int index) const;
    int ActiveSceneIndex() const { return m_activeScene; }
    const std::string& ActiveSceneName() const;
    // Loads at the end of this frame. Unknown names are logged and change nothing.
    bool LoadScene(const std::string& name);
    // Loads right now (used to enter the first scene before the first frame).
    bool LoadSceneNow(const std::string& name);
    // Whether a scene's files are here (the browser fetches a look's pictures apart):
    // a load it refuses waits, asked again each frame, and the frame goes on. None: all are.
    void SetSceneGate(std::function<bool(const std::string& scene)> ready) { m_sceneGate = std::move(ready); }
    int AddSceneLoadedListener(std::function<void(int buildIndex)> fn);
    void RemoveSceneLoadedListener(int id);

    // Routines run after OnFrame, once per frame, while their owner is active.
    uint64_t StartRoutine(SceneObject* owner, RoutineStep step);
    // Calls then() after seconds of frame time.
    uint64_t Wait(SceneObject* owner, float seconds, std::function<void()> then);
    uint64_t WaitUntil(SceneObject* owner, std::function<bool()> condition, std::function<void()> then);

    // One frame of dt seconds (see the order above).
    void Frame(float dt);
    void SetPaused(bool paused);
    // Runs OnGui on every active component; the labels they queue are drawn last.
    void Gui();
    // Label storage is reused from frame to frame: a steady overlay allocates nothing.
    void DrawGuiLabel(Vector2 topLeft, float height, Color color, std::string_view text);
    void DrawGuiLabel(const GuiLabel& label) { DrawGuiLabel(label.topLeft, label.height, label.color, label.text); }
    std::span<const GuiLabel> GuiLabels() const { return {m_gui.data(), m_guiCount}; }
    uint64_t FrameCount() const { return m_frameCount; }
    float LastDt() const { return m_lastDt; }

    // Pointer picking: the topmost graphic under a screen point, or null.
    UiGraphic* Pick(Vector2 screen) const;
    // The canvases in draw order and their graphics, pre-order (what a renderer walks).
    void CanvasesInDrawOrder(std::vector<SceneObject*>& out) const;
    // Canvas scalers re-laid by Layout(); UiScaler registers itself when created.
    void RegisterScaler(UiScaler* scaler);
    void UnregisterScaler(UiScaler* scaler);

    // The drag threshold in pixels.
    float dragThreshold = 10.0f;

private:
    friend class SceneObject;
    friend class SceneComponent;
    std::unique_ptr<SceneObject> TakeRoot(SceneObject* obj);
    void MarkUncreated() { m_uncreated = m_startPending = true; }
    void MarkStartPending() { m_startPending = true; }
    void AddRoot(std::unique_ptr<SceneObject> obj, int index = -1);
    std::vector<std::unique_ptr<SceneObject>>& RootList() { return m_roots; }

    struct SceneEntry {
        std::string name;
        SceneBuilderFn builder;
    };
    struct Routine {
        uint64_t id = 0;
        SceneObject* owner = nullptr;
        RoutineStep step;
    };
    struct PointerState {
        int id = 0;
        bool down = false;
        bool dragging = false;
        SceneObject* target = nullptr;
        Vector2 pressPosition{};
        Vector2 lastPosition{};
    };

    void StartPass();
    void StartPass(SceneObject* obj);
    void FramePass(SceneObject* obj, float dt);
    void PausePass(SceneObject* obj, bool paused);
    void GuiPass(SceneObject* obj);
    void RunRoutines(float dt);
    void DispatchPointers();
    void DispatchSample(const PointerSample& s);
    void EndOfFrame();
    void FreeDestroyed();
    void DestroyNow(std::unique_ptr<SceneObject> obj);
    void DoLoad(int index);
    void Layout();
    SceneObject* CloneInto(const SceneObject& original, SceneObject* parent, CloneMap& map);
    void ForgetPointerTargets(const SceneObject* dying);
    PointerState& StateFor(int id);

    Services m_services;
    Input m_input;
    Vector2 m_screen = kDesignSize;
    float m_safeTop = 0.0f;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<SceneObject*> m_keep;  // top-level objects kept across loads
    std::vector<SceneObject*> m_pendingDestroy;
    std::vector<SceneEntry> m_scenes;
    int m_activeScene = -1;
    int m_pendingScene = -1;
    std::function<bool(const std::string&)> m_sceneGate;
    std::vector<std::pair<int, std::function<void(int)>>> m_loadedListeners;
    std::vector<std::pair<int, std::function<void(Vector2)>>> m_resizeListeners;
    int m_nextListenerId = 1;
    std::vector<Routine> m_routines;
    uint64_t m_nextRoutineId = 1;
    std::vector<PointerState> m_pointers;
    uint64_t m_frameCount = 0;
    float m_lastDt = 0.0f;
    bool m_inFrame = false;
    bool m_uncreated = false;
    // Some component may be waiting for its OnStart: set by whatever can make one
    // startable (a new object or component, enabling, activating, reparenting), so a
    // still scene does not walk its whole tree for it every frame.
    bool m_startPending = false;
    std::vector<UiScaler*> m_scalers;
    std::vector<GuiLabel> m_gui;
    size_t m_guiCount = 0;
    mutable std::vector<SceneObject*> m_canvasScratch;
};

}  // namespace Platform
