// Pictures that change with the look: cells in every state, blooms and petals,
// boards, scene backgrounds, the tray, the rotation gauge and the lobby preview.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "game/blocks/rules/Modes.h"
#include "scenes/ArtSizes.h"

namespace Art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Rgba kWhite{1, 1, 1, 1};
// Index of the special colour. Its filled cells get extra sparkles, and MakeLookArt exports no
// cell sprite for it.
constexpr int kSpecial = 9;

// The height alone depends on the shape here. CellState and EmptyCell pair it with kCellPx as the
// width for squares and triangles alike.
int CellH(const Look& l) { return l.shape == CellShape::Square ? kCellPx : kTriHeightPx; }

// Where the motif sits: the middle of a square, the incentre of a triangle.
V2 MotifCentre(const Look& l) { return l.shape == CellShape::Square ? V2{64, 62} : V2{64, 39}; }

// The shadow takes its tint from the cell's own colour, not black: saturated, darkened, then made
// translucent. Call it before filling the body, which has to cover the shadow's inner part.
void CellShadow(Image& img, const Shape& body, Rgba base) {
    DropShadow(img, body, {0, 3}, 3.0f, WithAlpha(Darken(Saturate(base, 1.2f), 0.65f), 0.38f));
}

// Layers the soft body from back to front: shadow, vertical gradient, tinted glows, white glow,
// rim, sheen. The motif goes on afterwards, so a new layer added here stays underneath it. The
// dark and white glows use the opposite vertical offsets to those in EmptyCell, so this body reads
// as raised and that one as recessed.
void SoftCellBody(Image& img, const Look& l, const Shape& body, Rgba base) {
    const float h = static_cast<float>(CellH(l));
    CellShadow(img, body, base);
    Fill(img, body, Linear3({0, 4}, {0, h - 6}, Lighten(base, 0.32f), base, Darken(base, 0.05f)));
    InnerGlow(img, body, 4.0f, WithAlpha(Darken(Saturate(base, 1.25f), 0.3f), 0.85f));
    InnerGlow(img, body, 8.0f, WithAlpha(Darken(Saturate(base, 1.2f), 0.22f), 0.5f), {0, 1});
    InnerGlow(img, body, 6.0f, WithAlpha(kWhite, 0.85f), {0, -1});
    // A pale cell would melt into a pale board: a cool rim outlines it.
    if (Luma(base) > 0.85f) Stroke(img, Offset(body, -1.2f), 2.4f, Solid(WithAlpha({0.50f, 0.56f, 0.74f, 1}, 0.7f)));
    // A soft sheen over the upper part.
    const Shape sheen = Intersect(Ellipse({64, 24}, {48, 15}), Offset(body, -5));
    // The sheen ellipse spans y 9 to 39 and the gradient reaches zero alpha at 40, so it fades out
    // with no visible lower edge. Intersecting with the body shrunk by 5 px keeps it off the rim.
    Fill(img, sheen, Linear({0, 9}, {0, 40}, WithAlpha(kWhite, 0.38f), WithAlpha(kWhite, 0.0f)));
}

// Draws the colour's flower at the shape's motif centre. The radius comes from the caller because
// a triangle has less room: 35 px in a square, 23 px in a triangle.
void FlowerMotif(Image& img, const Look& l, int color, float radius) {
    const Rgba base = l.colors[static_cast<size_t>(color)];
    FlowerSpec f = FlowerFromMotif(l.motifs[static_cast<size_t>(color)], base, l.motifLight, l.name);
    if (Luma(base) > 0.85f) {
        // A white cell needs coloured petals to show them.
        f.petalOuter = kWhite;
        // These overrides must follow FlowerFromMotif, which fills the whole spec first. They use
        // the same 0.85 luma limit as the rim in SoftCellBody, so a cell that gets the cool rim
        // also gets the bluish petals.
        f.petalInner = {0.86f, 0.88f, 0.98f, 1};
        f.edge = WithAlpha({0.55f, 0.55f, 0.7f, 1}, 0.6f);
    }
    DrawFlower(img, MotifCentre(l), radius, f);
}

Image FlowerSquare(const Look& l, int color) {
    Image img(kCellPx, kCellPx);
    const Rgba base = l.colors[static_cast<size_t>(color)];
    SoftCellBody(img, l, CellBody(CellShape::Square, 0), base);
    FlowerMotif(img, l, color, 35.0f);
    // The sparkles sit in opposite corners and are drawn last, so the flower cannot cover them.
    if (color == kSpecial) {
        DrawSparkle(img, {28, 26}, 13, kWhite);
        DrawSparkle(img, {102, 98}, 9, kWhite);
    }
    return img;
}

Image FlowerTriangle(const Look& l, int color) {
    Image img(kTriWidthPx, kTriHeightPx);
    const Rgba base = l.colors[static_cast<size_t>(color)];
    SoftCellBody(img, l, CellBody(CellShape::Triangle, 0), base);
    FlowerMotif(img, l, color, 23.0f);
    // The triangle points down, so its room beside the flower is in the wide top corners.
    if (color == kSpecial) DrawSparkle(img, {30, 20}, 9, kWhite);
    return img;
}

