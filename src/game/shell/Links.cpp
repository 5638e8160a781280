/*
 * Picks the running platform's link, hands links to the world's URL opener and builds mail links.
 * MailLink escapes subject and body through MailEscape, which reworks the form-style output of
 * EscapeUrl. Platform and opener are read from the World's services at each call, so a replaced
 * opener counts from the next link on.
 */
#include "game/shell/Links.h"

#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace Fernwick::Blocks {

const std::string& ForPlatform(Platform::World& world, const std::string& android, const std::string& ios) {
    // Any platform other than IOS gets the android value. The result refers to an argument, so
    // that string must outlive it.
    return world.GetServices().platform == Platform::RunningPlatform::IOS ? ios : android;
}

bool OpenLink(Platform::World& world, const std::string& url) {
    if (url.empty()) return false;
    Platform::UrlOpener* opener = world.GetServices().urls;
    if (!opener) {
        Platform::Log::Warning("links : no URL opener, link not opened: " + url);
        return false;
    }
    return opener->Open(url);
}

std::string EscapeUrl(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative, which would make c >> 4 a bad index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '*';
        if (keep) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

namespace {
std::string MailEscape(std::string_view text) {
    std::string escaped = EscapeUrl(text);
    std::string out;
    out.reserve(escaped.size());
    for (const char ch : escaped) {
        // A real plus is already "%2B" here, so each '+' stands for a space: "a+b c" becomes
        // "a%2Bb+c", then "a%2Bb%20c".
        if (ch == '+') out += "%20";
        else out += ch;
    }
    return out;
}
}  // namespace

std::string MailLink(const std::string& address, std::string_view subject, std::string_view body) {
    return "mailto:" + address + "?subject=" + MailEscape(subject) + "&body=" + MailEscape(body);
}

}  // namespace Fernwick::Blocks
