// The game's pictures: looks read from recipes, drawn by the generator's code.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "output.h"
#include "raster.h"
#include "recipe.h"

namespace Art {

// In the order of the game's colour enumeration.
constexpr int kColorCount = 10;
extern const std::array<const char*, kColorCount> kColorNames;  // "red" ... "special"

// Cell pictures are drawn at 2x their size on a 540 x 960 canvas.
constexpr int kCellPx = 128;      // square cell, shown about 62 units
constexpr int kTriWidthPx = 128;  // triangle cell, shown 62 x 53.5 units
constexpr int kTriHeightPx = 110;

enum class CellShape { Square, Triangle };
enum class MotifKind { Flower, Jewel, Bevel };

struct Look {
    std::string name;  // scene name, e.g. "FlowerBlocks"
    std::string id;    // file prefix, e.g. "flowerblocks"
    CellShape shape = CellShape::Square;
    MotifKind motif = MotifKind::Flower;
    Rgba bgTop, bgBottom, bgAccent;
    Rgba boardFill, boardRim, boardLine;
    Rgba emptyFill;
    Rgba highlight, lineHighlight, hint;
    Rgba accent, accentDark;
    Rgba motifLight;  // petal or symbol tint mixed toward the cell colour
    std::array<Rgba, kColorCount> colors{};
    std::array<std::vector<std::string>, kColorCount> motifs{};
};

Look LoadLook(const std::string& path);

struct UiStyle {
    Rgba buttonGreen, buttonBlue, buttonOrange, buttonPink, buttonPurple, buttonGray;
    Rgba panelFill, panelRim, panelHeader;
    Rgba gold, goldDark, ink;
    Rgba lobbyTop, lobbyBottom;
    std::array<Rgba, 6> confetti{};
};

UiStyle LoadUiStyle(const std::string& path);

void MakeLookArt(const Look& look, Output& out);
void MakeUiArt(const UiStyle& ui, Output& out);
void MakeBricksArt(const std::string& recipePath, Output& out);
void MakeLobbyArt(const UiStyle& ui, const std::vector<Look>& looks, Output& out);
void MakeFxArt(const UiStyle& ui, const std::vector<Look>& looks, Output& out);
// Screens put together from the written sprites, for judging the art as a player.
void MakeMockups(const UiStyle& ui, const std::vector<Look>& looks, const std::string& outDir, const std::string& dir);

// Shared drawing pieces.
enum class PetalStyle { Round, Pointed, Heart, Thin };
struct FlowerSpec {
    int petals = 5;
    PetalStyle style = PetalStyle::Round;
    Rgba petalInner, petalOuter, edge, centre, centreDark;
    float rotation = 0.0f;
    bool shadow = true;
    Rgba shadowColor{0, 0, 0, 0.25f};
};
void DrawFlower(Image& img, V2 c, float radius, const FlowerSpec& f);
FlowerSpec FlowerFromMotif(const std::vector<std::string>& motif, Rgba base, Rgba light, const std::string& where);
void DrawSparkle(Image& img, V2 c, float size, Rgba color, float glow = 0.6f);
Shape GemCut(const std::string& cut, V2 c, float size);
Shape SymbolShape(const std::string& symbol, V2 c, float size);
Shape CellBody(CellShape shape, float inset);
Shape TriangleDown(float x0, float y0, float x1, float y1, float round);
void DrawRotateIcon(Image& img, V2 c, float r, Rgba col);
// Button glyphs: home, restart, play, rotate, sound_on, sound_off, music_on, music_off,
// settings, close, video, mail, more_games, rate, check, crown. s is the half size.
Shape IconShape(const std::string& name, V2 c, float s);
// A filled cell picture of one colour (index into the colour list) in a look.
Image FilledCell(const Look& look, int color);
Image EmptyCell(const Look& look);
Image BoardImage(const Look& look);
// Mini board of a look with a few pieces on it, size px square.
Image PreviewImage(const Look& look, int px, const Image& board, const std::vector<Image>& cells, const Image& empty);
float Luma(Rgba c);
Image TopBarImage(const Look& look);  // uses accent, accentDark, bgTop and the motif kind

}  // namespace Art
