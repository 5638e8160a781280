// Shares a short text: natively it goes to the clipboard (SDL); in a browser to the
// Web Share API where the browser has one, else to the clipboard. Tests override
// Deliver() to see what would have been shared.
#pragma once
#include <string>

namespace Platform {

class Share {
public:
    virtual ~Share() = default;
    // True when the text was handed on (a browser's share sheet may still be closed unused).
    bool Text(const std::string& text) { return !text.empty() && Deliver(text); }

protected:
    virtual bool Deliver(const std::string& text);
};

}  // namespace Platform
