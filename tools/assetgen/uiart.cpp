// Shared interface pictures: buttons and their glyphs, panels, the countdown ring,
// the lobby's background and cards, the transition cover.
#include <cmath>

#include "art.h"
#include "scenes/ArtSizes.h"

namespace Art {

namespace {

// Paints the interface pictures from geometry: small shape builders give outlines in pixel
// coordinates with y running down, and the painters fill those outlines from back to front, so a
// later call covers an earlier one. MakeUiArt and MakeLobbyArt are the entry points; they pick
// colours from the style, call a painter, shrink some results to the size the game draws, and hand
// each picture to Output under a sprite name. IconShape is shared by the round buttons, the wide
// button's disc and the lone glyphs. Nothing is kept between calls, so the pictures can be made in
// any order.
constexpr float kPi = 3.14159265358979f;
constexpr Rgba kWhite{1, 1, 1, 1};

// The head sits at the a1 end and points the way the angle grows, so a1 has to be larger than a0
// for the arrow to lead on from its arc. Its size follows the thickness: t = 10 gives hs = 12.5, a
// tip 16.25 beyond the arc's end and a base 25 wide. The base starts 2.5 behind the end, so head
// and arc overlap without a gap.
Shape ArrowArc(V2 c, float r, float a0, float a1, float t) {
    const Shape arc = Arc(c, r, a0, a1, t);
    const V2 p = c + Polar(r, a1);
    const V2 along = Polar(1.0f, a1 + kPi / 2);
    const V2 out = Polar(1.0f, a1);
    const float hs = t * 1.25f;
    const Shape head = Polygon({p + along * (hs * 1.3f), p + out * hs - along * (hs * 0.2f), p - out * hs - along * (hs * 0.2f)}, t * 0.12f);
    return Unite(arc, head);
}

// Measures are fractions of s around c, as in the other glyph builders. The outline stays left of
// the centre, with the cone ending near -0.1 s, which leaves the right half for the waves or the
// cross that IconShape adds.
Shape Speaker(V2 c, float s) {
    const Shape box = RoundRect(c + V2{-0.6f * s, 0}, {0.2f * s, 0.28f * s}, 0.06f * s);
    const Shape cone = Polygon({c + V2{-0.62f * s, -0.28f * s}, c + V2{-0.1f * s, -0.7f * s}, c + V2{-0.1f * s, 0.7f * s},
                                c + V2{-0.62f * s, 0.28f * s}},
                               0.08f * s);
    return Unite(box, cone);
}

Shape Note(V2 c, float s) {
    const Shape h1 = Ellipse(c + V2{-0.45f * s, 0.55f * s}, {0.27f * s, 0.2f * s}, -0.4f);
    const Shape h2 = Ellipse(c + V2{0.45f * s, 0.4f * s}, {0.27f * s, 0.2f * s}, -0.4f);
    const Shape s1 = Capsule(c + V2{-0.22f * s, 0.5f * s}, c + V2{-0.22f * s, -0.55f * s}, 0.08f * s);
    const Shape s2 = Capsule(c + V2{0.68f * s, 0.35f * s}, c + V2{0.68f * s, -0.72f * s}, 0.08f * s);
    // The beam's ends meet the outer edges of the stems: -0.22 - 0.08 = -0.30 on the left and 0.68
    // + 0.08 = 0.76 on the right. Moving a stem or changing its thickness means moving these
    // corners too.
    const Shape beam = Polygon({c + V2{-0.3f * s, -0.5f * s}, c + V2{0.76f * s, -0.82f * s}, c + V2{0.76f * s, -0.52f * s},
                                c + V2{-0.3f * s, -0.2f * s}},
                               0.04f * s);
    return Unite(Unite(Unite(h1, h2), Unite(s1, s2)), beam);
}

Shape Slash(V2 c, float s, float r) { return Capsule(c + V2{-0.75f * s, -0.75f * s}, c + V2{0.75f * s, 0.75f * s}, r); }

// A raised, glossy button face.
void ButtonBody(Image& img, const Shape& face, Rgba base, float depth) {
    // The side is the face itself moved down by depth, so only a lip of that height shows once the
    // face is painted over it. The picture therefore needs room below the face for depth plus the
    // shadow.
    const Shape side = Translate(face, {0, depth});
    DropShadow(img, side, {0, depth * 0.6f}, depth * 1.1f, WithAlpha(Darken(base, 0.7f), 0.4f));
    FillColor(img, side, Darken(Saturate(base, 1.1f), 0.28f));
    const float top = face.box.y0;
    const float bottom = face.box.y1;
    Fill(img, face, Linear({0, top}, {0, bottom}, Lighten(base, 0.28f), Darken(base, 0.04f)));
    // Raised parts take a white glow with {0, -1} and a dark one with {0, 1}. Parts meant to look
    // sunken, such as the wide button's disc and the lobby card's window, take a dark glow with
    // {0, -1} instead.
    InnerGlow(img, face, depth * 1.4f, WithAlpha(kWhite, 0.75f), {0, -1});
    InnerGlow(img, face, depth * 0.8f, WithAlpha(Darken(base, 0.25f), 0.45f), {0, 1});
    const float cx = (face.box.x0 + face.box.x1) * 0.5f;
    const float w = (face.box.x1 - face.box.x0) * 0.5f;
    const float h = (bottom - top) * 0.5f;
    // The highlight is cut to the face shrunk by depth, which keeps it off the rim whatever the
    // face's outline. For the round button (top 8, h 84) the ellipse is centred at y 43.3 and
    // reaches from about 15 to 72, above the middle at 92.
    const Shape sheen = Intersect(Ellipse({cx, top + h * 0.42f}, {w * 0.78f, h * 0.34f}), Offset(face, -depth));
    Fill(img, sheen, Linear({0, top}, {0, top + h}, WithAlpha(kWhite, 0.42f), WithAlpha(kWhite, 0.04f)));
}

// Here base is the colour of the button underneath and only tints the shadow; the glyph stays
// nearly white. The gradient runs over the glyph's own box, so a low icon gets the same range of
// shades as a tall one.
void Glyph(Image& img, const Shape& g, Rgba base) {
    DropShadow(img, g, {0, 4}, 2.5f, WithAlpha(Darken(Saturate(base, 1.2f), 0.5f), 0.6f));
    Fill(img, g, Linear({0, g.box.y0}, {0, g.box.y1}, kWhite, {0.94f, 0.95f, 1.0f, 1}));
}

Image RoundButton(Rgba base, const std::string& icon) {
    Image img(200, 200);
    // The face covers y 8 to 176 of 200. The 24 pixels left below hold the 9 pixel side and the
    // shadow, so a greater depth needs a smaller or higher face.
    const Shape face = Circle({100, 92}, 84);
    ButtonBody(img, face, base, 9);
    Glyph(img, IconShape(icon, {100, 92}, 42), base);
    return img;
}

Image WideButton(Rgba base, const std::string& icon) {
    Image img(640, 230);
    // A corner radius equal to the half height of 88 turns both ends into half circles. The face
    // covers x 20 to 620 and y 16 to 192, and the side reaches down to 204 of 230.
    const Shape face = RoundRect({320, 104}, {300, 88}, 88);
    ButtonBody(img, face, base, 12);
    // IconShape answers a name it doesn't know with the crown, so without this test a button that
    // wants no icon would get one.
    if (!icon.empty()) {
        // Icon in a light disc at the left; the game writes the label to its right.
        const Shape disc = Circle({118, 104}, 62);
        FillColor(img, disc, WithAlpha(Darken(base, 0.2f), 0.35f));
        InnerGlow(img, disc, 8, WithAlpha(Darken(base, 0.45f), 0.4f), {0, -1});
        Glyph(img, IconShape(icon, {118, 104}, 38), base);
    }
    return img;
}

Image IconOnly(const std::string& icon) {
    Image img(128, 128);
    // The centre lies two pixels above the middle, leaving a little more room below, where the
    // shadow is moved.
    const Shape g = IconShape(icon, {64, 62}, 48);
    DropShadow(img, g, {0, 3}, 3, {0.1f, 0.05f, 0.2f, 0.45f});
    FillColor(img, g, kWhite);
    return img;
}

Image Panel(const UiStyle& u, int w, int h, Rgba header, bool ribbon) {
    Image img(w, h);
    const float W = static_cast<float>(w);
    const float H = static_cast<float>(h);
    // With a ribbon the body starts lower, because the band rises above the body's top edge: ry is
    // 80, so the band covers y 46 to 162 while the body starts at 70.
    const float top = ribbon ? 70.0f : 24.0f;
    // Centre and half size are worked out from the edges wanted: 24 in from each side, top above
    // and 40 below. A 960 x 1120 panel with a ribbon gets a body of x 24 to 936 and y 70 to 1080;
    // the rim takes another 10 pixels outside that.
    const Shape body = RoundRect({W * 0.5f, (top + H - 40) * 0.5f}, {W * 0.5f - 24, (H - 40 - top) * 0.5f}, 56);
    DropShadow(img, body, {0, 14}, 16, {0.15f, 0.08f, 0.2f, 0.4f});
    FillColor(img, Offset(body, 10), Darken(u.panelRim, 0.08f));
    Fill(img, Offset(body, 10), Linear({0, top}, {0, H}, Lighten(u.panelRim, 0.3f), Darken(u.panelRim, 0.18f)));
    Fill(img, body, Linear({0, top}, {0, H - 40}, Lighten(u.panelFill, 0.5f), u.panelFill));
    InnerGlow(img, body, 22, WithAlpha(Darken(u.panelRim, 0.05f), 0.55f), {0, 1});
    InnerGlow(img, body, 8, WithAlpha(kWhite, 0.9f), {0, -1});
    if (ribbon) {
        // A ribbon across the top edge for the title.
        const float rw = W * 0.42f;
        const float ry = top + 10;
        // The side factor mirrors one set of corners to both ends. Each tail begins 32 pixels
        // inside the band's end (rw + 8 - 40), and the tails are painted first so that the band
        // hides the joint.
        for (float side : {-1.0f, 1.0f}) {
            const float x = W * 0.5f + side * (rw + 8);
            const Shape tail = Polygon({{x - side * 40, ry - 10}, {x + side * 70, ry - 10}, {x + side * 44, ry + 34}, {x + side * 70, ry + 78},
                                        {x - side * 40, ry + 78}},
                                       6);
            FillColor(img, tail, Darken(header, 0.28f));
        }
        const Shape band = RoundRect({W * 0.5f, ry + 24}, {rw, 58}, 22);
        DropShadow(img, band, {0, 6}, 6, WithAlpha(Darken(header, 0.6f), 0.4f));
        // The gradient's ends are the band's own edges, 24 - 58 = -34 and 24 + 58 = 82 from ry, so
        // they have to move along with the band.
        Fill(img, band, Linear({0, ry - 34}, {0, ry + 82}, Lighten(header, 0.25f), Darken(header, 0.06f)));
        InnerGlow(img, band, 8, WithAlpha(kWhite, 0.6f), {0, -1});
        InnerGlow(img, band, 6, WithAlpha(Darken(header, 0.3f), 0.5f), {0, 1});
    }
    return img;
}

// With fill false this paints the disc and the empty track, with fill true only the coloured ring.
// Both use the same canvas, centre and radii, so the second picture laid over the first covers the
// track exactly; change these for both or for neither.
Image CountdownRing(const UiStyle& u, bool fill) {
    Image img(400, 400);
    const V2 c{200, 196};
    const Shape ring = Subtract(Circle(c, 170), Circle(c, 128));
    if (!fill) {
        const Shape disc = Circle(c, 182);
        DropShadow(img, disc, {0, 8}, 10, {0.1f, 0.05f, 0.2f, 0.35f});
        Fill(img, disc, Linear({0, 14}, {0, 380}, kWhite, Darken(u.panelFill, 0.04f)));
        FillColor(img, ring, WithAlpha(Darken(u.panelRim, 0.2f), 0.45f));
        InnerGlow(img, ring, 12, WithAlpha({0, 0, 0, 1}, 0.18f), {0, 1});
        InnerGlow(img, Circle(c, 124), 10, WithAlpha(Darken(u.panelRim, 0.3f), 0.3f), {0, -1});
    } else {
        // The range 26 to 366 is the ring's full height, 196 - 170 to 196 + 170.
        Fill(img, ring, Linear({0, 26}, {0, 366}, Lighten(u.buttonGreen, 0.25f), Darken(u.buttonGreen, 0.08f)));
        InnerGlow(img, ring, 8, WithAlpha(kWhite, 0.65f), {0, -1});
        InnerGlow(img, ring, 8, WithAlpha(Darken(u.buttonGreen, 0.4f), 0.4f), {0, 1});
    }
    return img;
}

Image LobbyBackground(const UiStyle& u, const std::vector<Look>& looks) {
    Image img(540, 960);
    // The rectangle is larger than the picture, x -30 to 570 and y -40 to 1000, so its softened
    // edges fall outside and the gradient fills the canvas up to the border.
    Fill(img, RoundRect({270, 480}, {300, 520}, 0), Linear3({0, 0}, {0, 960}, u.lobbyTop, Mix(u.lobbyTop, u.lobbyBottom, 0.6f), u.lobbyBottom));
    int seed = 3;
    // The scatter comes from a counter put through Hash and not from a clock or a shared
    // generator. Each call moves the counter on, so adding or removing a draw shifts the values of
    // everything placed after it. With a hash from 0 to 1 the result lies between lo and hi.
    auto rnd = [&seed](float lo, float hi) {
        ++seed;
        return lo + (hi - lo) * Hash(seed, seed * 13, 7);
    };
    for (int i = 0; i < 70; ++i) {
        const V2 p{rnd(0, 540), rnd(0, 520)};
        FillColor(img, Circle(p, rnd(0.6f, 1.8f)), WithAlpha(kWhite, rnd(0.3f, 0.9f)));
    }
    for (int i = 0; i < 6; ++i) DrawSparkle(img, {rnd(20, 520), rnd(20, 480)}, rnd(6, 12), kWhite, 0.4f);
    // Pieces of every look drift in the lower half, soft and faint.
    Image drift(540, 960);
    for (int i = 0; i < 14; ++i) {
        // The looks are used in turn, so with four of them piece 5 takes look 1. The list must not
        // be empty, as its size is the divisor.
        const Look& l = looks[static_cast<size_t>(i) % looks.size()];
        const Image cell = FilledCell(l, i % 9);
        Blit(drift, cell, {rnd(0, 540), rnd(560, 960)}, rnd(0.3f, 0.55f), rnd(-0.6f, 0.6f), 1, l.shape == CellShape::Triangle && i % 2);
    }
    // The pieces were gathered on their own layer so that they fade together here; fading each one
    // alone would let overlapping pieces show through one another.
    Composite(img, drift, 0, 0, 0.35f);
    // A separate layer keeps the blur to the hills; blurring img would smear the stars and pieces
    // as well. Both ellipses are centred below the picture, so only their tops show, from y 830
    // and 840 down.
    Image hills(540, 960);
    FillColor(hills, Ellipse({100, 1030}, {380, 200}), WithAlpha(kWhite, 0.25f));
    FillColor(hills, Ellipse({470, 1060}, {330, 220}), WithAlpha(kWhite, 0.2f));
    BoxBlur(hills, 8);
    Composite(img, hills, 0, 0);
    return img;
}

Image LobbyCard(const UiStyle& u, Rgba accent) {
    Image img(480, 560);
    const Shape card = RoundRect({240, 272}, {218, 254}, 46);
    DropShadow(img, card, {0, 12}, 14, {0.15f, 0.08f, 0.25f, 0.38f});
    Fill(img, card, Linear({0, 18}, {0, 530}, kWhite, u.panelFill));
    // Coloured foot where the mode's best score sits.
    const Shape foot = Intersect(card, RoundRect({240, 490}, {230, 62}, 0));
    Fill(img, foot, Linear({0, 430}, {0, 530}, Lighten(accent, 0.15f), Darken(accent, 0.1f)));
    InnerGlow(img, foot, 6, WithAlpha(kWhite, 0.5f), {0, -1});
    InnerGlow(img, card, 8, WithAlpha(kWhite, 0.95f), {0, -1});
    Stroke(img, Offset(card, -1), 2.5f, Solid(WithAlpha(Darken(accent, 0.1f), 0.5f)));
    // A recessed window for the preview.
    const Shape window = RoundRect({240, 218}, {196, 196}, 34);
    FillColor(img, window, WithAlpha(Darken(u.panelRim, 0.1f), 0.35f));
    InnerGlow(img, window, 10, WithAlpha(Darken(u.panelRim, 0.5f), 0.35f), {0, -1});
    return img;
}

Image TransitionCover(const UiStyle& u) {
    Image img(540, 960);
    Fill(img, RoundRect({270, 480}, {300, 520}, 0), Linear({0, 0}, {0, 960}, u.lobbyTop, Mix(u.lobbyTop, u.lobbyBottom, 0.8f)));
    // A quiet lattice of rounded tiles.
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 10; ++c) {
            // Odd rows move right by half the 60 pixel spacing, giving a staggered lattice. Row 16
            // lies at y 960 and column 9 at x 540 or 570, so the tiles reach the far edges.
            const float x = static_cast<float>(c) * 60 + (r % 2 ? 30.0f : 0.0f);
            const float y = static_cast<float>(r) * 60;
            // Turned by an eighth of a circle, a 40 pixel tile is at most 56.6 wide, so neighbours
            // in a row, 60 apart, don't touch.
            FillColor(img, RoundRect({x, y}, {20, 20}, 7, kPi / 4), WithAlpha(kWhite, 0.06f + 0.05f * Hash(r, c, 3)));
        }
    return img;
}

}  // namespace

