// The renderer, headless: small trees drawn by the software renderer, pixels checked.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AssetStore.h"
#include "platform/Graphics.h"
#include "platform/HeadlessApp.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Platform;
using Pixel = Image::Pixel;

namespace {

// Draws small object trees in a headless app, reads the frame back and checks single pixels, the
// bounds of whatever was drawn and the renderer's counters. The fixture sets up a canvas on which
// one unit is one pixel; a test adds boxes or labels, calls Draw, then looks at the result. Draw
// refills one shared image and At reads from it, so a change to the tree shows up only after
// another Draw. The test that loads a picture from disk builds its own app, because it needs its
// own asset folder.
AppConfig Screen(Vector2 size) {
    AppConfig c;
    c.screenSize = size;
    return c;
}

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// A 200 x 200 screen with one canvas at scale 1: canvas units are pixels, (0, 0) in
// canvas space is the screen centre (100, 100).
class RenderTest : public ::testing::Test {
protected:
    HeadlessApp app{Screen({200, 200})};
    // Taken from app, so app has to stay declared above it. The sprite handles below are released
    // before app is torn down, as members go in reverse order.
    World& world = app.GetWorld();
    SceneObject* canvas = nullptr;
    SpritePtr redBlue;  // left half red, right half blue
    SpritePtr redTopBlueBottom;
    SpritePtr white;
    Image image;

    void SetUp() override {
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<UiCanvas>();
        auto* scaler = canvas->AddComponent<UiScaler>();
        // The reference equals the screen size, which makes the scale 1; the fixed offset in At
        // rests on that.
        scaler->referenceResolution = {200, 200};
        scaler->Apply();
        redBlue = Halves("red_blue", true);
        redTopBlueBottom = Halves("red_top", false);
        const uint8_t w[] = {255, 255, 255, 255};
        white = app.Core().Assets().SpriteFromPixels("white", 1, 1, w);
    }

    // 16 x 16, red in the left (or top) half, blue in the other. (The software
    // renderer's triangles round texels down, so tiny pictures would skew the halves.)
    SpritePtr Halves(const std::string& name, bool sideways) {
        // Starts zeroed, so green needs no write below. Row 0 is the top of the picture, which
        // puts red in the upper half when sideways is false.
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool first = sideways ? x < 8 : y < 8;
                uint8_t* p = px.data() + (y * 16 + x) * 4;
                p[0] = first ? 255 : 0;
                p[2] = first ? 0 : 255;
                p[3] = 255;
            }
        return app.Core().Assets().SpriteFromPixels(name, 16, 16, px.data());
    }

    // Without a sprite the image is a plain quad in the given colour. The component is returned so
    // a test can change it between two Draw calls; its object is reached through Object().
    UiImage* Box(SceneObject* parent, Vector2 at, Vector2 size, Color color = Color::White(), SpritePtr sprite = nullptr) {
        SceneObject* o = world.CreateObject("box", parent);
        o->Rect().anchoredPosition = at;
        o->Rect().sizeDelta = size;
        UiImage* img = o->AddComponent<UiImage>();
        img->color = color;
        img->sprite = std::move(sprite);
        return img;
    }

    // Draws one frame and reads it back.
    const Image& Draw() {
        // Step runs the frame logic; Capture renders and reads the pixels. The result lives in the
        // shared member, so a caller that compares two frames has to keep measurements such as
        // Ink, not the reference.
        app.Step();
        EXPECT_TRUE(app.Capture(image));
        return image;
    }
    // The pixel at a canvas point.
    Pixel At(Vector2 canvasPoint) const { return image.AtScreen(canvasPoint + Vector2{100.5f, 100.5f}); }

    // Pixels that differ from black, and their bounds in window pixels.
    struct Ink {
        // The bounds are inclusive and start inverted, so the first pixel found sets all four. On
        // an empty picture they stay that way, so check count before using them.
        int count = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    Ink InkOf(const Image& img) const {
        Ink ink;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (img.At(x, y) == kBlack) continue;
                ++ink.count;
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
        return ink;
    }
};

// Compares colour only and ignores alpha. The tolerance is per channel and covers rounding in
// blending: 127 passes for 128.
bool Near(Pixel p, Pixel q, int tolerance = 3) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
}

