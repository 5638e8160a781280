// A picture with the id it is looked up by.
#pragma once
#include <string>

#include "platform/Graphics.h"

namespace Quillon {

struct SpriteData {
    std::string m_id;
    Platform::SpritePtr m_sprite;

    SpriteData() = default;
    SpriteData(std::string id, Platform::SpritePtr sprite) : m_id(std::move(id)), m_sprite(std::move(sprite)) {}
};

}  // namespace Quillon
