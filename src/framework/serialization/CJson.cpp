#include "framework/serialization/CJson.h"

namespace Quillon::Serialization {

namespace {

// Decodes the code point at pos and its length in bytes; a broken sequence is one byte.
int DecodeAt(std::string_view text, size_t pos, size_t& length) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    length = 1;
    if (b0 < 0x80) return b0;
    size_t need = 0;
    int cp = 0;
    if ((b0 & 0xE0) == 0xC0) need = 1, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) need = 2, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) need = 3, cp = b0 & 0x07;
    else return b0;
    if (pos + need >= text.size()) return b0;  // cut short by the end of text
    for (size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return b0;
        cp = (cp << 6) | (b & 0x3F);
    }
    length = need + 1;
    return cp;
}

bool IsUnicodeWhitespace(int c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

int CJson::PeekChar() const {
    if (m_jsonReader.AtEnd()) return -1;
    size_t length = 0;
    return DecodeAt(m_jsonReader.text, m_jsonReader.pos, length);
}

int CJson::NextChar() {
    if (m_jsonReader.AtEnd()) return -1;
    size_t length = 0;
    const int c = DecodeAt(m_jsonReader.text, m_jsonReader.pos, length);
    m_jsonReader.pos += length;
    return c;
}

void CJson::EatWhitespace() {
    while (!m_jsonReader.AtEnd() && IsUnicodeWhitespace(PeekChar())) NextChar();
}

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
    m_jsonReader = CharReader{};
    return out;
}

}  // namespace Quillon::Serialization