// A macro, so that a failure reports the line of the test. Each argument is evaluated once, the
// loop makes it one statement, and the int casts print channels as numbers instead of characters.
#define EXPECT_PIXEL(actual, expected)                                                                 \
    do {                                                                                               \
        const Pixel a_ = (actual), e_ = (expected);                                                    \
        EXPECT_TRUE(Near(a_, e_)) << "got (" << int(a_.r) << "," << int(a_.g) << "," << int(a_.b)      \
                                  << ") want (" << int(e_.r) << "," << int(e_.g) << "," << int(e_.b) << ")"; \
    } while (0)

// Canvas y grows upward and image rows grow downward: (-50, 50) is 150 up from the bottom of the
// screen, which is about row 50 from the top.
TEST_F(RenderTest, QuadLandsWhereItsRectIsWithYUp) {
    // A box in the upper-left quarter of the screen.
    Box(canvas, {-50, 50}, {40, 40}, Color::Rgb(0xFF0000));
    Draw();
    EXPECT_PIXEL(At({-50, 50}), kRed);
    EXPECT_PIXEL(At({-50, -50}), kBlack);
    // Window pixels count from the top: the box is in the top half.
    EXPECT_PIXEL(image.At(50, 50), kRed);
    EXPECT_PIXEL(image.At(50, 150), kBlack);
}

TEST_F(RenderTest, RotationTurnsTheQuadAboutItsPivot) {
    // Turned by 90 degrees the bar spans 10 to each side and 60 up and down. At 45 degrees (35,
    // 35) lies 49.5 along the bar, inside its 60, while (50, 0) lies 35 off its axis, beyond its
    // 10.
    UiImage* bar = Box(canvas, {0, 0}, {120, 20}, Color::Rgb(0xFF0000));
    bar->Rect().localRotation = 90.0f;
    Draw();
    EXPECT_PIXEL(At({0, 50}), kRed);
    EXPECT_PIXEL(At({0, -50}), kRed);
    EXPECT_PIXEL(At({50, 0}), kBlack);
    // 45 degrees: the diagonal is covered, the axis far out is not.
    bar->Rect().localRotation = 45.0f;
    Draw();
    EXPECT_PIXEL(At({35, 35}), kRed);
    EXPECT_PIXEL(At({50, 0}), kBlack);
}

