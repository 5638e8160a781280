/*
 * Draws antialiased vector shapes into float images and saves them as PNG. A shape is a function
 * giving the distance to its outline, negative inside, plus a box that holds it; shapes are built,
 * combined and then painted. The painting functions visit the pixels near or inside the shape,
 * turn the distance into coverage and blend a shader's colour over what is there, so the order of
 * calls is the order of layers. Images hold colours premultiplied by alpha, while colours passed
 * in are straight; SavePng converts back. Positions are in pixels with y down, and pixel centres
 * lie at .5.
 */
#include "raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Art {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Premultiplied "over".
void Over(Rgba& dst, Rgba straight, float alpha) {
    // The colour comes in straight and is multiplied by its alpha here; dst is premultiplied
    // already. White at half alpha over an empty pixel leaves 0.5 in all four channels.
    const float a = straight.a * alpha;
    if (a <= 0.0f) return;
    dst.r = straight.r * a + dst.r * (1.0f - a);
    dst.g = straight.g * a + dst.g * (1.0f - a);
    dst.b = straight.b * a + dst.b * (1.0f - a);
    dst.a = a + dst.a * (1.0f - a);
}

// Half open: x1 and y1 are one past the last pixel. A box outside the image gives an empty range,
// and the loops over it do not run.
struct PixelRange {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// One extra pixel on each side leaves room for the soft edge. A box from 2.3 to 7.6 covers columns
// 1 to 8.
PixelRange Clip(const Image& img, Box b) {
    PixelRange r;
    r.x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    r.y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    r.x1 = std::min(img.w, static_cast<int>(std::ceil(b.x1)) + 1);
    r.y1 = std::min(img.h, static_cast<int>(std::ceil(b.y1)) + 1);
    return r;
}

// Visits pixels whose distance may lie in [lo, hi], testing 8x8 blocks by their
// centre first (distances change by at most the distance moved). Pixels of blocks
// that lie wholly below approxBelow get the centre distance instead of their own.
template <class Fn>
void ForPixels(const Image& img, const Shape& s, float lo, float hi, float approxBelow, Fn fn) {
    const PixelRange r = Clip(img, s.box);
    constexpr int kBlock = 8;
    // Half the diagonal of a block is about 5.66 px. The factor 2.5 leaves slack for shapes whose
    // distance changes faster than the real one, such as stretched ellipses, giving a reach of
    // about 15.1. Too small a reach would leave square holes in such shapes.
    constexpr float kReach = kBlock * 0.7072f * 2.5f + 1.0f;
    for (int by = r.y0; by < r.y1; by += kBlock)
        for (int bx = r.x0; bx < r.x1; bx += kBlock) {
            const int x1 = std::min(bx + kBlock, r.x1);
            const int y1 = std::min(by + kBlock, r.y1);
            const float dc = s.dist({(static_cast<float>(bx + x1)) * 0.5f, (static_cast<float>(by + y1)) * 0.5f});
            // With hi at 0.5, a block whose centre is 20 px outside has no pixel nearer than about
            // 4.9 and is skipped after one distance call.
            if (dc - kReach > hi || dc + kReach < lo) continue;
            // With approxBelow at -0.5, a centre at -16 is deep enough: no pixel of the block can
            // be above -0.86. Callers that need the exact distance at each pixel pass -1e9 to
            // switch this off.
            const bool deep = dc + kReach < approxBelow;
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x) {
                    const V2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    const float d = deep ? dc : s.dist(p);
                    if (d < lo || d > hi) continue;
                    fn(x, y, p, d);
                }
        }
}

// Finds the nearest edge for the size of the distance and counts edge crossings for its sign. The
// list must not be empty, and neighbouring points must differ, since the squared edge length is a
// divisor.
float PolygonDistance(const std::vector<V2>& v, V2 p) {
    const size_t n = v.size();
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const V2 e = v[j] - v[i];
        const V2 w = p - v[i];
        // Clamping keeps the nearest point on the edge itself and not on the endless line through
        // it.
        const float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        const V2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        // Each edge crossed level with p flips the sign, so an odd count means inside. One end is
        // tested with >= and the other with <, so a corner shared by two edges is not counted
        // twice.
        const bool c0 = p.y >= v[i].y;
        const bool c1 = p.y < v[j].y;
        const bool c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    // The distances are compared squared, so one root at the end is enough.
    return s * std::sqrt(d);
}

// Positive when the points run clockwise on screen: (0,0), (1,0), (1,1), (0,1) gives 1. Inset uses
// the sign to find which side is inside.
float SignedArea(const std::vector<V2>& v) {
    float a = 0.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) a += v[j].x * v[i].y - v[i].x * v[j].y;
    return a * 0.5f;
}

// Walks the corners and checks that they all turn the same way. Nearly straight corners are
// skipped, since rounding could give them either sign.
bool IsConvex(const std::vector<V2>& v) {
    int sign = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const V2 a = v[i];
        const V2 b = v[(i + 1) % n];
        const V2 c = v[(i + 2) % n];
        const float cr = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cr) < 1e-6f) continue;
        const int s = cr > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Moves every edge of a convex polygon inward by `by`.
