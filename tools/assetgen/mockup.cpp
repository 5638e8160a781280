// Screens put together from the written sprite files, so the art can be judged
// the way a player sees it. Not part of the game; the scene builders lay out the real ones.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "art.h"

namespace Art {

namespace {

// Loads sprites on first use and keeps them for later ones. References from Get stay valid while
// more sprites load, because std::map does not move its elements.
class Sprites {
public:
    explicit Sprites(std::string dir) : m_dir(std::move(dir)) {}
    // Takes the bare name: "trophy" reads <dir>/sprites/trophy.png. A sprite that can't be read
    // throws, which ends the whole mockup run.
    const Image& Get(const std::string& name) {
        auto it = m_cache.find(name);
        if (it != m_cache.end()) return it->second;
        const std::string path = m_dir + "/sprites/" + name + ".png";
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) throw std::runtime_error("mockup: cannot read " + path);
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which the
        // p[0] to p[3] reads below depend on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        Image img(s->w, s->h);
        for (int y = 0; y < s->h; ++y) {
            // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes.
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* p = row + x * 4;
                const float a = p[3] / 255.0f;
                // Colours are stored multiplied by alpha. A red of 200 at alpha 128 becomes 0.784
                // * 0.502 = 0.394.
                img.At(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
            }
        }
        SDL_FreeSurface(s);
        return m_cache.emplace(name, std::move(img)).first->second;
    }

private:
    std::string m_dir;
    std::map<std::string, Image> m_cache;
};

// c is the middle of the sprite in the pixels of a 540 x 960 screen, so {270, 480} centres it.
// Later calls paint over earlier ones.
void Put(Image& m, Sprites& sp, const std::string& name, V2 c, float scale, float rot = 0, float alpha = 1, bool mirror = false) {
    Blit(m, sp.Get(name), c, scale, rot, alpha, mirror);
}

// Draws the dark copy first so the white one lies on top of it. The shadow's offset grows with the
// scale: 2 px at scale 2, 3 px at scale 5. x and y are the top left corner, so callers shift x by
// hand to centre a text.
void Number(Image& m, int x, int y, const std::string& text, int scale) {
    DrawLabel(m, x + scale / 2 + 1, y + scale / 2 + 1, text, {0.2f, 0.1f, 0.3f, 1}, scale);
    DrawLabel(m, x, y, text, {1, 1, 1, 1}, scale);
}

// A dot is an empty cell and a digit indexes the colour list in GameScreen, from '0' for red to
// '8' for purple. A '9' would run past that list.
const char* kBoard[8] = {"........", ".....33.", "..0.....", "1100....", "1.22...4", "..2.5544", "6622554.", "66.77788"};

// Paints one game screen from back to front: background, bars, board, tray, then effects. Sprite
// names start with the look's id, so that look's art must already be on disk.
void GameScreen(Image& m, Sprites& sp, const Look& l) {
    const std::string id = l.id;
    Put(m, sp, id + "_background", {270, 480}, 1);
    Put(m, sp, id + "_topbar", {270, 40}, 0.5f);
    Put(m, sp, "btn_home", {48, 42}, 0.34f);
    Number(m, 236, 18, "1250", 5);
    Put(m, sp, "crown", {234, 74}, 0.28f);
    Number(m, 252, 68, "4800", 2);
    const V2 bc{270, 400};
    Put(m, sp, id + "_board", bc, 0.5f);
    // Shrinks 128 sprite pixels to the 62 px step between cells, a factor of about 0.48.
    const float cs = 62.0f / 128.0f;
    const std::string colors[9] = {"red", "green", "blue", "yellow", "pink", "orange", "darkblue", "white", "purple"};
    if (l.shape == CellShape::Square) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                // Subtracting 3.5 centres eight cells on bc: column 0 lies 217 px left of it and
                // column 7 lies 217 px right.
                const V2 p = bc + V2{(static_cast<float>(c) - 3.5f) * 62, (static_cast<float>(r) - 3.5f) * 62};
                const char ch = kBoard[r][c];
                Put(m, sp, id + "_cell_empty", p, cs);
                if (ch != '.') Put(m, sp, id + "_cell_" + colors[ch - '0'], p, cs);
                // A piece hanging over row 2 that would complete it.
                if (r == 2 && ch == '.' && c >= 3) {
                    Put(m, sp, id + "_cell_highlight", p, cs);
                    Put(m, sp, id + "_cell_pink", p, cs, 0, 0.55f);
                }
                if (r == 2) Put(m, sp, id + "_cell_line", p, cs);
            }
        Put(m, sp, id + "_cell_hint", bc + V2{-3.5f * 62, -3.5f * 62}, cs);
    } else {
        const float tw = 62;
        const float th = 53.5f;
        // Triangles advance by half a width, 31 px. The first centre is at 270 - 248 + 31 = 53 and
        // the last, column 14, at 487, so column 7 falls on the middle.
        const float left = bc.x - 4 * tw + tw * 0.5f;
        const float top = bc.y - 4 * th + th * 0.5f;
        for (int r = 0; r < 8; ++r) {
            // Cells left out at each end of a row: 3, 2, 1, 0, 0, 1, 2, 3 from top to bottom. Row
            // 0 keeps columns 3 to 11 and rows 3 and 4 keep all 15, which gives the board its
            // hexagon outline.
            const int inset = r >= 4 ? r - 4 : 4 - r - 1;
            for (int c = 0; c < 15; ++c) {
                if (c < inset || 15 - c <= inset) continue;
                // 15 is odd, so the direction alternates along a row and also from one row to the
                // next. Upward cells use the mirrored sprite and sit 2 px lower, the others 2 px
                // higher.
                const bool up = ((r * 15 + c) % 2) == 1;
                const V2 p{left + static_cast<float>(c) * tw * 0.5f, top + static_cast<float>(r) * th + (up ? 2.0f : -2.0f)};
                Put(m, sp, id + "_cell_empty", p, cs, 0, 1, up);
                // One value decides both whether a cell is filled and its colour. In the three
                // lowest rows 0.5 fills the cell, and 0.5 * 97 = 48 with remainder 3 makes it
                // yellow; higher up only values below 0.1 fill it.
                const float h = Hash(r, c, 11);
                if ((r >= 5 && h < 0.7f) || h < 0.1f) Put(m, sp, id + "_cell_" + colors[static_cast<int>(h * 97) % 9], p, cs, 0, 1, up);
                if (r == 3) Put(m, sp, id + "_cell_line", p, cs, 0, 1, up);
            }
        }
    }
    // Tray with three pieces.
    Put(m, sp, id + "_tray", {270, 770}, 0.5f);
    const float ps = 0.62f;
    // Pieces in the tray are drawn at 0.62 of board size, so their cells are 38.44 px apart for
    // squares and 19.22 px for triangles.
    const float pitch = (l.shape == CellShape::Square ? 62.0f : 31.0f) * ps;
    for (int k = 0; k < 3; ++k) {
        const V2 slot{100 + 170.0f * static_cast<float>(k), 770};
        Put(m, sp, id + "_tray_slot", slot, 0.5f);
        // Gives green, orange and red for slots 0, 1 and 2.
        const std::string col = colors[(k * 4 + 1) % 9];
        if (l.shape == CellShape::Square) {
            // Each pair is row, then column, so cell[1] moves a cell sideways and cell[0] moves it
            // down.
            const int shape[3][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{0, 0}, {0, 1}, {0, 2}, {1, 1}}};
            for (auto& cell : shape[k])
                Put(m, sp, id + "_cell_" + col, slot + V2{(static_cast<float>(cell[1]) - 0.5f) * pitch, (static_cast<float>(cell[0]) - 0.7f) * pitch}, cs * ps);
        } else {
            for (int i = 0; i < 3 + k; ++i) {
                const bool up = i % 2 == 1;
                Put(m, sp, id + "_cell_" + col, slot + V2{(static_cast<float>(i) - 1.0f) * pitch, up ? 2.0f : -2.0f}, cs * ps, 0, 1, up);
            }
        }
    }
    // Gauge, bloom and petal sprites are asked for only with the flower motif, since Get throws on
    // a file that does not exist.
    if (l.motif == MotifKind::Flower) {
        Put(m, sp, id + "_gauge_ring", {470, 890}, 0.42f);
        Put(m, sp, id + "_gauge_fill", {470, 890}, 0.42f, 0, 0.9f);
        Number(m, 462, 880, "2", 3);
        // A bloom going off, with petals.
        Put(m, sp, id + "_bloom_red", {150, 280}, 0.5f);
        Put(m, sp, id + "_bloom_yellow", {200, 300}, 0.45f);
        for (int i = 0; i < 6; ++i)
            Put(m, sp, id + "_petal_" + std::string(i % 2 ? "pink" : "red"), {120.0f + 18 * i, 230.0f + 9 * (i % 3)}, 1, static_cast<float>(i));
    } else {
        for (int i = 0; i < 6; ++i) Put(m, sp, "particle_spark", {150.0f + 25 * i, 260.0f + 12 * (i % 2)}, 0.8f);
    }
    Put(m, sp, "tutorial_hand", {330, 640}, 0.5f);
}