TEST_F(RenderTest, NegativeScaleMirrorsThePicture) {
    struct Case {
        const char* what;
        Vector2 scale;
        bool sideways;  // red/blue left-right picture, else top/bottom
        Pixel first;    // left (or top) half
        Pixel second;
    } cases[] = {
        {"upright, left-right", {1, 1}, true, kRed, kBlue},
        {"mirrored in x", {-1, 1}, true, kBlue, kRed},
        {"upright, top-bottom", {1, 1}, false, kRed, kBlue},
        {"mirrored in y", {1, -1}, false, kBlue, kRed},
        {"turned over (both)", {-1, -1}, true, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiImage* img = Box(canvas, {0, 0}, {100, 100}, Color::White(), c.sideways ? redBlue : redTopBlueBottom);
        // The pivot is the centre, so a mirrored quad still covers the same square and only the
        // picture inside flips.
        img->Rect().localScale = c.scale;
        Draw();
        if (c.sideways) {
            EXPECT_PIXEL(At({-25, 0}), c.first);
            EXPECT_PIXEL(At({25, 0}), c.second);
        } else {
            EXPECT_PIXEL(At({0, 25}), c.first);
            EXPECT_PIXEL(At({0, -25}), c.second);
        }
        world.Destroy(img->Object());
    }
}

TEST_F(RenderTest, ZeroScaleDrawsNothingAndHidesChildren) {
    UiImage* flat = Box(canvas, {-50, 0}, {60, 60}, Color::Rgb(0xFF0000));
    flat->Rect().localScale = {0, 1};
    UiImage* parent = Box(canvas, {50, 0}, {60, 60}, Color::Rgb(0x0000FF));
    parent->Rect().localScale = {1, 0};
    Box(parent->Object(), {0, 0}, {20, 20}, Color::Rgb(0xFF0000));
    Draw();
    EXPECT_EQ(InkOf(image).count, 0);
    // Collapsed quads have to be dropped before they're submitted, not merely come out invisible.
    // That includes the child, whose own scale is normal but which inherits its parent's zero.
    EXPECT_EQ(app.GetRenderer()->Stats().geometryCalls, 0);
}

TEST_F(RenderTest, VertexColourIsTintTimesTexture) {
    const uint8_t grey[] = {128, 128, 128, 255};
    SpritePtr greySprite = app.Core().Assets().SpriteFromPixels("grey", 1, 1, grey);
    Box(canvas, {-50, 0}, {40, 40}, Color{1, 0, 0, 1}, white);
    // Per channel: 0.5 * 128 = 64 for red, 1 * 128 = 128 for green and blue.
    Box(canvas, {50, 0}, {40, 40}, Color{0.5f, 1, 1, 1}, greySprite);
    Draw();
    EXPECT_PIXEL(At({-50, 0}), kRed);
    EXPECT_PIXEL(At({50, 0}), (Pixel{64, 128, 128, 255}));
}

// Over black, white at a given opacity reads as 255 times that opacity: 128 for 0.5, 64 for 0.5 *
// 0.5, and 32 once the box's own 0.5 is multiplied in as well.
TEST_F(RenderTest, AlphaMultipliesDownEveryGroup) {
    SceneObject* outer = world.CreateObject("outer", canvas);
    outer->AddComponent<UiAlphaGroup>()->alpha = 0.5f;
    SceneObject* inner = world.CreateObject("inner", outer);
    inner->AddComponent<UiAlphaGroup>()->alpha = 0.5f;
    Box(outer, {-50, 0}, {40, 40}, Color::White());                   // 0.5
    Box(inner, {50, 0}, {40, 40}, Color::White());                    // 0.25
    Box(inner, {0, 60}, {40, 40}, Color{1, 1, 1, 0.5f});              // 0.125
    SceneObject* gone = world.CreateObject("gone", canvas);
    gone->AddComponent<UiAlphaGroup>()->alpha = 0.0f;
    Box(gone, {0, -60}, {40, 40}, Color::White());
    Draw();
    EXPECT_PIXEL(At({-50, 0}), (Pixel{128, 128, 128, 255}));
    EXPECT_PIXEL(At({50, 0}), (Pixel{64, 64, 64, 255}));
    EXPECT_PIXEL(At({0, 60}), (Pixel{32, 32, 32, 255}));
    EXPECT_PIXEL(At({0, -60}), kBlack);
}

TEST_F(RenderTest, MasksClipDescendantsAndNestedMasksIntersect) {
    // The mask spans x -60 to -20 and y -20 to 20. The child reaches from -120 to 40, so (30, 0)
    // would be red without clipping.
    UiImage* window = Box(canvas, {-40, 0}, {40, 40}, Color::Rgb(0x0000FF));
    window->Object()->AddComponent<UiMask>();
    Box(window->Object(), {0, 0}, {160, 160}, Color::Rgb(0xFF0000));
    Draw();
    EXPECT_PIXEL(At({-40, 0}), kRed);
    EXPECT_PIXEL(At({-40, 30}), kBlack);  // inside the child, outside the mask
    EXPECT_PIXEL(At({30, 0}), kBlack);

    // A second mask overlapping half of the first: only the overlap shows.
    world.Destroy(window->Object());
    // Clear masks add no ink of their own but still clip. This one spans -40 to 40 and the nested
    // one 0 to 80, which leaves 0 to 40 for the red child.
    UiImage* a = Box(canvas, {0, 0}, {80, 80}, Color::Clear());
    a->Object()->AddComponent<UiMask>();
    UiImage* b = Box(a->Object(), {40, 0}, {80, 80}, Color::Clear());
    b->Object()->AddComponent<UiMask>();
    Box(b->Object(), {-40, 0}, {200, 200}, Color::Rgb(0xFF0000));
    Draw();
    EXPECT_PIXEL(At({20, 0}), kRed);
    EXPECT_PIXEL(At({-20, 0}), kBlack);  // in a only
    EXPECT_PIXEL(At({60, 0}), kBlack);   // in b only
}

TEST_F(RenderTest, MaskWithoutItsGraphicStillClips) {
    UiImage* m = Box(canvas, {0, 0}, {40, 40}, Color::Rgb(0x0000FF));
    // Hiding the graphic must switch off only the drawing. The mask spans -20 to 20 and the child
    // -10 to 30, so -15 is where the mask's own blue would show and 25 is where missing clipping
    // would.
    m->Object()->AddComponent<UiMask>()->showGraphic = false;
    Box(m->Object(), {10, 0}, {40, 40}, Color::Rgb(0xFF0000));
    Draw();
    EXPECT_PIXEL(At({-15, 0}), kBlack);  // the mask's own blue is hidden
    EXPECT_PIXEL(At({10, 0}), kRed);
    EXPECT_PIXEL(At({25, 0}), kBlack);   // clipped
}

// The quad runs from -50 to 50. A quarter from the left covers -50 to -25, a quarter from the
// right 25 to 50, and three quarters from the left reach 25, past the colour change at 0.
TEST_F(RenderTest, HorizontalAndVerticalFillsCropQuadAndPicture) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        float amount;
        Vector2 inside, outside;
        Pixel colour;
    } cases[] = {
        {"from the left, a quarter: only red", FillMethod::Horizontal, 0, 0.25f, {-40, 0}, {-10, 0}, kRed},
        {"from the right, a quarter: only blue", FillMethod::Horizontal, 1, 0.25f, {40, 0}, {10, 0}, kBlue},
        {"from the left, three quarters reach blue", FillMethod::Horizontal, 0, 0.75f, {15, 0}, {35, 0}, kBlue},
        {"from the bottom, a quarter", FillMethod::Vertical, 0, 0.25f, {-25, -40}, {-25, -10}, kRed},
        {"from the top, a quarter", FillMethod::Vertical, 1, 0.25f, {25, 40}, {25, 10}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiImage* img = Box(canvas, {0, 0}, {100, 100}, Color::White(), redBlue);
        img->type = ImageType::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        Draw();
        EXPECT_PIXEL(At(c.inside), c.colour);
        EXPECT_PIXEL(At(c.outside), kBlack);
        world.Destroy(img->Object());
    }
    UiImage* empty = Box(canvas, {0, 0}, {100, 100}, Color::White());
    empty->type = ImageType::Filled;
    empty->fillAmount = 0.0f;
    Draw();
    EXPECT_EQ(InkOf(image).count, 0);
}

