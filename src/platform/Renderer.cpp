// The renderer: draws the UI tree of every canvas with SDL_Renderer geometry.
//
//   helpers ........ clip rectangles, colour conversion, text alignment
//   Renderer::Impl
//     geometry ..... vertex and index batches, Flush per texture, clip changes
//     textures ..... sprite textures (decoded on first draw), the text cache
//                    (hashed by text and style, oldest evicted), rasterising
//     the tree ..... Visit (alpha, clip and matrix down the tree), images (sliced,
//                    filled, radial), text (cached textures or digit glyph runs)
//   Renderer ....... DrawScene (canvases in sort order), DrawGuiLabels
#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/AssetStore.h"
#include "platform/DigitGlyphs.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/TextLayout.h"
#include "platform/World.h"

namespace Platform {

namespace {

// An area in SDL pixels. While on is false the rect means nothing, so two switched-off clips
// compare equal whatever their rects hold.
struct Clip {
    SDL_Rect rect{0, 0, 0, 0};
    bool on = false;
    bool operator==(const Clip& o) const {
        return on == o.on && (!on || (rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h));
    }
};

// Clamped before the cast, since a value above 1 would wrap around in a Uint8. 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// alpha scales the alpha channel alone; the colour is not premultiplied, as SDL_BLENDMODE_BLEND
// expects.
SDL_Color ToSdl(Color c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)}; }

// Horizontal placement of a box of width w in [x, x + width] for an alignment.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
// Both helpers rely on the enum running left to right and then down: value 5 gives column 2 and
// row 1, so right and middle.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Shifting h into the sum makes the result depend on the order of the values, so swapping two
// fields gives a different hash in general.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

struct Renderer::Impl {
    SDL_Renderer* sdl = nullptr;
    AssetStore* assets = nullptr;
    float screenHeight = 0.0f;
    float screenWidth = 0.0f;
    uint64_t frame = 0;
    RenderStats stats;
    // The clip SDL was last given. Code that sets the SDL clip directly must update this too, or
    // Apply will skip a change that is needed.
    Clip applied;

    // The frame is recorded first (every batch with its texture and clip), then sent to
    // SDL, unless it is the frame sent last time and nothing asked for a fresh picture.
    struct Batch {
        SDL_Texture* texture = nullptr;
        Clip clip;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        bool operator==(const Batch& o) const {
            return texture == o.texture && clip == o.clip && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
                   firstIndex == o.firstIndex && indexCount == o.indexCount;
        }
    };
    std::vector<SDL_Vertex> vertices;  // the whole frame's
    std::vector<int> indices;          // relative to their batch's first vertex
    std::vector<Batch> batches;
    int batchStart = 0;  // first vertex of the batch being filled
    std::vector<SDL_Vertex> sentVertices;
    std::vector<int> sentIndices;
    std::vector<Batch> sentBatches;
    Color sentClear{};
    Vector2 sentScreen{};
    bool sentValid = false;  // the target shows the sent frame
    uint64_t texturesMade = 0;  // textures made or destroyed: a pointer may now name another picture
    uint64_t sentTexturesMade = 0;
    std::vector<SceneObject*> canvases;
    std::vector<const SpriteAsset*> toDecode;

    struct SpriteTexture {
        // Weak, so the cache does not keep a picture alive; PurgeSprites finds the expired ones.
        std::weak_ptr<const SpriteAsset> asset;
        SDL_Texture* texture = nullptr;
    };
    std::unordered_map<uint64_t, SpriteTexture> sprites;

    // What shapes the pixels of a rasterised text. Colour is absent because texts are rendered
    // white and tinted by the vertices, so a fade needs no new texture. A new field here must also
    // go into HashOf and into the comparison in Text.
    struct TextKey {
        int pixelSize = 0;
        int wrap = 0;     // pixels, 0: only at line breaks
        int align = 0;    // 0 left, 1 centre, 2 right (lines of wrapped text)
        int outline = 0;  // pixels
        bool bold = false;
        bool rightToLeft = false;
    };
    struct TextEntry {
        std::string text;
        TextKey key;
        SDL_Texture* texture = nullptr;  // null: nothing to draw (missing font, blank text)
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, TextEntry> texts;
    DigitGlyphs digits;
    // Two runs, because the outline is laid out while numberRun is still needed for the digits
    // drawn over it.
    DigitGlyphs::Run numberRun, outlineRun;  // scratch, reused every number

