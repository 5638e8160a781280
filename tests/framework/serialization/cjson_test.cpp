// The flat string-table reader on the locale files it is made for and on text that
// is cut off, repeated or not JSON at all.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/serialization/CJson.h"

using Quillon::Serialization::CJson;
using Table = std::map<std::string, std::string>;

namespace {
Table Read(const std::string& text) {
    CJson reader;
    const auto got = reader.Deserialize(text);
    return Table(got.begin(), got.end());
}
}  // namespace

TEST(CJson, ReadsWellFormedTables) {
    struct Case {
        std::string text;
        Table want;
    };
    const Case cases[] = {
        {R"({"a": "b", "c":"d"})", {{"a", "b"}, {"c", "d"}}},
        {"{}", {}},
        {"", {}},
        {R"({"line":"one\ntwo"})", {{"line", "one\\ntwo"}}},  // backslash-n stays two characters
        {"{\n  \"title\" :\t\"Tessalune\",\r\n  \"empty\": \"\"\n}\n", {{"title", "Tessalune"}, {"empty", ""}}},
        {"{\"ar\":\"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\"}", {{"ar", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}}},
        // Unicode white space (no-break space, ideographic space) around the colon.
        {"{\"k\"\xC2\xA0:\xE3\x80\x80\"v\"}", {{"k", "v"}}},
        {R"({"path":"a\b","brace":"{x}","comma":"1,2"})", {{"path", "a\\b"}, {"brace", "{x}"}, {"comma", "1,2"}}},
        // No closing brace after a complete pair.
        {R"({"a":"b")", {{"a", "b"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.want) << c.text;
}

TEST(CJson, MalformedTextNeverReadsPastTheEnd) {
    struct Case {
        std::string text;
        Table want;
    };
    const Case cases[] = {
        {"{", {}},
        {"{\"", {}},
        {R"({"a)", {}},                          // ends inside a key
        {R"({"a")", {}},                         // ends after a key
        {R"({"a":)", {}},                        // ends before the value
        {R"({"a": )", {}},
        {R"({"a":")", {}},                       // ends at the value's quote
        {R"({"a":"bc)", {}},                     // ends inside the value
        {R"({"ok":"1","a":"bc)", {{"ok", "1"}}},  // only the cut pair is dropped
        {R"({"a":"1","a":"2"})", {{"a", "2"}}},   // a later duplicate wins
        // An unquoted value: its first character is taken for the quote.
        {R"({"n": 5, "s":"x"})", {{"n", ", "}}},
        {R"({"a" "b":"c"})", {}},
        {"{\"a\":\"b\"}\xE2\x82", {{"a", "b"}}},    // a broken UTF-8 tail
        {"\xF0", {}},
        {std::string("{\"a\":\"b\0c\"}", 11), {{"a", std::string("b\0c", 3)}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.want) << c.text;
}

TEST(CJson, OneReaderServesManyTables) {
    CJson reader;
    EXPECT_EQ(reader.Deserialize(R"({"a":"1"})").size(), 1u);
    const auto second = reader.Deserialize(R"({"b":"2"})");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.at("b"), "2");
}