// Scales the colour and leaves alpha alone, so 0.45 keeps 55 % of the brightness. It affects
// everything drawn so far, so it must come before the panel and buttons.
void Dim(Image& m, float a) {
    for (Rgba& p : m.px) p = {p.r * (1 - a), p.g * (1 - a), p.b * (1 - a), p.a};
}

void EndScreen(Image& m, Sprites& sp) {
    Put(m, sp, "flowerblocks_background", {270, 480}, 1);
    Dim(m, 0.45f);
    Put(m, sp, "panel_end", {270, 500}, 0.5f);
    Put(m, sp, "badge_new_best", {270, 210}, 0.5f);
    Put(m, sp, "trophy", {270, 380}, 0.5f);
    Number(m, 210, 500, "4800", 6);
    Put(m, sp, "crown", {190, 580}, 0.3f);
    Number(m, 212, 572, "4800", 3);
    Put(m, sp, "btn_home", {150, 760}, 0.45f);
    Put(m, sp, "btn_restart", {270, 760}, 0.55f);
    Put(m, sp, "btn_rate", {390, 760}, 0.45f);
    // Steps through confetti sprites 0 to 5, spaced 17 px apart from x = 20 to x = 513.
    for (int i = 0; i < 30; ++i)
        Put(m, sp, "particle_confetti_" + std::to_string(i % 6), {20 + 17.0f * i, 60 + 300 * Hash(i, 1, 2)}, 1, static_cast<float>(i));
}

