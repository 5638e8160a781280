// Fakes for the game shell tests.
#pragma once
#include <string>
#include <vector>

#include "platform/UrlOpener.h"

namespace ShellTest {

// Records the links that passed the platform's filter instead of opening them.
struct FakeUrlOpener : Platform::UrlOpener {
    std::vector<std::string> opened;

protected:
    bool Launch(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

}  // namespace ShellTest
