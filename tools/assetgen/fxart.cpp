// Celebration and effect pictures: particles, trophy, badge, crown, the tutorial
// hand, the logo emblem, the intro mascot and the tray piece decorations.
#include <cmath>

#include "art.h"

namespace Art {

namespace {

// Draws each effect picture with a function of its own, out of shapes that are shadowed, filled
// and highlighted in that order, since later calls paint over earlier ones. Colours come from the
// UiStyle, from the looks or from fixed values. MakeFxArt calls the functions and hands the
// pictures to Output with a name and a description that gives their size. The logo emblem is drawn
// once and used again for the web icons. Coordinates are pixels with y growing downwards, so
// angles between pi and 2 pi lie on the upper half of a circle.
constexpr float kPi = 3.14159265358979f;
constexpr Rgba kWhite{1, 1, 1, 1};

// MakeFxArt asks for kinds 0 to 5; the default branch draws kind 5, a thin leaning strip.
Image Confetti(int kind, Rgba c) {
    Image img(24, 24);
    const V2 m{12, 12};
    Shape s;
    switch (kind) {
        case 0: s = RoundRect(m, {5, 8}, 1.5f); break;
        case 1: s = Circle(m, 6.5f); break;
        case 2: s = RegularPolygon(m + V2{0, 1}, 3, 8.5f, 0.0f, 1.0f); break;
        // An arch from the upper part of a circle centred at (12, 17). The centre is moved down 5
        // px so that the arch, whose top is near y 10, sits about the middle of the picture.
        case 3: s = Arc(m + V2{0, 5}, 7, -kPi * 0.9f, -kPi * 0.1f, 4); break;
        case 4: s = Star(m, 5, 9, 4.2f, 0.0f, 0.6f); break;
        default: s = RoundRect(m, {3.2f, 9.5f}, 1.5f, 0.3f); break;
    }
    Fill(img, s, Linear({4, 4}, {20, 20}, Lighten(c, 0.35f), Darken(c, 0.12f)));
    InnerGlow(img, s, 2, WithAlpha(kWhite, 0.5f), {-1, -1});
    return img;
}

Image Dust() {
    Image img(56, 56);
    Image puff(56, 56);
    // The circles overlap into one uneven puff and stay at least 8 px from the border, which gives
    // the blur below space to fade out.
    for (auto [p, r] : {std::pair{V2{22, 30}, 13.0f}, std::pair{V2{34, 28}, 14.0f}, std::pair{V2{28, 20}, 12.0f}, std::pair{V2{30, 34}, 11.0f}})
        FillColor(puff, Circle(p, r), WithAlpha(kWhite, 0.75f));
    BoxBlur(puff, 5);
    Composite(img, puff, 0, 0);
    return img;
}

Image SparkPicture(float size, Rgba c) {
    // The picture is 2.4 times the sparkle's size, cut to whole pixels: 38 px for size 16 and 28
    // px for size 12.
    const int n = static_cast<int>(size * 2.4f);
    Image img(n, n);
    DrawSparkle(img, {n * 0.5f, n * 0.5f}, size, c, 0.7f);
    return img;
}

Image GoldStar(const UiStyle& u, int px) {
    Image img(px, px);
    // Half the picture's size is the unit for everything below, so the 36 px and the 120 px star
    // have the same proportions: their outer radius is about 16.6 and 55.2 px.
    const float h = static_cast<float>(px) * 0.5f;
    const Shape s = Star({h, h * 1.04f}, 5, h * 0.92f, h * 0.42f, 0.0f, h * 0.08f);
    DropShadow(img, s, {0, h * 0.06f}, h * 0.06f, WithAlpha(u.goldDark, 0.5f));
    Fill(img, s, Linear({0, 0}, {0, static_cast<float>(px)}, Lighten(u.gold, 0.4f), u.goldDark));
    InnerGlow(img, s, h * 0.14f, WithAlpha(kWhite, 0.7f), {0, -1});
    return img;
}

Image Trophy(const UiStyle& u) {
    Image img(320, 380);
    const Rgba gold = u.gold;
    const Rgba dark = u.goldDark;
    // One sideways gradient, brightest in the middle, serves the bowl, handles, stem and knot
    // together, so the shine runs through all of them.
    const Shader metal = Linear3({40, 0}, {280, 0}, Lighten(gold, 0.2f), Lighten(gold, 0.55f), Darken(dark, 0.1f));
    // The ellipse alone would reach up to y -16. The rectangle, which begins at y 50, cuts its top
    // off flat to make an open bowl, and the rounded bar from y 42 to 78 forms the rim over the
    // cut.
    const Shape bowl = Unite(Intersect(Ellipse({160, 96}, {104, 112}), RoundRect({160, 160}, {120, 110}, 0)),
                             RoundRect({160, 60}, {106, 18}, 14));
    // The left half of one circle and the right half of another, both 96 px from the middle line
    // at x 160. A change to one side has to be mirrored on the other.
    const Shape handles = Unite(Arc({64, 112}, 38, kPi * 0.5f, kPi * 1.5f, 16), Arc({256, 112}, 38, -kPi * 0.5f, kPi * 0.5f, 16));
    const Shape stem = Polygon({{144, 200}, {176, 200}, {188, 268}, {132, 268}}, 4);
    const Shape knot = Ellipse({160, 222}, {30, 11});
    const Shape base = RoundRect({160, 288}, {76, 24}, 10);
    const Shape plinth = RoundRect({160, 336}, {104, 28}, 14);
    const Shape all = Unite(Unite(Unite(bowl, handles), Unite(stem, knot)), Unite(base, plinth));
    // The shadow is cast by the union of all parts and drawn first, so no part throws a shadow on
    // another.
    DropShadow(img, all, {0, 8}, 8, {0.25f, 0.12f, 0.0f, 0.4f});
    Fill(img, Unite(plinth, base), Linear({0, 264}, {0, 364}, Lighten(dark, 0.1f), Darken(dark, 0.35f)));
    InnerGlow(img, Unite(plinth, base), 5, WithAlpha(kWhite, 0.45f), {0, -1});
    // Painted after the base because the stem ends at y 268, 4 px below the base's upper edge, and
    // has to cover it there.
    Fill(img, Unite(Unite(bowl, handles), Unite(stem, knot)), metal);
    InnerGlow(img, bowl, 10, WithAlpha(Darken(dark, 0.2f), 0.5f), {0, 1});
    InnerGlow(img, bowl, 6, WithAlpha(kWhite, 0.7f), {0, -1});
    FillColor(img, RoundRect({160, 52}, {92, 8}, 8), WithAlpha(Darken(dark, 0.25f), 0.6f));
    // Cut with the bowl so that the highlight cannot spill over its edge.
    FillColor(img, Intersect(Ellipse({104, 118}, {14, 60}, -0.12f), bowl), WithAlpha(kWhite, 0.42f));
    const Shape star = Star({166, 130}, 5, 40, 18, 0.0f, 3);
    FillColor(img, star, WithAlpha(Darken(dark, 0.1f), 0.55f));
    Bevel(img, star, 4, {0.3f, 1}, WithAlpha(kWhite, 0.7f), WithAlpha(Darken(dark, 0.4f), 0.6f));
    // A plate on the plinth for a label.
    FillColor(img, RoundRect({160, 338}, {58, 12}, 6), WithAlpha(Lighten(gold, 0.5f), 0.85f));
    DrawSparkle(img, {86, 46}, 20, kWhite, 0.6f);
    DrawSparkle(img, {250, 186}, 13, kWhite, 0.5f);
    return img;
}

Image Badge(const UiStyle& u) {
    Image img(420, 360);
    const V2 c{210, 150};
    // 18 points between radius 116 and 134 around the centre, so the burst's top stays at y 16 or
    // below.
    const Shape burst = Star(c, 18, 134, 116, 0.0f, 4);
    DropShadow(img, burst, {0, 8}, 8, {0.3f, 0.1f, 0.0f, 0.35f});
    Fill(img, burst, Linear({0, 20}, {0, 290}, Lighten(u.gold, 0.35f), u.goldDark));
    const Shape disc = Circle(c, 100);
    Fill(img, disc, Linear({0, 50}, {0, 250}, Lighten(u.panelHeader, 0.2f), Darken(u.panelHeader, 0.12f)));
    InnerGlow(img, disc, 10, WithAlpha(Darken(u.panelHeader, 0.4f), 0.5f), {0, 1});
    Stroke(img, Circle(c, 90), 4, Solid(WithAlpha(kWhite, 0.6f)));
    const Shape star = Star(c + V2{0, -16}, 5, 50, 22, 0.0f, 4);
    Fill(img, star, Linear({0, 80}, {0, 180}, kWhite, Lighten(u.gold, 0.5f)));
    // Ribbon across for the words.
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors the ribbon's tail. On the right x is 360: the tail runs from 330 to 418,
        // with its notch at 398. The band drawn next reaches 380 and hides the inner end.
        const float x = 210 + side * 150;
        FillColor(img, Polygon({{x - side * 30, 222}, {x + side * 58, 222}, {x + side * 38, 262}, {x + side * 58, 302}, {x - side * 30, 302}}, 5),
                  Darken(u.buttonPink, 0.3f));
    }
    const Shape band = RoundRect({210, 256}, {170, 40}, 16);
    DropShadow(img, band, {0, 5}, 5, {0.3f, 0.0f, 0.1f, 0.35f});
    Fill(img, band, Linear({0, 216}, {0, 296}, Lighten(u.buttonPink, 0.2f), Darken(u.buttonPink, 0.08f)));
    InnerGlow(img, band, 6, WithAlpha(kWhite, 0.6f), {0, -1});
    DrawSparkle(img, {92, 64}, 16, kWhite, 0.5f);
    DrawSparkle(img, {334, 80}, 12, kWhite, 0.5f);
    return img;
}

Image GoldCrown(const UiStyle& u) {
    Image img(120, 104);
    // The jewels below are placed by hand for this crown: the outer two sit 26 px either side of x
    // 60. Moving or resizing the crown means moving them too.
    const Shape cr = IconShape("crown", {60, 54}, 44);
    DropShadow(img, cr, {0, 3}, 3, WithAlpha(Darken(u.goldDark, 0.4f), 0.5f));
    Fill(img, cr, Linear({0, 14}, {0, 90}, Lighten(u.gold, 0.45f), u.goldDark));
    InnerGlow(img, cr, 5, WithAlpha(kWhite, 0.7f), {0, -1});
    FillColor(img, Circle({60, 78}, 6), {0.95f, 0.3f, 0.45f, 1});
    FillColor(img, Circle({34, 78}, 4.5f), {0.3f, 0.6f, 1, 1});
    FillColor(img, Circle({86, 78}, 4.5f), {0.3f, 0.85f, 0.5f, 1});
    return img;
}

Image Hand(const UiStyle& u) {
    // A white glove pointing up, drawn upright and then tilted to the left.
    Image up(220, 240);
    const Shape finger = Capsule({82, 36}, {84, 130}, 22);
    const Shape palm = RoundRect({120, 158}, {54, 54}, 34);
    const Shape knuckles = Unite(Unite(Capsule({122, 114}, {124, 136}, 19), Capsule({154, 120}, {156, 140}, 18)),
                                 Capsule({182, 132}, {180, 150}, 15));
    const Shape hand = Unite(Unite(finger, palm), knuckles);
    // Kept out of the hand's union so that it gets an outline of its own, painted later across the
    // palm; united with it, the thumb would melt into the hand.
    const Shape thumb = Capsule({62, 160}, {108, 140}, 18);
    const Shape cuff = RoundRect({126, 216}, {52, 18}, 10);
    const Rgba ink = u.ink;
    const Rgba glove{0.9f, 0.92f, 0.98f, 1};
    DropShadow(up, Unite(Unite(hand, thumb), cuff), {5, 9}, 6, {0.1f, 0.05f, 0.2f, 0.35f});
    // The outline is the same shape grown by 4.5 px in ink, with the real shape filled over it, so
    // each ink layer has to come directly before its fill.
    FillColor(up, Offset(cuff, 4.5f), ink);
    Fill(up, cuff, Linear({0, 198}, {0, 234}, Lighten(u.buttonBlue, 0.2f), Darken(u.buttonBlue, 0.1f)));
    FillColor(up, Offset(hand, 4.5f), ink);
    Fill(up, hand, Linear({40, 20}, {190, 220}, kWhite, glove));
    InnerGlow(up, hand, 10, WithAlpha({0.6f, 0.62f, 0.78f, 1}, 0.3f), {1, 1});
    // Creases between the folded fingers.
    for (float x : {139.0f, 169.0f}) FillColor(up, Capsule({x, 118}, {x + 1, 134}, 2.2f), WithAlpha(ink, 0.45f));
    FillColor(up, Offset(thumb, 4.5f), ink);
    Fill(up, thumb, Linear({60, 130}, {110, 180}, kWhite, glove));
    FillColor(up, Ellipse({76, 50}, {7, 12}, -0.05f), WithAlpha(kWhite, 0.95f));
    Image img(240, 260);
    // The turn of -0.3 radians, about 17 degrees, decides where the hand points. The fingertip at
    // (82, 14) is 28 left of and 106 above the centre; turned and placed here it comes to about
    // (60, 37) px, the (30, 18) units in the sprite's description. Changing the finger, the tilt
    // or the position changes that point.
    Blit(img, up, {118, 130}, 1.0f, -0.3f);
    return img;
}

// Takes looks 0 to 3 by index without a check, so the caller has to pass at least four, in the
// order the pieces are meant to appear.
Image LogoEmblem(const std::vector<Look>& looks) {
    Image img(560, 400);
    const V2 c{250, 206};
    // A disc of radius 150 with a smaller one, moved 74 right and 52 up, taken out of it. That
    // leaves the crescent thickest at the lower left and open to the upper right.
    const Shape moon = Subtract(Circle(c, 150), Circle(c + V2{74, -52}, 128));
    OuterGlow(img, moon, 26, {1.0f, 0.93f, 0.7f, 0.7f});
    DropShadow(img, moon, {0, 8}, 8, {0.3f, 0.15f, 0.3f, 0.35f});
    Fill(img, moon, Linear({100, 60}, {360, 360}, {1.0f, 0.97f, 0.82f, 1}, {1.0f, 0.74f, 0.35f, 1}));
    InnerGlow(img, moon, 12, WithAlpha({0.95f, 0.55f, 0.25f, 1}, 0.55f), {1, 1});
    InnerGlow(img, moon, 8, WithAlpha(kWhite, 0.8f), {-1, -1});
    // The three spots are placed to lie wholly on the crescent: the largest is about 199 px from
    // the centre of the cut-out disc, whose radius is 128.
    for (auto [p, r] : {std::pair{V2{178, 290}, 14.0f}, std::pair{V2{140, 218}, 9.0f}, std::pair{V2{214, 330}, 7.0f}})
        FillColor(img, Circle(p, r), WithAlpha({0.95f, 0.62f, 0.3f, 1}, 0.35f));
    // The four looks' pieces resting in the crescent.
    const Image a = FilledCell(looks[0], 4);
    const Image b = FilledCell(looks[1], 2);
    const Image t = FilledCell(looks[2], 3);
    const Image f = FilledCell(looks[3], 1);
    Blit(img, b, {300, 256}, 0.78f, 0.12f);
    Blit(img, a, {392, 214}, 0.82f, -0.1f);
    Blit(img, t, {356, 138}, 0.8f, 0.05f, 1, true);
    Blit(img, f, {440, 124}, 0.62f, -0.2f, 1, false);
    DrawSparkle(img, {470, 60}, 22, kWhite, 0.6f);
    DrawSparkle(img, {110, 100}, 14, kWhite, 0.5f);
    DrawSparkle(img, {520, 250}, 10, kWhite, 0.5f);
    return img;
}

Image LogoPlate(const UiStyle& u) {
    Image img(1000, 260);
    for (float side : {-1.0f, 1.0f}) {
        // As on the badge, the tails go under the band: on the right from x 860 to 990, with the
        // band covering them up to 940.
        const float x = 500 + side * 420;
        FillColor(img, Polygon({{x - side * 60, 92}, {x + side * 70, 92}, {x + side * 40, 150}, {x + side * 70, 208}, {x - side * 60, 208}}, 8),
                  Darken(u.buttonPurple, 0.3f));
    }
    const Shape band = RoundRect({500, 130}, {440, 84}, 40);
    DropShadow(img, band, {0, 10}, 10, {0.15f, 0.05f, 0.3f, 0.4f});
    Fill(img, band, Linear({0, 46}, {0, 214}, Lighten(u.buttonPurple, 0.3f), Darken(u.buttonPurple, 0.1f)));
    InnerGlow(img, band, 10, WithAlpha(kWhite, 0.6f), {0, -1});
    InnerGlow(img, band, 8, WithAlpha(Darken(u.buttonPurple, 0.4f), 0.5f), {0, 1});
    Stroke(img, Offset(band, -12), 3, Solid(WithAlpha(kWhite, 0.35f)));
    return img;
}

Image Mascot(const UiStyle& u, const Look& flowers) {
    Image img(360, 380);
    const V2 c{180, 200};
    const Shape face = Circle(c, 140);
    OuterGlow(img, face, 24, {1.0f, 0.95f, 0.75f, 0.6f});
    DropShadow(img, face, {0, 8}, 8, {0.3f, 0.2f, 0.3f, 0.3f});
    // The gradient's centre is 40 px left of and 50 px above the face's, so the light seems to
    // come from the upper left.
    Fill(img, face, Radial(c + V2{-40, -50}, 220, {1.0f, 0.98f, 0.86f, 1}, {1.0f, 0.80f, 0.45f, 1}));
    InnerGlow(img, face, 10, WithAlpha({0.95f, 0.6f, 0.3f, 1}, 0.45f), {1, 1});
    for (auto [p, r] : {std::pair{V2{110, 150}, 16.0f}, std::pair{V2{250, 280}, 12.0f}, std::pair{V2{270, 170}, 8.0f}})
        FillColor(img, Circle(p, r), WithAlpha({0.95f, 0.65f, 0.35f, 1}, 0.28f));
    // Happy closed eyes, rosy cheeks and a smile.
    FillColor(img, Arc({138, 196}, 18, kPi * 1.1f, kPi * 1.9f, 8), u.ink);
    FillColor(img, Arc({222, 196}, 18, kPi * 1.1f, kPi * 1.9f, 8), u.ink);
    FillColor(img, Ellipse({116, 238}, {22, 13}), WithAlpha({1, 0.5f, 0.55f, 1}, 0.5f));
    FillColor(img, Ellipse({244, 238}, {22, 13}), WithAlpha({1, 0.5f, 0.55f, 1}, 0.5f));
    // Angles from 0.15 to 0.85 pi are on the lower half of the circle, which makes a smile; the
    // eyes use 1.1 to 1.9 pi, the upper half, and so arch upwards.
    FillColor(img, Arc({180, 236}, 30, kPi * 0.15f, kPi * 0.85f, 8), u.ink);
    FlowerSpec f = FlowerFromMotif({"5", "round"}, flowers.colors[4], kWhite, "mascot");
    // The petals are set by hand after the motif is read, to two shades of the look's colour 4.
    f.petalOuter = Lighten(flowers.colors[4], 0.3f);
    f.petalInner = flowers.colors[4];
    // The flower's centre is about 141 px from the face's, so it sits right on the rim of the 140
    // px disc.
    DrawFlower(img, {268, 90}, 46, f);
    return img;
}

Image DecoRotate(const UiStyle& u) {
    Image img(112, 112);
    // Centred 2 px above the middle, because the shadow needs more space below the disc than
    // above.
    const Shape d = Circle({56, 54}, 46);
    DropShadow(img, d, {0, 3}, 3, {0.2f, 0.1f, 0, 0.4f});
    Fill(img, d, Linear({0, 8}, {0, 100}, Lighten(u.buttonOrange, 0.25f), Darken(u.buttonOrange, 0.1f)));
    Stroke(img, Offset(d, -1.5f), 3, Solid(kWhite));
    FillColor(img, IconShape("rotate", {56, 54}, 30), kWhite);
    return img;
}

Image DecoBomb(const UiStyle& u) {
    Image img(220, 220);
    const V2 c{110, 110};
    // The inner circle of 78 px leaves the ring at least 6 px wide between its points, and keeps
    // the middle clear for the piece.
    const Shape ring = Subtract(Star(c, 14, 104, 84, 0.0f, 3), Circle(c, 78));
    OuterGlow(img, ring, 10, WithAlpha(u.buttonOrange, 0.8f));
    Fill(img, ring, Radial(c, 104, Lighten(u.gold, 0.3f), {1.0f, 0.35f, 0.2f, 1}));
    // A sparkle every quarter turn, starting at 0.4 radians, at radius 94, halfway between the
    // ring's inner corners (84) and its tips (104).
    for (int i = 0; i < 4; ++i) DrawSparkle(img, c + Polar(94, static_cast<float>(i) * kPi / 2 + 0.4f), 13, kWhite, 0.5f);
    return img;
}

// The home-screen icon of the web page: the emblem on the lobby's sky, a square that
// a phone may round or cut to a circle (the emblem keeps to the middle 80%).
Image AppIcon(const UiStyle& u, const Image& emblem, int size) {
    Image img(size, size);
    const float s = static_cast<float>(size);
    // Corner radius 0 fills the whole square, so whatever outline a phone cuts finds sky in the
    // corners.
    Fill(img, RoundRect({s / 2, s / 2}, {s / 2, s / 2}, 0.0f), Linear({0, 0}, {0, s}, u.lobbyTop, u.lobbyBottom));
    // The emblem's width becomes 78% of the icon's: at 192 px the 560 px emblem is scaled by about
    // 0.27 to 150 px.
    Blit(img, emblem, {s * 0.52f, s * 0.5f}, 0.78f * s / static_cast<float>(emblem.w));
    return img;
}

}  // namespace