TEST_F(RenderTest, RadialFillSweepsFromItsOrigin) {
    UiImage* img = Box(canvas, {0, 0}, {100, 100}, Color::Rgb(0xFF0000));
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 0;  // bottom
    img->fillClockwise = true;
    img->fillAmount = 0.25f;
    Draw();
    // Clockwise from six o'clock, a quarter covers the lower left.
    EXPECT_PIXEL(At({-30, -30}), kRed);
    EXPECT_PIXEL(At({30, -30}), kBlack);
    EXPECT_PIXEL(At({-30, 30}), kBlack);
    EXPECT_PIXEL(At({30, 30}), kBlack);
    img->fillClockwise = false;
    // 0.6 of a turn is 216 degrees. Counted from the bottom, at -90 degrees, it ends at 126 on the
    // usual counter-clockwise scale, between the two points tested in the upper left.
    img->fillAmount = 0.6f;  // counter-clockwise: lower right, upper right, a bit of the upper left
    Draw();
    EXPECT_PIXEL(At({30, -30}), kRed);
    EXPECT_PIXEL(At({30, 30}), kRed);
    EXPECT_PIXEL(At({-15, 40}), kRed);    // about 110 degrees: swept
    EXPECT_PIXEL(At({-40, 23}), kBlack);  // about 150 degrees: not yet
    EXPECT_PIXEL(At({-30, -30}), kBlack);
}

