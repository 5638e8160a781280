// tessalune-promo-server: a local cross-promotion catalogue server for demos and tests.
//
//   tessalune-promo-server --folder /tmp/promo --sample      # write a sample, then serve it
//   tessalune --promo-url http://127.0.0.1:8765/promo.json
//
// Serves the files of a folder over plain HTTP on 127.0.0.1. "promo.json" is sent with
// every "{base}" replaced by the server's own address, so a catalogue can name its
// pictures without knowing the port. --sample first writes a catalogue of four
// banner icons and two popup pictures, drawn here, into the folder.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Linear mix, a at t = 0 and b at t = 1. The bytes are promoted to int before subtracting, so a
// falling channel works: 200 to 100 at t = 0.25 gives 175.
Rgb Mix(Rgb a, Rgb b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// One promoted game of the sample: its name, colours and a shape of its own.
struct SampleGame {
    // Stem of the picture names (_icon.png, _popup.png) and the last part of the game's url.
    const char* file;
    const char* name;
    Rgb top, bottom;
    int shape;  // 0 circle, 1 diamond, 2 star, 3 triangle
};

// Order matters: every entry gets a banner icon, but the popups take entries 0 and 2.
const SampleGame kGames[] = {
    {"moonpop", "Moon Pop", {0xFF, 0xB3, 0x5C}, {0xE8, 0x5D, 0x75}, 0},
    {"gemtrail", "Gem Trail", {0x7A, 0xD3, 0xF7}, {0x55, 0x5B, 0xE0}, 1},
    {"starlight", "Starlight", {0xB8, 0x8C, 0xFF}, {0x5A, 0x2E, 0x9E}, 2},
    {"leafjump", "Leaf Jump", {0x9D, 0xE3, 0x7A}, {0x2E, 0x9E, 0x6B}, 3},
};

// Coverage of a rounded rectangle (radius r) at pixel centre (x, y), antialiased.
float RoundedInside(float x, float y, float w, float h, float r) {
    // dx and dy are zero along the straight sides, so d is the distance past the rounded outline,
    // negative inside. With w = h = 200 and r = 44, the pixel (0.5, 100.5) has dx = 43.5 and d =
    // -0.5, fully covered, while the corner pixel (0.5, 0.5) has d of about 17.5 and gets nothing.
    const float dx = std::max({r - x, x - (w - r), 0.0f});
    const float dy = std::max({r - y, y - (h - r), 0.0f});
    const float d = std::sqrt(dx * dx + dy * dy) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float ShapeInside(int shape, float x, float y, float cx, float cy, float s) {
    // Work in units of the shape's size s around its centre; d below is negative inside the
    // outline.
    const float u = (x - cx) / s, v = (y - cy) / s;
    float d = 0;
    switch (shape) {
        case 0: d = std::sqrt(u * u + v * v) - 1; break;
        case 1: d = std::fabs(u) + std::fabs(v) - 1; break;
        case 2: {
            const float a = std::atan2(v, u), rr = std::sqrt(u * u + v * v);
            // The outline's radius swings between 0.24 and 1 five times a turn. The quarter-turn
            // phase puts one tip straight up, as y grows downwards.
            d = rr - (0.62f + 0.38f * std::cos(5 * a + 1.5708f));
            break;
        }
        // The flat edge lies at v = -0.75, above the centre, and the slanted ones meet at v = 1.5,
        // so the triangle points down.
        default: d = std::max(std::fabs(u) * 1.1547f + v * 0.5f, -v) - 0.75f; break;
    }
    // Scaling d by s brings it back to pixels, which keeps the soft edge about a pixel wide at
    // every size.
    return std::clamp(0.5f - d * s, 0.0f, 1.0f);
}

// RGBA32 stores the bytes in the order R, G, B, A on any machine, and Put relies on this when it
// writes them by index. A new surface starts out fully transparent.
SDL_Surface* Canvas(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32); }

// Does no bounds check: x and y must lie inside the surface, as Card's loops ensure.
void Put(SDL_Surface* s, int x, int y, Rgb c, float a) {
    if (a <= 0) return;
    auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    const float keep = 1 - a;
    p[0] = static_cast<uint8_t>(p[0] * keep + c.r * a);
    p[1] = static_cast<uint8_t>(p[1] * keep + c.g * a);
    p[2] = static_cast<uint8_t>(p[2] * keep + c.b * a);
    p[3] = static_cast<uint8_t>(std::min(255.0f, p[3] * keep + 255 * a));
}

// A rounded card with a top-to-bottom gradient, a soft rim and the game's shape.
void Card(SDL_Surface* s, const SampleGame& g, float radius, float shapeY, float shapeSize) {
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float in = RoundedInside(px, py, w, h, radius);
            // The same card inset by 4 pixels on each side. Its radius shrinks by 4 too, so both
            // corners share a centre and the rim keeps an even width.
            const float inner = RoundedInside(px - 4, py - 4, w - 8, h - 8, radius - 4);
            Rgb c = Mix(g.top, g.bottom, py / h);
            if (inner < 1) c = Mix(c, Rgb{0xFF, 0xFF, 0xFF}, 0.55f * (1 - inner));
            Put(s, x, y, c, in);
            // Multiplying by the card's own coverage keeps the shape from spilling past the
            // rounded corners, and 0.92 lets a little of the gradient show through.
            Put(s, x, y, Rgb{0xFF, 0xFF, 0xFF}, in * ShapeInside(g.shape, px, py, w / 2, shapeY, shapeSize) * 0.92f);
        }
}

