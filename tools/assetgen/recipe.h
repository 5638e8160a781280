// Recipe files: plain "key = value" lines an artist can edit without a compiler.
// Whole-line comments start with '#'. Every key must be read by the generator,
// so a misspelt key fails the build instead of being ignored.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster.h"

namespace Art {

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Recipe {
public:
    static Recipe Load(const std::string& path);
    static Recipe FromText(const std::string& name, const std::string& text);

    bool Has(const std::string& key) const;
    std::string Text(const std::string& key);
    std::string Text(const std::string& key, const std::string& fallback);
    Rgba Color(const std::string& key);
    Rgba Color(const std::string& key, Rgba fallback);
    float Number(const std::string& key, float lo, float hi);
    float Number(const std::string& key, float lo, float hi, float fallback);
    int Int(const std::string& key, int lo, int hi);
    int Int(const std::string& key, int lo, int hi, int fallback);
    std::vector<std::string> Words(const std::string& key);
    // One of the allowed words.
    std::string Choice(const std::string& key, const std::vector<std::string>& allowed);
    // Keys that begin with prefix, in sorted order.
    std::vector<std::string> KeysWithPrefix(const std::string& prefix) const;
    // Throws for any key nobody read.
    void Finish() const;

    [[noreturn]] void Fail(const std::string& key, const std::string& message) const;

private:
    struct Entry {
        std::string value;
        int line = 0;
        mutable bool used = false;
    };
    const Entry& Get(const std::string& key);

    std::string m_name;
    std::map<std::string, Entry> m_entries;
};

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseColor(const std::string& text, Rgba& out);

}  // namespace Art
