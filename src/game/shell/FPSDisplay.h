// A diagnostic overlay: the smoothed frame time and frame rate, top-left of the screen.
#pragma once
#include <string>

#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class FPSDisplay final : public Platform::Component<FPSDisplay> {
public:
    float deltaTime = 0.0f;  // smoothed frame time, seconds

    // Exponential moving average with weight 0.1.
    void OnFrame(float dt) override { deltaTime += (dt - deltaTime) * 0.1f; }
    void OnGui() override;

    // "16.7 ms (60 fps)"; a zero frame time reads 0 fps.
    static std::string Format(float deltaTime);
    // The label's height and font size for a screen height, in pixels.
    static int LabelHeight(int screenHeight) { return (2 * screenHeight) / 100; }
    static int FontSize(int screenHeight) { return (2 * screenHeight) / 50; }
};

}  // namespace Fernwick::Blocks