void Label(SDL_Surface* s, TTF_Font* font, const char* text, int centreY) {
    // Without a font the card simply stays unlabelled, so the sample can still be written.
    if (!font) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text, SDL_Color{0xFF, 0xFF, 0xFF, 0xFF});
    if (!t) return;
    // A translucent dark copy, blitted first and 3 pixels lower, so the white text stays legible
    // on light gradients. If it fails to render, the text is drawn without it.
    SDL_Surface* shadow = TTF_RenderUTF8_Blended(font, text, SDL_Color{0x2A, 0x1F, 0x45, 0x90});
    SDL_Rect at{(s->w - t->w) / 2, centreY - t->h / 2, t->w, t->h};
    SDL_Rect low = at;
    low.y += 3;
    if (shadow) SDL_BlitSurface(shadow, nullptr, s, &low);
    SDL_BlitSurface(t, nullptr, s, &at);
    if (shadow) SDL_FreeSurface(shadow);
    SDL_FreeSurface(t);
}

// Takes over the surface and frees it on success and failure alike, so callers must not touch it
// afterwards.
bool Save(SDL_Surface* s, const fs::path& path) {
    const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "could not write %s: %s\n", path.string().c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool WriteSample(const fs::path& folder, const std::string& fontFolder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    TTF_Init();
    TTF_Font* small = TTF_OpenFont((fontFolder + "/DejaVuSans-Bold.ttf").c_str(), 24);
    TTF_Font* name = TTF_OpenFont((fontFolder + "/DejaVuSans-Bold.ttf").c_str(), 34);
    TTF_Font* big = TTF_OpenFont((fontFolder + "/DejaVuSans-Bold.ttf").c_str(), 44);
    if (!small || !big || !name) std::fprintf(stderr, "no DejaVu Sans Bold in %s: pictures without names\n", fontFolder.c_str());
    std::string banners, popups;
    bool ok = true;
    for (const SampleGame& g : kGames) {
        SDL_Surface* icon = Canvas(200, 200);
        Card(icon, g, 44, 80, 50);
        Label(icon, name, g.name, 160);
        // Save stands before && so that an earlier failure does not skip the later pictures; ok
        // stays false once any of them fails.
        ok = Save(icon, folder / (std::string(g.file) + "_icon.png")) && ok;
        // {base} goes into the file as it is; the server fills it in at each request, as the port
        // may differ from run to run.
        banners += std::string(banners.empty() ? "" : ",") + R"({"img":"{base}/)" + g.file +
                   R"(_icon.png","url":"https://games.fernwick.example/)" + g.file + R"("})";
    }
    for (int i = 0; i < 2; ++i) {
        const SampleGame& g = kGames[i * 2];
        SDL_Surface* poster = Canvas(360, 480);
        Card(poster, g, 36, 200, 110);
        Label(poster, big, g.name, 372);
        Label(poster, small, "New! Play it free", 424);
        ok = Save(poster, folder / (std::string(g.file) + "_popup.png")) && ok;
        popups += std::string(popups.empty() ? "" : ",") + R"({"img":"{base}/)" + g.file +
                  R"(_popup.png","url":"https://games.fernwick.example/)" + g.file + R"("})";
    }
    if (name) TTF_CloseFont(name);
    if (small) TTF_CloseFont(small);
    if (big) TTF_CloseFont(big);
    // The temporary stream is closed at the end of this statement, so the catalogue is on disk
    // before the server starts.
    std::ofstream(folder / "promo.json") << R"({"banners":[)" << banners << R"(],"popups":[)" << popups << "]}\n";
    return ok;
}