// Builds a cut stone from flat facets around a square table, then sets a smaller gem on the table.
// The body is its own rounded rectangle, and the facet corners below repeat its box: centre 64, 62
// with half size 58 gives x 6 to 122 and y 4 to 120. Change one and the other has to follow.
Image JewelSquare(const Look& l, int color) {
    Image img(kCellPx, kCellPx);
    const Rgba base = l.colors[static_cast<size_t>(color)];
    const bool pale = Luma(base) > 0.8f;
    const Shape body = RoundRect({64, 62}, {58, 58}, 15);
    CellShadow(img, body, base);
    Fill(img, body, Linear({8, 4}, {120, 120}, Lighten(base, 0.25f), Darken(base, 0.35f)));
    // Four facets around the table, lit from the top left.
    const V2 o0{6, 4}, o1{122, 4}, o2{122, 120}, o3{6, 120};
    // The inner corners are the table's box: centre 64, 62 with half size 34 gives x 30 to 98 and
    // y 28 to 96. The facets therefore meet the table without a gap.
    const V2 i0{30, 28}, i1{98, 28}, i2{98, 96}, i3{30, 96};
    // Pale stones get weaker dark facets, or they would look grey. The bottom facet, for example,
    // darkens by 0.42 * 0.55 = 0.23 where a stronger colour gets 0.42.
    const float dk = pale ? 0.55f : 1.0f;
    // The facet polygons have sharp outer corners, so each is intersected with the body to keep
    // the rounded outline.
    FillColor(img, Intersect(Polygon({o0, o1, i1, i0}), body), Lighten(base, 0.42f));
    FillColor(img, Intersect(Polygon({o1, o2, i2, i1}), body), Darken(base, 0.16f * dk));
    FillColor(img, Intersect(Polygon({o3, i3, i2, o2}), body), Darken(base, 0.42f * dk));
    FillColor(img, Intersect(Polygon({o0, i0, i3, o3}), body), Lighten(base, 0.14f));
    // Thin light seams cover the four mitre lines where neighbouring facets meet. The table is
    // filled afterwards and hides their inner ends.
    for (const auto& [a, b] : {std::pair{o0, i0}, std::pair{o1, i1}, std::pair{o2, i2}, std::pair{o3, i3}})
        FillColor(img, Intersect(Capsule(a, b, 0.7f), body), WithAlpha(kWhite, 0.35f));
    const Shape table = RoundRect({64, 62}, {34, 34}, 5);
    Fill(img, table, Linear({30, 28}, {98, 96}, Lighten(base, 0.18f), Darken(base, 0.12f * dk)));
    Stroke(img, table, 1.0f, Solid(WithAlpha(kWhite, 0.4f)));
    // The stone's own cut tells the colours apart.
    const std::string& cut = l.motifs[static_cast<size_t>(color)][0];
    // For a jewel look the first string of the motif entry names a gem cut. BevelTriangle reads
    // the same slot as a symbol name, and the flower looks hand the entire entry to
    // FlowerFromMotif, so motif data must suit the look's motif kind.
    const Shape stone = GemCut(cut, {64, 62}, 22);
    DropShadow(img, stone, {0, 2}, 2.5f, WithAlpha(Darken(base, 0.7f), 0.6f));
    Fill(img, stone, Radial({56, 52}, 34, Lighten(base, 0.62f), Darken(base, 0.05f)));
    Bevel(img, stone, 5.0f, {-0.6f, -1.0f}, WithAlpha(kWhite, 0.85f), WithAlpha(Darken(base, 0.55f), 0.75f));
    Stroke(img, stone, 1.0f, Solid(WithAlpha(Darken(base, 0.5f), 0.6f)));
    // The tilted highlight is clipped to the stone, so a narrow cut does not let it spill onto the
    // table.
    FillColor(img, Intersect(Ellipse({57, 50}, {9, 5}, -0.5f), stone), WithAlpha(kWhite, 0.7f));
    // Gloss across the upper left and a bright rim.
    Fill(img, Intersect(Polygon({{0, 0}, {128, 0}, {0, 100}}), Offset(body, -3)),
         Linear({0, 0}, {60, 60}, WithAlpha(kWhite, 0.22f), WithAlpha(kWhite, 0.0f)));
    // The inset is half the stroke width (0.8 of 1.6). The other rims drawn here use a similar
    // inset to stay close to the outline.
    Stroke(img, Offset(body, -0.8f), 1.6f, Solid(WithAlpha(Lighten(base, 0.6f), 0.75f)));
    DrawSparkle(img, {32, 29}, 16, kWhite, 0.7f);
    if (color == kSpecial) DrawSparkle(img, {98, 94}, 11, kWhite, 0.6f);
    return img;
}

// Draws the bevelled triangle in two raised layers, the body and then a lighter chip shaped like
// the colour's symbol. Both are lit from above and slightly left, so their bevel directions should
// stay in step.
Image BevelTriangle(const Look& l, int color) {
    Image img(kTriWidthPx, kTriHeightPx);
    const Rgba base = l.colors[static_cast<size_t>(color)];
    const Shape body = CellBody(CellShape::Triangle, 0);
    CellShadow(img, body, base);
    Fill(img, body, Linear({0, 5}, {0, 104}, Lighten(base, 0.16f), Darken(base, 0.10f)));
    Bevel(img, body, 6.0f, {-0.35f, -1.0f}, WithAlpha(kWhite, 0.7f), WithAlpha(Darken(base, 0.45f), 0.75f));
    Stroke(img, body, 1.2f, Solid(WithAlpha(Darken(base, 0.4f), 0.55f)));
    // The band is clipped to the body shrunk by 8 px, which keeps it inside the 6 px bevel and
    // gives it slanted ends that follow the triangle.
    const Shape band = Intersect(Offset(body, -8), RoundRect({64, 16}, {60, 6}, 6));
    FillColor(img, band, WithAlpha(kWhite, 0.16f));
    // A small carved symbol: dark inside, lit on its lower edge.
    const std::string& sym = l.motifs[static_cast<size_t>(color)][0];
    // A raised light chip with the cell's own symbol, readable without the colour.
    const Shape s = SymbolShape(sym, MotifCentre(l) + V2{0, 1}, 17.0f);
    DropShadow(img, s, {0, 2}, 2.0f, WithAlpha(Darken(base, 0.6f), 0.55f));
    // The symbol is centred at y 39 + 1 = 40 with radius 17, so it covers about 23 to 57. The
    // gradient runs from 22 to 58 and so uses its full range on the chip.
    Fill(img, s, Linear({0, 22}, {0, 58}, Lighten(base, 0.75f), Lighten(base, 0.35f)));
    Bevel(img, s, 2.5f, {-0.3f, -1.0f}, WithAlpha(kWhite, 0.8f), WithAlpha(Darken(base, 0.35f), 0.6f));
    if (color == kSpecial) DrawSparkle(img, {30, 20}, 9, kWhite);
    return img;
}

