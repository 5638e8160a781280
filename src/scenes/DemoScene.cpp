/*
 * Builds one canvas with a title, six captioned panels in two columns and a wrapped note; each
 * panel shows one drawing feature. BuildDemoScene does the construction through a Builder that
 * lives for that call only. Afterwards three small components keep the scene moving: DemoMotion
 * writes rotation, position or fill each frame, TintCycler recolours its cells on clicks, and
 * FrameLabel draws its text in the GUI pass. DemoMotion and TintCycler hold raw pointers to
 * components in the scene, so both pass them through the clone map.
 */
#include "scenes/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/AssetStore.h"
#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Platform;

namespace {

const Color kInk = Color::Rgb(0x3B2F5E);

// Small motions so a window shows the pipeline alive.
class DemoMotion : public Component<DemoMotion> {
public:
    enum class Kind { Spin, Fill, Slide };
    Kind kind = Kind::Spin;
    // Degrees per second for Spin, but radians per second inside the sine for Fill and Slide: 0.8
    // there makes a full swing in about 7.9 seconds.
    float speed = 1.0f;
    // Used by Fill alone, and either pointer may stay null: the horizontal bar has no label.
    UiImage* fill = nullptr;
    UiText* label = nullptr;

    void OnFrame(float dt) override {
        m_time += dt;
        switch (kind) {
            // fmod keeps the angle within one turn, so float precision does not fade as it grows:
            // 359.5 plus 0.9 becomes 0.4.
            case Kind::Spin: Rect().localRotation = std::fmod(Rect().localRotation + speed * dt, 360.0f); break;
            case Kind::Fill: {
                // Swings between 0.05 and 0.95, so the fill never gets quite empty or full. At
                // time zero the phase of 0.5 gives 0.5 + 0.45 x 0.479, about 0.72.
                const float amount = 0.5f + 0.45f * std::sin(m_time * speed + 0.5f);
                if (fill) fill->fillAmount = amount;
                if (label) {
                    std::snprintf(m_buffer, sizeof m_buffer, "%d%%", static_cast<int>(std::lround(amount * 100.0f)));
                    // Frames that round to the same percentage leave the label's text untouched.
                    if (label->text != m_buffer) label->text = m_buffer;
                }
                break;
            }
            // Replaces x outright, so an x offset set at build time would be lost; y keeps its
            // value.
            case Kind::Slide: Rect().anchoredPosition.x = 90.0f * std::sin(m_time * speed); break;
        }
    }
    // A cloned object must drive its own image and label, not those of the object it was copied
    // from. A new pointer field needs a line here too.
    void RemapRefs(const CloneMap& map) override {
        map.Remap(fill);
        map.Remap(label);
    }

private:
    float m_time = 0.0f;
    char m_buffer[16] = {};
};

// Cycles the tints of its cells on every click.
class TintCycler : public Component<TintCycler> {
public:
    std::vector<UiImage*> cells;

    void OnStart() override {
        // Needs a UiEventTrigger on the same object by the time this runs, which is why
        // BuildDemoScene adds the trigger before the cycler.
        GetComponent<UiEventTrigger>()->On(PointerEventType::Click, "tint", [this](const PointerEvent&) {
            ++m_shift;
            Apply();
        });
        Apply();
    }
    void RemapRefs(const CloneMap& map) override { map.Remap(cells); }

private:
    void Apply() {
        static const Color kTints[] = {Color::Rgb(0xFF7DAE), Color::Rgb(0x6BCB77), Color::Rgb(0x4D96FF), Color::Rgb(0xFFC83D)};
        // Four tints over three cells leave one tint out of view, and a click moves the colours
        // one cell towards the front. Shift 0 shows tints 0, 1, 2; shift 1 shows 1, 2, 3; shift 2
        // shows 2, 3, 0; four clicks come back to the start.
        for (size_t i = 0; i < cells.size(); ++i) cells[i]->color = kTints[(i + m_shift) % 4];
    }
    size_t m_shift = 0;
};

// The frame counter in the corner: an immediate-mode label in screen pixels.
class FrameLabel : public Component<FrameLabel> {
public:
    void OnGui() override {
        const World& world = GetWorld();
        std::snprintf(m_buffer, sizeof m_buffer, "frame %llu  %.1f ms", static_cast<unsigned long long>(world.FrameCount()),
                      world.LastDt() * 1000.0);
        m_text.assign(m_buffer);
        GetWorld().DrawGuiLabel({{8, 6}, 16, Color::White(), m_text});
    }

private:
    char m_buffer[48] = {};
    std::string m_text;
};

class Builder {
public:
    explicit Builder(World& world) : m_world(world), m_assets(world.GetServices().assets) {}

