// BricksFall pictures: one picture per brick form and colour, the well and the scene background.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "game/bricks/rules/BrickForms.h"
#include "game/bricks/rules/SpawnPatterns.h"
#include "scenes/ArtSizes.h"

namespace Art {

namespace {

// Reads a recipe into a BrickStyle, draws each picture from it with shape and fill calls, and
// hands the results to Output as named sprites. MakeBricksArt drives it all: it loops over the
// forms and colours, then adds the well, background, warning, column light, top bar and a lobby
// preview put together from the same brick and well pictures. Sizes hang together through 120 px
// per cell, so a change of cell size touches the well, warning and column pictures, which write
// their numbers out.
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr int kBrickCell = 120;  // px per cell at 2x; the game halves brick pictures

// Cells are counted from the top left of the form's bounding box. Brick() sizes its picture from
// the largest row and column, so a form that did not start at row 0 and column 0 would get an
// empty margin.
struct Form {
    std::vector<std::pair<int, int>> cells;  // (row, column)
    const char* what;
};

// The position in this table is the form number: it goes into the sprite name and is what
// FormCanShow() is asked about, so the order has to match the game's numbering.
const Form kForms[16] = {
    {{{0, 0}}, "single cell"},
    {{{0, 0}, {0, 1}, {1, 1}}, "corner of three"},
    {{{0, 1}, {1, 0}, {1, 1}}, "corner of three"},
    {{{0, 0}, {1, 0}, {1, 1}}, "corner of three"},
    {{{0, 0}, {0, 1}, {1, 0}}, "corner of three"},
    {{{0, 0}, {0, 1}}, "horizontal pair"},
    {{{0, 0}, {1, 0}}, "vertical pair"},
    {{{0, 0}, {0, 1}, {0, 2}}, "line of three"},
    {{{0, 0}, {0, 1}, {0, 2}, {0, 3}}, "line of four"},
    {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, "two-by-two square"},
    {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}, "L of four"},
    {{{0, 0}, {1, 0}, {1, 1}, {1, 2}}, "L of four"},
    {{{0, 1}, {1, 0}, {1, 1}, {1, 2}}, "T of four, stem up"},
    {{{0, 0}, {0, 1}, {0, 2}, {1, 1}}, "T of four, stem down"},
    {{{0, 0}, {0, 1}, {1, 1}, {1, 2}}, "skew of four"},
    {{{0, 1}, {0, 2}, {1, 0}, {1, 1}}, "skew of four"},
};

// names, colors and motifs run in parallel: entry i of each belongs to the same brick colour.
struct BrickStyle {
    Rgba bgTop, bgBottom, wellFill, wellRim, wellLine, accent, accentDark, warning;
    std::vector<std::string> names;
    std::vector<Rgba> colors;
    std::vector<std::string> motifs;
};

BrickStyle LoadBrickStyle(const std::string& path) {
    Recipe r = Recipe::Load(path);
    BrickStyle s;
    s.bgTop = r.Color("background.top");
    s.bgBottom = r.Color("background.bottom");
    s.wellFill = r.Color("well.fill");
    s.wellRim = r.Color("well.rim");
    s.wellLine = r.Color("well.line");
    s.accent = r.Color("accent");
    s.accentDark = r.Color("accent.dark");
    s.warning = r.Color("warning");
    const std::vector<std::string> symbols{"dot", "ring", "bar", "triangle", "diamond", "cross", "double", "square", "star"};
    for (const std::string& key : r.KeysWithPrefix("color.")) {
        // Drops the six characters of "color.", so "color.red" gives "red" and its symbol is then
        // read from "motif.red".
        const std::string name = key.substr(6);
        s.names.push_back(name);
        s.colors.push_back(r.Color(key));
        const std::string m = r.Choice("motif." + name, symbols);
        s.motifs.push_back(m);
    }
    // The background and the preview pick colours modulo the list's size, which an empty list
    // would turn into a division by zero.
    if (s.names.empty()) r.Fail("color", "needs at least one color.<name>");
    r.Finish();
    // Keep the game's colour order, not the file's alphabetical one.
    std::vector<size_t> order(s.names.size());
    // Sorting a list of indexes rather than the names lets the three parallel lists be rearranged
    // by one and the same order.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A name that is not in kColorNames ranks as kColorCount, so it lands behind the known ones.
    // Several such names compare equal, and std::sort promises no order among them.
    auto rank = [](const std::string& n) {
        for (int i = 0; i < kColorCount; ++i)
            if (n == kColorNames[static_cast<size_t>(i)]) return i;
        return kColorCount;
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(s.names[a]) < rank(s.names[b]); });
    // A copy to write into, so that s still holds the old order while it is read; the plain colour
    // fields come along unchanged.
    BrickStyle sorted = s;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.names[i] = s.names[order[i]];
        sorted.colors[i] = s.colors[order[i]];
        sorted.motifs[i] = s.motifs[order[i]];
    }
    return sorted;
}