TEST_F(RenderTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Box(canvas, {0, 0}, {60, 60}, Color::Rgb(0xFF0000));
    UiImage* top = Box(canvas, {10, 0}, {60, 60}, Color::Rgb(0x0000FF));
    SceneObject* overlay = world.CreateObject("overlay");
    overlay->AddComponent<UiCanvas>()->sortOrder = 5;
    auto* s = overlay->AddComponent<UiScaler>();
    s->referenceResolution = {200, 200};
    s->Apply();
    // The overlay canvas is made first among roots but sorts above.
    SceneObject* dot = world.CreateObject("dot", overlay);
    dot->Rect().sizeDelta = {10, 10};
    dot->Rect().anchoredPosition = {-20, 0};
    dot->AddComponent<UiImage>();
    Draw();
    // Red covers x -30 to 30, blue -20 to 40 and the dot -25 to -15, so the three points pick out
    // red alone, blue over red, and the white dot over the first canvas.
    EXPECT_PIXEL(At({-25, 10}), kRed);
    EXPECT_PIXEL(At({10, 10}), kBlue);
    EXPECT_PIXEL(At({-20, 0}), kWhite);
    top->Object()->SetAsFirstSibling();
    Draw();
    EXPECT_PIXEL(At({10, 10}), kRed);
}

TEST_F(RenderTest, MissingPictureIsLoggedOnceAndDrawnAsAPlainQuad) {
    TestSupport::LogCapture log;
    SpritePtr missing = app.Core().Assets().GetSprite("no_such_picture");
    SpritePtr again = app.Core().Assets().GetSprite("no_such_picture");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing, again);
    // A missing picture still yields a handle, and the same one on a second request, but with no
    // asset behind it. The renderer then draws the quad in its tint.
    EXPECT_FALSE(missing->asset);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.HasPart("no_such_picture"));
    Box(canvas, {0, 0}, {40, 40}, Color::Rgb(0x0000FF), missing);
    Draw();
    EXPECT_PIXEL(At({0, 0}), kBlue);
    EXPECT_EQ(log.Errors(), 1);
}

TEST(RenderFiles, PicturesDecodeWhenFirstDrawnAndFreeTheirPixelsOnceUploaded) {
    // Declared before the app, so it outlives it: the picture is decoded late, on the first
    // capture.
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (root / "sprites/blue.png").c_str()), 0);
    SDL_FreeSurface(s);
    AppConfig config = Screen({100, 100});
    config.assetRoot = root.Path();
    HeadlessApp app(config);
    World& world = app.GetWorld();
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<UiScaler>()->referenceResolution = {100, 100};
    SceneObject* pic = world.CreateObject("pic", canvas);
    SpritePtr blue = app.Core().Assets().GetSprite("blue");
    pic->AddComponent<UiImage>()->sprite = blue;
    app.Step(3);  // not drawn yet: nothing decoded
    EXPECT_TRUE(blue->asset->NeedsDecode());
    Image image;
    ASSERT_TRUE(app.Capture(image));
    EXPECT_PIXEL(image.AtScreen({50, 50}), kBlue);
    // True has another meaning here than before the capture: the pixels were decoded, uploaded and
    // dropped. The upload count of 1 tells the two states apart.
    EXPECT_TRUE(blue->asset->NeedsDecode());  // freed: the texture holds them
    EXPECT_EQ(app.GetRenderer()->Stats().textureUploads, 1);
    ASSERT_TRUE(app.Capture(image));
    EXPECT_PIXEL(image.AtScreen({50, 50}), kBlue);
    EXPECT_EQ(app.GetRenderer()->Stats().textureUploads, 0);
}

class TextRenderTest : public RenderTest {
protected:
    // The font size is fixed here, and pixel bounds in the tests depend on it; tests that need
    // another size set it on the returned component.
    UiText* Label(Vector2 at, Vector2 size, const std::string& s, TextAnchor align = TextAnchor::MiddleCenter) {
        SceneObject* o = world.CreateObject("label", canvas);
        o->Rect().anchoredPosition = at;
        o->Rect().sizeDelta = size;
        UiText* t = o->AddComponent<UiText>();
        t->text = s;
        t->alignment = align;
        t->fontSize = 20;
        return t;
    }
};

