// A headless world with one root canvas, for driving UI code with real pointer events.
#pragma once
#include <string>

#include "platform/Graphics.h"
#include "platform/World.h"

namespace UiTest {

using Platform::SceneObject;
using Platform::Vector2;

struct UiWorld {
    // 540 x 960 pixels with the 540 x 960 reference gives one pixel per canvas unit.
    explicit UiWorld(Vector2 screen = {540, 960}) : world(screen) {
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Platform::UiCanvas>();
        canvas->AddComponent<Platform::UiScaler>()->Apply();
    }

    float Scale() const { return canvas->Rect().localScale.x; }
    // A canvas point (centre origin, canvas units) in screen pixels.
    Vector2 Screen(Vector2 canvasPoint) const { return canvasPoint * Scale() + world.ScreenSize() * 0.5f; }

    // A box that catches the pointer, centred at `at` in its parent.
    SceneObject* Box(const std::string& name, Vector2 at = {}, Vector2 size = {100, 100}, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent ? parent : canvas);
        o->Rect().anchoredPosition = at;
        o->Rect().sizeDelta = size;
        o->AddComponent<Platform::UiImage>();
        return o;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1 / 60.0f);
    }
    // Press, move in steps (one per frame), release; positions in canvas units.
    void Drag(Vector2 from, Vector2 to, int steps) {
        world.GetInput().PushDown(Screen(from));
        Step();
        for (int i = 1; i <= steps; ++i) {
            world.GetInput().PushMove(Screen(Vector2::Lerp(from, to, float(i) / float(steps))));
            Step();
        }
        world.GetInput().PushUp(Screen(to));
        Step();
    }
    void Tap(Vector2 at) {
        world.GetInput().PushDown(Screen(at));
        world.GetInput().PushUp(Screen(at));
        Step();
    }

    Platform::World world;
    SceneObject* canvas = nullptr;
};

}  // namespace UiTest