// Returns a glyph centred on c with s as roughly its half size. Names are compared exactly and a
// misspelt one raises no error: it falls through to the crown at the end. Details such as the door
// or the cog's hole are cut out of the outline, so whatever lies behind the glyph shows there.
Shape IconShape(const std::string& n, V2 c, float s) {
    if (n == "home") {
        const Shape roof = Polygon({c + V2{0, -0.92f * s}, c + V2{0.98f * s, -0.02f * s}, c + V2{-0.98f * s, -0.02f * s}}, 0.1f * s);
        const Shape body = RoundRect(c + V2{0, 0.36f * s}, {0.64f * s, 0.5f * s}, 0.12f * s);
        const Shape chimney = RoundRect(c + V2{0.52f * s, -0.55f * s}, {0.12f * s, 0.26f * s}, 0.04f * s);
        // The door ends at 0.88 s, just past the body's bottom at 0.86 s, so cutting it out leaves
        // no thin strip under it.
        const Shape door = RoundRect(c + V2{0, 0.56f * s}, {0.18f * s, 0.32f * s}, 0.09f * s);
        return Subtract(Unite(Unite(roof, body), chimney), door);
    }
    // With y running down, -kPi / 2 is the top. The arc starts 0.55 radians after the top and ends
    // 0.25 before it, a sweep of about 314 degrees; the arrowhead reaches into the 0.8 radian
    // opening.
    if (n == "restart") return ArrowArc(c, 0.66f * s, -kPi / 2 + 0.55f, -kPi / 2 - 0.25f + 2 * kPi, 0.27f * s);
    if (n == "rotate") {
        const float r = 0.68f * s;
        const float t = 0.22f * s;
        // The two arcs start exactly kPi apart and have the same sweep, so the glyph looks the
        // same after half a turn.
        return Unite(ArrowArc(c, r, -kPi * 0.95f, -kPi * 0.95f + kPi * 0.62f, t), ArrowArc(c, r, kPi * 0.05f, kPi * 0.05f + kPi * 0.62f, t));
    }
    if (n == "play") return Polygon({c + V2{-0.5f * s, -0.8f * s}, c + V2{0.85f * s, 0}, c + V2{-0.5f * s, 0.8f * s}}, 0.16f * s);
    if (n == "sound_on") {
        const V2 o = c + V2{-0.05f * s, 0};
        return Unite(Speaker(c, s), Unite(Arc(o, 0.42f * s, -0.75f, 0.75f, 0.15f * s), Arc(o, 0.78f * s, -0.8f, 0.8f, 0.15f * s)));
    }
    if (n == "sound_off") {
        const V2 x = c + V2{0.5f * s, 0};
        return Unite(Speaker(c, s), Unite(Capsule(x + V2{-0.27f * s, -0.27f * s}, x + V2{0.27f * s, 0.27f * s}, 0.12f * s),
                                          Capsule(x + V2{0.27f * s, -0.27f * s}, x + V2{-0.27f * s, 0.27f * s}, 0.12f * s)));
    }
    if (n == "music_on") return Note(c, s);
    // The wide slash has to be cut out before the narrow one is added; the other way round the cut
    // would remove both. What remains is a clear gap of 0.12 s on each side of the line, about 5
    // pixels at s = 42.
    if (n == "music_off") return Unite(Subtract(Note(c, s), Slash(c, s, 0.22f * s)), Slash(c, s, 0.1f * s));
    if (n == "settings") {
        Shape cog = Circle(c, 0.62f * s);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            // A tooth reaches from 0.52 s to 0.96 s from the centre, so its root is buried in the
            // 0.62 s disc. Passing the angle a turns the tooth to point outwards.
            cog = Unite(cog, RoundRect(c + Polar(0.74f * s, a), {0.22f * s, 0.17f * s}, 0.06f * s, a));
        }
        return Subtract(cog, Circle(c, 0.27f * s));
    }
    if (n == "stats") {
        // Three bars rising to the right, standing on one foot line.
        Shape bars = RoundRect(c + V2{-0.56f * s, 0.48f * s}, {0.19f * s, 0.3f * s}, 0.07f * s);
        bars = Unite(bars, RoundRect(c + V2{0, 0.2f * s}, {0.19f * s, 0.58f * s}, 0.07f * s));
        return Unite(bars, RoundRect(c + V2{0.56f * s, -0.05f * s}, {0.19f * s, 0.83f * s}, 0.07f * s));
    }
    if (n == "close")
        return Unite(Capsule(c + V2{-0.55f * s, -0.55f * s}, c + V2{0.55f * s, 0.55f * s}, 0.18f * s),
                     Capsule(c + V2{0.55f * s, -0.55f * s}, c + V2{-0.55f * s, 0.55f * s}, 0.18f * s));
    if (n == "video") {
        const Shape body = RoundRect(c + V2{-0.22f * s, 0}, {0.6f * s, 0.46f * s}, 0.16f * s);
        const Shape lens = Polygon({c + V2{0.28f * s, 0}, c + V2{0.95f * s, -0.44f * s}, c + V2{0.95f * s, 0.44f * s}}, 0.08f * s);
        const Shape play = Polygon({c + V2{-0.4f * s, -0.22f * s}, c + V2{0.0f * s, 0}, c + V2{-0.4f * s, 0.22f * s}}, 0.04f * s);
        return Subtract(Unite(body, lens), play);
    }
    if (n == "mail") {
        const Shape env = RoundRect(c, {0.88f * s, 0.62f * s}, 0.14f * s);
        const Shape flap = Unite(Capsule(c + V2{-0.72f * s, -0.46f * s}, c + V2{0, 0.1f * s}, 0.07f * s),
                                 Capsule(c + V2{0.72f * s, -0.46f * s}, c + V2{0, 0.1f * s}, 0.07f * s));
        return Subtract(env, flap);
    }
    if (n == "more_games") {
        Shape g = RoundRect(c + V2{-0.42f * s, -0.42f * s}, {0.32f * s, 0.32f * s}, 0.1f * s);
        g = Unite(g, RoundRect(c + V2{0.42f * s, -0.42f * s}, {0.32f * s, 0.32f * s}, 0.1f * s));
        g = Unite(g, RoundRect(c + V2{-0.42f * s, 0.42f * s}, {0.32f * s, 0.32f * s}, 0.1f * s));
        return Unite(g, Circle(c + V2{0.42f * s, 0.42f * s}, 0.33f * s));
    }
    if (n == "rate") return Star(c, 5, 0.98f * s, 0.46f * s, 0.0f, 0.1f * s);
    if (n == "check")
        return Unite(Capsule(c + V2{-0.58f * s, 0.02f * s}, c + V2{-0.16f * s, 0.45f * s}, 0.17f * s),
                     Capsule(c + V2{-0.16f * s, 0.45f * s}, c + V2{0.62f * s, -0.48f * s}, 0.17f * s));
    // crown
    const Shape top = Polygon({c + V2{-0.8f * s, 0.42f * s}, c + V2{-0.9f * s, -0.42f * s}, c + V2{-0.42f * s, 0.0f},
                               c + V2{0, -0.62f * s}, c + V2{0.42f * s, 0.0f}, c + V2{0.9f * s, -0.42f * s}, c + V2{0.8f * s, 0.42f * s}},
                              0.04f * s);
    Shape crown = Unite(top, RoundRect(c + V2{0, 0.55f * s}, {0.82f * s, 0.16f * s}, 0.08f * s));
    // The balls sit slightly above the three points of the outline, -0.48 against -0.42 at the
    // sides, and overlap them so the crown stays one piece.
    for (V2 d : {V2{-0.9f, -0.48f}, V2{0, -0.7f}, V2{0.9f, -0.48f}}) crown = Unite(crown, Circle(c + d * s, 0.14f * s));
    return crown;
}

