// The languages the user's system asks for, most wanted first, as tags such as
// "de_DE", "zh-Hans" or "ja". On Linux and other POSIX desktops they come from the
// environment the way gettext reads it; elsewhere from SDL's preferred locales.
// Empty when the system says nothing.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Platform {

std::vector<std::string> SystemLanguages();

// The POSIX reading, from a variable getter (null or "" for unset): the messages
// locale is LC_ALL, else LC_MESSAGES, else LANG; LANGUAGE (a ':' list) comes before
// it unless that locale is "C" or "POSIX", which asks for no translation at all.
std::vector<std::string> SystemLanguagesFromEnvironment(const std::function<const char*(const char*)>& getVariable);

}  // namespace Platform
