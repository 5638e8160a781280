// Draws the UI tree of a World with SDL2's renderer.
//
//  - Canvases in draw order, each pre-order: later siblings on top.
//  - Every quad, fan and text goes through the object's full world matrix with
//    SDL_RenderGeometry, so rotation, non-uniform, negative (mirrored) and zero scale
//    come out as laid out. World y is up; SDL's is down, flipped here.
//  - Vertex colour = tint; alpha = tint alpha x every alpha group above.
//  - Masks clip their descendants to the screen bounds of their rect (nested masks
//    intersect; a rotated mask clips to its bounding box).
//  - Text is rasterised by SDL_ttf at its on-screen pixel size, so it stays crisp at
//    any window size, and cached (bounded, least recently used goes first).
//  - Textures are made lazily per sprite; steady frames reuse every buffer.
#pragma once
#include <memory>

#include "platform/Math.h"

struct SDL_Renderer;

namespace Platform {

class AssetStore;
class World;

struct RenderStats {
    int geometryCalls = 0;  // SDL_RenderGeometry calls
    int triangles = 0;
    int texts = 0;          // text quads drawn (outline and shadow count apart)
    int textRasters = 0;    // texts rasterised this frame (cache misses)
    int textureUploads = 0; // sprite textures made this frame
};

class Renderer {
public:
    static constexpr size_t kTextCacheSize = 384;

    // Neither is owned; both must outlive the renderer.
    Renderer(SDL_Renderer* sdl, AssetStore* assets);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    Color clearColor = Color::Black();

    // Clears the target and draws every canvas of the world.
    void DrawScene(const World& world);
    // The labels queued by the last World::Gui(), in screen pixels, top-left origin.
    void DrawGuiLabels(const World& world);

    const RenderStats& Stats() const;
    size_t CachedTexts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Platform
