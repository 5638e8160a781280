// A small anti-aliased 2D rasteriser built on signed distance fields.
// Coordinates are pixels of the target image, y down. Shapes return the signed
// distance to their edge (negative inside), so one-pixel coverage gives the
// anti-aliasing and the distance drives rims, bevels and glows.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Art {

struct V2 {
    float x = 0.0f;
    float y = 0.0f;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b);
float Length(V2 a);
V2 Rotate(V2 a, float radians);
V2 Polar(float radius, float radians);

// Straight (not premultiplied) colour, components 0..1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighten(Rgba c, float t);  // toward white
Rgba Darken(Rgba c, float t);   // toward black
Rgba WithAlpha(Rgba c, float a);
Rgba Saturate(Rgba c, float amount);  // >1 more saturated, <1 toward grey
Rgba HueShift(Rgba c, float degrees);

struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};
Box Union(Box a, Box b);
Box Grow(Box b, float by);

// A shape: signed distance in pixels and a conservative bounding box.
struct Shape {
    std::function<float(V2)> dist;
    Box box;
};

Shape Circle(V2 c, float r);
Shape Ellipse(V2 c, V2 radii, float rotation = 0.0f);
Shape RoundRect(V2 c, V2 half, float radius, float rotation = 0.0f);
// Polygon with every corner rounded by `round` while keeping its outer outline
// (convex polygons only shrink-then-grow; others just grow by `round`).
Shape Polygon(std::vector<V2> pts, float round = 0.0f);
Shape Star(V2 c, int points, float rOuter, float rInner, float rotation, float round = 0.0f);
Shape RegularPolygon(V2 c, int sides, float radius, float rotation, float round = 0.0f);
// A petal from `base` pointing along `angle`: an egg, narrow at the base.
Shape Petal(V2 base, float angle, float length, float width);
Shape Capsule(V2 a, V2 b, float radius);
// Arc of radius r from angle a0 to a1 (radians, clockwise on screen), thickness t.
Shape Arc(V2 c, float r, float a0, float a1, float thickness);
Shape Heart(V2 c, float size);
Shape Drop(V2 c, float size);  // tear drop, point up

Shape Unite(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Offset(const Shape& a, float by);  // >0 grows
Shape Translate(const Shape& a, V2 by);

// Colour at a point; d is the shape distance there (negative inside).
using Shader = std::function<Rgba(V2 p, float d)>;
Shader Solid(Rgba c);
Shader Linear(V2 a, V2 b, Rgba c0, Rgba c1);
Shader Linear3(V2 a, V2 b, Rgba c0, Rgba c1, Rgba c2);
Shader Radial(V2 c, float r, Rgba inner, Rgba outer);

// Premultiplied float RGBA image.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<Rgba> px;

    Image() = default;
    Image(int width, int height);
    Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
    const Rgba& At(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
    Rgba Sample(float x, float y) const;  // bilinear, premultiplied
};

void Fill(Image& img, const Shape& s, const Shader& sh, float opacity = 1.0f);
void FillColor(Image& img, const Shape& s, Rgba c, float opacity = 1.0f);
void Stroke(Image& img, const Shape& s, float width, const Shader& sh, float opacity = 1.0f);
// Band inside the edge (0 at the edge, fading over `width`), tinted by sh; `dir` weights it
// toward edges facing that direction (zero vector: all around).
void InnerGlow(Image& img, const Shape& s, float width, Rgba c, V2 dir = {0, 0}, float opacity = 1.0f);
// Lit bevel: edges facing `light` get `hi`, edges facing away get `lo`.
void Bevel(Image& img, const Shape& s, float width, V2 light, Rgba hi, Rgba lo);
// Shadow of a shape, blurred and offset, composited under whatever is drawn later.
void DropShadow(Image& img, const Shape& s, V2 offset, float blur, Rgba c);
void OuterGlow(Image& img, const Shape& s, float blur, Rgba c);
// Multiplies the image alpha by the coverage of s.
void ClipTo(Image& img, const Shape& s);

void BoxBlur(Image& img, float radius);
void Composite(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
// Draws src centred at c, scaled and rotated, bilinear.
void Blit(Image& dst, const Image& src, V2 c, float scale, float rotation = 0.0f, float opacity = 1.0f, bool mirrorY = false);
// The picture shrunk to w x h as a linear filter draws it at that size (made for a
// ratio of a half or more): a picture drawn smaller than it is made is stored at the
// size it is drawn.
Image Shrunk(const Image& src, int w, int h);

// Writes a PNG through SDL_image; returns an error text, empty on success.
std::string SavePng(const Image& img, const std::string& path);

// Deterministic hash noise in [0,1).
float Hash(int x, int y, int seed);
float ValueNoise(float x, float y, int seed);

}  // namespace Art
