// The game's sounds: effects synthesised in code, music loops from score recipes.
#pragma once

#include <string>

#include "output.h"

namespace Sound {

void MakeSounds(const std::string& srcDir, Art::Output& out);

}  // namespace Sound
