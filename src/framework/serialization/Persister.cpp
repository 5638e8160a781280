/*
 * Holds the helpers of Persister that need no template: one builds a data file's path, empty
 * without an object or data folder, the other logs.
 */
#include "framework/serialization/Persister.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Quillon::Serialization {

std::string DataFilePath(const Platform::SceneComponent& component, std::string_view fileName) {
    const Platform::Files* files = component.Object() ? component.GetWorld().GetServices().files : nullptr;
    return files ? files->PathOf(fileName) : std::string();
}

void LogPersisterMissing(const char* line) { Platform::Log::Info(line); }

}  // namespace Quillon::Serialization
