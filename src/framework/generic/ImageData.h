// Where a named picture sits: anchored position, size and rotation.
#pragma once
#include <string>

#include "platform/Math.h"

namespace Quillon {

struct ImageData {
    std::string m_spriteName;
    Platform::Vector2 m_pos{};
    Platform::Vector2 m_size{};
    float m_rotation = 0.0f;  // degrees

    ImageData() = default;
    ImageData(std::string spriteName, Platform::Vector2 pos, Platform::Vector2 size, float rotation)
        : m_spriteName(std::move(spriteName)), m_pos(pos), m_size(size), m_rotation(rotation) {}
    // Another picture in the same placement.
    ImageData(std::string spriteName, const ImageData& other)
        : m_spriteName(std::move(spriteName)), m_pos(other.m_pos), m_size(other.m_size), m_rotation(other.m_rotation) {}
};

}  // namespace Quillon