    ~Impl() { Release(); }

    void Release() {
        for (auto& [id, s] : sprites)
            if (s.texture) SDL_DestroyTexture(s.texture);
        sprites.clear();
        for (auto& [h, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        texts.clear();
        digits.Release();
    }

    // ---- geometry ----

    SDL_FPoint ToScreen(const Matrix& m, Vector2 local) const {
        // The scene has y up and SDL has y down: on a screen 960 high, y 100 lands at 860.
        const Vector2 p = m.Apply(local);
        return {p.x, screenHeight - p.y};
    }

    // uv: texture coordinates with t = 0 at the picture's bottom row.
    void Vertex(const Matrix& m, Vector2 local, Vector2 uv, SDL_Color c) {
        vertices.push_back({ToScreen(m, local), c, {uv.x, 1.0f - uv.y}});
    }

    void Quad(const Matrix& m, const Rect& r, Vector2 uvMin, Vector2 uvMax, SDL_Color c) {
        // Top-left, top-right, bottom-right, bottom-left: the software renderer turns
        // an upright quad in this order into a filtered copy.
        const int base = VertexBase();
        Vertex(m, {r.x, r.y + r.height}, {uvMin.x, uvMax.y}, c);
        Vertex(m, {r.x + r.width, r.y + r.height}, uvMax, c);
        Vertex(m, {r.x + r.width, r.y}, {uvMax.x, uvMin.y}, c);
        Vertex(m, {r.x, r.y}, uvMin, c);
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }

    // A quad already in SDL pixels (x right, y down), texture columns u0 to u1.
    void ScreenQuad(float x, float y, float w, float h, SDL_Color c, float u0 = 0.0f, float u1 = 1.0f) {
        const int base = VertexBase();
        vertices.push_back({{x, y}, c, {u0, 0}});
        vertices.push_back({{x + w, y}, c, {u1, 0}});
        vertices.push_back({{x + w, y + h}, c, {u1, 1}});
        vertices.push_back({{x, y + h}, c, {u0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }

    uint64_t TextureEvents() const { return texturesMade + digits.SetsMade(); }

    int VertexBase() const { return static_cast<int>(vertices.size()) - batchStart; }

    // Closes the batch being filled: its geometry is drawn with that texture.
    void Flush(SDL_Texture* texture) {
        const int firstIndex = batches.empty() ? 0 : batches.back().firstIndex + batches.back().indexCount;
        const int indexCount = static_cast<int>(indices.size()) - firstIndex;
        if (indexCount > 0) batches.push_back({texture, applied, batchStart, VertexBase(), firstIndex, indexCount});
        else vertices.resize(static_cast<size_t>(batchStart));  // nothing to draw
        batchStart = static_cast<int>(vertices.size());
    }

    void Apply(const Clip& c) { applied = c; }

    void BeginRecording() {
        vertices.clear();
        indices.clear();
        batches.clear();
        batchStart = 0;
        applied = {};
    }

    bool SameAsSent(Color clear) const {
        return sentValid && TextureEvents() == sentTexturesMade && clear == sentClear &&
               screenHeight == sentScreen.y && screenWidth == sentScreen.x &&
               batches == sentBatches && indices == sentIndices && vertices.size() == sentVertices.size() &&
               std::memcmp(vertices.data(), sentVertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
    }

    // Sends the recorded frame to the target.
    void Send(Color clear, Vector2 screen) {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
        SDL_RenderClear(sdl);
        // Untextured geometry blends with the draw blend mode.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        Clip set;
        for (const Batch& b : batches) {
            if (!(b.clip == set)) {
                SDL_RenderSetClipRect(sdl, b.clip.on ? &b.clip.rect : nullptr);
                set = b.clip;
            }
            SDL_RenderGeometry(sdl, b.texture, vertices.data() + b.firstVertex, b.vertexCount, indices.data() + b.firstIndex,
                               b.indexCount);
            ++stats.geometryCalls;
            stats.triangles += b.indexCount / 3;
        }
        if (set.on) SDL_RenderSetClipRect(sdl, nullptr);
        // Kept for the next frame's comparison; the buffers swap, so both keep their room.
        std::swap(vertices, sentVertices);
        std::swap(indices, sentIndices);
        std::swap(batches, sentBatches);
        sentClear = clear;
        sentScreen = screen;
        sentTexturesMade = TextureEvents();
        sentValid = true;
    }

    // ---- textures ----

    SDL_Texture* SpriteTex(const Sprite* sprite) {
        if (!sprite || !sprite->asset) return nullptr;
        const SpriteAsset& asset = *sprite->asset;
        if (auto it = sprites.find(asset.id); it != sprites.end()) return it->second.texture;
        SDL_Surface* pixels = asset.Pixels();
        if (!pixels) {
            // Undecodable (reported by the store): a plain quad from now on.
            sprites.emplace(asset.id, SpriteTexture{sprite->asset, nullptr});
            return nullptr;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, pixels);
        ++texturesMade;
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            ++stats.textureUploads;
            asset.ReleasePixels();  // the texture has them now
        } else {
            Log::Error("renderer : no texture for picture \"" + sprite->name + "\": " + SDL_GetError());
        }
        // Kept even when null, so a failure is reported once.
        sprites.emplace(asset.id, SpriteTexture{sprite->asset, t});
        return t;
    }

    // Textures of pictures that nobody holds any more (downloaded images) go.
    void PurgeSprites() {
        for (auto it = sprites.begin(); it != sprites.end();) {
            if (it->second.asset.expired()) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                ++texturesMade;
                it = sprites.erase(it);
            } else {
                ++it;
            }
        }
    }

    static uint64_t HashOf(std::string_view text, const TextKey& k) {
        uint64_t h = std::hash<std::string_view>{}(text);
        h = Mix(h, static_cast<uint64_t>(k.pixelSize));
        h = Mix(h, static_cast<uint64_t>(k.wrap));
        // align sits in the lowest bits, outline starts at bit 8, and the two flags use bits 20
        // and 21. An overlap from a huge outline would cost a collision at worst, because Text
        // compares the full key.
        h = Mix(h, static_cast<uint64_t>(k.align) | (static_cast<uint64_t>(k.outline) << 8) | (k.bold ? 1ull << 20 : 0) |
                    (k.rightToLeft ? 1ull << 21 : 0));
        return h;
    }

    const TextEntry& Text(std::string_view text, const TextKey& key) {
        const uint64_t h = HashOf(text, key);
        auto it = texts.find(h);
        if (it != texts.end()) {
            TextEntry& e = it->second;
            if (e.text == text && e.key.pixelSize == key.pixelSize && e.key.wrap == key.wrap && e.key.align == key.align &&
                e.key.outline == key.outline && e.key.bold == key.bold && e.key.rightToLeft == key.rightToLeft) {
                e.lastUsed = frame;
                return e;
            }
            // A hash collision: the newcomer takes the slot.
            if (e.texture) SDL_DestroyTexture(e.texture);
            ++texturesMade;
            texts.erase(it);
        }
        if (texts.size() >= kTextCacheSize) EvictOldestText();
        TextEntry e;
        e.text.assign(text);
        e.key = key;
        e.lastUsed = frame;
        Rasterise(e);
        return texts.emplace(h, std::move(e)).first->second;
    }

    void EvictOldestText() {
        auto oldest = texts.begin();
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        // Texts drawn this frame stay (their textures may still be queued): the cache
        // grows for a frame with more texts than it holds.
        if (oldest == texts.end() || oldest->second.lastUsed == frame) return;
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        ++texturesMade;
        texts.erase(oldest);
    }

    void Rasterise(TextEntry& e) {
        ++stats.textRasters;
        TTF_Font* font = assets ? assets->Font(e.key.pixelSize, e.key.bold) : nullptr;
        if (!font || e.text.empty()) return;
        SDL_Surface* s = nullptr;
        if (TextLayout::Needed(font, e.text, e.key.wrap, e.key.rightToLeft)) {
            // Its own layout sets the outline of both fonts it uses.
            TTF_Font* fallback = assets->FallbackFont(e.key.pixelSize, e.key.bold);
            s = TextLayout::Render(font, fallback, e.text, {e.key.wrap, e.key.align, e.key.outline, e.key.rightToLeft});
        } else {
            TTF_SetFontOutline(font, e.key.outline);
            TTF_SetFontWrappedAlign(font, e.key.align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                          : e.key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
            const SDL_Color white{255, 255, 255, 255};
            const bool multiline = e.key.wrap > 0 || e.text.find('\n') != std::string::npos;
            s = multiline ? TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, static_cast<Uint32>(e.key.wrap))
                          : TTF_RenderUTF8_Blended(font, e.text.c_str(), white);
            TTF_SetFontOutline(font, 0);
        }
        if (!s) return;  // e.g. only spaces
        e.texture = SDL_CreateTextureFromSurface(sdl, s);
        ++texturesMade;
        e.width = s->w;
        e.height = s->h;
        SDL_FreeSurface(s);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }

    // Textures for the pictures a scene asked to have ready (AssetStore::WarmUp).
    void WarmUp(std::vector<SpritePtr>& pending) {
        if (pending.empty()) return;
        toDecode.clear();
        for (const SpritePtr& s : pending)
            if (!sprites.contains(s->asset->id)) toDecode.push_back(s->asset.get());
        AssetStore::Decode(toDecode);
        for (const SpritePtr& s : pending) SpriteTex(s.get());
        pending.clear();
    }

    // ---- the tree ----

    // Pictures about to get their first texture, decoded together before drawing.
    void CollectDecodes(const SceneObject* obj) {
        const auto& comps = obj->Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            const SceneComponent* c = comps[i].get();
            const auto* image = c->Kind() == ComponentKind::Image ? static_cast<const UiImage*>(c) : nullptr;
            if (!image || !image->Enabled() || !image->sprite || !image->sprite->asset) continue;
            const SpriteAsset* asset = image->sprite->asset.get();
            if (asset->NeedsDecode() && !sprites.contains(asset->id)) toDecode.push_back(asset);
        }
        const size_t n = obj->ActiveChildCount() ? obj->ChildCount() : 0;
        for (size_t i = 0; i < n; ++i) {
            const SceneObject* child = obj->Child(i);
            if (child->ActiveSelf() && !child->Destroyed()) CollectDecodes(child);
        }
    }

    void Visit(const SceneObject* obj, const Matrix& world, float alpha, Clip clip) {
        // A zero scale here leaves nothing of the subtree on screen.
        if (world.Determinant() == 0.0f) return;
        if (const UiAlphaGroup* g = obj->GetComponent<UiAlphaGroup>(); g && g->Enabled()) alpha *= Clamp01(g->alpha);
        if (alpha <= 0.0f) return;

        const UiMask* mask = obj->GetComponent<UiMask>();
        if (mask && !mask->Enabled()) mask = nullptr;
        const auto& comps = obj->Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            const SceneComponent* c = comps[i].get();
            const ComponentKind kind = c->Kind();
            if (!c->Enabled() || (kind != ComponentKind::Image && kind != ComponentKind::Text)) continue;
            if (mask && !mask->showGraphic) continue;
            Apply(clip);
            if (kind == ComponentKind::Image) DrawImage(*static_cast<const UiImage*>(c), world, alpha);
            else DrawText(*static_cast<const UiText*>(c), world, alpha);
        }

        if (mask) {
            clip = Intersect(clip, MaskRect(obj->Rect(), world));
            if (clip.rect.w <= 0 || clip.rect.h <= 0) return;
        }
        const size_t n = obj->ActiveChildCount() ? obj->ChildCount() : 0;
        for (size_t i = 0; i < n; ++i) {
            const SceneObject* child = obj->Child(i);
            if (!child->ActiveSelf() || child->Destroyed()) continue;
            Visit(child, world * child->Rect().LocalMatrix(), alpha, clip);
        }
    }

    Clip MaskRect(const UiRect& rect, const Matrix& world) const {
        // The clip is the upright box around the four transformed corners, because SDL clips to
        // upright rectangles. A 100 by 100 mask turned by 45 degrees therefore clips to about 141
        // by 141.
        const Rect r = rect.LocalRect();
        const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vector2& c : corners) {
            const SDL_FPoint p = ToScreen(world, c);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // Pixels whose centres lie inside.
        const int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
        // Edges at 10.4 and 20.6 round to 10 and 21, which keeps pixels 10 to 20, whose centres
        // run from 10.5 to 20.5.
        const int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
        return {{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)}, true};
    }

    static Clip Intersect(const Clip& a, const Clip& b) {
        if (!a.on) return b;
        if (!b.on) return a;
        SDL_Rect out{0, 0, 0, 0};
        // No overlap must give an empty clip that is on; a clip that is off would show everything.
        if (!SDL_IntersectRect(&a.rect, &b.rect, &out)) out = {0, 0, 0, 0};
        return {out, true};
    }

    void DrawImage(const UiImage& image, const Matrix& m, float alpha) {
        const SDL_Color color = ToSdl(image.color, alpha);
        if (color.a == 0) return;
        const Sprite* sprite = image.sprite.get();
        SDL_Texture* tex = SpriteTex(sprite);
        const Rect r = image.DrawnRect();
        if (image.type == ImageType::Filled) {
            const float amount = Clamp01(image.fillAmount);
            if (amount <= 0.0f) return;
            switch (image.fillMethod) {
                case FillMethod::Horizontal: {
                    Rect q = r;
                    q.width = r.width * amount;
                    Vector2 uv0{0, 0}, uv1{amount, 1};
                    if (image.fillOrigin == 1) {
                        q.x = r.x + r.width - q.width;
                        uv0.x = 1.0f - amount;
                        uv1.x = 1.0f;
                    }
                    Quad(m, q, uv0, uv1, color);
                    break;
                }
                case FillMethod::Vertical: {
                    Rect q = r;
                    q.height = r.height * amount;
                    Vector2 uv0{0, 0}, uv1{1, amount};
                    if (image.fillOrigin == 1) {
                        q.y = r.y + r.height - q.height;
                        uv0.y = 1.0f - amount;
                        uv1.y = 1.0f;
                    }
                    Quad(m, q, uv0, uv1, color);
                    break;
                }
                case FillMethod::Radial360:
                    if (amount >= 1.0f) Quad(m, r, {0, 0}, {1, 1}, color);
                    else RadialFan(m, r, amount, image.fillOrigin, image.fillClockwise, color);
                    break;
            }
        } else {
            Quad(m, r, {0, 0}, {1, 1}, color);
        }
        Flush(tex);
    }

    // A fan from the centre; angles are taken in the unit square of the picture, so
    // the edges between corners are straight and the fan is exact.
    void RadialFan(const Matrix& m, const Rect& r, float amount, int origin, bool clockwise, SDL_Color color) {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        const float start = kStart[std::clamp(origin, 0, 3)];
        const float dir = clockwise ? -1.0f : 1.0f;
        const float sweep = amount * 360.0f;
        auto edgePoint = [&](float degrees) {
            const float rad = degrees * 0.017453292519943295f;
            const float cx = std::cos(rad), sy = std::sin(rad);
            const float k = 1.0f / std::max(std::fabs(cx), std::fabs(sy));
            return Vector2{cx * k, sy * k};  // on the square [-1, 1]^2
        };
        auto emit = [&](Vector2 unit) {
            const Vector2 uv{(unit.x + 1.0f) * 0.5f, (unit.y + 1.0f) * 0.5f};
            Vertex(m, {r.x + uv.x * r.width, r.y + uv.y * r.height}, uv, color);
        };
        const int centre = VertexBase();
        emit({0, 0});
        emit(edgePoint(start));
        for (float t = 45.0f; t < sweep; t += 90.0f) emit(edgePoint(start + dir * t));
        emit(edgePoint(start + dir * sweep));
        const int last = VertexBase() - 1;
        for (int i = centre + 1; i < last; ++i) {
            indices.push_back(centre);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
    }

    void DrawText(const UiText& text, const Matrix& m, float alpha) {
        if (text.text.empty()) return;
        // Outline and shadow fade with the text (a fade tween moves only color.a).
        const float textAlpha = alpha * Clamp01(text.color.a);
        const SDL_Color color = ToSdl(text.color, alpha);
        const SDL_Color outline = ToSdl(text.outlineColor, textAlpha);
        const SDL_Color shadow = ToSdl(text.shadowColor, textAlpha);
        if (color.a == 0) return;

        // Rasterise at the size the text has on screen.
        const float screenScale = std::sqrt(m.c * m.c + m.d * m.d);
        const int px = static_cast<int>(std::lround(text.fontSize * screenScale));
        if (px < 1) return;
        // Converts raster pixels back to local units: size 20 at 30 pixels gives 2/3 of a unit per
        // pixel.
        const float unitsPerPixel = text.fontSize / float(std::min(px, 512));
        const Rect r = text.Rect().LocalRect();

        // Right-to-left text mirrors its alignment: a left-aligned label sits right.
        const int col = text.rightToLeft ? 2 - Column(text.alignment) : Column(text.alignment);
        TextKey key;
        key.pixelSize = std::min(px, 512);
        key.bold = text.bold;
        key.align = col;
        key.rightToLeft = text.rightToLeft;
        // The box width in raster pixels; 200 units at 2/3 are about 300. It is at least 1 because
        // 0 stands for no wrapping.
        key.wrap = text.wrap ? std::max(1, static_cast<int>(r.width / unitsPerPixel)) : 0;
        // Numbers tend to change often, and this path keeps them out of the text cache. A false
        // result means that nothing was drawn, so the code below starts fresh.
        if (key.wrap == 0 && !key.rightToLeft && DrawNumber(text, m, key, unitsPerPixel, color, outline, shadow)) return;
        const TextEntry* fitted = &Text(text.text, key);
        if (text.shrinkToFit && !text.wrap && fitted->texture && fitted->width * unitsPerPixel > r.width &&
            r.width > 0.0f) {
            // Rasterised smaller rather than squeezed: it stays crisp.
            const float scale = r.width / (fitted->width * unitsPerPixel);
            // Rounded down so that the result errs towards fitting: 40 pixels and a text 250 units
            // wide in a 200 unit box give 32. unitsPerPixel stays as it was, so the smaller raster
            // takes up less room.
            key.pixelSize = std::max(1, static_cast<int>(std::floor(float(key.pixelSize) * scale)));
            fitted = &Text(text.text, key);
        }
        const TextEntry& main = *fitted;
        if (!main.texture) return;

        // The text box in local units, placed by the alignment.
        const float w = main.width * unitsPerPixel, h = main.height * unitsPerPixel;
        const int row = Row(text.alignment);
        const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        // y is the bottom edge of the box and grows upwards, so the upper row subtracts the text
        // height from the top of the rect.
        const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
        const Rect box{x, y, w, h};

        // Shadow, outline and face are drawn in this order, each covering the one before.
        if (shadow.a > 0) {
            Rect s = box;
            s.x += text.shadowOffset.x;
            s.y += text.shadowOffset.y;
            TextQuad(m, s, main.width, main.height, shadow, main.texture);
        }
        if (outline.a > 0) {
            TextKey ok = key;
            // A visible outline gets at least one pixel, however thin it is on screen.
            ok.outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth / unitsPerPixel)));
            const TextEntry& o = Text(text.text, ok);
            if (o.texture) {
                const float pad = ok.outline * unitsPerPixel;
                // The outlined raster has extra pixels around the glyphs. Moving it left and up by
                // pad puts its glyphs behind those of the face; it is placed from the top edge,
                // whatever its height.
                const Rect ob{box.x - pad, box.y + box.height + pad - o.height * unitsPerPixel, o.width * unitsPerPixel,
                              o.height * unitsPerPixel};
                TextQuad(m, ob, o.width, o.height, outline, o.texture);
            }
        }
        if (color.a > 0) TextQuad(m, box, main.width, main.height, color, main.texture);
    }

