// A label filled from the locale tables.
#pragma once
#include <string>

namespace Quillon::Locale {

class ILocaleText {
public:
    virtual ~ILocaleText() = default;
    virtual const std::string& LocId() const = 0;
    // The text as drawn (already shaped for right-to-left languages).
    virtual void SetLocText(const std::string& text) = 0;

    // The table's text with this label's own values put in (a countdown's seconds),
    // before shaping. Plain labels show the table's text.
    virtual std::string Compose(const std::string& localized) const { return localized; }
    // The same into `out`, whose storage is reused (a label filled during play).
    virtual void ComposeInto(const std::string& localized, std::string& out) const { out = Compose(localized); }
    // Whether the text reads right to left (its alignment mirrors).
    virtual void SetRightToLeft(bool) {}
};

}  // namespace Quillon::Locale
