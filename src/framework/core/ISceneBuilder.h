// Base of scene-building tools: each offers builder ids and builds a scene part for one.
#pragma once
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace Quillon {

class ISceneBuilder : public Platform::SceneComponent {
public:
    virtual std::vector<std::string> BuilderIds() const = 0;
    virtual void BuildScene(const std::string& builderId) = 0;
    void ApplyTemplate(Platform::SceneObject* /*obj*/) {}
};

}  // namespace Quillon