TEST_F(TextRenderTest, TextIsDrawnInsideItsRectByAlignment) {
    // The rectangle covers x 10 to 190 and y 80 to 120 in window pixels. The few pixels of slack
    // below allow for the space a font leaves beside and above its letters.
    UiText* t = Label({0, 0}, {180, 40}, "Tessalune", TextAnchor::MiddleLeft);
    Draw();
    const Ink left = InkOf(image);
    ASSERT_GT(left.count, 50);
    EXPECT_LE(left.x0, 10 + 3);      // starts at the rect's left edge (x = 10)
    EXPECT_LT(left.x1, 150);
    EXPECT_GE(left.y0, 80);          // vertically within the rect
    EXPECT_LE(left.y1, 120);
    t->alignment = TextAnchor::MiddleRight;
    Draw();
    const Ink right = InkOf(image);
    EXPECT_GE(right.x1, 190 - 4);    // ends at the right edge (x = 190)
    EXPECT_NEAR(right.x1 - right.x0, left.x1 - left.x0, 2);
    t->alignment = TextAnchor::UpperCenter;
    Draw();
    const Ink upper = InkOf(image);
    EXPECT_LE(upper.y0, 80 + 6);
    EXPECT_NEAR((upper.x0 + upper.x1) / 2, 100, 3);
}

TEST_F(TextRenderTest, TextIsRasterisedAtItsScreenSize) {
    UiText* t = Label({0, 0}, {190, 60}, "Score");
    Draw();
    const Ink small = InkOf(image);
    // Twice the scale: twice the extent, and still hard-edged (mostly full-ink pixels
    // in the strokes, not a blurred upscale).
    t->Rect().localScale = {2, 2};
    Draw();
    const Ink big = InkOf(image);
    EXPECT_NEAR(double(big.x1 - big.x0) / double(small.x1 - small.x0), 2.0, 0.12);
    // Heights gain a row of overshoot at each edge of round letters.
    EXPECT_NEAR(double(big.y1 - big.y0) / double(small.y1 - small.y0), 2.0, 0.45);
    // Counts pixels at nearly full strength. Stretching a small texture would smear the strokes
    // into in-between shades and lower this share.
    int full = 0;
    for (int y = big.y0; y <= big.y1; ++y)
        for (int x = big.x0; x <= big.x1; ++x) full += image.At(x, y).r >= 250 ? 1 : 0;
    EXPECT_GT(double(full) / big.count, 0.5);
    // The counter covers the last frame only; the first size was rasterised in the frame before.
    EXPECT_EQ(app.GetRenderer()->Stats().textRasters, 1);  // the new size only
}

TEST_F(TextRenderTest, WrappingBreaksLongTextIntoLines) {
    UiText* t = Label({0, 0}, {90, 150}, "one two three four five");
    Draw();
    const Ink oneLine = InkOf(image);
    t->wrap = true;
    Draw();
    const Ink wrapped = InkOf(image);
    EXPECT_GT(oneLine.x1 - oneLine.x0, 150);  // unwrapped it overflows the rect
    EXPECT_LE(wrapped.x1 - wrapped.x0, 92);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 2 * (oneLine.y1 - oneLine.y0));
}

TEST_F(TextRenderTest, OutlineAndShadowDrawAroundTheText) {
    UiText* t = Label({0, 0}, {190, 60}, "88");
    t->fontSize = 40;
    t->color = Color::White();
    Draw();
    const Ink plain = InkOf(image);
    t->outlineColor = Color::Rgb(0xFF0000);
    t->outlineWidth = 3;
    Draw();
    const Ink outlined = InkOf(image);
    EXPECT_GT(outlined.count, plain.count);
    EXPECT_LE(outlined.x0, plain.x0 - 2);
    int red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) red += Near(image.At(x, y), kRed, 10) ? 1 : 0;
    EXPECT_GT(red, 40);
    // The outline is cleared so that the shadow is measured alone. Its width stays at 3, so
    // setting the colour again further down brings it back.
    t->outlineColor = Color::Clear();
    t->shadowColor = Color::Rgb(0x0000FF);
    t->shadowOffset = {4, -4};
    Draw();
    const Ink shadowed = InkOf(image);
    EXPECT_GE(shadowed.x1, plain.x1 + 3);
    EXPECT_GE(shadowed.y1, plain.y1 + 3);  // down on screen
    // Fading the text fades its outline and shadow with it (black text on black shows
    // only them: full red and blue would reach 255).
    t->outlineColor = Color::Rgb(0xFF0000);
    t->color = Color{0, 0, 0, 0.5f};
    Draw();
    // Half of 255 is about 128. Outline and shadow use separate channels, so their overlap can't
    // add up; anything over 130 would mean an effect ignores the fade or is laid down more than
    // once.
    int brightest = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) brightest = std::max({brightest, int(image.At(x, y).r), int(image.At(x, y).b)});
    EXPECT_GT(brightest, 100);
    EXPECT_LE(brightest, 130);
    t->color.a = 0.0f;
    Draw();
    EXPECT_EQ(InkOf(image).count, 0);
}