void ContinueScreen(Image& m, Sprites& sp) {
    Put(m, sp, "hexa_background", {270, 480}, 1);
    Dim(m, 0.45f);
    Put(m, sp, "panel_continue", {270, 470}, 0.5f);
    Number(m, 230, 250, "980", 5);
    Put(m, sp, "countdown_ring_bg", {270, 440}, 0.5f);
    Put(m, sp, "countdown_ring_fill", {270, 440}, 0.5f);
    Number(m, 250, 420, "7", 8);
    Put(m, sp, "btn_continue", {270, 640}, 0.5f);
    Number(m, 220, 720, "NO THANKS", 2);
}

// Draws a card per look with its preview 24 px above the card's middle. pos has four entries, so
// looks may hold at most four.
void Lobby(Image& m, Sprites& sp, const std::vector<Look>& looks) {
    Put(m, sp, "lobby_background", {270, 480}, 1);
    Put(m, sp, "logo_emblem", {270, 120}, 0.5f);
    Put(m, sp, "logo_plate", {270, 220}, 0.5f);
    Number(m, 160, 208, "TESSALUNE", 4);
    const V2 pos[4] = {{150, 380}, {390, 380}, {150, 610}, {390, 610}};
    for (size_t i = 0; i < looks.size(); ++i) {
        Put(m, sp, "lobby_card_" + looks[i].id, pos[i], 0.45f);
        Put(m, sp, looks[i].id + "_preview", pos[i] + V2{0, -24}, 0.4f);
        Number(m, static_cast<int>(pos[i].x) - 20, static_cast<int>(pos[i].y) + 88, "1200", 2);
    }
    Put(m, sp, "lobby_card_bricksfall", {270, 830}, 0.45f);
    Put(m, sp, "bricksfall_preview", {270, 806}, 0.4f);
    Put(m, sp, "btn_settings", {490, 40}, 0.34f);
}

}  // namespace

// Reads sprites below outDir and writes the pictures into dir, which must already exist. One
// sprite cache serves all the screens, so shared buttons load once.
void MakeMockups(const UiStyle&, const std::vector<Look>& looks, const std::string& outDir, const std::string& dir) {
    Sprites sp(outDir);
    Image all(540 * static_cast<int>(looks.size()), 960);
    for (size_t i = 0; i < looks.size(); ++i) {
        Image m(540, 960);
        GameScreen(m, sp, looks[i]);
        Composite(all, m, static_cast<int>(i) * 540, 0);
        const std::string e = SavePng(m, dir + "/mock_" + looks[i].id + ".png");
        if (!e.empty()) throw std::runtime_error(e);
    }
    // From here the first error is kept in e, the saves after it are skipped, and it is thrown at
    // the end.
    std::string e = SavePng(all, dir + "/mock_looks.png");
    {
        Image m(540, 960);
        Put(m, sp, "bricksfall_background", {270, 480}, 1);
        Put(m, sp, "bricksfall_well", {270, 500}, 0.5f);
        // Each entry is brick number, index into names, row and column. {9, 2, 10, 4} is brick 9
        // in blue at row 10, column 4.
        const int forms[][4] = {{8, 0, 11, 0}, {9, 2, 10, 4}, {5, 3, 11, 6}, {13, 4, 9, 0}, {1, 1, 9, 5}, {0, 5, 8, 3}, {10, 1, 7, 0}, {6, 0, 9, 7}};
        const char* names[6] = {"red", "green", "blue", "yellow", "pink", "purple"};
        for (auto& f : forms) {
            const Image& b = sp.Get("bricksfall_brick" + std::to_string(f[0]) + "_" + names[f[1]]);
            // Blit wants the middle, while the grid gives the top left corner. At half size a 240
            // px wide brick covers 120 px, so its middle is 240 * 0.25 = 60 px further right.
            Blit(m, b, {30.0f + 60.0f * static_cast<float>(f[3]) + b.w * 0.25f, 140.0f + 60.0f * static_cast<float>(f[2]) + b.h * 0.25f}, 0.5f);
        }
        Put(m, sp, "btn_home", {48, 42}, 0.34f);
        if (e.empty()) e = SavePng(m, dir + "/mock_bricksfall.png");
    }
    Image screens(540 * 3, 960);
    Image a(540, 960), b(540, 960), c(540, 960);
    Lobby(a, sp, looks);
    ContinueScreen(b, sp);
    EndScreen(c, sp);
    Composite(screens, a, 0, 0);
    Composite(screens, b, 540, 0);
    Composite(screens, c, 1080, 0);
    if (e.empty()) e = SavePng(screens, dir + "/mock_screens.png");
    if (!e.empty()) throw std::runtime_error(e);
}

}  // namespace Art