    // Numbers come glyph by glyph from a set made once per size (DigitGlyphs), laid out
    // like DrawText lays out a text texture; false: not a number, draw it as text.
    bool DrawNumber(const UiText& text, const Matrix& m, const TextKey& key, float unitsPerPixel, SDL_Color color,
                    SDL_Color outline, SDL_Color shadow) {
        if (!DigitGlyphs::Handles(text.text)) return false;
        int pixelSize = key.pixelSize;
        TTF_Font* font = assets ? assets->Font(pixelSize, key.bold) : nullptr;
        if (!digits.Layout(sdl, font, {pixelSize, key.bold, 0}, text.text, numberRun)) return false;
        const Rect r = text.Rect().LocalRect();
        if (text.shrinkToFit && r.width > 0.0f && numberRun.width * unitsPerPixel > r.width) {
            // Like any other text: laid out smaller rather than squeezed.
            pixelSize = std::max(1, static_cast<int>(std::floor(float(pixelSize) * r.width / (numberRun.width * unitsPerPixel))));
            font = assets->Font(pixelSize, key.bold);
            if (!digits.Layout(sdl, font, {pixelSize, key.bold, 0}, text.text, numberRun)) return false;
        }
        const float w = numberRun.width * unitsPerPixel, h = numberRun.height * unitsPerPixel;
        const int col = key.align, row = Row(text.alignment);
        const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        const float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
        const Rect box{x, y, w, h};
        if (shadow.a > 0) RunQuads(m, {box.x + text.shadowOffset.x, box.y + text.shadowOffset.y, w, h}, numberRun, shadow);
        if (outline.a > 0) {
            const int o = std::max(1, static_cast<int>(std::lround(text.outlineWidth / unitsPerPixel)));
            if (digits.Layout(sdl, font, {pixelSize, key.bold, o}, text.text, outlineRun)) {
                const float pad = o * unitsPerPixel;
                const float oh = outlineRun.height * unitsPerPixel;
                RunQuads(m, {box.x - pad, box.y + box.height + pad - oh, outlineRun.width * unitsPerPixel, oh}, outlineRun,
                         outline);
            }
        }
        if (color.a > 0) RunQuads(m, box, numberRun, color);
        return true;
    }