std::vector<V2> Inset(const std::vector<V2>& v, float by) {
    // The corner order may be either way round, but `by` must be smaller than the distance from
    // the middle to the nearest edge, or the moved edges pass each other.
    const size_t n = v.size();
    const float orient = SignedArea(v) > 0 ? 1.0f : -1.0f;
    std::vector<V2> lineP(n);
    std::vector<V2> lineD(n);
    for (size_t i = 0; i < n; ++i) {
        const V2 a = v[i];
        const V2 b = v[(i + 1) % n];
        V2 d = b - a;
        const float len = Length(d);
        d = d * (1.0f / len);
        // Inward normal for this orientation (screen y down).
        const V2 inward = V2{-d.y, d.x} * orient;
        lineP[i] = a + inward * by;
        lineD[i] = d;
    }
    std::vector<V2> out(n);
    for (size_t i = 0; i < n; ++i) {
        // New corner i is where the moved edge before it meets the moved edge that starts at it.
        // For a square from 0 to 10 moved in by 2, the lines x = 2 and y = 2 meet at (2, 2).
        const size_t prev = (i + n - 1) % n;
        const V2 p1 = lineP[prev];
        const V2 d1 = lineD[prev];
        const V2 p2 = lineP[i];
        const V2 d2 = lineD[i];
        const float den = d1.x * d2.y - d1.y * d2.x;
        // Two edges in one straight line have no single crossing point, so the moved start of the
        // second edge is used.
        if (std::fabs(den) < 1e-6f) {
            out[i] = p2;
            continue;
        }
        const float t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / den;
        out[i] = p1 + d1 * t;
    }
    return out;
}

Box BoxOf(const std::vector<V2>& pts, float grow) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const V2& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return Grow(b, grow);
}

// The direction in which the distance grows fastest, so it points out of the shape. It is measured
// over one pixel and scaled to length 1, or zero where the distance is flat, as at the centre of a
// circle.
V2 Gradient(const Shape& s, V2 p) {
    const float h = 0.5f;
    const float dx = s.dist({p.x + h, p.y}) - s.dist({p.x - h, p.y});
    const float dy = s.dist({p.x, p.y + h}) - s.dist({p.x, p.y - h});
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) return {0, 0};
    return {dx / len, dy / len};
}

// Replaces each value by the mean of the 2 * radius + 1 values around it. A running sum makes the
// cost independent of the radius. A stride of 1 walks a row, and a stride of the width walks a
// column.
void BlurLine(float* data, int count, int stride, int radius, std::vector<float>& tmp) {
    if (radius <= 0 || count <= 0) return;
    tmp.resize(static_cast<size_t>(count));
    // The divisor stays the full window even at the ends, where values beyond the line count as 0,
    // so anything touching the border fades. With radius 1, the values 0, 3, 0 become 1, 1, 1.
    const float inv = 1.0f / static_cast<float>(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i)
        if (i >= 0 && i < count) sum += data[static_cast<ptrdiff_t>(i) * stride];
    for (int i = 0; i < count; ++i) {
        // Results go to tmp first because the sum still has to subtract original values that lie
        // behind i.
        tmp[static_cast<size_t>(i)] = sum * inv;
        const int add = i + radius + 1;
        const int sub = i - radius;
        if (add < count) sum += data[static_cast<ptrdiff_t>(add) * stride];
        if (sub >= 0) sum -= data[static_cast<ptrdiff_t>(sub) * stride];
    }
    for (int i = 0; i < count; ++i) data[static_cast<ptrdiff_t>(i) * stride] = tmp[static_cast<size_t>(i)];
}

