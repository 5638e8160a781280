// tessalune-assetgen: turns the text sources in assets/ into the game's PNG and WAV files.
//   tessalune-assetgen --src <assets dir> --out <output dir> [--contact-sheet F.png]
//                      [--mockups DIR] [--manifest F.md] [--only art|sound]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "art.h"
#include "game/blocks/rules/Modes.h"
#include "scenes/Looks.h"
#include "sound.h"

namespace {

// Command-line values as typed. An empty string means the option was not given, which main relies
// on to decide whether optional outputs are made at all.
struct Options {
    std::string src;
    std::string out;
    std::string contactSheet;
    std::string mockups;
    std::string manifest;
    std::string only;
    bool timings = false;
};

// Returns 2 so that main can hand it straight back as the exit code. A bad command line can then
// be told apart from a failed run, which exits with 1.
int Usage(const char* msg) {
    std::fprintf(stderr,
                 "tessalune-assetgen: %s\n"
                 "usage: tessalune-assetgen --src <assets dir> --out <output dir> [--contact-sheet F.png]\n"
                 "                          [--mockups DIR] [--manifest F.md] [--only art|sound]\n",
                 msg);
    return 2;
}

void WriteContactSheet(const Art::Output& out, const std::string& path) {
    // Tiles of 120 px with the file name under each, grouped in the order drawn.
    const auto& files = out.Files();
    // Thumbs holds one picture per Sprite call, while Files also lists pictures and sounds, so the
    // two cannot share an index. Collecting the "sprites/" entries in order makes sprites[k] and
    // thumbs[k] the same sprite. This holds as long as nothing else is recorded under that folder.
    const auto& thumbs = out.Thumbs();
    const int cols = 14;
    const int tileW = 132;
    const int tileH = 146;
    std::vector<size_t> sprites;
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].file.rfind("sprites/", 0) == 0) sprites.push_back(i);
    // Rounds up to whole rows: 14 sprites give 27 / 14 = 1 row, 15 give 28 / 14 = 2.
    const int rows = static_cast<int>((sprites.size() + cols - 1) / cols);
    // At least one row is kept, so a run without sprites still saves a valid, empty sheet.
    Art::Image sheet(cols * tileW, std::max(1, rows) * tileH);
    for (int y = 0; y < sheet.h; ++y)
        for (int x = 0; x < sheet.w; ++x) {
            // A checkerboard of 12 px squares lets the transparent parts of a sprite show.
            const bool check = ((x / 12) + (y / 12)) % 2 == 0;
            sheet.At(x, y) = check ? Art::Rgba{0.80f, 0.80f, 0.84f, 1} : Art::Rgba{0.70f, 0.70f, 0.75f, 1};
        }
    for (size_t k = 0; k < sprites.size(); ++k) {
        // Sprite 15, for example, lands in column 1 of row 1, at x 132 and y 146. The 120 px
        // thumbnail then has 6 px free on both sides, and its label starts 6 px below it.
        const int cx = static_cast<int>(k % cols) * tileW;
        const int cy = static_cast<int>(k / cols) * tileH;
        Art::Composite(sheet, thumbs[k], cx + 6, cy + 4);
        // Cuts the 8 characters of "sprites/" and then the 4 of ".png", so
        // "sprites/hexa_cell_red.png" is labelled "hexa_cell_red".
        std::string name = files[sprites[k]].file.substr(8);
        name = name.substr(0, name.size() - 4);
        // A label character takes 6 px, so 21 of them fill 126 px and stay inside the 132 px tile.
        if (name.size() > 21) name = name.substr(0, 21);
        Art::DrawLabel(sheet, cx + 2, cy + 130, name, {0.1f, 0.1f, 0.2f, 1});
    }
    const std::string err = Art::SavePng(sheet, path);
    if (!err.empty()) throw std::runtime_error(err);
}

