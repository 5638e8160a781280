/*
 * Compares ids byte by byte without allocating, folding only ASCII letters, so accented characters
 * must match exactly.
 */
#include "framework/generic/StringExt.h"

namespace Quillon {

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool StringExt::IsEqual(std::string_view lhs, std::string_view rhs) {
    if (lhs.empty() || rhs.empty() || lhs.size() != rhs.size()) return false;
    for (size_t i = 0; i < lhs.size(); ++i)
        if (Lower(lhs[i]) != Lower(rhs[i])) return false;
    return true;
}

bool StringExt::Matches(std::string_view lhs, std::string_view rhs, ComparisonType type) {
    switch (type) {
        case ComparisonType::Match: return IsEqual(lhs, rhs);
        // An empty rhs is found in every string, here and in the two cases below, while Match
        // rejects it.
        case ComparisonType::Contain: return lhs.find(rhs) != std::string_view::npos;
        case ComparisonType::StartsWith: return lhs.starts_with(rhs);
        case ComparisonType::EndsWith: return lhs.ends_with(rhs);
        // Two empty strings count as not equal, since IsEqual is false for them.
        case ComparisonType::NotEqual: return !IsEqual(lhs, rhs);
    }
    return false;
}

}  // namespace Quillon
