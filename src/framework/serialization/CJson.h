// A minimal reader of flat JSON objects whose values are all strings (the locale
// tables). It does not check the syntax: it picks "key": "value" pairs out of the
// text, skipping whatever lies between them. There are no escape sequences: a
// backslash is an ordinary character and a value cannot hold a double quote.
// A pair cut off by the end of the text is dropped; a later duplicate key wins.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quillon::Serialization {

class CJson {
public:
    std::unordered_map<std::string, std::string> Deserialize(std::string_view json);

private:
    // A reader over UTF-8 text; characters are code points, -1 at the end.
    struct CharReader {
        std::string_view text;
        size_t pos = 0;
        bool AtEnd() const { return pos >= text.size(); }
    };

    int NextChar();
    int PeekChar() const;
    void EatWhitespace();
    // Characters up to, not including, the next double quote; false at the end of text.
    bool ReadUntilQuote(std::string& out);

    CharReader m_jsonReader;
    const char Quotes = '"';
    const char KvSeparator = ':';
};

}  // namespace Quillon::Serialization