// Draws a translucent overlay for one state, at the size of the empty cell. Any string other than
// "preview", "highlight" or "line" falls through to the hint, so a new state needs its own branch
// before the last one.
Image CellState(const Look& l, const std::string& state) {
    Image img(kCellPx, CellH(l));
    const Shape body = CellBody(l.shape, 1.0f);
    if (state == "preview") {
        FillColor(img, body, WithAlpha(kWhite, 0.32f));
        Stroke(img, Offset(body, -2.0f), 3.0f, Solid(WithAlpha(kWhite, 0.85f)));
    } else if (state == "highlight") {
        FillColor(img, body, WithAlpha(l.highlight, 0.22f));
        InnerGlow(img, body, 16.0f, WithAlpha(l.highlight, 0.75f));
        Stroke(img, Offset(body, -2.0f), 3.0f, Solid(WithAlpha(l.highlight, 0.95f)));
    } else if (state == "line") {
        FillColor(img, body, WithAlpha(l.lineHighlight, 0.2f));
        InnerGlow(img, body, 18.0f, WithAlpha(Lighten(l.lineHighlight, 0.3f), 0.9f));
        Stroke(img, Offset(body, -2.0f), 3.5f, Solid(WithAlpha(Lighten(l.lineHighlight, 0.6f), 1.0f)));
        const bool sq = l.shape == CellShape::Square;
        // A square gets its sparkles in opposite corners. In the triangle both stay near the top
        // edge, because its lower corners are missing.
        DrawSparkle(img, sq ? V2{30, 28} : V2{28, 18}, 10, kWhite, 0.5f);
        DrawSparkle(img, sq ? V2{100, 96} : V2{100, 18}, 7, kWhite, 0.5f);
    } else {  // hint: a dashed outline with the turn arrows
        FillColor(img, body, WithAlpha(l.hint, 0.16f));
        const V2 c = MotifCentre(l);
        // Dashes measured along the outline, a whole number of them around it.
        const std::vector<V2> outline = l.shape == CellShape::Square
            ? std::vector<V2>{{10, 8}, {118, 8}, {118, 116}, {10, 116}}
            : std::vector<V2>{{14, 9}, {114, 9}, {64, 96}};
        // The length includes the closing edge through the modulo index. For the square it is 4 *
        // 108 = 432 px, for the triangle about 301 px.
        float perimeter = 0.0f;
        for (size_t i = 0; i < outline.size(); ++i) perimeter += Length(outline[(i + 1) % outline.size()] - outline[i]);
        // Dividing by a whole number leaves no broken dash where the outline closes. The square
        // gets 432 / 16 = 27 px per period, or exactly four periods per side. The triangle gets
        // about 25 px, close to four per side, so its corners fall at nearly the same phase too.
        const float period = perimeter / (l.shape == CellShape::Square ? 16.0f : 12.0f);
        // Turns a pixel into a distance along the outline: it finds the nearest edge, projects the
        // point on it and adds the lengths of the edges before it. The outline is captured by
        // value, so the shader does not depend on the local vector. The shader picks the alpha,
        // while the Stroke call decides where pixels are painted.
        const Shader dashes = [outline, period, col = l.hint](V2 p, float) {
            float best = 1e30f;
            float along = 0.0f;
            float run = 0.0f;
            for (size_t i = 0; i < outline.size(); ++i) {
                const V2 a = outline[i];
                const V2 e = outline[(i + 1) % outline.size()] - a;
                const float len = Length(e);
                // Clamping to the edge's ends makes a point beyond a corner measure to the corner
                // itself. The division needs edges of non-zero length, so no outline point may
                // repeat its neighbour.
                const float t = std::clamp(Dot(p - a, e) / (len * len), 0.0f, 1.0f);
                const float d = Length(p - (a + e * t));
                // The strict comparison lets the earlier edge win a tie, as at a corner shared by
                // two edges.
                if (d < best) {
                    best = d;
                    along = run + t * len;
                }
                run += len;
            }
            // Centre each dash on a corner so the corners read as corners.
            const float u = std::fmod(along + period * 0.3f, period);
            // A dash fills 0.6 of the period and the shift above is half of that. With a 27 px
            // period a square's corner lands at 8.1 within a dash of 16.2, so the dash reaches 8.1
            // px along both sides.
            return WithAlpha(col, u < period * 0.6f ? 0.95f : 0.0f);
        };
        Stroke(img, Offset(body, -3.0f), 3.5f, dashes);
        DrawRotateIcon(img, c, l.shape == CellShape::Square ? 22.0f : 15.0f, WithAlpha(l.hint, 0.95f));
    }
    return img;
}

// Wooden grain for the flower board: a few soft stripes bent by noise.
Shader WoodShader(Rgba base, Rgba line, float top, float bottom) {
    return [=](V2 p, float) {
        // Top and bottom must differ, since their difference is the divisor. Points outside the
        // range keep the end colours.
        const float t = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f);
        Rgba c = Mix(Lighten(base, 0.12f), Darken(base, 0.05f), t);
        // The noise varies much more slowly along x (0.004) than along y (0.03), which stretches
        // the distortion into long, mostly horizontal grain.
        const float n = ValueNoise(p.x * 0.004f, p.y * 0.03f, 7) * 3.0f;
        // The wave is mapped to 0 to 1. Before bending, stripes repeat every 2 * pi / 0.045, or
        // about 140 px.
        const float g = 0.5f + 0.5f * std::sin(p.y * 0.045f + n * 2.2f);
        // Squaring narrows the dark stripes and leaves wider light gaps. The line colour never
        // exceeds a 0.55 share.
        return Mix(c, line, g * g * 0.55f);
    };
}

std::vector<V2> HexPoints(V2 c, float side) {
    // Flat top and bottom, like the board's rows of triangles.
    std::vector<V2> pts;
    // In a regular hexagon the distance from centre to corner equals the side, so side serves as
    // the radius. Starting at angle 0 puts corners at the far right and far left, which gives the
    // flat top and bottom.
    for (int i = 0; i < 6; ++i) pts.push_back(c + Polar(side, static_cast<float>(i) * kPi / 3.0f));
    return pts;
}

// Draws two leaves from one point, turned 0.45 radians to either side of the angle. Each leaf is
// the overlap of two equal circles whose arcs cross at its base and tip.
void DrawLeafPair(Image& img, V2 at, float angle, float size, const Look& l) {
    for (float side : {-0.45f, 0.45f}) {
        const float a = angle + side;
        const V2 dir = Polar(1.0f, a);
        const V2 mid = at + dir * (size * 0.5f);
        const V2 perp{-dir.y, dir.x};
        const float h = size * 0.2f;
        // This is the radius of an arc with chord size and bulge h. For size 70, h is 14 and R is
        // (1225 + 196) / 28 = 50.75. Each centre then lies R - h = 36.75 off the axis, and the
        // leaf is 28 px across at its middle.
        const float R = (size * size * 0.25f + h * h) / (2 * h);
        const V2 c1 = mid + perp * (R - h);
        const V2 c2 = mid - perp * (R - h);
        // The larger of the two circle distances is negative only inside both, which gives the
        // overlap. The box reaches a full size from the middle, twice the leaf's half length.
        const Shape leaf{[c1, c2, R](V2 p) { return std::max(Length(p - c1) - R, Length(p - c2) - R); },
                         {mid.x - size, mid.y - size, mid.x + size, mid.y + size}};
        DropShadow(img, leaf, {0, 4}, 4, WithAlpha(Darken(l.accentDark, 0.4f), 0.35f));
        Fill(img, leaf, Linear(at, at + dir * size, Lighten(l.accent, 0.1f), l.accentDark));
        FillColor(img, Intersect(Capsule(at, at + dir * (size * 0.85f), 1.2f), leaf), WithAlpha(Lighten(l.accent, 0.5f), 0.8f));
    }
}

}  // namespace

