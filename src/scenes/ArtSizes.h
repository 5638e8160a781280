// Sizes, in canvas units, at which the scenes draw the pictures that are stored at the
// size they are drawn at: the asset generator makes them at 2 pixels a unit, their size
// on the 1080 x 1920 canvas (the largest the art is made for; no picture is decoded
// larger than it is stored).
#pragma once
#include "platform/Math.h"

namespace Fernwick::Blocks::ArtSizes {

// A lobby card and its preview window, and the card's scale when the lobby shows five
// modes (every mode of the game; a lobby of four draws them at 1, a little soft).
inline constexpr Platform::Vector2 kLobbyCard{240, 280};
inline constexpr Platform::Vector2 kLobbyPreview{176, 176};
inline constexpr float kLobbyFiveCardScale = 0.70f;
// The lobby's settings and statistics buttons in its corners.
inline constexpr Platform::Vector2 kLobbyCornerButton{76, 76};
// The continue countdown's ring.
inline constexpr Platform::Vector2 kCountdownRing{170, 170};

// Pixels of a length in units on the largest canvas, rounded up.
constexpr int Pixels(float units) {
    const float px = units * 2.0f;
    const int whole = static_cast<int>(px);
    return static_cast<float>(whole) < px ? whole + 1 : whole;
}

}  // namespace Fernwick::Blocks::ArtSizes
