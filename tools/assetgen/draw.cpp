// Drawing pieces shared by the looks, the UI and the effects.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "art.h"

namespace Art {

namespace {
// Builds the shapes and small drawings that the other picture files reuse. Some functions return a
// Shape, a distance function with bounds, and leave colour and shading to the caller; DrawFlower
// and DrawSparkle paint straight into an image. FlowerFromMotif turns the two words of a recipe
// motif into the FlowerSpec that DrawFlower needs. Sizes scale with the radius or half size passed
// in, except in CellBody, which is tied to the pixel size of the cell pictures.
constexpr float kPi = 3.14159265358979f;

// A pointed leaf or petal: the lens between two circles, from base to tip.
Shape Lens(V2 base, float angle, float length, float width) {
    const V2 dir = Polar(1.0f, angle);
    const V2 perp{-dir.y, dir.x};
    const V2 mid = base + dir * (length * 0.5f);
    const float h = width * 0.5f;
    // Radius of the circle that passes through base and tip and bulges by h. Length 20 and width
    // 10 give h = 5 and R = 12.5, with the centres 7.5 from the middle. A width of zero would
    // divide by zero.
    const float R = (length * length * 0.25f + h * h) / (2.0f * h);
    const V2 c1 = mid + perp * (R - h);
    const V2 c2 = mid - perp * (R - h);
    const float ext = std::max(length, width) * 0.5f + 2;
    // The larger of the two circle distances is negative just where both circles overlap, which is
    // the lens.
    return {[c1, c2, R](V2 p) { return std::max(Length(p - c1) - R, Length(p - c2) - R); },
            {mid.x - ext, mid.y - ext, mid.x + ext, mid.y + ext}};
}
}  // namespace

// Checks the two words strictly and throws a RecipeError naming the place, or "motif" when no
// place was given. The result keeps the default rotation and shadow flag, and callers may change
// its colours before drawing.
FlowerSpec FlowerFromMotif(const std::vector<std::string>& motif, Rgba base, Rgba light, const std::string& whereIn) {
    FlowerSpec f;
    const std::string where = whereIn.empty() ? std::string("motif") : whereIn;
    if (motif.size() != 2) throw RecipeError(where + ": expected '<petal count> <round|pointed|heart|thin>'");
    int n = 0;
    const std::string& w = motif[0];
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
    // Parsing must use up the whole word, so "5a" is refused although it starts with a number. The
    // range also protects DrawFlower, which divides by the count.
    if (ec != std::errc() || p != w.data() + w.size() || n < 3 || n > 16)
        throw RecipeError(where + ": petal count '" + w + "' must be a whole number from 3 to 16");
    f.petals = n;
    const std::string& s = motif[1];
    if (s == "round") f.style = PetalStyle::Round;
    else if (s == "pointed") f.style = PetalStyle::Pointed;
    else if (s == "heart") f.style = PetalStyle::Heart;
    else if (s == "thin") f.style = PetalStyle::Thin;
    else throw RecipeError(where + ": petal style '" + s + "' is not one of round, pointed, heart, thin");
    // Both petal colours start from the light tint; the inner one is moved further toward the cell
    // colour, so petals deepen toward the middle.
    f.petalOuter = Mix(light, base, 0.10f);
    f.petalInner = Mix(light, base, 0.42f);
    f.edge = WithAlpha(Darken(Saturate(base, 1.2f), 0.28f), 0.55f);
    f.centre = {1.0f, 0.86f, 0.38f, 1.0f};
    f.centreDark = {0.95f, 0.58f, 0.22f, 1.0f};
    f.shadowColor = WithAlpha(Darken(Saturate(base, 1.3f), 0.45f), 0.38f);
    return f;
}

// Paints from back to front: shadow, petals, crease and rim, then the centre, which covers the
// petal bases. The petals are evaluated as one shape, so overlapping ones do not darken each
// other.
void DrawFlower(Image& img, V2 c, float radius, const FlowerSpec& f) {
    const int n = f.petals;
    const float step = 2 * kPi / static_cast<float>(n);
    const float L = radius;
    // The width follows the angle between petals but is capped for low counts. Round petals reach
    // the cap of 0.95 L at 3 or 4 petals; with 5 the width is about 0.83 L.
    float W = std::min(L * 0.95f, step * L * 0.66f);
    if (f.style == PetalStyle::Pointed) W = std::min(L * 0.62f, step * L * 0.55f);
    if (f.style == PetalStyle::Thin) W = std::min(L * 0.34f, step * L * 0.62f);
    // One petal, repeated around the centre: a point only needs its two nearest petals.
    const float a0 = f.rotation - kPi / 2;
    // The base sits 0.06 L from the centre and the petal is 0.94 L long, so its tip lands at the
    // radius.
    const V2 base0 = c + Polar(L * 0.06f, a0);
    Shape proto;
    switch (f.style) {
        case PetalStyle::Pointed: proto = Lens(base0, a0, L * 0.94f, W); break;
        case PetalStyle::Thin:
        case PetalStyle::Round: proto = Petal(base0, a0, L * 0.94f, W); break;
        case PetalStyle::Heart: proto = Subtract(Petal(base0, a0, L * 0.94f, W), Circle(c + Polar(L * 1.0f, a0), W * 0.2f)); break;
    }
    // Turns the point back onto the one prototype petal and keeps the smaller distance. With 5
    // petals the step is 72 degrees, so a point at 100 degrees is tested at 28 and at -44. Whole
    // steps add up to a full turn, so the jump in atan2 does no harm.
    const Shape all{[d = proto.dist, c, a0, step](V2 p) {
                        const V2 q = p - c;
                        const float a = std::atan2(q.y, q.x) - a0;
                        const float k = std::floor(a / step);
                        float best = 1e30f;
                        for (float j : {k, k + 1.0f}) best = std::min(best, d(c + Rotate(q, -j * step)));
                        return best;
                    },
                    {c.x - L * 1.1f - 2, c.y - L * 1.1f - 2, c.x + L * 1.1f + 2, c.y + L * 1.1f + 2}};
    if (f.shadow) DropShadow(img, all, {0, radius * 0.07f}, std::max(1.0f, radius * 0.08f), f.shadowColor);
    Fill(img, all, Radial(c, L, f.petalInner, f.petalOuter));
    // Soft crease between petals and a light rim on their tips.
    Stroke(img, all, std::max(1.0f, radius * 0.045f), Solid(f.edge));
    InnerGlow(img, all, std::max(1.5f, radius * 0.12f), WithAlpha({1, 1, 1, 1}, 0.55f), {0, -1});
    const float cr = L * (f.style == PetalStyle::Thin ? 0.30f : 0.27f);
    const Shape centre = Circle(c, cr);
    DropShadow(img, centre, {0, cr * 0.12f}, std::max(1.0f, cr * 0.15f), WithAlpha(f.centreDark, 0.6f));
    Fill(img, centre, Radial(c + V2{-cr * 0.3f, -cr * 0.35f}, cr * 1.4f, f.centre, f.centreDark));
    // Below this size a dot would have a radius of about half a pixel. For all styles but Thin,
    // the flower's radius must exceed about 18.5.
    if (cr > 5) {
        // Stamen dots around the heart of the flower.
        for (int i = 0; i < 7; ++i) {
            const float a = static_cast<float>(i) * 2 * kPi / 7 + 0.3f;
            FillColor(img, Circle(c + Polar(cr * 0.55f, a), cr * 0.11f), WithAlpha(Darken(f.centreDark, 0.15f), 0.55f));
        }
    }
    FillColor(img, Circle(c + V2{-cr * 0.32f, -cr * 0.36f}, cr * 0.3f), WithAlpha({1, 1, 1, 1}, 0.7f));
}

// The smaller star is turned by 45 degrees to fill the gaps between the long rays. A glow of 0
// skips the halo.
void DrawSparkle(Image& img, V2 c, float size, Rgba color, float glow) {
    if (glow > 0) OuterGlow(img, Circle(c, size * 0.28f), size * 0.45f, WithAlpha(color, glow));
    FillColor(img, Star(c, 4, size, size * 0.2f, 0.0f), WithAlpha(color, 0.95f));
    FillColor(img, Star(c, 4, size * 0.5f, size * 0.12f, kPi / 4), WithAlpha(color, 0.7f));
    FillColor(img, Circle(c, size * 0.14f), {1, 1, 1, 1});
}

// The factors differ per cut to even out the apparent size. Any name not listed here falls through
// to the star, so misspelt names must be caught earlier.
Shape GemCut(const std::string& cut, V2 c, float s) {
    if (cut == "round") return Circle(c, s);
    if (cut == "square") return RoundRect(c, {s * 0.84f, s * 0.84f}, s * 0.14f);
    if (cut == "octagon") return RegularPolygon(c, 8, s * 1.02f, kPi / 8, s * 0.06f);
    if (cut == "hexagon") return RegularPolygon(c, 6, s * 1.05f, 0.0f, s * 0.06f);
    if (cut == "heart") return Heart(c + V2{0, s * 0.08f}, s * 1.3f);
    if (cut == "drop") return Drop(c + V2{0, s * 0.0f}, s * 1.25f);
    // A regular triangle reaches twice as far to its tip as to its opposite side, so the centre is
    // moved to make it look centred. SymbolShape turns its triangle half round and moves it the
    // other way.
    if (cut == "triangle") return RegularPolygon(c + V2{0, s * 0.22f}, 3, s * 1.2f, 0.0f, s * 0.1f);
    if (cut == "diamond") return Polygon({c + V2{0, -s * 1.12f}, c + V2{s * 0.8f, 0}, c + V2{0, s * 1.12f}, c + V2{-s * 0.8f, 0}}, s * 0.06f);
    return Star(c, 5, s * 1.18f, s * 0.52f, 0.0f, s * 0.06f);  // star
}

// Shares GemCut's fallback: an unknown name gives a star. With s = 17, as in Brick, the ring runs
// from about 7 to 14 px.
Shape SymbolShape(const std::string& sym, V2 c, float s) {
    if (sym == "dot") return Circle(c, s * 0.62f);
    if (sym == "ring") return Subtract(Circle(c, s * 0.82f), Circle(c, s * 0.42f));
    if (sym == "bar") return RoundRect(c, {s * 0.95f, s * 0.3f}, s * 0.3f);
    if (sym == "triangle") return RegularPolygon(c + V2{0, -s * 0.12f}, 3, s * 0.95f, kPi, s * 0.12f);
    if (sym == "diamond") return Polygon({c + V2{0, -s}, c + V2{s * 0.72f, 0}, c + V2{0, s}, c + V2{-s * 0.72f, 0}}, s * 0.08f);
    if (sym == "cross")
        return Unite(RoundRect(c, {s * 0.85f, s * 0.26f}, s * 0.2f), RoundRect(c, {s * 0.26f, s * 0.85f}, s * 0.2f));
    if (sym == "double") return Unite(Circle(c + V2{-s * 0.5f, 0}, s * 0.38f), Circle(c + V2{s * 0.5f, 0}, s * 0.38f));
    if (sym == "square") return RoundRect(c, {s * 0.62f, s * 0.62f}, s * 0.16f);
    return Star(c, 5, s * 1.0f, s * 0.45f, 0.0f, s * 0.06f);  // star
}

Shape TriangleDown(float x0, float y0, float x1, float y1, float round) {
    return Polygon({{x0, y0}, {x1, y0}, {(x0 + x1) * 0.5f, y1}}, round);
}

Shape CellBody(CellShape shape, float inset) {
    if (shape == CellShape::Square) {
        // With no inset the square covers x 6 to 122 and y 4 to 120. An inset of 10 gives a half
        // size of 48 and a corner radius of 15; the radius never drops below 2.
        const float half = 58.0f - inset;
        return RoundRect({64, 62}, {half, half}, std::max(2.0f, 21.0f - inset * 0.6f));
    }
    // Downward triangle: side 116 px, base on top, apex near the bottom.
    const float h = 116.0f * 0.8660254f;
    // Offsetting moves all three sides inward by the same distance, which scaling the corner
    // points about the picture's middle would not do.
    return Offset(TriangleDown(6, 5, 122, 5 + h, 10.0f), -inset);
}

}  // namespace Art