// Builds one outline from all the cells first and shades that as a whole, then adds grooves and
// symbols cell by cell. Shading the cells one at a time would draw a rim along every inner join.
Image Brick(const Form& f, Rgba base, const std::string& motif) {
    int rows = 0;
    int cols = 0;
    for (auto [r, c] : f.cells) {
        rows = std::max(rows, r + 1);
        cols = std::max(cols, c + 1);
    }
    const float P = static_cast<float>(kBrickCell);
    Image img(cols * kBrickCell, rows * kBrickCell);
    auto has = [&f](int r, int c) {
        return std::find(f.cells.begin(), f.cells.end(), std::pair{r, c}) != f.cells.end();
    };
    // Each cell is a rounded box; bridges between neighbouring cells join them flat.
    const float inL = 4.0f, inR = 4.0f, inT = 3.0f, inB = 7.0f;
    // Cell (0, 0) covers x 4 to 116 and y 3 to 113. The larger inset at the bottom leaves space
    // for the shadow, which falls downwards.
    auto core = [&](int r, int c) {
        return Box{static_cast<float>(c) * P + inL, static_cast<float>(r) * P + inT, static_cast<float>(c + 1) * P - inR,
                   static_cast<float>(r + 1) * P - inB};
    };
    auto boxShape = [](Box b) { return RoundRect({(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f}, {(b.x1 - b.x0) * 0.5f, (b.y1 - b.y0) * 0.5f}, 22); };
    Shape body;
    bool first = true;
    // The first shape is taken as it is, because there is no earlier body to unite it with.
    auto add = [&](const Shape& sh) {
        body = first ? sh : Unite(body, sh);
        first = false;
    };
    for (auto [r, c] : f.cells) {
        const Box b = core(r, c);
        add(boxShape(b));
        // From cell (0, 0) the bridge runs from x 42 to 198, over the gap between 116 and 124. Its
        // rounded ends lie well inside both cells, so the join has no notches.
        if (has(r, c + 1)) add(boxShape({b.x0 + P * 0.5f - 22, b.y0, b.x1 + P * 0.5f + 22, b.y1}));
        if (has(r + 1, c)) add(boxShape({b.x0, b.y0 + P * 0.5f - 22, b.x1, b.y1 + P * 0.5f + 22}));
        // Four cells in a square still leave a hole in the middle, x 116 to 124 and y 113 to 123,
        // that no bridge reaches. The patch covers it, and needs all four cells, so the inner
        // corner of an L stays open.
        if (has(r, c + 1) && has(r + 1, c) && has(r + 1, c + 1)) add(boxShape({b.x1 - 30, b.y1 - 30, b.x1 + 30, b.y1 + 30}));
    }
    DropShadow(img, body, {0, 3}, 2.5f, WithAlpha(Darken(base, 0.65f), 0.4f));
    Fill(img, body, Linear({0, 0}, {0, static_cast<float>(img.h)}, Lighten(base, 0.22f), Darken(base, 0.06f)));
    InnerGlow(img, body, 5, WithAlpha(Darken(Saturate(base, 1.2f), 0.35f), 0.8f));
    InnerGlow(img, body, 7, WithAlpha(kWhite, 0.8f), {0, -1});
    // Straight grooves where two cells meet.
    for (auto [r, c] : f.cells) {
        const float x = static_cast<float>(c + 1) * P;
        // The gap between two rows is centred 2 px above the cell border: from 113 to 123, so at
        // 118 and not 120. The side insets are equal, so x needs no such shift.
        const float y = static_cast<float>(r + 1) * P - 2;
        if (has(r, c + 1)) {
            // For row 0 the groove runs from y 16 to 100, 13 px short of the body's edge at both
            // ends.
            const float y0 = static_cast<float>(r) * P + 16;
            const float y1 = static_cast<float>(r + 1) * P - 20;
            FillColor(img, Capsule({x - 1, y0}, {x - 1, y1}, 1.6f), WithAlpha(Darken(base, 0.35f), 0.55f));
            FillColor(img, Capsule({x + 2, y0}, {x + 2, y1}, 1.4f), WithAlpha(kWhite, 0.45f));
        }
        if (has(r + 1, c)) {
            const float x0 = static_cast<float>(c) * P + 18;
            const float x1 = static_cast<float>(c + 1) * P - 18;
            FillColor(img, Capsule({x0, y - 1}, {x1, y - 1}, 1.6f), WithAlpha(Darken(base, 0.35f), 0.55f));
            FillColor(img, Capsule({x0, y + 2}, {x1, y + 2}, 1.4f), WithAlpha(kWhite, 0.45f));
        }
    }
    for (auto [r, c] : f.cells) {
        // The 2 px lift puts the symbol in the middle of the cell's visible box: y 58 is halfway
        // between 3 and 113.
        const V2 m{(static_cast<float>(c) + 0.5f) * P, (static_cast<float>(r) + 0.5f) * P - 2};
        const Shape s = SymbolShape(motif, m, 17);
        DropShadow(img, s, {0, 2}, 2, WithAlpha(Darken(base, 0.55f), 0.5f));
        Fill(img, s, Linear({0, m.y - 17}, {0, m.y + 17}, Lighten(base, 0.75f), Lighten(base, 0.4f)));
    }
    return img;
}

Image Well(const BrickStyle& s) {
    // 480 x 720 units of cells (60 each) inside a 12-unit frame, at 2x.
    const int W = 960 + 48;
    // 1488 px is 12 cells of 120 plus a 24 px frame on both sides, and the width of 1008 px is 8
    // cells plus the same frame.
    const int H = 1440 + 48;
    Image img(W, H);
    const Shape frame = RoundRect({W * 0.5f, H * 0.5f}, {W * 0.5f - 2, H * 0.5f - 2}, 40);
    const Shape field = RoundRect({W * 0.5f, H * 0.5f}, {480, 720}, 18);
    Fill(img, frame, Linear({0, 0}, {0, static_cast<float>(H)}, Lighten(s.wellRim, 0.25f), Darken(s.wellRim, 0.1f)));
    InnerGlow(img, frame, 8, WithAlpha(kWhite, 0.6f), {0, -1});
    Fill(img, field, Linear({0, 24}, {0, static_cast<float>(H) - 24}, Lighten(s.wellFill, 0.3f), s.wellFill));
    // Lines go only between columns, so 8 columns need 7 of them, at x 144 to 864; the 24 is the
    // frame. The rows below work alike, with 11 lines.
    for (int i = 1; i < 8; ++i) {
        const float x = 24.0f + static_cast<float>(i) * 120;
        FillColor(img, Capsule({x, 30}, {x, static_cast<float>(H) - 30}, 1.2f), WithAlpha(Darken(s.wellLine, 0.08f), 0.8f));
    }
    for (int i = 1; i < 12; ++i) {
        const float y = 24.0f + static_cast<float>(i) * 120;
        FillColor(img, Capsule({30, y}, {static_cast<float>(W) - 30, y}, 1.2f), WithAlpha(Darken(s.wellLine, 0.08f), 0.8f));
    }
    InnerGlow(img, field, 16, WithAlpha(Darken(s.wellRim, 0.3f), 0.45f), {0, -1});
    return img;
}

// Red from the top edge, fading out over three rows, with a brighter rim.
Image Warning(const BrickStyle& s) {
    // 8 columns by 3 rows of 120 px, without the well's frame.
    Image img(960, 360);
    const Shape area = RoundRect({480, 180}, {476, 176}, 22);
    Fill(img, area, Linear({0, 0}, {0, 360}, WithAlpha(s.warning, 0.55f), WithAlpha(s.warning, 0.0f)));
    InnerGlow(img, area, 14, WithAlpha(Lighten(s.warning, 0.2f), 0.7f), {0, 1});
    return img;
}

// A soft white band with rounded ends; the game sets its alpha.
Image ColumnLight() {
    Image img(120, 1440);
    Fill(img, RoundRect({60, 720}, {56, 716}, 24), Linear({0, 0}, {0, 1440}, WithAlpha(kWhite, 1.0f), WithAlpha(kWhite, 0.55f)));
    return img;
}

Image Background(const BrickStyle& s) {
    Image img(540, 960);
    // The half sizes reach past the picture's 270 x 480, so the rectangle's soft edge falls
    // outside and the border pixels are fully covered.
    Fill(img, RoundRect({270, 480}, {300, 520}, 0), Linear({0, 0}, {0, 960}, s.bgTop, s.bgBottom));
    // The tiles get a layer of their own so that the blur softens them without touching the
    // gradient.
    Image soft(540, 960);
    for (int i = 0; i < 12; ++i) {
        const V2 p{540 * Hash(i, 1, 21), 960 * Hash(i, 2, 21)};
        FillColor(soft, RoundRect(p, {26, 26}, 9, Hash(i, 3, 21) * 3), WithAlpha(s.colors[static_cast<size_t>(i) % s.colors.size()], 0.25f));
    }
    BoxBlur(soft, 4);
    Composite(img, soft, 0, 0);
    return img;
}

}  // namespace