// Weighted brightness of a colour; the weights add up to 1, so white gives 1. For example 0.9,
// 0.9, 0.8 gives about 0.89 and counts as pale at the 0.85 limit. The helpers above call it before
// this definition, so its declaration has to come from an included header.
float Luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Picks the drawing routine by motif. Only the flower branch looks at the shape: a jewel cell is
// always square and a bevel cell always triangular, so the look's shape must agree or the cells
// will not match its empty cell and overlays.
Image FilledCell(const Look& l, int color) {
    switch (l.motif) {
        case MotifKind::Flower: return l.shape == CellShape::Square ? FlowerSquare(l, color) : FlowerTriangle(l, color);
        case MotifKind::Jewel: return JewelSquare(l, color);
        case MotifKind::Bevel: return BevelTriangle(l, color);
    }
    // Reached only when the motif holds a value outside the three cases; the caller then gets a
    // default image.
    return {};
}

Image EmptyCell(const Look& l) {
    Image img(kCellPx, CellH(l));
    const Shape body = CellBody(l.shape, 1.0f);
    const float h = static_cast<float>(CellH(l));
    const Rgba e = l.emptyFill;
    Fill(img, body, Linear({0, 0}, {0, h}, Darken(e, 0.07f), Lighten(e, 0.04f)));
    // The dark glow is offset one way and the light glow below the other way, the reverse of a
    // filled cell. With the gradient that starts darker at the top, this makes the cell look
    // sunken.
    InnerGlow(img, body, 10.0f, WithAlpha(Darken(e, 0.55f), 0.42f), {0, -1});
    InnerGlow(img, body, 3.0f, WithAlpha(Darken(e, 0.4f), 0.35f));
    InnerGlow(img, body, 3.5f, WithAlpha(kWhite, 0.32f), {0, 1});
    if (l.motif == MotifKind::Jewel) Stroke(img, Offset(body, -1.0f), 1.5f, Solid(WithAlpha(l.boardLine, 0.35f)));
    return img;
}

// Scales the icon by 1.25 over the given radius, so callers' sizes are smaller than the one passed
// to IconShape. The hint overlay and the gauge share it.
void DrawRotateIcon(Image& img, V2 c, float r, Rgba col) { FillColor(img, IconShape("rotate", c, r * 1.25f), col); }

// Builds the board in one of three ways: the jewel square and the wooden square return early, and
// the hexagon code follows. The field sizes here are tied to the 124 px cell pitch that
// PreviewImage uses.
Image BoardImage(const Look& l) {
    if (l.shape == CellShape::Square) {
        // 540 x 540 units at 2x: a 520-unit frame around the 496-unit field of 8 x 8 cells.
        Image img(1080, 1080);
        const V2 c{540, 540};
        // RoundRect takes half sizes: 520 makes a frame of 1040 px and leaves 20 px on each side
        // for the shadow and glow. The field's 498 is 2 px more than half of 8 * 124 = 992.
        const Shape body = RoundRect(c, {520, 520}, 56);
        const Shape field = RoundRect(c, {498, 498}, 36);
        if (l.motif == MotifKind::Jewel) {
            DropShadow(img, body, {0, 10}, 14, {0.02f, 0.0f, 0.08f, 0.55f});
            OuterGlow(img, body, 16, WithAlpha(l.boardRim, 0.45f));
            Fill(img, body, Linear({0, 20}, {0, 1060}, Lighten(l.boardFill, 0.08f), Darken(l.boardFill, 0.15f)));
            FillColor(img, field, WithAlpha(Darken(l.boardFill, 0.35f), 0.55f));
            // Faint glowing grid along the cell edges.
            Image grid(1080, 1080);
            // Nine lines bound eight cells. The positions run from 540 - 496 = 44 to 44 + 8 * 124
            // = 1036, and the same value serves as x and y because the board is square.
            for (int i = 0; i <= 8; ++i) {
                const float x = 540 - 496 + static_cast<float>(i) * 124;
                FillColor(grid, Capsule({x, 48}, {x, 1032}, 1.6f), WithAlpha(l.boardLine, 0.55f));
                FillColor(grid, Capsule({48, x}, {1032, x}, 1.6f), WithAlpha(l.boardLine, 0.55f));
            }
            // The grid is drawn on its own layer so that the blur touches nothing but the lines.
            // The blurred copy goes down first and the sharp one over it, which gives a thin line
            // with a halo.
            Image glow = grid;
            BoxBlur(glow, 7);
            Composite(img, glow, 0, 0, 0.9f);
            Composite(img, grid, 0, 0, 0.6f);
            ClipTo(img, Unite(Offset(body, 40), body));
            Stroke(img, Offset(body, -2), 4, Solid(WithAlpha(Lighten(l.boardRim, 0.3f), 0.95f)));
            InnerGlow(img, body, 30, WithAlpha(l.boardRim, 0.35f));
            Fill(img, Intersect(Polygon({{20, 20}, {1060, 20}, {20, 700}}), Offset(body, -6)),
                 Linear({20, 20}, {400, 400}, WithAlpha(kWhite, 0.10f), WithAlpha(kWhite, 0.0f)));
            return img;
        }
        DropShadow(img, body, {0, 10}, 12, WithAlpha(Darken(l.boardRim, 0.6f), 0.45f));
        Fill(img, body, WoodShader(l.boardFill, l.boardLine, 20, 1060));
        InnerGlow(img, body, 14, WithAlpha(Darken(l.boardRim, 0.1f), 0.8f));
        InnerGlow(img, body, 10, WithAlpha(kWhite, 0.6f), {0, -1});
        Fill(img, field, Linear({0, 40}, {0, 1040}, Darken(l.emptyFill, 0.08f), Darken(l.emptyFill, 0.02f)));
        // The field repeats the empty cell's pattern of a dark glow one way and a light glow the
        // other, so it looks sunk into the raised frame.
        InnerGlow(img, field, 16, WithAlpha(Darken(l.boardRim, 0.35f), 0.55f), {0, -1});
        InnerGlow(img, field, 5, WithAlpha(kWhite, 0.45f), {0, 1});
        // Little flowers in the frame's corners.
        FlowerSpec f = FlowerFromMotif({"5", "round"}, l.colors[4], kWhite, "board");
        // The field's square corner would be at 540 - 498 = 42, so a flower centred at 44 covers
        // the place where frame and field corners meet.
        for (V2 p : {V2{44, 44}, V2{1036, 44}, V2{44, 1036}, V2{1036, 1036}}) DrawFlower(img, p, 17, f);
        return img;
    }
    // Hexagon: 8 rows of triangles 62 x 53.5 units, a field of side 248 units.
    const bool leaves = l.motif == MotifKind::Flower;
    // The leaves need the larger canvas. Their tips lie 536 + 70 * cos(0.45), about 599 px, from
    // the centre, just inside the 600 px half width. Making the leaves longer means widening the
    // image as well.
    const int W = leaves ? 1200 : 1100;
    const int H = leaves ? 1080 : 980;
    Image img(W, H);
    const V2 c{W * 0.5f, H * 0.5f};
    // Equals 248 units at 2x. The half height is 496 * 0.866, about 430 px, which holds four rows
    // of triangles.
    const float side = 496.0f;  // px at 2x
    const Shape field = Polygon(HexPoints(c, side + 6), 10);
    const Shape body = Polygon(HexPoints(c, side + 36), 30);
    if (leaves) {
        // The leaves go on before the frame and its shadow, so the frame overlaps their bases and
        // they seem to grow from behind it.
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * kPi / 3.0f;
            DrawLeafPair(img, c + Polar(side + 40, a), a, 70, l);
        }
    }
    DropShadow(img, body, {0, 10}, 12, WithAlpha(Darken(l.boardRim, 0.6f), 0.45f));
    Fill(img, body, Linear({0, c.y - 460}, {0, c.y + 460}, Lighten(l.boardFill, 0.12f), Darken(l.boardFill, 0.06f)));
    InnerGlow(img, body, 12, WithAlpha(Darken(l.boardRim, 0.05f), 0.85f));
    InnerGlow(img, body, 9, WithAlpha(kWhite, 0.65f), {0, -1});
    Fill(img, field, Linear({0, c.y - 430}, {0, c.y + 430}, Darken(l.emptyFill, 0.06f), l.emptyFill));
    InnerGlow(img, field, 14, WithAlpha(Darken(l.boardRim, 0.4f), 0.5f), {0, -1});
    InnerGlow(img, field, 5, WithAlpha(kWhite, 0.5f), {0, 1});
    if (leaves) {
        for (int i = 0; i < 6; ++i) {
            // The index runs 0, 2, 4, 0, 2, 4, so opposite corners share a colour.
            FlowerSpec f = FlowerFromMotif({"5", "round"}, l.colors[static_cast<size_t>((i * 2) % 6)], kWhite, "board");
            // A distance of side + 16 centres the flower on the frame's rim, between the field's
            // corner at side + 6 and the body's corner at side + 36, before rounding.
            DrawFlower(img, c + Polar(side + 16, static_cast<float>(i) * kPi / 3.0f), 19, f);
        }
    }
    return img;
}

