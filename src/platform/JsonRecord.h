// Plain records to and from JSON objects.
//
// A record lists its fields once, in declaration order:
//
//     struct Save {
//         std::vector<int> high;
//         bool sfx = true;
//         template <class V> void Visit(V& v) { v("high", high); v("sfx", sfx); }
//     };
//
// Writing gives compact JSON with the keys in that order. Reading a record of ours
// (Shape::Strict) wants exactly its keys: an unknown or a missing key is an error,
// as is a value of the wrong type or out of range. Reading what another program
// sends (Shape::Lenient) ignores unknown keys and keeps the default of a missing
// one. Text that is not JSON, nested deeper than kMaxDepth, or a top level that is
// not an object is an error either way; the record is then not returned at all.
//
// Field types: bool, integers, float, double, std::string, nested records and
// std::vector of any of these.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ShortestNumber.h"

namespace Platform {

using Json = nlohmann::ordered_json;

enum class Shape { Strict, Lenient };

namespace JsonDetail {

struct Probe {
    template <class F> void operator()(const char*, F&) {}
};

template <class T>
concept Record = requires(T& t, Probe& p) { t.Visit(p); };

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

// Shortest decimal form of the float, so 0.1f is written as 0.1.
inline double FloatForJson(float f) {
    if (!std::isfinite(f)) return 0.0;  // JSON has no NaN or infinity
    char buf[32] = {};
    *PutShortest(buf, buf + sizeof buf - 1, f) = '\0';
    return std::strtod(buf, nullptr);
}

template <class T> Json Encode(const T& value);

struct Writer {
    Json* doc = nullptr;
    template <class F> void operator()(const char* key, const F& field) { (*doc)[key] = Encode(field); }
};

template <class T>
Json Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatForJson(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(std::isfinite(value) ? static_cast<double>(value) : 0.0);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& element : value) out.push_back(Encode(static_cast<const typename T::value_type&>(element)));
        return out;
    } else {
        static_assert(Record<T>, "field type not supported by JsonRecord");
        Json out = Json::object();
        Writer w{&out};
        // Visit only reads through the writer; records declare one non-const Visit.
        const_cast<T&>(value).Visit(w);
        return out;
    }
}

template <class T> bool Decode(const Json& j, T& out, std::string& where, std::string& error, Shape shape);

// The same compact text as Dump(Encode(value)), appended to `out` with no document
// built: a save made during play reuses its buffer and allocates nothing once warm.
// False (out as it was) for a string that is not valid UTF-8, which Dump replaces.
inline bool AppendString(std::string& out, const std::string& value) {
    static constexpr char kHex[] = "0123456789abcdef";
    const size_t mark = out.size();
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const auto* end = p + value.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x80) {
            // Whole, shortest, not a surrogate, at most U+10FFFF: copied as it is.
            const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            bool ok = len > 0 && c <= 0xF4 && end - p >= len;
            for (int i = 1; ok && i < len; ++i) ok = (p[i] & 0xC0) == 0x80;
            if (ok && len == 3) ok = !(c == 0xE0 && p[1] < 0xA0) && !(c == 0xED && p[1] >= 0xA0);
            if (ok && len == 4) ok = !(c == 0xF0 && p[1] < 0x90) && !(c == 0xF4 && p[1] >= 0x90);
            if (!ok) {
                out.resize(mark);
                return false;
            }
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
            p += len;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++p;
    }
    out.push_back('"');
    return true;
}

template <class T> void Append(std::string& out, const T& value);

struct Appender {
    std::string* out = nullptr;
    bool first = true;
    template <class F> void operator()(const char* key, const F& field) {
        if (!first) out->push_back(',');
        first = false;
        AppendString(*out, key);
        out->push_back(':');
        Append(*out, field);
    }
};

template <class T>
void Append(std::string& out, const T& value) {
    char buf[40] = {};
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
        out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        const double d = std::is_same_v<T, float> ? FloatForJson(static_cast<float>(value))
                                                  : (std::isfinite(value) ? static_cast<double>(value) : 0.0);
        // The library's own shortest form, as its dump writes it.
        out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, d));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!AppendString(out, value)) out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    } else if constexpr (IsVector<T>::value) {
        out.push_back('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.push_back(',');
            first = false;
            Append(out, static_cast<const typename T::value_type&>(element));
        }
        out.push_back(']');
    } else {
        static_assert(Record<T>, "field type not supported by JsonRecord");
        out.push_back('{');
        Appender a{&out};
        const_cast<T&>(value).Visit(a);
        out.push_back('}');
    }
}


inline bool Fail(std::string& error, const std::string& where, const char* expected) {
    error = where + ": expected " + expected;
    return false;
}