void MakeBricksArt(const std::string& path, Output& out) {
    const BrickStyle s = LoadBrickStyle(path);
    const std::string g = "BricksFall";
    for (int k = 0; k < 16; ++k) {
        if (k == Fernwick::Blocks::kVerticalPairForm) continue;  // drawn from the horizontal pair's picture
        if (!Fernwick::Blocks::FormCanShow(k)) continue;         // no game brings it
        for (size_t c = 0; c < s.names.size(); ++c)
            out.Sprite("bricksfall_brick" + std::to_string(k) + "_" + s.names[c], g,
                       std::string("brick form ") + std::to_string(k) + " (" + kForms[k].what + "), " + s.names[c] +
                           ", 120 px per cell (shown halved), drawn unrotated",
                       Brick(kForms[k], s.colors[c], s.motifs[c]));
    }
    out.Sprite("bricksfall_well", g, "the well: 8 x 12 cells of 60 units in a 12-unit frame, 504 x 744 units at 2x", Well(s));
    out.Sprite("bricksfall_background", g, "scene background, 540 x 960", Background(s));
    out.Sprite("bricksfall_warning", g, "danger glow over the top three rows, 480 x 180 units at 2x", Warning(s));
    out.Sprite("bricksfall_column", g, "column light shown over a slid brick's columns, 60 x 720 units at 2x", ColumnLight());
    // Only the three colours that TopBarImage() uses are set; the motif kind stays at its default,
    // Flower.
    Look bar;
    bar.accent = s.accent;
    bar.accentDark = s.accentDark;
    bar.bgTop = s.bgTop;
    out.Sprite("bricksfall_topbar", g, "top bar behind home, score and best, 540 x 100 units at 2x", TopBarImage(bar));
    // Lobby card preview: a few bricks resting in a small well.
    Image prev(400, 400);
    const Image well = Well(s);
    // The well is 1488 px high, so the scale is about 0.255 and leaves 10 px free above and below.
    Blit(prev, well, {200, 200}, 380.0f / static_cast<float>(well.h));
    const float cell = 120.0f * 380.0f / static_cast<float>(well.h);
    // The well is centred on (200, 200), so its cells begin 4 columns left of and 6 rows above
    // that point: with cells of about 30.6 px, near (77, 16).
    const float left = 200 - 4 * cell;
    const float top = 200 - 6 * cell;
    struct Placed {
        int form, color, row, col;
    };
    // row and col place the top left of the form's box: {8, 0, 11, 0} is the line of four in the
    // bottom row, columns 0 to 3.
    const Placed placed[] = {{8, 0, 11, 0}, {9, 2, 10, 4}, {5, 3, 11, 6}, {13, 4, 9, 0}, {1, 1, 9, 5}, {0, 5, 8, 3}, {7, 3, 4, 2}};
    for (const Placed& p : placed) {
        const Image b = Brick(kForms[p.form], s.colors[static_cast<size_t>(p.color) % s.colors.size()], s.motifs[static_cast<size_t>(p.color) % s.motifs.size()]);
        const float sc = cell / static_cast<float>(kBrickCell);
        // Blit takes the centre of the picture, so half the scaled size is added to the top left
        // corner. The row test singles out the one brick at row 4, the line of three, to be drawn
        // with 0.5 instead of 1.
        Blit(prev, b, {left + static_cast<float>(p.col) * cell + b.w * sc * 0.5f, top + static_cast<float>(p.row) * cell + b.h * sc * 0.5f}, sc,
             0, p.row == 4 ? 0.5f : 1.0f);
    }
    namespace Size = Fernwick::Blocks::ArtSizes;
    // Worked out from the game's own layout constants, so the preview follows when the card size
    // changes there.
    const int shown = Size::Pixels(Size::kLobbyPreview.x * Size::kLobbyFiveCardScale);
    out.Sprite("bricksfall_preview", g, "lobby card preview of BricksFall, drawn 176 x 176 units at the five-card scale, at 2x",
               Shrunk(prev, shown, shown));
}

}  // namespace Art