// Three box passes approximate a gaussian of the given radius; wide blurs run at half size.
void BlurPlane(std::vector<float>& plane, int w, int h, float radius) {
    // A radius of 24 is halved to 12, passes this test again if the plane is large enough, and
    // ends as a blur of 6 at quarter size.
    if (radius >= 12.0f && w >= 16 && h >= 16) {
        // Rounds up so that an odd last row or column is kept; the reads below repeat the last
        // pixel when there is no second one.
        const int hw = (w + 1) / 2;
        const int hh = (h + 1) / 2;
        std::vector<float> half(static_cast<size_t>(hw) * static_cast<size_t>(hh), 0.0f);
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < hw; ++x) {
                float acc = 0.0f;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                        acc += plane[static_cast<size_t>(std::min(h - 1, y * 2 + j)) * w + std::min(w - 1, x * 2 + i)];
                half[static_cast<size_t>(y) * hw + x] = acc * 0.25f;
            }
        BlurPlane(half, hw, hh, radius * 0.5f);
        for (int y = 0; y < h; ++y) {
            // Matches pixel centres between the two sizes. Row 3 maps to 3.5 * 0.5 - 0.5 = 1.25,
            // so it takes three quarters of half row 1 and one quarter of row 2. Without the shift
            // the result would move sideways.
            const float fy = std::clamp((static_cast<float>(y) + 0.5f) * 0.5f - 0.5f, 0.0f, static_cast<float>(hh - 1));
            const int y0 = static_cast<int>(fy);
            const int y1 = std::min(hh - 1, y0 + 1);
            const float ty = fy - static_cast<float>(y0);
            for (int x = 0; x < w; ++x) {
                const float fx = std::clamp((static_cast<float>(x) + 0.5f) * 0.5f - 0.5f, 0.0f, static_cast<float>(hw - 1));
                const int x0 = static_cast<int>(fx);
                const int x1 = std::min(hw - 1, x0 + 1);
                const float tx = fx - static_cast<float>(x0);
                const float a = half[static_cast<size_t>(y0) * hw + x0] + (half[static_cast<size_t>(y0) * hw + x1] - half[static_cast<size_t>(y0) * hw + x0]) * tx;
                const float b = half[static_cast<size_t>(y1) * hw + x0] + (half[static_cast<size_t>(y1) * hw + x1] - half[static_cast<size_t>(y1) * hw + x0]) * tx;
                plane[static_cast<size_t>(y) * w + x] = a + (b - a) * ty;
            }
        }
        return;
    }
    // A radius of 9 becomes three passes with a box reaching 5 px each way. The reach is at least
    // 1, so calling this always softens; callers that want no blur must skip it.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.8f)));
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) BlurLine(plane.data() + static_cast<ptrdiff_t>(y) * w, w, 1, r, tmp);
        for (int x = 0; x < w; ++x) BlurLine(plane.data() + x, h, w, r, tmp);
    }
}

// Paints the shape's blurred coverage in one colour. It also covers the area under the shape
// itself, so it has to be called before the shape is filled.
void ShadowLike(Image& img, const Shape& s, V2 offset, float blur, Rgba c) {
    // Room around the shape for the blur to spread; without it the shadow would be cut off in a
    // straight line.
    const float margin = blur * 2.0f + 2.0f;
    const Box b = Grow(s.box, margin);
    const int x0 = static_cast<int>(std::floor(b.x0));
    const int y0 = static_cast<int>(std::floor(b.y0));
    const int w = static_cast<int>(std::ceil(b.x1)) - x0;
    const int h = static_cast<int>(std::ceil(b.y1)) - y0;
    if (w <= 0 || h <= 0) return;
    std::vector<float> plane(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f);
    const Shape local = Translate(s, {static_cast<float>(-x0), static_cast<float>(-y0)});
    // Only the size of this image is set, because ForPixels reads nothing else. It has no pixels,
    // so At must not be called on it.
    Image frame;
    frame.w = w;
    frame.h = h;
    ForPixels(frame, local, -1e9f, 0.5f, -0.5f,
              [&](int x, int y, V2, float d) { plane[static_cast<size_t>(y) * w + x] = Clamp01(0.5f - d); });
    if (blur > 0.5f) BlurPlane(plane, w, h, blur);
    // The offset is rounded to whole pixels, so the blurred plane can be copied without sampling.
    const int ox = static_cast<int>(std::lround(offset.x));
    const int oy = static_cast<int>(std::lround(offset.y));
    for (int y = 0; y < h; ++y) {
        const int ty = y0 + y + oy;
        if (ty < 0 || ty >= img.h) continue;
        for (int x = 0; x < w; ++x) {
            const int tx = x0 + x + ox;
            if (tx < 0 || tx >= img.w) continue;
            Over(img.At(tx, ty), c, plane[static_cast<size_t>(y) * w + x]);
        }
    }
}

// One colour channel for hue t, between the lowest value p and the highest q: rising in the first
// sixth, level to one half, falling until two thirds, then level at p. t = 1/12 lies halfway up
// the rise. The first two lines wrap t, since HueShift adds and subtracts a third.
float ToLinearHue(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

}  // namespace