namespace {

Image Background(const Look& l) {
    Image img(540, 960);
    // Reaches past the 540 x 960 image on all sides, so no soft shape edge shows at the border.
    const Shape all = RoundRect({270, 480}, {300, 520}, 0);
    Fill(img, all, Linear({0, 0}, {0, 960}, l.bgTop, l.bgBottom));
    // The seed depends on nothing but the length of the id, so a look gets the same picture on
    // each run. Changing that length moves the scattered items.
    int seed = static_cast<int>(l.id.size()) * 31;
    // Each call advances the seed, so a value depends on how many calls came before it. Adding or
    // removing a call shifts everything drawn later in that branch.
    auto rnd = [&seed](float lo, float hi) {
        ++seed;
        return lo + (hi - lo) * Hash(seed, seed * 7, 99);
    };
    if (l.motif == MotifKind::Jewel) {
        // The clouds of colour are blurred on a separate layer and then laid over the gradient,
        // which itself stays unblurred.
        Image neb(540, 960);
        FillColor(neb, Circle({120, 260}, 180), WithAlpha(l.bgAccent, 0.30f));
        FillColor(neb, Circle({440, 700}, 220), WithAlpha(HueShift(l.bgAccent, 40), 0.26f));
        FillColor(neb, Circle({380, 120}, 120), WithAlpha(HueShift(l.bgAccent, -40), 0.2f));
        BoxBlur(neb, 60);
        Composite(img, neb, 0, 0);
        for (int i = 0; i < 110; ++i) {
            const V2 p{rnd(0, 540), rnd(0, 960)};
            FillColor(img, Circle(p, rnd(0.6f, 1.7f)), WithAlpha(kWhite, rnd(0.25f, 0.85f)));
        }
        for (int i = 0; i < 9; ++i) DrawSparkle(img, {rnd(20, 520), rnd(20, 940)}, rnd(6, 13), kWhite, 0.4f);
    } else if (l.motif == MotifKind::Bevel) {
        // Large faint triangles, like the board's, drifting over the gradient.
        const float tw = 120;
        const float th = tw * 0.866f;
        for (int r = -1; r < 12; ++r)
            for (int c = -1; c < 10; ++c) {
                const float x = static_cast<float>(c) * tw * 0.5f;
                const float y = static_cast<float>(r) * th;
                // Tests for non-zero because r and c start at -1 and the remainder can be
                // negative: r = -1, c = 0 gives -1, which a test for 1 would miss.
                const bool up = (r + c) % 2 != 0;
                const float a = Hash(r, c, 5);
                // The hash both chooses and shades a triangle. Those below 0.55 are dropped, and
                // the rest get more opaque as it rises: 0.05 at 0.55, and 0.14 at 1.
                if (a < 0.55f) continue;
                std::vector<V2> pts = up ? std::vector<V2>{{x, y + th}, {x + tw, y + th}, {x + tw * 0.5f, y}}
                                         : std::vector<V2>{{x, y}, {x + tw, y}, {x + tw * 0.5f, y + th}};
                FillColor(img, Offset(Polygon(pts, 6), -3), WithAlpha(kWhite, 0.05f + 0.09f * (a - 0.55f) / 0.45f));
            }
        Image glow(540, 960);
        FillColor(glow, Circle({100, 120}, 150), WithAlpha(kWhite, 0.35f));
        BoxBlur(glow, 50);
        Composite(img, glow, 0, 0);
    } else if (l.shape == CellShape::Square) {
        Image bokeh(540, 960);
        for (int i = 0; i < 16; ++i)
            FillColor(bokeh, Circle({rnd(0, 540), rnd(0, 960)}, rnd(18, 60)), WithAlpha(l.bgAccent, rnd(0.10f, 0.25f)));
        BoxBlur(bokeh, 6);
        Composite(img, bokeh, 0, 0);
        // Flowers apart from each other and out of the band under the score and the
        // best, where one would read as a stray part of the bar.
        std::vector<V2> placed;
        // Captures the list by reference, so each check sees the flowers placed so far. A spot
        // fails inside the top band or within 90 px of another flower.
        auto freeSpot = [&placed](V2 p) {
            if (p.y < 160 && p.x > 130 && p.x < 410) return false;
            for (const V2& q : placed)
                if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < 90.0f * 90.0f) return false;
            return true;
        };
        for (int i = 0; i < 12; ++i) {
            V2 at{rnd(10, 530), rnd(10, 950)};
            // Draws a new spot up to 40 times. If the last one is still taken, the flower is
            // skipped, so the picture may hold fewer than 12 and the loop always ends.
            for (int tries = 0; tries < 40 && !freeSpot(at); ++tries) at = {rnd(10, 530), rnd(10, 950)};
            if (!freeSpot(at)) continue;
            placed.push_back(at);
            FlowerSpec f = FlowerFromMotif({"5", "round"}, l.bgBottom, kWhite, "background");
            // The motif supplies the petal form, and these lines replace its colours with
            // translucent ones to keep the flowers behind the game in weight.
            f.petalInner = WithAlpha(kWhite, 0.35f);
            f.petalOuter = WithAlpha(kWhite, 0.5f);
            f.edge = WithAlpha(kWhite, 0.0f);
            f.centre = WithAlpha(l.colors[3], 0.6f);
            f.centreDark = WithAlpha(l.colors[5], 0.6f);
            f.shadow = false;
            f.rotation = rnd(0, 6);
            DrawFlower(img, at, rnd(12, 26), f);
        }
    } else {
        // Sky with clouds above, a meadow of soft hills below.
        Image clouds(540, 960);
        for (int i = 0; i < 4; ++i) {
            const V2 p{rnd(40, 500), rnd(60, 300)};
            const float s = rnd(30, 50);
            // Five circles form a cloud, the odd ones larger and raised. With s = 40, k = 0 sits
            // at -64, 12 with radius 28, k = 1 at -32, -6 with radius 36, and k = 2 at 0, 0 with
            // radius 28.
            for (int k = 0; k < 5; ++k)
                FillColor(clouds, Circle(p + V2{(static_cast<float>(k) - 2) * s * 0.8f, -std::fabs(static_cast<float>(k) - 2) * -s * 0.15f - (k % 2) * s * 0.3f}, s * (k % 2 ? 0.9f : 0.7f)),
                          WithAlpha(kWhite, 0.75f));
        }
        BoxBlur(clouds, 5);
        Composite(img, clouds, 0, 0);
        // Both ellipses are centred below the 960 px edge, so only their tops show as hills,
        // starting at y 780 and 810. The second overlaps the first and is darker.
        FillColor(img, Ellipse({120, 1010}, {360, 230}), WithAlpha(Darken(l.bgBottom, 0.08f), 0.9f));
        FillColor(img, Ellipse({470, 1040}, {330, 230}), WithAlpha(Darken(l.bgBottom, 0.16f), 0.9f));
        for (int i = 0; i < 26; ++i) {
            const V2 p{rnd(0, 540), rnd(830, 955)};
            FlowerSpec f = FlowerFromMotif({"5", "round"}, l.colors[static_cast<size_t>(i % 6)], kWhite, "background");
            f.shadow = false;
            DrawFlower(img, p, rnd(5, 9), f);
        }
    }
    return img;
}

