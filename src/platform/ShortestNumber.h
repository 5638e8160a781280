// The shortest decimal text that reads back as the same floating-point value.
//
// std::to_chars does this where the standard library has it for floating point;
// libc++ before 17 (emscripten's) has not, and there the precision is searched with
// snprintf, which gives the same value (the digits may be spelt differently).
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace Platform {

// Writes into [at, end) and returns the end of the text, or `at` when it does not fit.
template <class T>
char* PutShortest(char* at, char* end, T value) {
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(at, end, value);
    return r.ec == std::errc() ? r.ptr : at;
#else
    char buf[40] = {};
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        const T back = sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
        if (back == value || value != value) break;
    }
    const size_t n = std::strlen(buf);
    if (static_cast<size_t>(end - at) < n) return at;
    std::memcpy(at, buf, n);
    return at + n;
#endif
}

}  // namespace Platform
