// Remapping of rect references when a subtree is copied: a rect belongs to its
// object, so it follows the object's copy.
#pragma once
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

inline void RemapRect(const Platform::CloneMap& map, Platform::UiRect*& rect) {
    if (!rect) return;
    if (Platform::SceneObject* to = map.Find(rect->Owner())) rect = &to->Rect();
}

}  // namespace Fernwick::Blocks