    SceneObject* Node(SceneObject* parent, const char* name, Vector2 at, Vector2 size) {
        SceneObject* o = m_world.CreateObject(name, parent);
        o->Rect().anchoredPosition = at;
        o->Rect().sizeDelta = size;
        return o;
    }
    // No asset store (a bare world) or no picture: a plain quad in the tint.
    UiImage* Picture(SceneObject* parent, const char* name, const char* sprite, Vector2 at, Vector2 size,
                     Color tint = Color::White()) {
        UiImage* img = Node(parent, name, at, size)->AddComponent<UiImage>();
        if (sprite && m_assets) img->sprite = m_assets->GetSprite(sprite);
        img->color = tint;
        return img;
    }
    UiText* Label(SceneObject* parent, const char* name, const std::string& text, Vector2 at, Vector2 size, float fontSize,
                  bool bold, Color color = kInk) {
        UiText* t = Node(parent, name, at, size)->AddComponent<UiText>();
        t->text = text;
        t->fontSize = fontSize;
        t->bold = bold;
        t->color = color;
        return t;
    }
    // Returns the panel's object as the parent for the content, whose positions then count from
    // the panel. The caption takes y -82 to -50, so content is placed a little above the middle.
    // Panels are 252 x 180 on a pitch of 256 x 200, which leaves gaps of 4 and 20.
    SceneObject* Panel(SceneObject* canvas, const char* caption, Vector2 at) {
        UiImage* panel = Picture(canvas, caption, "panel_small", at, {252, 180});
        Label(panel->Object(), "caption", caption, {0, -66}, {240, 32}, 22, true);
        return panel->Object();
    }

private:
    World& m_world;
    AssetStore* m_assets = nullptr;
};

}  // namespace