void MakeUiArt(const UiStyle& u, Output& out) {
    const std::string g = "Interface";
    struct B {
        // The sprite's name in the output; icon below is the name IconShape looks up, so the two
        // change separately.
        const char* name;
        const char* icon;
        Rgba color;
        const char* what;
    };
    // The buttons the game draws; a picture nobody shows is neither made nor shipped.
    const B buttons[] = {
        {"btn_home", "home", u.buttonBlue, "round button: back to the lobby"},
        {"btn_restart", "restart", u.buttonGreen, "round button: play again"},
        {"btn_play", "play", u.buttonGreen, "round button: play"},
        {"btn_sound_on", "sound_on", u.buttonBlue, "round button: sound effects on"},
        {"btn_sound_off", "sound_off", u.buttonGray, "round button: sound effects off"},
        {"btn_music_on", "music_on", u.buttonPurple, "round button: music on"},
        {"btn_music_off", "music_off", u.buttonGray, "round button: music off"},
        {"btn_settings", "settings", u.buttonPurple, "round button: settings cog"},
        {"btn_stats", "stats", u.buttonBlue, "round button: statistics bars"},
        {"btn_close", "close", u.buttonPink, "round button: close a panel"},
        {"btn_video", "video", u.buttonGreen, "round button: watch a video to continue"},
        {"btn_mail", "mail", u.buttonBlue, "round button: support mail"},
        {"btn_more_games", "more_games", u.buttonOrange, "round button: more games"},
        {"btn_rate", "rate", u.gold, "round button: rate the game"},
    };
    // The lobby's corner buttons are only ever drawn small.
    const int corner = Fernwick::Blocks::ArtSizes::Pixels(Fernwick::Blocks::ArtSizes::kLobbyCornerButton.x);
    for (const B& b : buttons) {
        // The names are C strings, so one side is made a std::string to compare the text and not
        // the pointers.
        const bool small = std::string(b.name) == "btn_settings" || std::string(b.name) == "btn_stats";
        out.Sprite(b.name, g, std::string(b.what) + (small ? ", 76 units in the lobby's corners at 2x" : ", 100 units at 2x"),
                   small ? Shrunk(RoundButton(b.color, b.icon), corner, corner) : RoundButton(b.color, b.icon));
    }
    out.Sprite("btn_wide_green", g, "wide pill button for a label, 320 x 115 units at 2x", WideButton(u.buttonGreen, ""));
    out.Sprite("btn_wide_blue", g, "wide pill button for a label", WideButton(u.buttonBlue, ""));
    out.Sprite("btn_wide_pink", g, "wide pill button for a label", WideButton(u.buttonPink, ""));
    out.Sprite("btn_continue", g, "wide green button with the video icon on the left; label to its right", WideButton(u.buttonGreen, "video"));
    // Only the glyphs the game shows alone (the others live inside their buttons).
    for (const char* icon : {"rotate", "crown"})
        out.Sprite(std::string("icon_") + icon, g, std::string("white glyph '") + icon + "' with a soft shadow, 64 units at 2x", IconOnly(icon));
    out.Sprite("panel_continue", g, "continue screen panel with a title ribbon, 480 x 560 units at 2x", Panel(u, 960, 1120, u.buttonGreen, true));
    out.Sprite("panel_end", g, "end screen panel with a title ribbon, 480 x 680 units at 2x", Panel(u, 960, 1360, u.panelHeader, true));
    out.Sprite("panel_settings", g, "settings panel with a title ribbon, 440 x 520 units at 2x", Panel(u, 880, 1040, u.buttonPurple, true));
    out.Sprite("panel_small", g, "small panel without ribbon (rate prompt, notes), 420 x 300 units at 2x", Panel(u, 840, 600, u.panelHeader, false));
    // One size serves both ring pictures, which keeps the coloured ring on its track after
    // shrinking.
    const int ring = Fernwick::Blocks::ArtSizes::Pixels(Fernwick::Blocks::ArtSizes::kCountdownRing.x);
    out.Sprite("countdown_ring_bg", g, "continue countdown: disc and ring track, drawn 170 units at 2x", Shrunk(CountdownRing(u, false), ring, ring));
    out.Sprite("countdown_ring_fill", g, "continue countdown: ring to fill radially, same frame", Shrunk(CountdownRing(u, true), ring, ring));
    out.Sprite("transition_cover", g, "scene transition cover, 540 x 960", TransitionCover(u));
}

void MakeLobbyArt(const UiStyle& u, const std::vector<Look>& looks, Output& out) {
    const std::string g = "Lobby";
    out.Sprite("lobby_background", g, "lobby background, 540 x 960", LobbyBackground(u, looks));
    // Cards are drawn at the five-card scale of a lobby with every mode.
    namespace Size = Fernwick::Blocks::ArtSizes;
    const int w = Size::Pixels(Size::kLobbyCard.x * Size::kLobbyFiveCardScale);
    const int h = Size::Pixels(Size::kLobbyCard.y * Size::kLobbyFiveCardScale);
    for (const Look& l : looks)
        out.Sprite("lobby_card_" + l.id, g, "lobby mode card for " + l.name + ", 240 x 280 units at the five-card scale, at 2x",
                   Shrunk(LobbyCard(u, l.accent), w, h));
    // This card's name and colour are written out here because it isn't taken from looks; a look
    // with the id bricksfall would give the same sprite name.
    out.Sprite("lobby_card_bricksfall", g, "lobby mode card for BricksFall", Shrunk(LobbyCard(u, u.buttonOrange), w, h));
}

}  // namespace Art
