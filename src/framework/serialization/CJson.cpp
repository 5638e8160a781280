/*
 * Scans the text once, left to right, collecting string pairs. Deserialize looks for an opening
 * quote, then reads key, separator and value through helpers that share one cursor,
 * m_jsonReader.pos; each leaves it where the next expects it, so their order matters.
 */
#include "framework/serialization/CJson.h"

#include "platform/Utf8.h"

namespace Quillon::Serialization {

namespace {

bool IsUnicodeWhitespace(int c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

int CJson::PeekChar() const {
    if (m_jsonReader.AtEnd()) return -1;
    return static_cast<int>(Platform::Utf8::Decode(m_jsonReader.text, m_jsonReader.pos).code);
}

int CJson::NextChar() {
    if (m_jsonReader.AtEnd()) return -1;
    const Platform::Utf8::Char ch = Platform::Utf8::Decode(m_jsonReader.text, m_jsonReader.pos);
    m_jsonReader.pos += ch.length;
    return static_cast<int>(ch.code);
}

void CJson::EatWhitespace() {
    while (!m_jsonReader.AtEnd() && IsUnicodeWhitespace(PeekChar())) NextChar();
}

// The search is by byte, which cannot hit inside a longer UTF-8 character. On success the cursor
// stops on the closing quote, which the caller must consume.
bool CJson::ReadUntilQuote(std::string& out) {
    const std::string_view text = m_jsonReader.text;
    const size_t end = text.find(Quotes, m_jsonReader.pos);
    if (end == std::string_view::npos) {
        m_jsonReader.pos = text.size();
        return false;
    }
    out.assign(text.substr(m_jsonReader.pos, end - m_jsonReader.pos));
    m_jsonReader.pos = end;
    return true;
}

std::unordered_map<std::string, std::string> CJson::Deserialize(std::string_view json) {
    std::unordered_map<std::string, std::string> out;
    m_jsonReader = CharReader{json, 0};
    std::string key, value;
    for (;;) {
        // Takes one character unseen: the opening brace at first, later a value's closing quote or
        // a character between pairs.
        NextChar();
        if (m_jsonReader.AtEnd()) break;
        if (PeekChar() != Quotes) continue;

        NextChar();  // the key's opening quote
        if (!ReadUntilQuote(key)) break;  // cut off inside the key
        NextChar();  // its closing quote

        EatWhitespace();
        if (NextChar() != KvSeparator) continue;
        EatWhitespace();
        if (NextChar() < 0) break;  // the value's opening quote, taken unseen
        if (!ReadUntilQuote(value)) break;  // cut off inside the value
        out[key] = value;
        // The loop's first step consumes the value's closing quote.
    }
    // Drops the view of the caller's text, which need not outlive the call.
    m_jsonReader = CharReader{};
    return out;
}

}  // namespace Quillon::Serialization
