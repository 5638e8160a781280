// Only web and mail links reach the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UrlOpener.h"
#include "support/LogCapture.h"

using namespace Platform;

namespace {

class FakeOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool systemAccepts = true;

protected:
    bool Launch(const std::string& url) override {
        opened.push_back(url);
        return systemAccepts;
    }
};

TEST(UrlOpener, PassesOnlyHttpHttpsAndMailto) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/store?id=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:support@example.com?subject=Tessalune", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"mailto:", false},
        {"mailto:nobody", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        FakeOpener opener;
        // Opener and log are new for each link, so the counts below belong to that link alone.
        TestSupport::LogCapture log;
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
        // Open must agree with IsAllowed. A refused link never gets to Launch and leaves exactly
        // one warning; an allowed one is launched once, without a warning.
        EXPECT_EQ(opener.Open(c.url), c.allowed);
        EXPECT_EQ(opener.opened.size(), c.allowed ? 1u : 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.allowed ? 0 : 1);
    }
}

TEST(UrlOpener, ASystemRefusalIsReportedAsFailure) {
    FakeOpener opener;
    opener.systemAccepts = false;
    TestSupport::LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    // The link did reach Launch, so the failure comes from the system's answer and not from the
    // filter.
    EXPECT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(log.HasPart("could not be opened"));
}

}  // namespace
