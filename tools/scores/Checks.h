// Checks on what a submission brings before anything is decoded or replayed.
#pragma once
#include <cstddef>
#include <string_view>

namespace Scores {

inline constexpr size_t kMaxNameBytes = 96;
inline constexpr size_t kMaxNameChars = 24;
inline constexpr size_t kMinPlayerId = 8;
inline constexpr size_t kMaxPlayerId = 64;

// 8..64 of A-Z a-z 0-9 - _ (the game makes 32 hex digits).
bool IsPlayerId(std::string_view id);
// Well-formed UTF-8 of 1..kMaxNameChars characters, none a control or an invisible
// format character (bidi overrides, line separators), not only spaces.
bool IsPrintableName(std::string_view name);

}  // namespace Scores
