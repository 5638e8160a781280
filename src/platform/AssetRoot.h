// Where the app's assets live: $TESSALUNE_ASSETS when set, else <executable dir>/assets.
#pragma once
#include <string>

namespace Platform {

std::string AssetRoot();
// A path below the asset root ("sounds", "music", "looks/flower.png").
std::string AssetPath(const std::string& relative);

}  // namespace Platform