Image TraySlot(const Look& l) {
    Image img(300, 300);
    const Shape s = RoundRect({150, 148}, {138, 138}, 36);
    if (l.motif == MotifKind::Jewel) {
        FillColor(img, s, WithAlpha(Darken(l.boardFill, 0.2f), 0.55f));
        Stroke(img, Offset(s, -1.5f), 3, Solid(WithAlpha(l.boardLine, 0.6f)));
        InnerGlow(img, s, 20, WithAlpha(l.boardLine, 0.25f));
    } else {
        FillColor(img, s, WithAlpha(kWhite, 0.38f));
        InnerGlow(img, s, 14, WithAlpha(Darken(l.boardRim, 0.2f), 0.25f), {0, -1});
        InnerGlow(img, s, 4, WithAlpha(kWhite, 0.7f), {0, 1});
        Stroke(img, Offset(s, -1.0f), 2, Solid(WithAlpha(kWhite, 0.7f)));
    }
    return img;
}

Image Tray(const Look& l) {
    Image img(1080, 340);
    const Shape s = RoundRect({540, 166}, {520, 150}, 50);
    // Jewel looks have dark boards, so the tray takes the board's own colours there; the other
    // looks get a pale, mostly white strip.
    const bool dark = l.motif == MotifKind::Jewel;
    DropShadow(img, s, {0, 6}, 10, WithAlpha(Darken(dark ? l.bgBottom : l.boardRim, 0.6f), 0.3f));
    FillColor(img, s, dark ? WithAlpha(Darken(l.boardFill, 0.1f), 0.75f) : WithAlpha(Lighten(l.boardFill, 0.55f), 0.72f));
    InnerGlow(img, s, 8, WithAlpha(kWhite, dark ? 0.25f : 0.7f), {0, -1});
    Stroke(img, Offset(s, -1.5f), 3, Solid(WithAlpha(dark ? l.boardRim : kWhite, 0.8f)));
    return img;
}

}  // namespace

Image TopBarImage(const Look& l) {
    Image img(1080, 200);
    // The bar is larger than the image at the top and sides: it spans x -20 to 1100 and y -20 to
    // 180. Its top corners fall outside, and the last 20 px below are left for the shadow.
    const Shape s = RoundRect({540, 80}, {560, 100}, 48);
    const bool dark = l.motif == MotifKind::Jewel;
    DropShadow(img, s, {0, 6}, 10, {0, 0, 0, dark ? 0.45f : 0.18f});
    Fill(img, s, Linear({0, 0}, {0, 180}, WithAlpha(dark ? Darken(l.bgTop, 0.3f) : Lighten(l.accent, 0.15f), 0.92f),
                        WithAlpha(dark ? l.accentDark : l.accent, 0.92f)));
    InnerGlow(img, s, 6, WithAlpha(kWhite, 0.45f), {0, 1});
    return img;
}

