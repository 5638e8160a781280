// Outside links of the game shell: the running platform's value of a link pair,
// opening through the platform's URL opener, and the support mail link.
#pragma once
#include <string>
#include <string_view>

#include "platform/World.h"

namespace Fernwick::Blocks {

// The value of the running platform (World::GetServices().platform).
const std::string& ForPlatform(Platform::World& world, const std::string& android, const std::string& ios);

// Opens the link with the world's URL opener (http, https and mailto only). An empty
// link opens nothing; false when nothing was opened.
bool OpenLink(Platform::World& world, const std::string& url);

// Form-style URL escaping of UTF-8 text: letters, digits and "-_.*" stay, a space
// becomes "+", every other byte "%XX".
std::string EscapeUrl(std::string_view text);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, subject and body
// escaped form style and then with every "+" written "%20".
std::string MailLink(const std::string& address, std::string_view subject, std::string_view body = {});

}  // namespace Fernwick::Blocks