    // A glyph run as TextQuad draws one texture: on whole pixels when upright.
    void RunQuads(const Matrix& m, const Rect& box, const DigitGlyphs::Run& run, SDL_Color color) {
        ++stats.texts;
        const float texW = static_cast<float>(std::max(1, run.textureWidth));
        // True without rotation, shear or mirroring, and with x and y scales within 0.1 percent of
        // each other. TextQuad uses the same test, so numbers and texts switch paths alike.
        const bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0.0f && m.d > 0.0f &&
                             std::fabs(m.a - m.d) <= 1e-3f * m.d;
        // An empty run has width 0 and must not be divided by.
        const float unitsPerPixel = run.width > 0 ? box.width / static_cast<float>(run.width) : 0.0f;
        const SDL_FPoint topLeft = ToScreen(m, {box.x, box.y + box.height});
        for (size_t i = 0; i < run.count; ++i) {
            const DigitGlyphs::Glyph& g = run.glyphs[i];
            const float u0 = static_cast<float>(g.srcX) / texW, u1 = static_cast<float>(g.srcX + g.width) / texW;
            if (upright) {
                // The corner is rounded once and whole glyph offsets are added to it. Rounding
                // each glyph by itself would make the gaps uneven as the text moves.
                ScreenQuad(std::round(topLeft.x) + float(g.x), std::round(topLeft.y), float(g.width), float(run.height),
                           color, u0, u1);
            } else {
                const Rect q{box.x + float(g.x) * unitsPerPixel, box.y, float(g.width) * unitsPerPixel, box.height};
                Quad(m, q, {u0, 0}, {u1, 1}, color);
            }
        }
        // The glyphs of a run share one texture, so the whole number takes a single geometry call.
        Flush(run.texture);
    }