float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Length(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// With y down, a positive angle turns clockwise on screen. Polar follows the same sense: 0 points
// right and a quarter turn points down.
V2 Rotate(V2 a, float r) {
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
V2 Polar(float radius, float radians) { return {std::cos(radians) * radius, std::sin(radians) * radius}; }

// t is not clamped, so callers keep it in 0..1 themselves.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Moves each channel the share t of its way to white, so 0.4 with t = 0.5 gives 0.7. Darken does
// the same towards black, and both keep alpha.
Rgba Lighten(Rgba c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba Darken(Rgba c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
// Pushes the channels away from their own grey: 0 gives grey, 1 changes nothing and more than 1
// strengthens. Clamping stops strong colours from leaving 0..1.
Rgba Saturate(Rgba c, float amount) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {Clamp01(l + (c.r - l) * amount), Clamp01(l + (c.g - l) * amount), Clamp01(l + (c.b - l) * amount), c.a};
}
Rgba HueShift(Rgba c, float degrees) {
    // RGB -> HSL -> RGB with the hue moved.
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    float h = 0.0f;
    float s = 0.0f;
    const float l = (mx + mn) * 0.5f;
    if (mx > mn) {
        const float d = mx - mn;
        s = l > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
        // Hue counts in sixths of the circle from red. Reds leaning to blue would come out
        // negative, so 6 is added.
        if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
        else if (mx == c.g) h = (c.b - c.r) / d + 2;
        else h = (c.r - c.g) / d + 4;
        h /= 6;
    }
    h += degrees / 360.0f;
    // Taking off the floor wraps both ways: red moved by -30 degrees goes from -0.083 to 0.917.
    h -= std::floor(h);
    // Greys have no hue to move.
    if (s <= 0) return c;
    const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    // Red, green and blue read the same curve a third of a turn apart. Pure red moved by 120
    // degrees has p = 0, q = 1 and h = 1/3, which gives green.
    return {ToLinearHue(p, q, h + 1.0f / 3), ToLinearHue(p, q, h), ToLinearHue(p, q, h - 1.0f / 3), c.a};
}

Box Union(Box a, Box b) { return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)}; }
Box Grow(Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

// The box is 1 px wider than the shape, as in the other shapes, so the soft edge is not cut.
Shape Circle(V2 c, float r) {
    return {[c, r](V2 p) { return Length(p - c) - r; }, {c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1}};
}

Shape Ellipse(V2 c, V2 radii, float rotation) {
    // The longer radius is used both ways, so the box holds the ellipse at any rotation.
    const float m = std::max(radii.x, radii.y);
    return {[c, radii, rotation](V2 p) {
                const V2 q = Rotate(p - c, -rotation);
                // An approximate distance that is exactly zero on the outline. With radii 10 and
                // 5, the point (20, 0) has k0 = 2 and k1 = 0.2, giving 2 * 1 / 0.2 = 10. At the
                // centre k1 is 0, so a fixed depth is returned instead. Both radii must be above
                // zero.
                const float k0 = Length({q.x / radii.x, q.y / radii.y});
                const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
                if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
                return k0 * (k0 - 1.0f) / k1;
            },
            {c.x - m - 1, c.y - m - 1, c.x + m + 1, c.y + m + 1}};
}

Shape RoundRect(V2 c, V2 half, float radius, float rotation) {
    const float ext = Length(half) + 1;
    // A corner radius cannot exceed the shorter half side. Half sizes of 20 and 10 with a radius
    // of 50 give 10, a bar with round ends.
    radius = std::min(radius, std::min(half.x, half.y));
    return {[c, half, radius, rotation](V2 p) {
                V2 q = rotation != 0.0f ? Rotate(p - c, -rotation) : p - c;
                // Folds the point into one quarter, since all four corners are alike, and measures
                // from the rectangle shrunk by the radius. The radius taken off at the end grows
                // it back with round corners.
                q = {std::fabs(q.x) - half.x + radius, std::fabs(q.y) - half.y + radius};
                const V2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                return Length(m) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            rotation != 0.0f ? Box{c.x - ext, c.y - ext, c.x + ext, c.y + ext}
                             : Box{c.x - half.x - 1, c.y - half.y - 1, c.x + half.x + 1, c.y + half.y + 1}};
}

Shape Polygon(std::vector<V2> pts, float round) {
    const Box b = BoxOf(pts, 1.0f);
    if (round > 0.0f && IsConvex(pts)) {
        // Moving the edges in and growing the result by the same amount puts the straight sides
        // back where they were and rounds just the corners.
        std::vector<V2> inner = Inset(pts, round);
        return {[inner, round](V2 p) { return PolygonDistance(inner, p) - round; }, b};
    }
    // Inset handles convex outlines only, so other outlines grow outward by the rounding, and
    // their box grows with them. Star makes up for this in advance.
    return {[pts, round](V2 p) { return PolygonDistance(pts, p) - round; }, Grow(b, round)};
}

Shape Star(V2 c, int points, float rOuter, float rInner, float rotation, float round) {
    std::vector<V2> pts;
    // Takes off what the rounding will add back: an outer radius of 20 with a rounding of 2 puts
    // the tips at 18, and they end at 20. The lower limits keep small stars from collapsing.
    const float ro = std::max(1.0f, rOuter - round);
    const float ri = std::max(0.5f, rInner - round * 0.5f);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners take turns, starting straight up; five points give ten corners
        // 36 degrees apart.
        const float a = rotation - kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        pts.push_back(c + Polar(i % 2 == 0 ? ro : ri, a));
    }
    return Polygon(pts, round);
}

Shape RegularPolygon(V2 c, int sides, float radius, float rotation, float round) {
    std::vector<V2> pts;
    // The first corner points straight up. The radius reaches to the sharp corners, so rounding
    // brings the tips in a little.
    for (int i = 0; i < sides; ++i)
        pts.push_back(c + Polar(radius, rotation - kPi / 2 + static_cast<float>(i) * 2 * kPi / static_cast<float>(sides)));
    return Polygon(pts, round);
}

Shape Petal(V2 base, float angle, float length, float width) {
    const float ext = std::max(length, width) + 2;
    const V2 mid = base + Polar(length * 0.5f, angle);
    return {[base, angle, length, width](V2 p) {
                V2 q = Rotate(p - base, -angle);
                // Narrower at the base, round at the tip.
                const float u = std::clamp(q.x / length, 0.0f, 1.0f);
                // Measures an ellipse in a space stretched across the petal, which makes the petal
                // 0.55 of its width at the base and full width at the tip. The result is
                // multiplied by the same factor to bring it back near pixel size, so the soft edge
                // stays about one pixel wide.
                const float squeeze = 0.55f + 0.45f * std::sqrt(u);
                q.y /= squeeze;
                q.x -= length * 0.5f;
                const V2 r{length * 0.5f, width * 0.5f};
                const float k0 = Length({q.x / r.x, q.y / r.y});
                const float k1 = Length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
                if (k1 < 1e-6f) return -width * 0.25f;
                return k0 * (k0 - 1.0f) / k1 * squeeze;
            },
            {mid.x - ext, mid.y - ext, mid.x + ext, mid.y + ext}};
}

Shape Capsule(V2 a, V2 b, float radius) {
    Box box{std::min(a.x, b.x) - radius - 1, std::min(a.y, b.y) - radius - 1, std::max(a.x, b.x) + radius + 1,
            std::max(a.y, b.y) + radius + 1};
    return {[a, b, radius](V2 p) {
                const V2 pa = p - a;
                const V2 ba = b - a;
                // Finds the nearest point on the line from a to b. The small lower limit avoids
                // dividing by zero when both ends are the same, which then gives a circle.
                const float h = std::clamp(Dot(pa, ba) / std::max(1e-6f, Dot(ba, ba)), 0.0f, 1.0f);
                return Length(pa - ba * h) - radius;
            },
            box};
}

// Runs from a0 to a1 in radians, clockwise on screen, so a1 must not be below a0. Thickness is the
// full width of the line.
Shape Arc(V2 c, float r, float a0, float a1, float thickness) {
    const float ext = r + thickness + 1;
    return {[c, r, a0, a1, thickness](V2 p) {
                const V2 q = p - c;
                // atan2 answers between -pi and pi, so a point straight up gives -pi/2. For an arc
                // starting at pi it has to count as 3pi/2 to compare properly with a1.
                float a = std::atan2(q.y, q.x);
                // Bring a into [a0, a0 + 2pi).
                while (a < a0) a += 2 * kPi;
                while (a >= a0 + 2 * kPi) a -= 2 * kPi;
                if (a <= a1) return std::fabs(Length(q) - r) - thickness * 0.5f;
                // Beyond the sweep the nearer end point counts, which gives the line round ends.
                const float d0 = Length(q - Polar(r, a0));
                const float d1 = Length(q - Polar(r, a1));
                return std::min(d0, d1) - thickness * 0.5f;
            },
            {c.x - ext, c.y - ext, c.x + ext, c.y + ext}};
}

Shape Heart(V2 c, float size) {
    return {[c, size](V2 p) {
                // The formula is for one half of a heart of size 1 with y up, so x is mirrored, y
                // is flipped and the result is scaled back to pixels. The 0.55 centres it: the tip
                // lies 0.55 of the size below c and the lobes reach about as far above.
                V2 q{std::fabs(p.x - c.x) / size, (c.y - p.y) / size + 0.55f};
                auto dot2 = [](V2 v) { return Dot(v, v); };
                // Above this diagonal the round lobe is nearest. Below it, the notch at the top
                // and the slanted side are compared, and the side of the diagonal gives the sign.
                if (q.y + q.x > 1.0f) return (std::sqrt(dot2(q - V2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f) * size;
                const float m = std::max(q.x + q.y, 0.0f) * 0.5f;
                const float d = std::sqrt(std::min(dot2(q - V2{0.0f, 1.0f}), dot2(q - V2{m, m})));
                return d * (q.x - q.y > 0 ? 1.0f : -1.0f) * size;
            },
            {c.x - size, c.y - size, c.x + size, c.y + size}};
}

Shape Drop(V2 c, float size) {
    // Circle at the bottom and a cone up to the point.
    const float r = size * 0.55f;
    const V2 centre{c.x, c.y + size * 0.3f};
    const V2 apex{c.x, c.y - size};
    // The straight sides must touch the circle without a kink. The apex is 1.3 sizes from the
    // centre and r is 0.55, so k is about 2.36 and the touching points lie about 65 degrees either
    // side of the upward direction. t2 is t1 mirrored.
    const float k = (centre.y - apex.y) / r;
    const float ang = std::acos(1.0f / k);
    const V2 t1 = centre + Polar(r, -kPi / 2 + ang);
    const V2 t2{2 * centre.x - t1.x, t1.y};
    Shape cone = Polygon({apex, t1, centre, t2});
    return Unite(Circle(centre, r), cone);
}

namespace {
// A lower bound of the distance of any shape held in the box: the distance to the
// box from outside; nothing is known inside it.
float BoxDistance(const Box& b, V2 p) {
    const float dx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
    const float dy = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
    // Low enough that Unite cannot rule out a shape whose box contains the point.
    if (dx == 0.0f && dy == 0.0f) return -1e30f;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

Shape Unite(const Shape& a, const Shape& b) {
    // Skip the farther shape when its box alone proves it cannot be nearer.
    return {[da = a.dist, db = b.dist, ba = a.box, bb = b.box](V2 p) {
                // The shape with the nearer box is measured first. If that gives 3 and the other
                // box is 10 away, the other shape is not called at all. This needs each box to
                // hold its whole shape; one that is too small would make parts of the union
                // vanish.
                const float la = BoxDistance(ba, p);
                const float lb = BoxDistance(bb, p);
                if (la <= lb) {
                    const float d = da(p);
                    return lb >= d ? d : std::min(d, db(p));
                }
                const float d = db(p);
                return la >= d ? d : std::min(d, da(p));
            },
            Union(a.box, b.box)};
}
// The result lies inside a, so a's box is enough, and the same is true of Subtract.
Shape Intersect(const Shape& a, const Shape& b) {
    return {[da = a.dist, db = b.dist](V2 p) { return std::max(da(p), db(p)); }, a.box};
}
Shape Subtract(const Shape& a, const Shape& b) {
    // Negating b's distance turns its inside into outside, so what remains is in a and not in b.
    return {[da = a.dist, db = b.dist](V2 p) { return std::max(da(p), -db(p)); }, a.box};
}
// A positive value grows the shape and rounds its outer corners, while a negative one shrinks it.
// The box is not reduced when shrinking.
Shape Offset(const Shape& a, float by) {
    return {[da = a.dist, by](V2 p) { return da(p) - by; }, Grow(a.box, std::max(0.0f, by))};
}
// The shape itself stays put: each point asked about is moved back by the same amount.
Shape Translate(const Shape& a, V2 by) {
    return {[da = a.dist, by](V2 p) { return da(p - by); }, {a.box.x0 + by.x, a.box.y0 + by.y, a.box.x1 + by.x, a.box.y1 + by.y}};
}

Shader Solid(Rgba c) {
    return [c](V2, float) { return c; };
}
// Colour runs along the line from a to b and stays at c0 before a and at c1 beyond b. The lower
// limit on the squared length avoids dividing by zero when the points are equal.
Shader Linear(V2 a, V2 b, Rgba c0, Rgba c1) {
    const V2 ab = b - a;
    const float inv = 1.0f / std::max(1e-6f, Dot(ab, ab));
    return [a, ab, inv, c0, c1](V2 p, float) { return Mix(c0, c1, Clamp01(Dot(p - a, ab) * inv)); };
}
Shader Linear3(V2 a, V2 b, Rgba c0, Rgba c1, Rgba c2) {
    const V2 ab = b - a;
    const float inv = 1.0f / std::max(1e-6f, Dot(ab, ab));
    return [a, ab, inv, c0, c1, c2](V2 p, float) {
        const float t = Clamp01(Dot(p - a, ab) * inv);
        // c1 sits at the midpoint and each half has its own blend: t = 0.75 gives a factor of 0.5
        // between c1 and c2.
        return t < 0.5f ? Mix(c0, c1, t * 2) : Mix(c1, c2, t * 2 - 1);
    };
}
Shader Radial(V2 c, float r, Rgba inner, Rgba outer) {
    return [c, r, inner, outer](V2 p, float) { return Mix(inner, outer, Clamp01(Length(p - c) / r)); };
}

Image::Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

// Blends the four nearest pixels. Because centres lie at .5, x = 2.5 gives pixel 2 unmixed and x =
// 3 gives equal parts of 2 and 3. Neighbours outside the image count as a default pixel.
Rgba Image::Sample(float x, float y) const {
    x -= 0.5f;
    y -= 0.5f;
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    auto get = [this](int px_, int py_) {
        if (px_ < 0 || py_ < 0 || px_ >= w || py_ >= h) return Rgba{};
        return At(px_, py_);
    };
    const Rgba a = Mix(get(ix, iy), get(ix + 1, iy), fx);
    const Rgba b = Mix(get(ix, iy + 1), get(ix + 1, iy + 1), fx);
    return Mix(a, b, fy);
}

void Fill(Image& img, const Shape& s, const Shader& sh, float opacity) {
    // Coverage falls from 1 at half a pixel inside to 0 at half a pixel outside, and is 0.5 on the
    // outline. Deep inside it is 1 anyway, so the cheaper block distance will do there; a shader
    // that uses its distance argument gets that coarser value.
    ForPixels(img, s, -1e9f, 0.5f, -0.5f, [&](int x, int y, V2 p, float d) {
        const float cov = Clamp01(0.5f - d);
        if (cov > 0.0f) Over(img.At(x, y), sh(p, d), cov * opacity);
    });
}

void FillColor(Image& img, const Shape& s, Rgba c, float opacity) { Fill(img, s, Solid(c), opacity); }

void Stroke(Image& img, const Shape& s, float width, const Shader& sh, float opacity) {
    // The line is centred on the outline, so a width of 4 puts 2 px inside and 2 px outside. The
    // shader is given the distance to the line's own edge, not to the shape.
    const Shape ring{[d = s.dist, width](V2 p) { return std::fabs(d(p)) - width * 0.5f; }, Grow(s.box, width)};
    Fill(img, ring, sh, opacity);
}

void InnerGlow(Image& img, const Shape& s, float width, Rgba c, V2 dir, float opacity) {
    // A zero direction lights the whole rim. Otherwise the glow shows just where the outline faces
    // dir, for example (0, -1) for the top edge.
    const bool directed = dir.x != 0.0f || dir.y != 0.0f;
    if (directed) dir = dir * (1.0f / Length(dir));
    ForPixels(img, s, -width, 0.5f, -1e9f, [&](int x, int y, V2 p, float d) {
        const float cov = Clamp01(0.5f - d);
        // Full strength at the outline, fading to nothing at `width` inside: with a width of 8, a
        // pixel 4 px in gets 0.5. This ramp needs the exact distance at each pixel, so the block
        // shortcut is off.
        float wgt = 1.0f - Smooth(-d / width);
        if (directed) wgt *= Clamp01(Dot(Gradient(s, p), dir));
        if (cov > 0.0f && wgt > 0.0f) Over(img.At(x, y), c, cov * wgt * opacity);
    });
}

void Bevel(Image& img, const Shape& s, float width, V2 light, Rgba hi, Rgba lo) {
    // The direction points towards the light and must not be zero, since it is divided by its
    // length.
    light = light * (1.0f / Length(light));
    ForPixels(img, s, -(width + 1.0f), 0.5f, -1e9f, [&](int x, int y, V2 p, float d) {
        const float cov = Clamp01(0.5f - d);
        // The band stays full to one pixel short of the width and is gone half a pixel beyond it:
        // for a width of 4, it is full at 3 px deep and zero at 4.5.
        const float band = 1.0f - Smooth((-d - width + 1.0f) / 1.5f);
        const float facing = Dot(Gradient(s, p), light);
        if (cov <= 0.0f) return;
        // Edges facing the light get hi and those turned away get lo, each weaker the more
        // sideways they lie, so the two colours meet without a seam.
        if (facing > 0) Over(img.At(x, y), hi, cov * band * facing);
        else Over(img.At(x, y), lo, cov * band * -facing);
    });
}

void DropShadow(Image& img, const Shape& s, V2 offset, float blur, Rgba c) { ShadowLike(img, s, offset, blur, c); }
void OuterGlow(Image& img, const Shape& s, float blur, Rgba c) { ShadowLike(img, s, {0, 0}, blur, c); }

void ClipTo(Image& img, const Shape& s) {
    // Walks the whole image and not just the shape's box, because everything outside the shape has
    // to be cleared.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            Rgba& p = img.At(x, y);
            if (p.a <= 0.0f) continue;
            const float cov = Clamp01(0.5f - s.dist({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            // Premultiplied colours must be scaled together with alpha, or the edge would come out
            // too bright.
            p = {p.r * cov, p.g * cov, p.b * cov, p.a * cov};
        }
}

void BoxBlur(Image& img, float radius) {
    std::vector<float> plane(img.px.size());
    for (int ch = 0; ch < 4; ++ch) {
        // Steps through the channels by index from r, which depends on r, g, b and a being four
        // floats in a row in Rgba. Blurring premultiplied values keeps the colour of clear pixels
        // from bleeding into visible ones.
        for (size_t i = 0; i < img.px.size(); ++i) plane[i] = (&img.px[i].r)[ch];
        BlurPlane(plane, img.w, img.h, radius);
        for (size_t i = 0; i < img.px.size(); ++i) (&img.px[i].r)[ch] = plane[i];
    }
}

namespace {
// Premultiplied `s`, faded by `opacity`, laid over `d`.
void BlendOver(Rgba& d, const Rgba& s, float opacity) {
    // Unlike Over, the source is premultiplied already, so its colour is scaled by the opacity
    // alone. Multiplying by its alpha again would darken soft edges.
    const float a = s.a * opacity;
    if (a <= 0.0f) return;
    d.r = s.r * opacity + d.r * (1 - a);
    d.g = s.g * opacity + d.g * (1 - a);
    d.b = s.b * opacity + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}
}  // namespace

// Copies pixel for pixel with the source's top left corner at ox, oy. Negative offsets are fine,
// as the parts outside dst are skipped.
void Composite(Image& dst, const Image& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.h; ++y) {
        const int ty = y + oy;
        if (ty < 0 || ty >= dst.h) continue;
        for (int x = 0; x < src.w; ++x) {
            const int tx = x + ox;
            if (tx < 0 || tx >= dst.w) continue;
            const Rgba s = src.At(x, y);
            BlendOver(dst.At(tx, ty), s, opacity);
        }
    }
}

namespace {
Image Half(const Image& src) {
    // Averages blocks of 2 x 2. An odd last row or column is dropped, so a width of 5 becomes 2;
    // the limits on the reads matter for a side of one pixel.
    Image out(std::max(1, src.w / 2), std::max(1, src.h / 2));
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            Rgba acc;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const Rgba& p = src.At(std::min(src.w - 1, x * 2 + i), std::min(src.h - 1, y * 2 + j));
                    acc = {acc.r + p.r * 0.25f, acc.g + p.g * 0.25f, acc.b + p.b * 0.25f, acc.a + p.a * 0.25f};
                }
            out.At(x, y) = acc;
        }
    return out;
}
}  // namespace

void Blit(Image& dst, const Image& srcIn, V2 c, float scale, float rotation, float opacity, bool mirrorY) {
    const Image* src = &srcIn;
    Image reduced;
    // Sampling reads four pixels, so a strong reduction would skip source pixels and flicker.
    // Halving first avoids this: a scale of 0.2 becomes 0.4 and then 0.8 on a picture a quarter
    // the size. The scale must be above zero.
    while (scale < 0.5f && src->w > 2 && src->h > 2) {
        reduced = Half(*src);
        src = &reduced;
        scale *= 2.0f;
    }
    const float hw = static_cast<float>(src->w) * 0.5f;
    const float hh = static_cast<float>(src->h) * 0.5f;
    // Half the diagonal, so the area is large enough at any rotation.
    const float ext = Length({hw, hh}) * scale + 2;
    const PixelRange r = Clip(dst, {c.x - ext, c.y - ext, c.x + ext, c.y + ext});
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Works backwards from each target pixel to its place in the source, which leaves no
            // gaps when enlarging or turning. The mirror comes after the rotation is undone, so it
            // flips the picture along its own height.
            V2 q = Rotate(V2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c, -rotation) * (1.0f / scale);
            if (mirrorY) q.y = -q.y;
            // One pixel beyond the edge is let through so that the border can fade.
            if (std::fabs(q.x) > hw + 1 || std::fabs(q.y) > hh + 1) continue;
            const Rgba s = src->Sample(q.x + hw, q.y + hh);
            BlendOver(dst.At(x, y), s, opacity);
        }
}

Image Shrunk(const Image& src, int w, int h) {
    if (w >= src.w && h >= src.h) return src;
    // Each side is limited on its own, so neither is enlarged: 100 x 50 asked for as 200 x 25
    // becomes 100 x 25.
    w = std::clamp(w, 1, src.w);
    h = std::clamp(h, 1, src.h);
    // Each pixel sampled where the renderer's linear filter samples it when it draws the
    // large picture at this size, so the game shows the same.
    const float sx = static_cast<float>(src.w) / static_cast<float>(w);
    const float sy = static_cast<float>(src.h) / static_cast<float>(h);
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.At(x, y) = src.Sample((static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy);
    return out;
}

// Returns an empty string on success and a message otherwise; callers here turn the message into
// an exception.
std::string SavePng(const Image& img, const std::string& path) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return std::string("cannot create surface: ") + SDL_GetError();
    SDL_LockSurface(surf);
    for (int y = 0; y < img.h; ++y) {
        // SDL may pad its rows, so each row starts at a multiple of the pitch and not of the width
        // times 4.
        auto* row = static_cast<uint8_t*>(surf->pixels) + static_cast<ptrdiff_t>(y) * surf->pitch;
        for (int x = 0; x < img.w; ++x) {
            const Rgba p = img.At(x, y);
            const float a = Clamp01(p.a);
            uint8_t* o = row + x * 4;
            const auto q = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
            const uint8_t qa = q(a);
            // An alpha that rounds to 0 is written as plain zeros, which also avoids dividing by
            // zero below.
            if (qa == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // PNG stores straight colours, so the alpha is divided out: 0.25 red at alpha 0.5 is
            // stored as 128 with alpha 128.
            o[0] = q(p.r / a);
            o[1] = q(p.g / a);
            o[2] = q(p.b / a);
            o[3] = qa;
        }
    }
    SDL_UnlockSurface(surf);
    const int rc = IMG_SavePNG(surf, path.c_str());
    // Freed before the result is tested, so a failed save does not leak the surface.
    SDL_FreeSurface(surf);
    if (rc != 0) return std::string("cannot write ") + path + ": " + IMG_GetError();
    return {};
}

// Gives the same number for the same x, y and seed on each run, so generated textures are
// repeatable. The arithmetic is unsigned, where overflow simply wraps. The lowest 24 bits fit a
// float exactly, so the result is at least 0 and below 1.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

// Blends the hashes of the four surrounding whole-number points, so at such a point the result is
// its hash. Neighbouring cells share corners and the ramp is level there, so no grid lines show.
// floor keeps this right for negative positions.
float ValueNoise(float x, float y, int seed) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(ix));
    const float fy = Smooth(y - static_cast<float>(iy));
    const float a = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * fx;
    const float b = Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * fx;
    return a + (b - a) * fy;
}

}  // namespace Art
