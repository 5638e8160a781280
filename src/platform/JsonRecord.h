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
// Writing gives compact JSON with the keys in that order. Reading starts from a
// fresh record: a known key sets its field, an unknown key is ignored, a missing key
// keeps the field's default. Text that is not JSON, a top level that is not an
// object, or a known key of the wrong type or out of range is an error the caller
// gets back; the record is then not returned at all.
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

template <class T> bool Decode(const Json& j, T& out, std::string& where, std::string& error);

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

struct Reader {
    const Json* doc = nullptr;
    std::string* where = nullptr;
    std::string* error = nullptr;
    bool ok = true;
    template <class F>
    void operator()(const char* key, F& field) {
        if (!ok) return;
        const auto it = doc->find(key);
        if (it == doc->end()) return;  // missing: keep the default
        const size_t mark = where->size();
        if (!where->empty()) where->push_back('.');
        where->push_back('"');
        where->append(key);
        where->push_back('"');
        ok = Decode(*it, field, *where, *error);
        where->resize(mark);
    }
};

template <class T>
bool Decode(const Json& j, T& out, std::string& where, std::string& error) {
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
            const bool ok = Decode(j[i], element, where, error);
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
        Reader r{&j, &where, &error};
        fresh.Visit(r);
        if (!r.ok) return false;
        out = std::move(fresh);
        return true;
    }
}

}  // namespace JsonDetail

namespace JsonRecord {

// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
inline std::string Dump(const Json& doc) { return doc.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Nothing (and the reason in error) when the text is not JSON.
inline std::optional<Json> Parse(std::string_view text, std::string& error) {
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
std::optional<R> FromJson(const Json& doc, std::string& error) {
    R out{};
    std::string where;
    if (!JsonDetail::Decode(doc, out, where, error)) return std::nullopt;
    return out;
}

template <JsonDetail::Record R>
std::string Write(const R& record) {
    return Dump(ToJson(record));
}

template <JsonDetail::Record R>
std::optional<R> Read(std::string_view text, std::string& error) {
    std::optional<Json> doc = Parse(text, error);
    if (!doc) return std::nullopt;
    return FromJson<R>(*doc, error);
}

}  // namespace JsonRecord
}  // namespace Platform
