// Records to and from JSON: order, defaults, the record's exact keys, nesting and every kind of bad input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

using namespace Platform;

namespace {

// The order of the calls in Visit is the order of the keys in the text. A field left out of Visit
// would be neither written nor read.
struct Game {
    std::string img;
    std::string url;
    template <class V> void Visit(V& v) {
        v("img", img);
        v("url", url);
    }
};

// Holds one field for each kind of value the tests cover: lists, flags, text, numbers of several
// widths and nested records. The initial values matter too: they are what a lenient read keeps
// when a key is missing.
struct Sample {
    std::vector<int32_t> high;
    bool sfx = true;
    std::vector<bool> flags;
    std::string name = "none";
    float ratio = 0.5f;
    int64_t when = 0;
    uint8_t small = 7;
    std::vector<std::string> tags;
    std::vector<Game> games;
    template <class V> void Visit(V& v) {
        v("high", high);
        v("sfx", sfx);
        v("flags", flags);
        v("name", name);
        v("ratio", ratio);
        v("when", when);
        v("small", small);
        v("tags", tags);
        v("games", games);
    }
};

// Strict unless told otherwise, so a test that passes no shape demands every key. The error text
// is handed out on success as well as on failure.
std::optional<Sample> Read(const std::string& text, std::string* errorOut = nullptr, Shape shape = Shape::Strict) {
    std::string error;
    auto r = JsonRecord::Read<Sample>(text, error, shape);
    if (errorOut) *errorOut = error;
    return r;
}

}  // namespace

TEST(JsonRecord, WritesCompactlyInDeclarationOrder) {
    Sample s;
    s.high = {10, -3};
    s.flags = {true, false};
    s.name = "ä \"q\"";
    s.ratio = 0.1f;
    // Past the largest 32-bit value, 2147483647, so a narrowing on the way out would change the
    // digits.
    s.when = int64_t{4102444800};
    s.tags = {"a"};
    s.games = {{"p.png", "https://x"}};
    // The float 0.1f comes out as 0.1, not as the longer digits it has once widened to double.
    EXPECT_EQ(JsonRecord::Write(s),
              R"({"high":[10,-3],"sfx":true,"flags":[true,false],"name":"ä \"q\"","ratio":0.1,)"
              R"("when":4102444800,"small":7,"tags":["a"],"games":[{"img":"p.png","url":"https://x"}]})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
    Sample s;
    // Both ends of the 32-bit range. The lowest is written as a subtraction because 2147483648
    // alone does not fit an int.
    s.high = {1, 2, 2147483647, -2147483647 - 1};
    s.sfx = false;
    s.flags = {false, true, true};
    s.name = "";
    // Exactly representable in binary, so comparing with == after the round trip is fair.
    s.ratio = -2.25f;
    s.when = -1;
    s.small = 255;
    s.tags = {"x", "", "y"};
    s.games = {{"a", "b"}, {"", ""}};
    const auto back = Read(JsonRecord::Write(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->high, s.high);
    EXPECT_EQ(back->sfx, s.sfx);
    EXPECT_EQ(back->flags, s.flags);
    EXPECT_EQ(back->name, s.name);
    EXPECT_EQ(back->ratio, s.ratio);
    EXPECT_EQ(back->when, s.when);
    EXPECT_EQ(back->small, s.small);
    EXPECT_EQ(back->tags, s.tags);
    ASSERT_EQ(back->games.size(), 2u);
    EXPECT_EQ(back->games[0].url, "b");
}

TEST(JsonRecord, LenientReadingIgnoresUnknownKeysAndKeepsDefaultsOfMissingOnes) {
    // Unknown keys appear at the top and inside a game, and one holds a nested object, which must
    // be skipped as a unit. The game has no "img" and keeps that field's own default, an empty
    // string.
    const auto s = Read(R"( {"extra":{"deep":[1,2]},"high":[5],"games":[{"url":"u","size":3}],"later":null} )", nullptr,
                        Shape::Lenient);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->high, std::vector<int32_t>{5});
    EXPECT_TRUE(s->sfx);
    EXPECT_EQ(s->name, "none");
    EXPECT_EQ(s->ratio, 0.5f);
    EXPECT_EQ(s->small, 7);
    ASSERT_EQ(s->games.size(), 1u);
    EXPECT_EQ(s->games[0].img, "");
    EXPECT_EQ(s->games[0].url, "u");
    // And the unknown keys are gone on the next write.
    EXPECT_EQ(JsonRecord::Write(*s).find("extra"), std::string::npos);

    // Lenient reading takes an empty object as a record of defaults; strict reading refuses the
    // same text.
    const auto empty = Read("{}", nullptr, Shape::Lenient);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->high.empty());
}