// web/looks.txt: "art Scene" a line, from the game's look table, for the web build's
// packages (tools/web/pack_looks.py): the one list of looks.
void WriteLookList(const std::string& outDir) {
    // The web folder must already exist, since fopen does not create it. main makes it before
    // calling this.
    const std::string path = outDir + "/web/looks.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    for (const auto& look : Fernwick::Blocks::Scenes::kLooks) std::fprintf(f, "%s %s\n", look.art, look.Scene());
    // Buffered text may reach the disk only on closing, so a full disk can first show up here.
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

// Lists the files in the order they were made. A heading is printed whenever the group differs
// from the previous entry's, so files of one group must be made one after another to share a
// heading.
void WriteManifest(const Art::Output& out, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("cannot write " + path);
    std::string group;
    for (const Art::Produced& p : out.Files()) {
        if (p.group != group) {
            group = p.group;
            std::fprintf(f, "\n### %s\n\n", group.c_str());
        }
        // Sounds are recorded with a width of 0, which is what selects the line with seconds in
        // place of the pixel size.
        if (p.w > 0)
            std::fprintf(f, "- `%s` (%d x %d): %s\n", p.file.c_str(), p.w, p.h, p.what.c_str());
        else
            std::fprintf(f, "- `%s` (%.2f s): %s\n", p.file.c_str(), static_cast<double>(p.seconds), p.what.c_str());
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. Returns false when the option is the last argument.
        auto value = [&](std::string& to) {
            if (i + 1 >= argc) return false;
            to = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--src") ok = value(o.src);
        else if (a == "--out") ok = value(o.out);
        else if (a == "--contact-sheet") ok = value(o.contactSheet);
        else if (a == "--mockups") ok = value(o.mockups);
        else if (a == "--manifest") ok = value(o.manifest);
        else if (a == "--only") ok = value(o.only);
        else if (a == "--timings") o.timings = true;
        else return Usage(("unknown option " + a).c_str());
        if (!ok) return Usage(("option " + a + " needs a value").c_str());
    }
    if (o.src.empty() || o.out.empty()) return Usage("--src and --out are required");
    if (!o.only.empty() && o.only != "art" && o.only != "sound") return Usage("--only takes art or sound");

    const auto t0 = std::chrono::steady_clock::now();
    try {
        namespace fs = std::filesystem;
        // Made before anything is written, because the look list, sprites and sounds are saved
        // into folders that must exist.
        for (const char* sub : {"sprites", "sounds", "music", "web"}) fs::create_directories(fs::path(o.out) / sub);
        WriteLookList(o.out);
        // Thumbnails cost time and memory, so they are kept only when a contact sheet was asked
        // for. The clock for build times also starts here, so loading the styles counts towards
        // the first file.
        Art::Output out(o.out, !o.contactSheet.empty());
        if (o.only != "sound") {
            const Art::UiStyle ui = Art::LoadUiStyle(o.src + "/ui.txt");
            std::vector<Art::Look> looks;
            // One look per block mode, in the lobby's order; the bricks have their own art.
            for (const int gameIndex : Fernwick::Blocks::kLobbyOrder)
                if (const Fernwick::Blocks::ModeInfo& mode = Fernwick::Blocks::kModes[static_cast<size_t>(gameIndex)];
                    mode.IsBlockMode())
                    looks.push_back(Art::LoadLook(o.src + "/looks/" + std::string(mode.name) + ".txt"));
            // The order of these calls is the order of the manifest and of the contact sheet.
            for (const Art::Look& l : looks) Art::MakeLookArt(l, out);
            Art::MakeBricksArt(o.src + "/bricks.txt", out);
            Art::MakeUiArt(ui, out);
            Art::MakeLobbyArt(ui, looks, out);
            Art::MakeFxArt(ui, looks, out);
            if (!o.mockups.empty()) {
                fs::create_directories(o.mockups);
                Art::MakeMockups(ui, looks, o.out, o.mockups);
            }
        }
        if (o.only != "art") Sound::MakeSounds(o.src, out);
        if (!o.contactSheet.empty()) WriteContactSheet(out, o.contactSheet);
        // Written on each successful run and covers that run alone: with --only art it lists no
        // sounds.
        WriteManifest(out, o.out + "/manifest.md");
        if (!o.manifest.empty()) WriteManifest(out, o.manifest);
        if (o.timings) {
            // Sorts a copy, since the record itself has to stay in the order of making.
            std::vector<Art::Produced> slow = out.Files();
            std::sort(slow.begin(), slow.end(), [](const auto& a, const auto& b) { return a.buildMs > b.buildMs; });
            for (size_t i = 0; i < std::min<size_t>(15, slow.size()); ++i)
                std::printf("%8.1f ms  %s\n", slow[i].buildMs, slow[i].file.c_str());
        }
        uintmax_t bytes = 0;
        // file_size throws if a recorded file is not on disk, which ends the run with exit code 1.
        for (const Art::Produced& p : out.Files()) bytes += fs::file_size(fs::path(o.out) / p.file);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("tessalune-assetgen: %zu files, %.1f KB, %.2f s\n", out.Files().size(),
                    static_cast<double>(bytes) / 1024.0, secs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessalune-assetgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