void MakeFxArt(const UiStyle& u, const std::vector<Look>& looks, Output& out) {
    const std::string g = "Effects";
    // Six is both the number of shapes in Confetti() and the size of the confetti colour list, so
    // a new kind needs a colour as well.
    for (int k = 0; k < 6; ++k)
        out.Sprite("particle_confetti_" + std::to_string(k), g, "confetti piece " + std::to_string(k) + ", native size",
                   Confetti(k, u.confetti[static_cast<size_t>(k)]));
    out.Sprite("particle_dust", g, "dust puff (white, tint it), native size", Dust());
    out.Sprite("particle_spark", g, "spark star for spreading sparks, native size", SparkPicture(16, kWhite));
    out.Sprite("particle_twinkle", g, "twinkling star, native size", SparkPicture(12, {1.0f, 0.95f, 0.75f, 1}));
    out.Sprite("particle_star", g, "small gold star (cup and intro bursts), native size", GoldStar(u, 36));
    out.Sprite("trophy", g, "trophy of the end screen, 160 x 190 units at 2x", Trophy(u));
    out.Sprite("badge_new_best", g, "new-best badge with a ribbon for the words, 210 x 180 units at 2x", Badge(u));
    out.Sprite("crown", g, "gold crown beside the best score, 60 x 52 units at 2x", GoldCrown(u));
    out.Sprite("star_big", g, "big gold star, 60 units at 2x", GoldStar(u, 120));
    out.Sprite("tutorial_hand", g, "tutorial pointing hand, 120 x 130 units at 2x; fingertip at about (30, 18) units from its top left", Hand(u));
    const Image emblem = LogoEmblem(looks);
    out.Sprite("logo_emblem", g, "logo emblem: crescent moon holding the four looks' pieces, 280 x 200 units at 2x", emblem);
    // Both sizes are scaled down from the one emblem drawn above, so the icons and the logo show
    // the same picture.
    for (int size : {192, 512})
        out.Picture("web", "icon-" + std::to_string(size), g, "the web page's home-screen icon, " + std::to_string(size) + " px",
                    AppIcon(u, emblem, size));
    out.Sprite("logo_plate", g, "ribbon plate for the word Tessalune (the game writes it), 500 x 130 units at 2x", LogoPlate(u));
    // The mascot wears a flower in a colour of the first look, the same look that supplies the
    // emblem's first piece.
    out.Sprite("intro_mascot", g, "intro mascot: smiling moon with a flower, 180 x 190 units at 2x", Mascot(u, looks[0]));
    out.Sprite("deco_rotate", g, "badge on a tray piece that can be turned, 56 units at 2x", DecoRotate(u));
    out.Sprite("deco_bomb", g, "spinning spark ring around the bomb piece, 110 units at 2x", DecoBomb(u));
}

}  // namespace Art