// Reads in binary so picture bytes stay unchanged; a file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"A local cross-promotion catalogue server for Tessalune.", "tessalune-promo-server"};
    std::string folder;
    int port = 8765;
    bool sample = false;
    std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
    app.add_option("--folder", folder, "Folder served (promo.json and its pictures)")->required();
    app.add_option("--port", port, "Port on 127.0.0.1 (0: any free one)")->check(CLI::Range(0, 65535));
    app.add_flag("--sample", sample, "First write a sample catalogue and its pictures into the folder");
    app.add_option("--fonts", fontFolder, "Folder of DejaVu Sans for the sample's names");
    CLI11_PARSE(app, argc, argv);

    if (sample && !WriteSample(folder, fontFolder)) return 1;
    // Checked after the sample is written, because WriteSample may be what creates the folder.
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "--folder: %s is not a folder\n", folder.c_str());
        return 2;
    }

    httplib::Server server;
    // Both ways of binding end as a port number or -1. Binding comes before listening because the
    // base address needs the real port, which is unknown until now when 0 was asked for.
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "could not listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(bound);
    // Read afresh for each request, so edits to the catalogue show without a restart. The handlers
    // hold references to locals of main, which outlive them because main blocks in
    // listen_after_bind.
    server.Get("/promo.json", [&](const httplib::Request&, httplib::Response& res) {
        std::string text = ReadAll(fs::path(folder) / "promo.json");
        // The search resumes after the inserted address, so that text is not scanned again: a
        // match at 10 with a 21-character base goes on from 31.
        for (size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
            text.replace(at, 6, base);
        res.set_content(text, "application/json");
    });
    // The pictures: plain names only, so no request leaves the folder.
    server.Get(R"(/([A-Za-z0-9_.-]+\.(png|jpg|jpeg)))", [&](const httplib::Request& req, httplib::Response& res) {
        // matches[1] is the whole file name and matches[2] its extension, which picks the content
        // type below.
        const fs::path file = fs::path(folder) / req.matches[1].str();
        if (!fs::is_regular_file(file)) {
            res.status = 404;
            return;
        }
        res.set_content(ReadAll(file), req.matches[2] == "png" ? "image/png" : "image/jpeg");
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
        std::fflush(stdout);
    });
    std::printf("serving %s on %s (catalogue: %s/promo.json)\n", folder.c_str(), base.c_str(), base.c_str());
    // Flushed because the next call blocks for as long as the server runs, and a piped stdout
    // would hold the line back.
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