// D37: a record of ours with a key too many, too few or misspelt is damaged, at any level.
TEST(JsonRecord, StrictReadingWantsExactlyTheRecordsKeys) {
    Sample sample;
    // One game is needed so that the cases below can damage a nested record and see the index in
    // the error path.
    sample.games = {{"a", "b"}};
    const std::string whole = JsonRecord::Write(sample);
    // The unedited text must pass first; otherwise the edited ones could fail for a reason that
    // has nothing to do with the edit.
    ASSERT_TRUE(Read(whole));
    struct Case {
        std::string text;
        const char* errorPart;
    };
    // Replaces the first match only. The text to replace must occur in the record, since a failed
    // find would make replace throw.
    const auto edit = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A misspelt key is two faults at once, one key missing and one unknown; the missing one is
    // what gets reported.
    const Case cases[] = {
        {edit("\"high\"", "\"hagh\""), "\"high\": expected a value (the key is missing)"},
        {edit("\"sfx\":true,", ""), "\"sfx\": expected a value (the key is missing)"},
        {edit("{\"high\"", "{\"later\":0,\"high\""), "\"later\": not a key of this record"},
        {edit("\"url\"", "\"uri\""), "\"games\"[0].\"url\": expected a value (the key is missing)"},
        {edit("\"url\":\"b\"", "\"url\":\"b\",\"size\":3"), "\"games\"[0].\"size\": not a key of this record"},
        {"{}", "\"high\": expected a value (the key is missing)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(JsonRecord, NestingIsBoundedBeforeTheLibraryBuildsAnything) {
    // Deep enough to overflow a recursive copy, well under the 1 MiB read cap.
    const std::string deep = "{\"high\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    std::string error;
    // Lenient, and the error must name the nesting, so neither the record's shape nor a wrong
    // value type can be what stopped it.
    EXPECT_FALSE(Read(deep, &error, Shape::Lenient));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;

    struct Case {
        std::string text;
        int depth;
    };
    // The depth is the most brackets open at once: in the second case object, list, object, list
    // make 4. In the last, six closers without a partner count as nothing, so the final brace
    // still gives 1 rather than a negative sum.
    const Case cases[] = {
        {"{}", 1},
        {R"({"a":[{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},           // brackets in a string do not count
        {R"({"a":"\"[[[","b":[1]})", 2},      // nor after an escaped quote
        {R"({"a":"\\","b":[[1]]})", 3},       // an escaped backslash ends before the quote
        {"]]]}}}{", 1},                         // stray closers never go below zero
    };
    for (const Case& c : cases) EXPECT_EQ(JsonRecord::NestingDepth(c.text), c.depth) << c.text;
    // Unclosed brackets count too, since the depth is taken from the raw text before any parsing.
    // The next line shows the bound is inclusive: a text exactly kMaxDepth deep still parses.
    EXPECT_EQ(JsonRecord::NestingDepth(std::string(JsonRecord::kMaxDepth, '[')), JsonRecord::kMaxDepth);
    EXPECT_TRUE(JsonRecord::Parse(std::string(JsonRecord::kMaxDepth, '[') + std::string(JsonRecord::kMaxDepth, ']'), error));
}

TEST(JsonRecord, BadInputIsAnErrorNeverAnEmptyRecord) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    // Several numbers sit just past an edge: 2147483648 and -2147483649 for 32 bits, 256 and -1
    // for the small field, 18446744073709551615 for a signed 64-bit one. 1e300 is a valid double
    // but too large for a float.
    const Case cases[] = {
        {"", "parse"},
        {"{", "parse"},
        {R"({"high":[1,2)", "parse"},
        {R"({} trailing)", "parse"},
        {"\xEF\xBB", "parse"},
        {"[]", "top level: expected an object"},
        {"42", "top level: expected an object"},
        {"null", "top level: expected an object"},
        {R"({"high":"12"})", "\"high\": expected a list"},
        {R"({"high":[1,"2"]})", "\"high\"[1]: expected an integer"},
        {R"({"high":[1.5]})", "\"high\"[0]: expected an integer"},
        {R"({"high":[2147483648]})", "\"high\"[0]: expected an integer in range"},
        {R"({"high":[-2147483649]})", "\"high\"[0]: expected an integer in range"},
        {R"({"sfx":1})", "\"sfx\": expected true or false"},
        {R"({"sfx":null})", "\"sfx\": expected true or false"},
        {R"({"flags":[true,0]})", "\"flags\"[1]: expected true or false"},
        {R"({"name":null})", "\"name\": expected a string"},
        {R"({"ratio":"0.5"})", "\"ratio\": expected a number"},
        {R"({"ratio":1e300})", "\"ratio\": expected a number in range"},
        {R"({"small":256})", "\"small\": expected an integer in range"},
        {R"({"small":-1})", "\"small\": expected an integer in range"},
        {R"({"when":18446744073709551615})", "\"when\": expected an integer in range"},
        {R"({"games":[{"img":3}]})", "\"games\"[0].\"img\": expected a string"},
        {R"({"games":[[]]})", "\"games\"[0]: expected an object"},
        {"{\"name\":\"\xFF\"}", "parse"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Read leniently because most of these texts hold a single key; in strict mode the missing
        // keys could be reported in place of the bad value.
        EXPECT_FALSE(Read(c.text, &error, Shape::Lenient)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(JsonRecord, StringsThatAreNotUtf8AreWrittenWithoutThrowing) {
    Sample s;
    // The byte FF can't occur in UTF-8. It is replaced by the three bytes of U+FFFD when written,
    // so the name does not survive the round trip unchanged, but the record stays readable.
    s.name = "bad \xFF byte";
    const std::string text = JsonRecord::Write(s);
    const auto back = Read(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "bad \xEF\xBF\xBD byte");  // replacement character
}

// The writer that builds no document must give the library's own text byte for byte:
// escapes, code points of every length, bad UTF-8, and numbers in both notations.
TEST(JsonRecord, WritingIntoABufferGivesTheLibrarysText) {
    // The later names are broken in different ways: overlong forms (C0 AF, E0 80 AF), a surrogate
    // (ED A0 80), a value above U+10FFFF (F4 90 80 80), a sequence cut at the end, a lone
    // continuation byte and a lead byte followed by a bracket.
    const std::vector<std::string> names = {
        "", "plain", "q\"b\\s/", "\b\f\n\r\t", std::string("\x01\x1f\x7f", 3), std::string("nul\0in", 6), "é",
        "中文", "😀", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80", "cut \xE4\xB8",
        "\x80 lone", "\xC3(", "ok\xFF\xFEok"};
    const std::vector<float> ratios = {0.0f, -0.0f, 0.1f, 1.0f, -2.5f, 1e-7f, 3.4e38f, 1e16f, 123456789.0f};
    // Starts filled and is reused in each round, so a writer that appended instead of replacing
    // would fail at once.
    std::string into = "left over";
    // Runs to the end of the longer list while the index wraps in the shorter, so each name and
    // each ratio is used. The offsets of 1 and 2 below put the same names through a list and a
    // nested record as well.
    for (size_t i = 0; i < names.size() || i < ratios.size(); ++i) {
        Sample s;
        s.name = names[i % names.size()];
        s.ratio = ratios[i % ratios.size()];
        s.when = i % 2 ? INT64_MIN : INT64_MAX;
        s.tags = {names[(i + 1) % names.size()], "x"};
        s.games = {{names[(i + 2) % names.size()], ""}};
        s.flags = {i % 2 == 0};
        JsonRecord::WriteInto(s, into);
        EXPECT_EQ(into, JsonRecord::Dump(JsonRecord::ToJson(s))) << "name " << i;
    }
}
