/*
 * Turns text recipes into the Look and UiStyle values that the drawing code works from. Each
 * loader opens a Recipe, copies values out by key, calls Finish after the last read and returns
 * the filled struct by value. LoadLook also checks the motif words against the chosen motif kind,
 * so the kind has to be read before the colour loop.
 */
#include <algorithm>
#include <cctype>

#include "art.h"

namespace Art {

// The position here is the index into Look::colors and Look::motifs, and the name forms the recipe
// keys, such as "color.red" and "motif.red". GameScreen keeps its own list of the first nine in
// the same order.
const std::array<const char*, kColorCount> kColorNames = {"red",      "green", "blue",   "yellow", "pink",
                                                          "orange",   "darkblue", "white", "purple", "special"};

Look LoadLook(const std::string& path) {
    Recipe r = Recipe::Load(path);
    Look l;
    // The scene name is the file's stem, so a new look needs no code change to be named.
    std::string stem = path.substr(path.find_last_of('/') + 1);
    // Cuts at the first dot, so "looks/Hexa.txt" gives "Hexa" and "a.b.txt" would give "a".
    stem = stem.substr(0, stem.find('.'));
    l.name = stem;
    l.id = stem;
    // The id prefixes sprite names, so "FlowerBlocks" is looked up as "flowerblocks_background".
    // The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(l.id.begin(), l.id.end(), l.id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    l.shape = r.Choice("shape", {"square", "triangle"}) == "square" ? CellShape::Square : CellShape::Triangle;
    const std::string motif = r.Choice("motif", {"flower", "jewel", "bevel"});
    l.motif = motif == "flower" ? MotifKind::Flower : (motif == "jewel" ? MotifKind::Jewel : MotifKind::Bevel);
    l.bgTop = r.Color("background.top");
    l.bgBottom = r.Color("background.bottom");
    l.bgAccent = r.Color("background.accent");
    l.boardFill = r.Color("board.fill");
    l.boardRim = r.Color("board.rim");
    l.boardLine = r.Color("board.line");
    l.emptyFill = r.Color("empty.fill");
    l.highlight = r.Color("highlight");
    l.lineHighlight = r.Color("highlight.line");
    l.hint = r.Color("highlight.hint");
    l.accent = r.Color("accent");
    l.accentDark = r.Color("accent.dark");
    l.motifLight = r.Color("motif.light");
    for (int i = 0; i < kColorCount; ++i) {
        const std::string c = kColorNames[static_cast<size_t>(i)];
        l.colors[static_cast<size_t>(i)] = r.Color("color." + c);
        l.motifs[static_cast<size_t>(i)] = r.Words("motif." + c);
        // Check the motif now so a typo names its line.
        const auto& m = l.motifs[static_cast<size_t>(i)];
        if (l.motif == MotifKind::Flower) {
            try {
                // Called only for the error it may throw; the flower it builds is dropped, so
                // empty colours will do.
                FlowerFromMotif(m, {}, {}, "");
            } catch (const RecipeError& e) {
                r.Fail("motif." + c, std::string(e.what()).substr(7));  // drop the "motif: " prefix
            }
        } else {
            // m[0] is read below, so this relies on Fail not returning when the list is empty.
            if (m.size() != 1) r.Fail("motif." + c, "expected one word");
            // The allowed words depend on the kind: "heart" passes for a jewel but not for a
            // bevel, while "star" passes for both.
            const std::vector<std::string> cuts = l.motif == MotifKind::Jewel
                ? std::vector<std::string>{"round", "square", "octagon", "hexagon", "heart", "drop", "triangle", "diamond", "star"}
                : std::vector<std::string>{"dot", "ring", "bar", "triangle", "diamond", "cross", "double", "square", "star"};
            if (std::find(cuts.begin(), cuts.end(), m[0]) == cuts.end()) r.Fail("motif." + c, "unknown motif '" + m[0] + "'");
        }
    }
    r.Finish();
    return l;
}

UiStyle LoadUiStyle(const std::string& path) {
    Recipe r = Recipe::Load(path);
    UiStyle u;
    u.buttonGreen = r.Color("button.green");
    u.buttonBlue = r.Color("button.blue");
    u.buttonOrange = r.Color("button.orange");
    u.buttonPink = r.Color("button.pink");
    u.buttonPurple = r.Color("button.purple");
    u.buttonGray = r.Color("button.gray");
    u.panelFill = r.Color("panel.fill");
    u.panelRim = r.Color("panel.rim");
    u.panelHeader = r.Color("panel.header");
    u.gold = r.Color("gold");
    u.goldDark = r.Color("gold.dark");
    u.ink = r.Color("ink");
    u.lobbyTop = r.Color("lobby.top");
    u.lobbyBottom = r.Color("lobby.bottom");
    // Keys count from 1 and the array from 0, so confetti[0] comes from "confetti.1".
    for (size_t i = 0; i < u.confetti.size(); ++i) u.confetti[i] = r.Color("confetti." + std::to_string(i + 1));
    r.Finish();
    return u;
}

}  // namespace Art
