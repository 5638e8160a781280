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
//  - A frame is recorded, then submitted: with skipUnchanged, a frame equal to the one
//    the target shows (same geometry, textures, clips, clear colour and size, and no
//    texture made or freed since) is not drawn again.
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
    // A window sets this: a frame that would draw exactly what the target already shows
    // is not sent (Submit returns false), so nothing is drawn or presented while the
    // screen stands still.
    bool skipUnchanged = false;

    // Starts a frame: records every canvas of the world (nothing is drawn yet).
    void DrawScene(const World& world);
    // Adds the labels queued by the last World::Gui(), in screen pixels, top-left origin.
    void DrawGuiLabels(const World& world);
    // Clears the target and draws the recorded frame; false when skipped as unchanged.
    bool Submit();
    // The target lost its picture (exposed, resized): the next Submit draws.
    void Invalidate();

    const RenderStats& Stats() const;
    size_t CachedTexts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Platform
