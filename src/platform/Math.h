// Small value types of the UI layer: vectors, colours, rectangles and 2D affine matrices.
#pragma once
#include <cmath>

namespace Platform {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;

    // Multiplies per component, not a dot product: (2, 3) and (4, 5) give (8, 15).
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is not clamped, so 1.5 runs past b by half the distance.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

// The portrait design everything is laid out in, in units; a window of this many
// pixels shows one unit per pixel, so it is also the default window and screen.
inline constexpr Vector2 kDesignSize{540.0f, 960.0f};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vector3&) const = default;
};

// Colour channels in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Reads 0xRRGGBB: 0xFF8000 gives r 1, g 128/255 (about 0.5) and b 0. Bits above the lowest 24
    // are ignored, so alpha comes from its own argument.
    static constexpr Color Rgb(unsigned hex, float alpha = 1.0f) {
        return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: [a c tx; b d ty]. Applied to column vectors.
struct Matrix {
    // (a, b) is where the x axis goes, (c, d) where the y axis goes, and (tx, ty) where the origin
    // goes. The defaults are the identity.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Matrix Identity() { return {}; }
    static constexpr Matrix Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Matrix Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Positive angles turn counterclockwise with y up: 90 degrees sends (1, 0) to (0, 1).
    static Matrix Rotate(float degrees) {
        const float r = degrees * 0.017453292519943295f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The right-hand matrix acts first: Translate({10, 0}) * Scale({2, 2}) sends (1, 0) to (12,
    // 0), while the other order gives (22, 0). A world matrix is therefore parent * local.
    constexpr Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The factor by which areas grow; negative when the transform mirrors, zero when it flattens.
    constexpr float Determinant() const { return a * d - b * c; }
    // False when the matrix is singular (a zero scale somewhere up the tree).
    constexpr bool Invert(Matrix& out) const {
        const float det = Determinant();
        // out keeps its old value in this case, so callers must look at the result before using
        // it.
        if (det == 0.0f) return false;
        const float inv = 1.0f / det;
        // The last two terms undo the translation after the inverse scale and rotation. A scale of
        // 2 with tx 10 inverts to a scale of 0.5 with tx -5, so 12 goes back to 1. The new values
        // are complete before they are assigned, so out may be this matrix itself.
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }
};

constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace Platform
