// Outside links (per platform, filtered, the support mail) and the frame-time overlay.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/FPSDisplay.h"
#include "game/shell/Links.h"
#include "game/shell/ShellFakes.h"
#include "platform/World.h"

using namespace Fernwick::Blocks;

TEST(Links, MailLinkForAnAddress) {
    // Without a body argument the link still ends in an empty body field.
    EXPECT_EQ(MailLink("help@fernwick.example", "Tessalune"), "mailto:help@fernwick.example?subject=Tessalune&body=");
}

TEST(Links, FormEscapingAndSpacesInMail) {
    struct Case {
        const char* text;
        const char* form;
        const char* mail;
    };
    // The two escapes differ only in the space. A real plus becomes %2B in both, so a plus in the
    // form text can only mean a space. Text is escaped byte by byte: the accented letter is two
    // bytes in UTF-8 and gives two escapes.
    const Case cases[] = {
        {"Tessalune", "Tessalune", "Tessalune"},
        {"Block puzzle", "Block+puzzle", "Block%20puzzle"},
        {"a+b&c=d?", "a%2Bb%26c%3Dd%3F", "a%2Bb%26c%3Dd%3F"},
        {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
        {"-_.*~", "-_.*%7E", "-_.*%7E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeUrl(c.text), c.form) << c.text;
        EXPECT_EQ(MailLink("a@b.example", c.text, c.text),
                  std::string("mailto:a@b.example?subject=") + c.mail + "&body=" + c.mail)
            << c.text;
    }
}

TEST(Links, OpenThroughThePlatformOpenerForTheRunningPlatform) {
    Platform::World world;
    ShellTest::FakeUrlOpener opener;
    world.GetServices().urls = &opener;
    const std::string android = "https://store.example/android", ios = "https://store.example/ios";

    // The platform is not set yet, and the world's default picks the Android link.
    EXPECT_TRUE(OpenLink(world, ForPlatform(world, android, ios)));
    world.GetServices().platform = Platform::RunningPlatform::IOS;
    EXPECT_TRUE(OpenLink(world, ForPlatform(world, android, ios)));
    EXPECT_FALSE(OpenLink(world, ""));
    EXPECT_FALSE(OpenLink(world, "file:///etc/passwd"));
    EXPECT_FALSE(OpenLink(world, "javascript:alert(1)"));
    // The fake records what reaches Launch, so the three refused links were stopped before the
    // opener's last step.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{android, ios}));

    world.GetServices().urls = nullptr;
    EXPECT_FALSE(OpenLink(world, android)) << "no opener: nothing, no crash";
}

TEST(FPSDisplay, SmoothsTheFrameTimeAndFormats) {
    FPSDisplay fps;
    // Each frame keeps nine tenths of the old average, so after 400 frames nothing measurable is
    // left of the starting value.
    for (int i = 0; i < 400; ++i) fps.OnFrame(0.02f);
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-6f);
    EXPECT_EQ(FPSDisplay::Format(fps.deltaTime), "20.0 ms (50 fps)");

    fps.OnFrame(0.12f);  // one slow frame moves the average by a tenth of the difference
    // 0.02 + (0.12 - 0.02) / 10 = 0.03.
    EXPECT_NEAR(fps.deltaTime, 0.03f, 1e-6f);

    // A frame time of zero must give 0 fps instead of a division by zero.
    EXPECT_EQ(FPSDisplay::Format(0.0f), "0.0 ms (0 fps)");
    // A fiftieth of 1920 is 38.4, cut to 38; the font size is twice that.
    EXPECT_EQ(FPSDisplay::LabelHeight(1920), 38);
    EXPECT_EQ(FPSDisplay::FontSize(1920), 76);
}

TEST(FPSDisplay, DrawsOneWhiteLabelTopLeft) {
    Platform::World world({1080, 1920});
    auto* fps = world.CreateObject("Fps")->AddComponent<FPSDisplay>();
    world.CreatePass(fps->Object());
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
    // Labels come from this separate pass, not from Frame. No frame follows it, so deltaTime below
    // is still the value that was drawn.
    world.Gui();
    ASSERT_EQ(world.GuiLabels().size(), 1u);
    const Platform::GuiLabel& label = world.GuiLabels()[0];
    EXPECT_EQ(label.topLeft, (Platform::Vector2{0, 0}));
    EXPECT_EQ(label.height, 76.0f);
    EXPECT_EQ(label.color, Platform::Color::White());
    EXPECT_EQ(label.text, FPSDisplay::Format(fps->deltaTime));
}