template <class T>
bool DecodeInteger(const Json& j, T& out, const std::string& where, std::string& error) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return Fail(error, where, "an integer in range");
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) return Fail(error, where, "an integer in range");
            if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return Fail(error, where, "an integer in range");
        } else {
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                return Fail(error, where, "an integer in range");
        }
        out = static_cast<T>(v);
        return true;
    }
    return Fail(error, where, "an integer");
}

inline std::string Quoted(const std::string& where, std::string_view key) {
    std::string out = where;
    if (!out.empty()) out.push_back('.');
    out.push_back('"');
    out.append(key);
    out.push_back('"');
    return out;
}

struct Reader {
    const Json* doc = nullptr;
    std::string* where = nullptr;
    std::string* error = nullptr;
    Shape shape = Shape::Strict;
    bool ok = true;
    size_t found = 0;  // keys of the object that name a field
    template <class F>
    void operator()(const char* key, F& field) {
        if (!ok) return;
        const auto it = doc->find(key);
        if (it == doc->end()) {
            // A record of ours always has every key: one missing is damage, not a default.
            if (shape == Shape::Strict) ok = Fail(*error, Quoted(*where, key), "a value (the key is missing)");
            return;
        }
        ++found;
        const size_t mark = where->size();
        *where = Quoted(*where, key);
        ok = Decode(*it, field, *where, *error, shape);
        where->resize(mark);
    }
};

// The first key of the object that is none of the record's, for the error.
template <class T>
std::string UnknownKey(const Json& j) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        auto probe = [&](const char* key, auto&) { known = known || it.key() == key; };
        T scratch{};
        scratch.Visit(probe);
        if (!known) return it.key();
    }
    return {};
}

template <class T>
bool Decode(const Json& j, T& out, std::string& where, std::string& error, Shape shape) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Fail(error, where, "true or false");
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return DecodeInteger(j, out, where, error);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return Fail(error, where, "a number");
        const double v = j.get<double>();
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return Fail(error, where, "a number in range");
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Fail(error, where, "a string");
        out = j.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return Fail(error, where, "a list");
        T fresh;
        fresh.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            const size_t mark = where.size();
            where.push_back('[');
            where.append(std::to_string(i));
            where.push_back(']');
            const bool ok = Decode(j[i], element, where, error, shape);
            where.resize(mark);
            if (!ok) return false;
            fresh.push_back(std::move(element));
        }
        out = std::move(fresh);
        return true;
    } else {
        static_assert(Record<T>, "field type not supported by JsonRecord");
        if (!j.is_object()) return Fail(error, where.empty() ? std::string("top level") : where, "an object");
        T fresh{};
        Reader r{&j, &where, &error, shape};
        fresh.Visit(r);
        if (!r.ok) return false;
        if (shape == Shape::Strict && r.found != j.size()) {
            error = Quoted(where, UnknownKey<T>(j)) + ": not a key of this record";
            return false;
        }
        out = std::move(fresh);
        return true;
    }
}

}  // namespace JsonDetail

namespace JsonRecord {

// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
inline std::string Dump(const Json& doc) { return doc.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Deeper than any record, catalogue or replay line we read or write; checked on the
// text before the library builds anything, whose recursive copy and free would
// run out of stack on a deep enough document.
inline constexpr int kMaxDepth = 32;

// The deepest nesting of arrays and objects in the text, brackets inside strings
// (escapes honoured) not counted; stops counting past limit.
inline int NestingDepth(std::string_view text, int limit = kMaxDepth) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Nothing (and the reason in error) when the text is not JSON or nested deeper
// than kMaxDepth.
inline std::optional<Json> Parse(std::string_view text, std::string& error) {
    if (NestingDepth(text) > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

template <JsonDetail::Record R>
Json ToJson(const R& record) {
    return JsonDetail::Encode(record);
}

template <JsonDetail::Record R>
std::optional<R> FromJson(const Json& doc, std::string& error, Shape shape = Shape::Strict) {
    R out{};
    std::string where;
    if (!JsonDetail::Decode(doc, out, where, error, shape)) return std::nullopt;
    return out;
}

template <JsonDetail::Record R>
void WriteInto(const R& record, std::string& out);

template <JsonDetail::Record R>
std::string Write(const R& record) {
    std::string out;
    WriteInto(record, out);
    return out;
}

// Write's text into `out` (cleared first), reusing its storage.
template <JsonDetail::Record R>
void WriteInto(const R& record, std::string& out) {
    out.clear();
    JsonDetail::Append(out, record);
}

template <JsonDetail::Record R>
std::optional<R> Read(std::string_view text, std::string& error, Shape shape = Shape::Strict) {
    std::optional<Json> doc = Parse(text, error);
    if (!doc) return std::nullopt;
    return FromJson<R>(*doc, error, shape);
}

}  // namespace JsonRecord
}  // namespace Platform
