/*
 * Turns the text of a recipe into a checked table of keys and hands out the values as typed reads.
 * Load reads a file and passes it to FromText, which splits it into lines and stores each value
 * with its line number. Typed readers such as Color, Number and Words go through Get, which marks
 * the entry as used, and they report bad values through Fail so the message carries the file name
 * and line. Finish compares those marks with the table, so it has to be called after the last
 * read. Errors leave as RecipeError.
 */
#include "recipe.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace Art {

namespace {

// Text made up of spaces alone gives an empty string, because a runs up to b. The casts to
// unsigned char are needed since isspace is undefined for negative char values, which UTF-8 bytes
// can produce.
std::string Trim(const std::string& s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool ValidKey(const std::string& k) {
    if (k.empty()) return false;
    for (char c : k)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Each pass reads two digits after the '#': i = 0 fills red, i = 2 green, i = 4 blue and i = 6
// alpha. "#FF8000" gives 1, 128 / 255 = 0.502, 0 and the preset alpha of 1. On failure out is left
// as it was.
bool ParseColor(const std::string& t, Rgba& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        const int hi = HexDigit(t[i + 1]);
        const int lo = i + 2 < t.size() ? HexDigit(t[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

Recipe Recipe::Load(const std::string& path) {
    // Binary mode keeps the '\r' of Windows line ends; Trim removes it later, as isspace counts it
    // as a space.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path + ": cannot open recipe file");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromText(path, ss.str());
}

Recipe Recipe::FromText(const std::string& name, const std::string& text) {
    Recipe r;
    r.m_name = name;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const std::string t = Trim(line);
        // Only the first character is tested for '#', so a colour value such as "bg = #FF8000" is
        // kept whole.
        if (t.empty() || t[0] == '#') continue;
        // Splitting at the first '=' lets a value contain further '=' signs.
        const size_t eq = t.find('=');
        if (eq == std::string::npos)
            throw RecipeError(name + ":" + std::to_string(n) + ": expected 'key = value', got '" + t + "'");
        const std::string key = Trim(t.substr(0, eq));
        const std::string value = Trim(t.substr(eq + 1));
        if (!ValidKey(key)) throw RecipeError(name + ":" + std::to_string(n) + ": bad key '" + key + "'");
        if (value.empty()) throw RecipeError(name + ":" + std::to_string(n) + ": key '" + key + "' has no value");
        if (r.m_entries.count(key))
            throw RecipeError(name + ":" + std::to_string(n) + ": key '" + key + "' given twice (first on line " +
                              std::to_string(r.m_entries[key].line) + ")");
        r.m_entries[key] = Entry{value, n, false};
    }
    return r;
}

bool Recipe::Has(const std::string& key) const { return m_entries.count(key) != 0; }

// A key that is not in the table gives a message without a line number, as there is no line to
// point at.
void Recipe::Fail(const std::string& key, const std::string& message) const {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) throw RecipeError(m_name + ": " + message);
    throw RecipeError(m_name + ":" + std::to_string(it->second.line) + ": " + key + ": " + message);
}

// The reference stays valid while the Recipe lives unchanged, since map nodes do not move. Callers
// rely on this when they quote the value in an error.
const Recipe::Entry& Recipe::Get(const std::string& key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) throw RecipeError(m_name + ": missing key '" + key + "'");
    it->second.used = true;
    return it->second;
}

std::string Recipe::Text(const std::string& key) { return Get(key).value; }

Rgba Recipe::Color(const std::string& key) {
    const Entry& e = Get(key);
    Rgba c;
    if (!ParseColor(e.value, c)) Fail(key, "'" + e.value + "' is not a colour (#RRGGBB or #RRGGBBAA)");
    return c;
}

float Recipe::Number(const std::string& key, float lo, float hi) {
    const Entry& e = Get(key);
    float v = 0.0f;
    const char* b = e.value.data();
    const char* end = b + e.value.size();
    auto [p, ec] = std::from_chars(b, end, v);
    // Requiring p to reach the end rejects trailing text: "12px" parses as 12 but stops at 'p'.
    if (ec != std::errc() || p != end) Fail(key, "'" + e.value + "' is not a number");
    if (v < lo || v > hi) Fail(key, e.value + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    return v;
}
// The fallback covers a missing key only and is not range checked. A key that is present but
// malformed still fails.
float Recipe::Number(const std::string& key, float lo, float hi, float fallback) {
    return Has(key) ? Number(key, lo, hi) : fallback;
}

int Recipe::Int(const std::string& key, int lo, int hi) {
    const Entry& e = Get(key);
    int v = 0;
    const char* b = e.value.data();
    const char* end = b + e.value.size();
    auto [p, ec] = std::from_chars(b, end, v);
    if (ec != std::errc() || p != end) Fail(key, "'" + e.value + "' is not a whole number");
    if (v < lo || v > hi) Fail(key, e.value + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
    return v;
}
int Recipe::Int(const std::string& key, int lo, int hi, int fallback) { return Has(key) ? Int(key, lo, hi) : fallback; }

std::vector<std::string> Recipe::Words(const std::string& key) {
    std::istringstream in(Get(key).value);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

std::string Recipe::Choice(const std::string& key, const std::vector<std::string>& allowed) {
    const std::string v = Text(key);
    for (const std::string& a : allowed)
        if (a == v) return v;
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
    Fail(key, "'" + v + "' is not one of: " + list);
}

// Listing keys does not mark them as used, so the caller must still read each one before Finish.
std::vector<std::string> Recipe::KeysWithPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& [key, e] : m_entries)
        if (key.rfind(prefix, 0) == 0) out.push_back(key);
    return out;
}

// Stops at the first unread key in sorted key order, which may not be the first in the file.
void Recipe::Finish() const {
    for (const auto& [key, e] : m_entries)
        if (!e.used) throw RecipeError(m_name + ":" + std::to_string(e.line) + ": unknown key '" + key + "'");
}

}  // namespace Art
