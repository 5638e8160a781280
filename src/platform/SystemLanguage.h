// The languages the user's system asks for, most wanted first, as tags such as
// "de_DE", "zh-Hans" or "ja" (SDL's preferred locales: the desktop's settings, on
// Linux LANGUAGE and LANG). Empty when the system says nothing.
#pragma once
#include <string>
#include <vector>

namespace Platform {

std::vector<std::string> SystemLanguages();

}  // namespace Platform
