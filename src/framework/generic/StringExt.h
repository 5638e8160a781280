// String comparisons used for ids (tween ids, screen names).
#pragma once
#include <string_view>

namespace Quillon {

enum class ComparisonType { Match = 0, Contain = 1, StartsWith = 2, EndsWith = 3, NotEqual = 4 };

class StringExt {
public:
    // Equal ignoring letter case; an empty string never equals anything.
    static bool IsEqual(std::string_view lhs, std::string_view rhs);
    // Match and NotEqual ignore case; Contain, StartsWith and EndsWith do not.
    static bool Matches(std::string_view lhs, std::string_view rhs, ComparisonType type);
};

}  // namespace Quillon