TEST_F(TextRenderTest, TextCacheStaysBounded) {
    UiText* t = Label({0, 0}, {190, 60}, "");
    // Each pass draws a text not seen before, 40 more than the cache may hold, so old entries have
    // to be dropped. The one on screen mustn't be among them.
    for (size_t i = 0; i < Renderer::kTextCacheSize + 40; ++i) {
        char name[24] = {};
        std::snprintf(name, sizeof name, "n%zu", i);  // not a number: numbers skip the text cache
        t->text = name;
        Draw();
    }
    EXPECT_LE(app.GetRenderer()->CachedTexts(), Renderer::kTextCacheSize);
    // The text of the last frame is still drawn.
    EXPECT_GT(InkOf(image).count, 10);
}

TEST_F(TextRenderTest, CountingNumbersMakeNoTextureAndLookLikeText) {
    // Left alignment matters at the end: the trailing space widens the whole text, and a centred
    // label would shift and spoil the comparison of edges.
    UiText* t = Label({0, 0}, {190, 60}, "1250", TextAnchor::MiddleLeft);
    t->fontSize = 30;
    t->outlineColor = Color::Rgb(0xFF0000);
    t->outlineWidth = 2;
    Draw();
    // Taken after the first number is drawn; the count has to stay the same through the 43 values
    // from 0 to 294.
    const size_t cached = app.GetRenderer()->CachedTexts();
    for (int score = 0; score < 300; score += 7) {
        t->text = std::to_string(score);
        Draw();
        EXPECT_EQ(app.GetRenderer()->Stats().textRasters, 0);
    }
    EXPECT_EQ(app.GetRenderer()->CachedTexts(), cached);
    // Glyph by glyph, the number covers what the same text drawn whole covers.
    t->text = "1250";
    Draw();
    const Ink glyphs = InkOf(image);
    t->text = "1250 ";  // a space: drawn whole, as any text
    Draw();
    const Ink whole = InkOf(image);
    EXPECT_EQ(app.GetRenderer()->Stats().textRasters, 2);  // the text and its outline
    EXPECT_NEAR(glyphs.x0, whole.x0, 1);
    EXPECT_NEAR(glyphs.x1, whole.x1, 2);
    EXPECT_NEAR(glyphs.y0, whole.y0, 1);
    EXPECT_NEAR(glyphs.y1, whole.y1, 1);
    EXPECT_NEAR(double(glyphs.count), double(whole.count), 0.05 * whole.count);
}

TEST_F(TextRenderTest, MissingFontIsLoggedOnceAndTextSkipped) {
    TestSupport::LogCapture log;
    app.Core().Assets().SetFontFolder("/nonexistent-fonts");
    Label({0, 0}, {190, 60}, "hello");
    Box(canvas, {0, -70}, {20, 20}, Color::Rgb(0xFF0000));
    Draw();
    // The second frame shows that the failure is remembered, with no new error for each frame.
    Draw();
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.HasPart("font"));
    EXPECT_PIXEL(At({0, -70}), kRed);  // the rest still draws
    // Exactly the 20 x 20 box, which means that no text pixel was drawn.
    EXPECT_EQ(InkOf(image).count, 400);
}

class LabelComponent : public Component<LabelComponent> {
public:
    void OnGui() override { GetWorld().DrawGuiLabel({{4, 4}, 16, Color::White(), "fps 60"}); }
};

TEST_F(TextRenderTest, GuiLabelsDrawLastInScreenPixelsFromTheTopLeft) {
    Box(canvas, {0, 0}, {200, 200}, Color::Rgb(0x0000FF));
    canvas->AddComponent<LabelComponent>();
    Draw();
    // The background is pure blue, so a red channel over 128 can only be the white label. Finding
    // such pixels shows that labels are drawn after the canvas.
    int white = 0, x1 = 0, y1 = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.At(x, y).r > 128) {
                ++white;
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    EXPECT_GT(white, 20);  // over the blue background
    EXPECT_LT(y1, 24);
    EXPECT_GT(x1, 20);
}

}  // namespace