namespace {

// Draws either the gauge's background or the ring that fills over it. Both use the same canvas,
// centre and ring shape, so the two sprites line up when placed at the same spot; change the
// geometry for both together.
Image GaugeRing(const Look& l, bool fill) {
    Image img(240, 240);
    const V2 c{120, 118};
    const Shape ring = Subtract(Circle(c, 108), Circle(c, 80));
    if (!fill) {
        const Shape disc = Circle(c, 112);
        DropShadow(img, disc, {0, 5}, 6, {0, 0, 0, 0.3f});
        Fill(img, disc, Linear({0, 8}, {0, 230}, Lighten(l.accent, 0.5f), Lighten(l.accent, 0.15f)));
        InnerGlow(img, disc, 6, WithAlpha(kWhite, 0.8f), {0, -1});
        FillColor(img, ring, WithAlpha(Darken(l.accentDark, 0.25f), 0.55f));
        InnerGlow(img, ring, 8, WithAlpha({0, 0, 0, 1}, 0.25f), {0, 1});
        // Radius 76 leaves a 4 px gap inside the ring's inner edge at 80.
        const Shape inner = Circle(c, 76);
        Fill(img, inner, Linear({0, 40}, {0, 200}, Lighten(l.accent, 0.7f), Lighten(l.accent, 0.35f)));
        InnerGlow(img, inner, 6, WithAlpha(Darken(l.accentDark, 0.2f), 0.4f), {0, -1});
        DrawRotateIcon(img, c + V2{0, -40}, 14, WithAlpha(l.accentDark, 0.55f));
    } else {
        Fill(img, ring, Linear({0, 10}, {0, 230}, Lighten(l.lineHighlight, 0.3f), Mix(l.lineHighlight, l.accent, 0.5f)));
        InnerGlow(img, ring, 6, WithAlpha(kWhite, 0.7f), {0, -1});
        InnerGlow(img, ring, 6, WithAlpha(Darken(l.accentDark, 0.2f), 0.4f), {0, 1});
    }
    return img;
}

Image GaugeReady(const Look& l) {
    Image img(280, 280);
    const V2 c{140, 140};
    // The glow's ring runs from 100 to 118, a little outside the gauge's 80 to 108. The canvas is
    // 280 px instead of 240 to give the glow and sparkles room.
    OuterGlow(img, Subtract(Circle(c, 118), Circle(c, 100)), 14, WithAlpha(Lighten(l.lineHighlight, 0.3f), 0.9f));
    for (int i = 0; i < 6; ++i) DrawSparkle(img, c + Polar(118, static_cast<float>(i) * kPi / 3 - kPi / 2), 14, kWhite, 0.5f);
    return img;
}

// Two copies of the colour's flower are stacked: a darker one of radius 112 behind and a lighter
// one of radius 80 in front.
Image Bloom(const Look& l, int color) {
    // Drawn at twice its shown size: the game halves it.
    Image img(256, 256);
    const V2 c{128, 128};
    const Rgba base = Saturate(l.colors[static_cast<size_t>(color)], 1.15f);
    FlowerSpec back = FlowerFromMotif(l.motifs[static_cast<size_t>(color)], base, kWhite, l.name);
    const int n = std::min(back.petals, 8);
    // Petal counts are held between 5 and 8, so a motif with 12 petals blooms with 8 and one with
    // 3 blooms with 5.
    back.petals = std::max(5, n);
    back.style = back.style == PetalStyle::Thin ? PetalStyle::Pointed : back.style;
    back.petalInner = Darken(base, 0.1f);
    back.petalOuter = Lighten(base, 0.2f);
    back.edge = WithAlpha(Darken(base, 0.35f), 0.6f);
    // Turns the back flower by half a petal step, 36 degrees for five petals, so its petals show
    // between those of the front one. It must come after the petal count is settled.
    back.rotation = kPi / static_cast<float>(back.petals);
    back.shadowColor = WithAlpha(Darken(base, 0.6f), 0.35f);
    DrawFlower(img, c, 112, back);
    // The front copies the finished back spec, so settings made above this line apply to both
    // flowers.
    FlowerSpec front = back;
    front.rotation = 0;
    front.petalInner = Lighten(base, 0.15f);
    front.petalOuter = Lighten(base, 0.7f);
    DrawFlower(img, c, 80, front);
    return img;
}

Image PetalParticle(Rgba base) {
    Image img(32, 32);
    // The petal starts at 16, 29 and points up, as y grows downwards. With a length of 26 its tip
    // is at y 3, where the gradient below also ends.
    const Shape p = Petal({16, 29}, -kPi / 2, 26, 18);
    DropShadow(img, p, {0, 1}, 1, WithAlpha(Darken(base, 0.5f), 0.3f));
    Fill(img, p, Linear({16, 28}, {16, 3}, Darken(Saturate(base, 1.2f), 0.05f), Lighten(base, 0.6f)));
    FillColor(img, Intersect(Capsule({16, 26}, {16, 9}, 0.7f), p), WithAlpha(Darken(base, 0.25f), 0.45f));
    InnerGlow(img, p, 3, WithAlpha(kWhite, 0.6f), {-1, -1});
    return img;
}

}  // namespace