void BuildDemoScene(World& world) {
    Builder b(world);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<UiScaler>();  // 540 x 960, matching height
    canvas->AddComponent<FrameLabel>();

    UiImage* background = b.Picture(canvas, "background", "lobby_background", {0, 0}, {0, 0}, Color::White());
    background->Rect().Stretch();
    // The background covers the whole canvas, so it must stay out of pointer hits meant for the
    // panels.
    background->catchesPointer = false;

    UiText* title = b.Label(canvas, "title", "Tessalune", {0, 400}, {520, 80}, 64, true, Color::White());
    title->outlineColor = kInk;
    title->outlineWidth = 3;
    title->shadowColor = Color::Rgb(0x000000, 0.35f);
    b.Label(canvas, "subtitle", "every element drawn through its own matrix", {0, 345}, {520, 30}, 20, false,
            Color::White());

    // Rotated: a spinning star over a tilted bar.
    SceneObject* rotated = b.Panel(canvas, "rotated", {-128, 190});
    UiImage* bar = b.Picture(rotated, "bar", nullptr, {0, 12}, {150, 16}, Color::Rgb(0x9B7BFF));
    bar->Rect().localRotation = 30.0f;
    UiImage* star = b.Picture(rotated, "star", "star_big", {0, 12}, {92, 92});
    star->Rect().localRotation = 20.0f;
    DemoMotion* spin = star->Object()->AddComponent<DemoMotion>();
    // The kind stays at its default, Spin, and adds to the 20 degrees set above; 45 degrees a
    // second is a full turn in 8 seconds.
    spin->speed = 45.0f;

    // Mirrored: the same hand, then flipped by a negative x scale and a negative y scale.
    SceneObject* mirrored = b.Panel(canvas, "mirrored", {128, 190});
    b.Picture(mirrored, "hand", "tutorial_hand", {-72, 12}, {64, 70});
    b.Picture(mirrored, "hand_x", "tutorial_hand", {0, 12}, {64, 70})->Rect().localScale = {-1, 1};
    b.Picture(mirrored, "hand_y", "tutorial_hand", {72, 12}, {64, 70})->Rect().localScale = {1, -1};

    // Tinted: one white cell picture in three tints; a click shifts them.
    SceneObject* tinted = b.Panel(canvas, "tinted", {-128, -10});
    tinted->AddComponent<UiEventTrigger>();
    TintCycler* cycler = tinted->AddComponent<TintCycler>();
    // Centres at -70, 0 and 70 with 62 wide cells leave gaps of 8. The pictures start white and
    // get their tints from the cycler.
    for (int i = 0; i < 3; ++i)
        cycler->cells.push_back(b.Picture(tinted, "cell", "flowerblocks_cell_white", {-70.0f + 70.0f * i, 14}, {62, 62}));

    // Faded: alpha groups multiply: 1, 0.6, then 0.6 x 0.5.
    SceneObject* faded = b.Panel(canvas, "faded", {128, -10});
    b.Picture(faded, "full", "flowerblocks_cell_red", {-70, 14}, {62, 62});
    // Both groups sit at the panel's centre with the panel's size, so their children can use the
    // same coordinates as the ungrouped cell. The inner one must be a child of the outer for the
    // alphas to multiply to 0.3.
    SceneObject* outer = b.Node(faded, "group_0.6", {0, 0}, {252, 180});
    outer->AddComponent<UiAlphaGroup>()->alpha = 0.6f;
    b.Picture(outer, "sixty", "flowerblocks_cell_red", {0, 14}, {62, 62});
    SceneObject* inner = b.Node(outer, "group_0.5", {0, 0}, {252, 180});
    inner->AddComponent<UiAlphaGroup>()->alpha = 0.5f;
    b.Picture(inner, "thirty", "flowerblocks_cell_red", {70, 14}, {62, 62});

    // Clipped: a sliding row and a tilted word, both cut by the mask's bounds.
    SceneObject* clipped = b.Panel(canvas, "clipped", {-128, -210});
    UiImage* window = b.Picture(clipped, "mask", nullptr, {0, 14}, {210, 96}, Color::Rgb(0x2E2650));
    window->Object()->AddComponent<UiMask>();
    SceneObject* row = b.Node(window->Object(), "row", {0, 0}, {420, 60});
    static const char* kCells[] = {"flowerblocks_cell_blue", "flowerblocks_cell_green", "flowerblocks_cell_yellow",
                                   "flowerblocks_cell_pink", "flowerblocks_cell_orange", "flowerblocks_cell_purple"};
    // The cells reach from -203 to 203 across the row. At the full slide of 90 the left end is at
    // -113, still beyond the window's edge at -105, so the row never shows its end.
    for (int i = 0; i < 6; ++i) b.Picture(row, "cell", kCells[i], {-175.0f + 70.0f * i, 12}, {56, 56});
    DemoMotion* slide = row->AddComponent<DemoMotion>();
    slide->kind = DemoMotion::Kind::Slide;
    slide->speed = 0.8f;
    UiText* cut = b.Label(window->Object(), "word", "CLIPPED CLIPPED", {0, -30}, {300, 40}, 30, true, Color::White());
    cut->Rect().localRotation = 8.0f;

    // Filled: a radial ring with its percentage, and a horizontal bar.
    SceneObject* filled = b.Panel(canvas, "filled", {128, -210});
    b.Picture(filled, "ring_bg", "countdown_ring_bg", {-58, 16}, {96, 96});
    UiImage* ring = b.Picture(filled, "ring", "countdown_ring_fill", {-58, 16}, {96, 96});
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;  // from twelve o'clock
    // This value and the text "70%" hold only until the first frame of the motion, which writes
    // about 0.72 to both.
    ring->fillAmount = 0.7f;
    UiText* percent = b.Label(filled, "percent", "70%", {-58, 16}, {96, 40}, 22, true);
    DemoMotion* ringMotion = ring->Object()->AddComponent<DemoMotion>();
    ringMotion->kind = DemoMotion::Kind::Fill;
    ringMotion->speed = 0.9f;
    ringMotion->fill = ring;
    ringMotion->label = percent;
    b.Picture(filled, "bar_bg", nullptr, {58, 16}, {104, 22}, Color::Rgb(0xE8CFAE));
    UiImage* barFill = b.Picture(filled, "bar", nullptr, {58, 16}, {100, 18}, Color::Rgb(0x5CCF6E));
    barFill->type = ImageType::Filled;
    barFill->fillMethod = FillMethod::Horizontal;
    barFill->fillAmount = 0.6f;
    // With no label set, this motion moves the bar alone. Its speed differs from the ring's, so
    // the two drift apart although they start at the same phase.
    DemoMotion* barMotion = barFill->Object()->AddComponent<DemoMotion>();
    barMotion->kind = DemoMotion::Kind::Fill;
    barMotion->speed = 1.7f;
    barMotion->fill = barFill;

    // Text: wrapped inside its rect, left aligned.
    UiImage* note = b.Picture(canvas, "note", nullptr, {0, -375}, {508, 86}, Color::Rgb(0x000000, 0.25f));
    UiText* para = b.Label(note->Object(), "text",
                           "Text wraps inside its rectangle and is drawn at its on-screen size, so it stays crisp in any "
                           "window. Click the tinted cells to shift their colours.",
                           {0, 0}, {484, 76}, 19, false, Color::White());
    para->wrap = true;
    para->alignment = TextAnchor::MiddleLeft;
}