    // Upright, unmirrored, uniformly scaled text maps texel to pixel on whole pixels;
    // anything else goes through the matrix.
    void TextQuad(const Matrix& m, const Rect& box, int texW, int texH, SDL_Color color, SDL_Texture* tex) {
        ++stats.texts;
        const bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0.0f && m.d > 0.0f &&
                             std::fabs(m.a - m.d) <= 1e-3f * m.d;
        if (upright) {
            const SDL_FPoint topLeft = ToScreen(m, {box.x, box.y + box.height});
            // The quad takes the raster's own size, not the box's, so each texel covers one pixel
            // and stays sharp.
            ScreenQuad(std::round(topLeft.x), std::round(topLeft.y), float(texW), float(texH), color);
        } else {
            Quad(m, box, {0, 0}, {1, 1}, color);
        }
        Flush(tex);
    }
};

Renderer::Renderer(SDL_Renderer* sdl, AssetStore* assets) : m_impl(std::make_unique<Impl>()) {
    m_impl->sdl = sdl;
    m_impl->assets = assets;
    // Room for 64 quads, at 4 vertices and 6 indices each; larger batches just grow the vectors.
    m_impl->vertices.reserve(256);
    m_impl->indices.reserve(384);
    m_impl->canvases.reserve(8);
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

const RenderStats& Renderer::Stats() const { return m_impl->stats; }

size_t Renderer::CachedTexts() const { return m_impl->texts.size(); }

void Renderer::DrawScene(const World& world) {
    Impl& d = *m_impl;
    d.stats = {};
    ++d.frame;
    if (d.frame % 600 == 0) d.PurgeSprites();
    d.screenHeight = world.ScreenSize().y;
    d.screenWidth = world.ScreenSize().x;
    d.BeginRecording();

    world.CanvasesInDrawOrder(d.canvases);
    if (AssetStore* store = world.GetServices().assets) d.WarmUp(store->PendingWarmUps());
    d.toDecode.clear();
    for (const SceneObject* canvas : d.canvases)
        if (canvas->ActiveInHierarchy() && !canvas->Destroyed()) d.CollectDecodes(canvas);
    if (!d.toDecode.empty()) AssetStore::Decode(d.toDecode);
    for (const SceneObject* canvas : d.canvases) {
        if (!canvas->ActiveInHierarchy() || canvas->Destroyed()) continue;
        d.Visit(canvas, canvas->Rect().WorldMatrix(), 1.0f, Clip{});
    }
    d.Apply(Clip{});
}

bool Renderer::Submit() {
    Impl& d = *m_impl;
    if (skipUnchanged && d.SameAsSent(clearColor)) return false;
    d.Send(clearColor, {d.screenWidth, d.screenHeight});
    return true;
}

void Renderer::Invalidate() { m_impl->sentValid = false; }

void Renderer::DrawGuiLabels(const World& world) {
    Impl& d = *m_impl;
    d.Apply(Clip{});
    for (const GuiLabel& label : world.GuiLabels()) {
        // Keeps the font size between 1 and 512 pixels, the same upper limit as in DrawText.
        const int px = std::clamp(static_cast<int>(std::lround(label.height)), 1, 512);
        Impl::TextKey key;
        key.pixelSize = px;
        const Impl::TextEntry& e = d.Text(label.text, key);
        if (!e.texture) continue;
        ++d.stats.texts;
        // topLeft is used as it is, in SDL pixels with y down, without the flip that scene
        // geometry gets.
        d.ScreenQuad(std::round(label.topLeft.x), std::round(label.topLeft.y), float(e.width), float(e.height),
                     ToSdl(label.color, 1.0f));
        d.Flush(e.texture);
    }
}

}  // namespace Platform