// Composes a small board from pictures already made. The cells must be in colour order with at
// least nine entries, because both layouts index them with 0 to 8.
Image PreviewImage(const Look& l, int px, const Image& board, const std::vector<Image>& cells, const Image& empty) {
    Image img(px, px);
    const float S = static_cast<float>(px);
    if (l.shape == CellShape::Square) {
        // The board is 540 units wide, its cells 62.
        const float scale = S / static_cast<float>(board.w);
        Blit(img, board, {S * 0.5f, S * 0.5f}, scale);
        const float pitch = 124.0f * scale;
        // Reduces to pitch / kCellPx, so a cell picture covers exactly one pitch.
        const float cs = pitch * 1.0f / 124.0f * 2.0f * 62.0f / static_cast<float>(kCellPx);
        // Eight rows from the top, eight characters each: a digit is a colour index and a dot an
        // empty cell.
        static const char* kRows[8] = {"........", ".....33.", "..0..3..", "1100....", "1.22...4", "..2.5544",
                                       "6622554.", "6.777788"};
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 8; ++col) {
                const V2 p{S * 0.5f + (static_cast<float>(col) - 3.5f) * pitch, S * 0.5f + (static_cast<float>(r) - 3.5f) * pitch};
                const char ch = kRows[r][col];
                Blit(img, ch == '.' ? empty : cells[static_cast<size_t>(ch - '0')], p, cs);
            }
        return img;
    }
    const float scale = S / static_cast<float>(board.w);
    Blit(img, board, {S * 0.5f, S * 0.5f}, scale);
    // Triangles: half a width apart, a height apart; the field is 8 triangles wide.
    const float tw = 124.0f * scale;
    const float th = tw * 0.8660254f;
    const float cs = tw / static_cast<float>(kTriWidthPx);
    // Centre of column 0. Columns step by half a width, so column 7 falls on the middle and column
    // 14 at 3.5 widths to its right.
    const float left = S * 0.5f - 4 * tw + tw * 0.5f;
    const float top = S * 0.5f - 4 * th + th * 0.5f;
    for (int r = 0; r < 8; ++r) {
        // Columns cut from each end of a row: 3, 2, 1, 0 in the top half and 0, 1, 2, 3 in the
        // bottom half. Row 0 keeps columns 3 to 11, nine triangles, and the widest rows keep all
        // 15.
        const int inset = r >= 4 ? r - 4 : 4 - r - 1;
        for (int c = 0; c < 15; ++c) {
            if (c < inset || 15 - c <= inset) continue;
            // Directions alternate along a row and flip from one row to the next, since 15 is odd.
            // Row 0 begins at column 3 with 3 % 2 = 1, an upward triangle, and row 4 begins with
            // 60 % 2 = 0, a downward one.
            const bool up = ((r * 15 + c) % 2) == 1;
            const V2 p{left + static_cast<float>(c) * tw * 0.5f, top + static_cast<float>(r) * th + (up ? 2.0f : -2.0f) * scale * 2};
            const float h = Hash(r, c, 11);
            // Fills the bottom densely and the top sparsely, like a game in progress. The hash
            // takes the place of a random number, so the preview does not change between runs.
            const bool filled = (r >= 5 && h < 0.75f) || (r == 4 && h < 0.45f) || h < 0.12f;
            // The colour comes from the same hash: 0.5 gives 48, and 48 % 9 = 3.
            const Image& pic = filled ? cells[static_cast<size_t>(static_cast<int>(h * 97) % 9)] : empty;
            // The cell art points down, so the last argument mirrors it for upward triangles.
            Blit(img, pic, p, cs, 0, 1, up);
        }
    }
    return img;
}

// Makes the full set of sprites for one look. Names start with the look's id, and its name serves
// as the group and as the key for finding the mode. The cells, the empty cell and the board are
// kept in variables because the preview is composed from them at the end.
void MakeLookArt(const Look& l, Output& out) {
    const std::string g = l.name;
    const std::string shapeWord = l.shape == CellShape::Square ? "rounded square" : "downward triangle (mirror it for upward cells)";
    std::vector<Image> cells;
    for (int k = 0; k < kColorCount; ++k) {
        const std::string c = kColorNames[static_cast<size_t>(k)];
        // The special colour is added too, although it is not exported, so that a position in the
        // list always equals the colour index.
        cells.push_back(FilledCell(l, k));
        // The special colour is never dealt as a cell (the preview still shows it).
        if (k != kSpecial) out.Sprite(l.id + "_cell_" + c, g, "filled cell, colour " + c + ", " + shapeWord, cells.back());
    }
    const Image empty = EmptyCell(l);
    out.Sprite(l.id + "_cell_empty", g, "empty board cell, recessed", empty);
    out.Sprite(l.id + "_cell_preview", g, "translucent ghost of a cell under a dragged piece", CellState(l, "preview"));
    out.Sprite(l.id + "_cell_highlight", g, "glow under a previewed cell", CellState(l, "highlight"));
    out.Sprite(l.id + "_cell_line", g, "line highlight: cell of a line the drop would complete", CellState(l, "line"));
    out.Sprite(l.id + "_cell_hint", g, "rotation hint marker on a cell", CellState(l, "hint"));
    const Image board = BoardImage(l);
    out.Sprite(l.id + "_board", g,
               l.shape == CellShape::Square ? "square board, 540 x 540 units at 2x; field of 8 x 8 cells, pitch 62, centred"
                                            : "hexagon board at 2x; field of side 248 units (8 rows of 62 x 53.5 triangles), centred",
               board);
    out.Sprite(l.id + "_background", g, "scene background, 540 x 960", Background(l));
    out.Sprite(l.id + "_tray", g, "tray strip behind the three pieces, 540 x 170 units at 2x", Tray(l));
    out.Sprite(l.id + "_tray_slot", g, "backing of one tray slot, 150 x 150 units at 2x", TraySlot(l));
    out.Sprite(l.id + "_topbar", g, "top bar behind home, score and best, 540 x 100 units at 2x", TopBarImage(l));
    // Only a mode with rotation shows the gauge.
    const Fernwick::Blocks::ModeInfo* mode = Fernwick::Blocks::FindMode(l.name);
    // A name that matches no mode gives null, and the gauge sprites are then left out, just as for
    // a mode without rotation.
    if (mode && mode->haveRotateFeature) {
        out.Sprite(l.id + "_gauge_ring", g, "rotation gauge: ring background with the inner disc, 120 units at 2x", GaugeRing(l, false));
        out.Sprite(l.id + "_gauge_fill", g, "rotation gauge: the ring to fill radially, same frame as the ring", GaugeRing(l, true));
        out.Sprite(l.id + "_gauge_ready", g, "glow shown around the gauge while a rotation is held, 140 units at 2x", GaugeReady(l));
    }
    // Made at the card's full size and shrunk as the card draws it: the cells' motifs stay crisp.
    namespace Size = Fernwick::Blocks::ArtSizes;
    const int preview = Size::Pixels(Size::kLobbyPreview.x * Size::kLobbyFiveCardScale);
    out.Sprite(l.id + "_preview", g, "lobby card preview of this look, drawn 176 x 176 units at the five-card scale, at 2x",
               Shrunk(PreviewImage(l, Size::Pixels(Size::kLobbyPreview.x), board, cells, empty), preview, preview));
    // Blooms and petals exist for flower looks alone. The bloom loop covers the special colour as
    // well, unlike the cell sprites above.
    if (l.motif == MotifKind::Flower) {
        for (int k = 0; k < kColorCount; ++k) {
            const std::string c = kColorNames[static_cast<size_t>(k)];
            out.Sprite(l.id + "_bloom_" + c, g, "bloom flower for a cleared " + c + " cell (256 px, shown halved)", Bloom(l, k));
        }
        // Petal particle pictures in the order the break animator indexes them.
        const int order[5] = {0, 2, 5, 4, 3};
        // Here i is the particle number in the description and order[i] the colour that gives the
        // sprite its name and tint. Particle 1, for instance, uses colour 2.
        for (int i = 0; i < 5; ++i) {
            const std::string c = kColorNames[static_cast<size_t>(order[i])];
            out.Sprite(l.id + "_petal_" + c, g, "petal particle " + std::to_string(i) + " (" + c + "), native size",
                       PetalParticle(l.colors[static_cast<size_t>(order[i])]));
        }
    }
}

}  // namespace Art
