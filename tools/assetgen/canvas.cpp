/*
 * Paints shapes, gradients and text into a grid of float RGBA pixels and writes the result as PNG
 * or JPG. Shapes and paints are closures sampled at pixel centres: a shape gives a signed
 * distance, which becomes coverage, and the paint gives the colour that is blended in by that
 * coverage. Text takes another route to the same blend, since a font renders a string to a
 * coverage mask that can be squeezed, grown or blurred before it is painted. Later calls paint
 * over earlier ones, so call order is layer order. The two shared fonts must be loaded before text
 * is drawn, otherwise it leaves no pixels.
 */
#include "tools/assetgen/canvas.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace gen {

namespace {
constexpr float kPi = 3.14159265358979f;
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto the line through a and b and clamps t so the nearest point stays on the
// segment. With a=(0,0), b=(10,0) and p=(13,4), t is 1.3, clamped to 1, and the distance is 5. A
// zero-length segment uses t=0, which gives the distance to a.
float SegmentDistance(float px, float py, Vec2 a, Vec2 b) {
  float bx = b.x - a.x, by = b.y - a.y;
  float ax = px - a.x, ay = py - a.y;
  float l2 = bx * bx + by * by;
  float t = l2 > 0 ? Clamp01((ax * bx + ay * by) / l2) : 0.0f;
  return Len(ax - bx * t, ay - by * t);
}

// Source-over blending for straight colours: channels are weighted by alpha, summed, then divided
// by the resulting alpha. Half-transparent white over opaque black gives sa=0.5, da=0.5, oa=1 and
// a mid grey. The early return also keeps oa above zero for the divisions.
void Over(RGBA& d, const RGBA& s, float alpha) {
  float sa = s.a * alpha;
  if (sa <= 0) return;
  float da = d.a * (1 - sa);
  float oa = sa + da;
  d.r = (s.r * sa + d.r * da) / oa;
  d.g = (s.g * sa + d.g * da) / oa;
  d.b = (s.b * sa + d.b * da) / oa;
  d.a = oa;
}

// Averages 2r+1 neighbours along each row or column with a running sum, so the cost per pixel does
// not grow with r. Results go to a separate line buffer because the sum still needs the unblurred
// values behind the current position.
void BoxBlur1D(std::vector<float>& v, int w, int h, int r, bool horizontal) {
  if (r < 1) return;
  std::vector<float> line(size_t(horizontal ? w : h));
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  for (int l = 0; l < lines; ++l) {
    auto idx = [&](int i) {
      return horizontal ? size_t(l) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(l);
    };
    float sum = 0;
    // Fills the window for i=0, repeating the border value beyond the ends. With r=1 the sum is
    // v0+v0+v1.
    for (int i = -r; i <= r; ++i) sum += v[idx(std::clamp(i, 0, n - 1))];
    for (int i = 0; i < n; ++i) {
      line[size_t(i)] = sum / float(2 * r + 1);
      // Slides the window one step by adding the value that enters and dropping the one that
      // leaves. From i=0 with r=1 it adds v2 and drops the repeated v0, leaving v0+v1+v2.
      sum += v[idx(std::min(i + r + 1, n - 1))] - v[idx(std::max(i - r, 0))];
    }
    for (int i = 0; i < n; ++i) v[idx(i)] = line[size_t(i)];
  }
}

// Three box blurs in each direction come close to a Gaussian. The box radius is derived from the
// requested one, so 10 gives 6, and is at least 1. A caller that wants no blur must therefore skip
// the call, as Shadow and Glow do.
void GaussLike(std::vector<float>& v, int w, int h, float radius) {
  int r = std::max(1, int(std::lround(radius / 1.7f)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlur1D(v, w, h, r, true);
    BoxBlur1D(v, w, h, r, false);
  }
}

}  // namespace

// --- colours and paints ---------------------------------------------------------

RGBA Hex(const char* hex, float alpha) {
  // Stays 0 when nothing can be parsed, so such input gives black.
  unsigned v = 0;
  std::sscanf(hex + (hex[0] == '#' ? 1 : 0), "%x", &v);
  return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f,
          alpha};
}
RGBA Mix(const RGBA& a, const RGBA& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// Factors above 1 lighten, with each channel stopping at 1 on its own, so a strong factor can
// change the hue as well.
RGBA Shade(const RGBA& c, float f) {
  return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a};
}
RGBA WithAlpha(const RGBA& c, float a) { return {c.r, c.g, c.b, a}; }

Paint Solid(RGBA c) {
  return [c](float, float) { return c; };
}
// The blend factor is the projection onto the line from p0 to p1, so colour is constant across
// that line and holds at c0 and c1 beyond its ends. From (0,0) to (0,100), a point at y=25 gets
// t=0.25. Coinciding points give c0 everywhere.
Paint Linear(Vec2 p0, RGBA c0, Vec2 p1, RGBA c1) {
  float dx = p1.x - p0.x, dy = p1.y - p0.y, l2 = dx * dx + dy * dy;
  return [=](float x, float y) {
    float t = l2 > 0 ? Clamp01(((x - p0.x) * dx + (y - p0.y) * dy) / l2) : 0.0f;
    return Mix(c0, c1, t);
  };
}
Paint Radial(Vec2 c, float radius, RGBA inner, RGBA outer) {
  return
      [=](float x, float y) { return Mix(inner, outer, Clamp01(Len(x - c.x, y - c.y) / radius)); };
}

// --- shapes -----------------------------------------------------------------------

Shape Circle(Vec2 c, float r) {
  return [=](float x, float y) { return Len(x - c.x, y - c.y) - r; };
}
Shape Ellipse(Vec2 c, float rx, float ry) {
  return [=](float x, float y) {
    // Scales the ellipse to a unit circle, so k is 1 on the outline. The gradient of k has length
    // g/k, hence the (k-1)*k/g below. With rx=20, ry=10 and a point 30 to the right of the centre,
    // k=1.5, g=0.075 and the result is 10.
    float nx = (x - c.x) / rx, ny = (y - c.y) / ry;
    float k = Len(nx, ny);
    // First-order distance: value over gradient length.
    float gx = nx / rx, gy = ny / ry;
    float g = Len(gx, gy);
    // The gradient is undefined at the centre, where the depth is simply the shorter radius.
    return k > 1e-5f && g > 1e-6f ? (k - 1.0f) * k / g : -std::min(rx, ry);
  };
}
Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  // The corner radius cannot exceed half of either side: a 40 by 20 box asked for radius 15 gets
  // 10 and becomes a pill.
  float r = std::min({radius, hx, hy});
  return [=](float x, float y) {
    // Folds the point into one quadrant and measures from the centre of the corner arc. In the sum
    // below, the first term handles points past that centre and the second gives the negative
    // depth inside.
    float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
Shape Rect(float x0, float y0, float x1, float y1) { return RoundRect(x0, y0, x1, y1, 0); }
Shape Capsule(Vec2 a, Vec2 b, float r) {
  return [=](float x, float y) { return SegmentDistance(x, y, a, b) - r; };
}
Shape Polygon(std::vector<Vec2> pts) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vec2& p : pts) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return [pts = std::move(pts), minX, minY, maxX, maxY](float x, float y) {
    // Far outside the bounding box the box distance (a lower bound) is enough and
    // much cheaper; far means beyond any outline or offset the generators use.
    float bx = std::max({minX - x, x - maxX, 0.0f}), by = std::max({minY - y, y - maxY, 0.0f});
    // With no points the inverted bounds put ordinary pixels far outside, so an empty polygon
    // covers nothing.
    if (bx > 48 || by > 48) return Len(bx, by);
    float d = 1e9f;
    bool inside = false;
    size_t n = pts.size();
    // j trails i and starts at the last point, which closes the polygon without repeating its
    // first point.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vec2 &a = pts[i], &b = pts[j];
      d = std::min(d, SegmentDistance(x, y, a, b));
      // Even-odd test: each edge crossed by a ray towards +x flips the state. Comparing both ends
      // with the same strict test counts a shared vertex once and skips horizontal edges, so b.y -
      // a.y is never zero in the division.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}
// hw is half the band's thickness: r=20 with hw=3 covers radii 17 to 23.
Shape Ring(Vec2 c, float r, float hw) {
  return [=](float x, float y) { return std::fabs(Len(x - c.x, y - c.y) - r) - hw; };
}
// Covers the sweep from a0 counter-clockwise to a1. Canvas y points down, so the end points and
// atan2 both negate y; the signs must change together.
Shape Arc(Vec2 c, float r, float hw, float a0, float a1) {
  float s0 = a0 * kPi / 180, s1 = a1 * kPi / 180;
  Vec2 e0{c.x + r * std::cos(s0), c.y - r * std::sin(s0)};
  Vec2 e1{c.x + r * std::cos(s1), c.y - r * std::sin(s1)};
  return [=](float x, float y) {
    float ang = std::atan2(-(y - c.y), x - c.x);
    float t = ang - s0;
    while (t < 0) t += 2 * kPi;
    while (t >= 2 * kPi) t -= 2 * kPi;
    // An end angle below the start wraps past zero: 350 to 20 gives -330, raised to a span of 30
    // degrees. A sweep of 0 to 360 stays a full ring.
    float span = s1 - s0;
    while (span < 0) span += 2 * kPi;
    if (t <= span) return std::fabs(Len(x - c.x, y - c.y) - r) - hw;
    // Outside the sweep the nearer end point decides, which rounds the ends with radius hw.
    return std::min(Len(x - e0.x, y - e0.y), Len(x - e1.x, y - e1.y)) - hw;
  };
}
// Alternates outer and inner vertices, so five points make ten vertices 36 degrees apart. The sine
// is added here, unlike in Arc, so with y down a positive rot turns clockwise and -90 puts the
// first tip at the top.
Shape Star(Vec2 c, float outer, float inner, int points, float rot) {
  std::vector<Vec2> p;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rot + 180.0f * float(i) / float(points)) * kPi / 180;
    float r = (i % 2 == 0) ? outer : inner;
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(p));
}
Shape RegularPolygon(Vec2 c, float r, int sides, float rot) {
  std::vector<Vec2> p;
  for (int i = 0; i < sides; ++i) {
    float a = (rot + 360.0f * float(i) / float(sides)) * kPi / 180;
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(p));
}
Shape Union(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, so this is a intersected with everything but b. Taking
// the maximum keeps the sign right but can understate the distance near corners, so a later Offset
// leaves those corners sharp instead of rounded.
Shape Subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// The band reaches hw to both sides of the edge, making it 2*hw wide.
Shape Outline(Shape s, float hw) {
  return [=](float x, float y) { return std::fabs(s(x, y)) - hw; };
}
Shape Offset(Shape s, float by) {
  return [=](float x, float y) { return s(x, y) - by; };
}

// --- canvas -----------------------------------------------------------------------

Canvas::Canvas(int w, int h, RGBA fill) : w_(w), h_(h), px_(size_t(w) * size_t(h), fill) {}

Box Canvas::Clip(Box b) const {
  // This test must precede the clipping. A box that lies off the canvas comes out inverted below
  // and so paints nothing, whereas here it would be taken as a request for the whole canvas.
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return {0, 0, w_, h_};
  return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w_), std::min(b.y1, h_)};
}

void Canvas::Fill(const Shape& shape, const Paint& paint, Box bounds, float opacity) {
  Box b = Clip(bounds);
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      // Turns distance into a one-pixel soft edge: -0.5 or less is full coverage, 0 is half and
      // 0.5 or more is none. The other shape-based passes use the same ramp, so their edges line
      // up.
      float cov = Clamp01(0.5f - shape(fx, fy));
      if (cov <= 0) continue;
      Over(at(x, y), paint(fx, fy), cov * opacity);
    }
}

void Canvas::FillAll(const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Over(at(x, y), paint(float(x) + 0.5f, float(y) + 0.5f), 1.0f);
}

void Canvas::Draw(const Canvas& over, int dx, int dy, float opacity) {
  for (int y = 0; y < over.h_; ++y)
    for (int x = 0; x < over.w_; ++x) {
      int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      Over(at(tx, ty), over.at(x, y), opacity);
    }
}

// Walks the target pixels and maps each back into the source. Only four source texels are read per
// pixel, so strong shrinking skips detail rather than averaging it.
void Canvas::DrawScaled(const Canvas& over, float x0, float y0, float x1, float y1, float opacity) {
  int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
  int ix1 = std::min(w_, int(std::ceil(x1))), iy1 = std::min(h_, int(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) {
      // Whole values of u and v are texel centres. For a source 4 wide drawn into 0 to 8, pixel 0
      // maps to 0.5/8*4-0.5 = -0.25.
      float u = (float(x) + 0.5f - x0) / (x1 - x0) * float(over.w_) - 0.5f;
      float v = (float(y) + 0.5f - y0) / (y1 - y0) * float(over.h_) - 0.5f;
      // Rounding outwards above can include pixels whose centres lie outside the rectangle; they
      // are dropped here.
      if (u < -0.5f || v < -0.5f || u > float(over.w_) - 0.5f || v > float(over.h_) - 0.5f)
        continue;
      int ux = std::clamp(int(std::floor(u)), 0, over.w_ - 1),
          vy = std::clamp(int(std::floor(v)), 0, over.h_ - 1);
      int ux1 = std::min(ux + 1, over.w_ - 1), vy1 = std::min(vy + 1, over.h_ - 1);
      // Clamping repeats the border texel: u=-0.25 reads texel 0 with weight 0 for its neighbour.
      float fu = Clamp01(u - float(ux)), fv = Clamp01(v - float(vy));
      // Interpolate premultiplied so transparent texels do not darken edges.
      RGBA acc{0, 0, 0, 0};
      auto add = [&](const RGBA& c, float wgt) {
        acc.r += c.r * c.a * wgt;
        acc.g += c.g * c.a * wgt;
        acc.b += c.b * c.a * wgt;
        acc.a += c.a * wgt;
      };
      add(over.at(ux, vy), (1 - fu) * (1 - fv));
      add(over.at(ux1, vy), fu * (1 - fv));
      add(over.at(ux, vy1), (1 - fu) * fv);
      add(over.at(ux1, vy1), fu * fv);
      if (acc.a <= 0) continue;
      // Back to straight colour, which Over expects.
      RGBA c{acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a};
      Over(at(x, y), c, opacity);
    }
}

void Canvas::Multiply(const Shape& shape, const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      float cov = Clamp01(0.5f - shape(fx, fy));
      if (cov <= 0) continue;
      RGBA m = paint(fx, fy);
      RGBA& d = at(x, y);
      // Paint alpha and coverage fade the effect towards a factor of 1. Full coverage with m.a=0.5
      // and m.r=0.4 multiplies red by 0.7. The canvas alpha is left alone.
      float k = cov * m.a;
      d.r *= 1 - k + k * m.r;
      d.g *= 1 - k + k * m.g;
      d.b *= 1 - k + k * m.b;
    }
}

// Samples the shape at positions shifted back by (dx, dy), which moves the silhouette forward. The
// shadow is blended over existing pixels, so draw it before the shape that casts it.
void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, RGBA c) {
  std::vector<float> m(size_t(w_) * size_t(h_));
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      m[size_t(y) * size_t(w_) + size_t(x)] =
          Clamp01(0.5f - shape(float(x) + 0.5f - dx, float(y) + 0.5f - dy));
  if (blur > 0) GaussLike(m, w_, h_, blur);
  for (size_t i = 0; i < m.size(); ++i) Over(px_[i], c, m[i]);
}

void Canvas::Glow(const Shape& shape, float blur, RGBA c, float strength) {
  std::vector<float> m(size_t(w_) * size_t(h_));
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      m[size_t(y) * size_t(w_) + size_t(x)] =
          Clamp01(0.5f - shape(float(x) + 0.5f, float(y) + 0.5f));
  if (blur > 0) GaussLike(m, w_, h_, blur);
  for (size_t i = 0; i < m.size(); ++i) {
    // A strength above 1 saturates the core and widens the visible halo: a mask value of 0.3 at
    // strength 2 gives 0.6 for an opaque colour.
    float k = Clamp01(m[i] * strength * c.a);
    if (k <= 0) continue;
    RGBA& d = px_[i];
    // Additive light, which also makes transparent pixels visible.
    float na = std::max(d.a, k);
    // Adds the light in premultiplied form and divides by the new alpha. An opaque pixel gains
    // c.r*k, while a fully transparent one takes the glow colour itself. Skipping k <= 0 keeps na
    // above zero.
    d.r = Clamp01((d.r * d.a + c.r * k) / na);
    d.g = Clamp01((d.g * d.a + c.g * k) / na);
    d.b = Clamp01((d.b * d.a + c.b * k) / na);
    d.a = na;
  }
}

void Canvas::Blur(float radius) {
  std::vector<float> ch(px_.size());
  // Blur premultiplied colour so edges keep their hue.
  for (int c = 0; c < 4; ++c) {
    for (size_t i = 0; i < px_.size(); ++i) {
      const RGBA& p = px_[i];
      ch[i] = c == 0 ? p.r * p.a : c == 1 ? p.g * p.a : c == 2 ? p.b * p.a : p.a;
    }
    GaussLike(ch, w_, h_, radius);
    for (size_t i = 0; i < px_.size(); ++i) {
      RGBA& p = px_[i];
      if (c == 0) p.r = ch[i];
      if (c == 1) p.g = ch[i];
      if (c == 2) p.b = ch[i];
      // Alpha has to come last: the colour passes premultiply by the unblurred p.a. Once it is
      // replaced, the stored colours are divided by the blurred alpha, except where that is too
      // close to zero to divide by.
      if (c == 3) {
        p.a = ch[i];
        if (p.a > 1e-5f) {
          p.r = Clamp01(p.r / p.a);
          p.g = Clamp01(p.g / p.a);
          p.b = Clamp01(p.b / p.a);
        }
      }
    }
  }
}

void Canvas::MaskBy(const Shape& shape) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      at(x, y).a *= Clamp01(0.5f - shape(float(x) + 0.5f, float(y) + 0.5f));
}

bool Canvas::SaveJpg(const std::string& path, int quality) const {
  std::vector<unsigned char> bytes(px_.size() * 3);
  for (size_t i = 0; i < px_.size(); ++i) {
    const RGBA& p = px_[i];
    // Flattened on black where transparent.
    bytes[i * 3 + 0] = (unsigned char)std::lround(Clamp01(p.r * p.a) * 255);
    bytes[i * 3 + 1] = (unsigned char)std::lround(Clamp01(p.g * p.a) * 255);
    bytes[i * 3 + 2] = (unsigned char)std::lround(Clamp01(p.b * p.a) * 255);
  }
  return stbi_write_jpg(path.c_str(), w_, h_, 3, bytes.data(), quality) != 0;
}

// PNG stores straight alpha, so colours are written without multiplying, unlike in SaveJpg.
bool Canvas::SavePng(const std::string& path) const {
  std::vector<unsigned char> bytes(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    const RGBA& p = px_[i];
    bytes[i * 4 + 0] = (unsigned char)std::lround(Clamp01(p.r) * 255);
    bytes[i * 4 + 1] = (unsigned char)std::lround(Clamp01(p.g) * 255);
    bytes[i * 4 + 2] = (unsigned char)std::lround(Clamp01(p.b) * 255);
    bytes[i * 4 + 3] = (unsigned char)std::lround(Clamp01(p.a) * 255);
  }
  return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

// --- text -----------------------------------------------------------------------

bool Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Returns before touching data_, so a font loaded earlier remains in use.
  if (!in) return false;
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  info_.resize(sizeof(stbtt_fontinfo));
  // The fontinfo keeps a pointer into data_, so those bytes must not be reallocated or changed
  // while the font is in use.
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  if (!stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    // Empty data_ is what makes ok() false, and Render then returns an empty mask.
    data_.clear();
    return false;
  }
  return true;
}

Mask Font::Render(const std::string& text, float pixelHeight, float tracking) const {
  Mask m;
  if (!ok() || text.empty()) return m;
  auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
  float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  std::vector<int> cps;
  for (size_t i = 0; i < text.size();) {  // UTF-8
    unsigned char c = (unsigned char)text[i];
    int cp = c, extra = 0;
    // The lead byte tells how many continuation bytes follow, each adding six bits. C3 A9 gives 3,
    // then 3*64+41 = 233. A sequence cut off by the end of the text uses the bytes that are there.
    if (c >= 0xF0) {
      cp = c & 7;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 15;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 31;
      extra = 1;
    }
    for (int k = 1; k <= extra && i + size_t(k) < text.size(); ++k)
      cp = (cp << 6) | (text[i + size_t(k)] & 63);
    cps.push_back(cp);
    i += size_t(extra) + 1;
  }
  // Measures with the same advance, tracking and kerning steps as the drawing loop below. Keep the
  // two in step, or glyphs will be cut off at the mask's edge. Tracking is also added after the
  // last letter.
  float width = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, cps[i], &adv, &lsb);
    width += float(adv) * scale + tracking;
    if (i + 1 < cps.size())
      width += float(stbtt_GetCodepointKernAdvance(info, cps[i], cps[i + 1])) * scale;
  }
  int pad = 2;
  m.w = int(std::ceil(width)) + 2 * pad;
  // descent is negative below the baseline, so the subtraction gives the full line height.
  m.h = int(std::ceil(float(ascent - descent) * scale)) + 2 * pad;
  m.a.assign(size_t(m.w) * size_t(m.h), 0.0f);
  float x = float(pad);
  float baseline = float(pad) + float(ascent) * scale;
  std::vector<unsigned char> glyph;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, cps[i], &adv, &lsb);
    // The fractional part of the pen position is rasterised into the glyph and the whole part
    // places it. At x=12.3 the glyph is shifted by 0.3 and set from column 12, so letter spacing
    // is not rounded to whole pixels.
    float sx = x - std::floor(x);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(info, cps[i], scale, scale, sx, 0, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    // Glyphs without ink, such as a space, only move the pen.
    if (gw > 0 && gh > 0) {
      glyph.assign(size_t(gw) * size_t(gh), 0);
      stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, sx, 0,
                                        cps[i]);
      int ox = int(std::floor(x)) + x0, oy = int(std::lround(baseline)) + y0;
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          int tx = ox + gx, ty = oy + gy;
          if (tx < 0 || ty < 0 || tx >= m.w || ty >= m.h) continue;
          float& d = m.a[size_t(ty) * size_t(m.w) + size_t(tx)];
          // Neighbouring glyphs can share pixels, so coverage is added and capped at 1 rather than
          // overwritten.
          d = std::min(1.0f, d + float(glyph[size_t(gy) * size_t(gw) + size_t(gx)]) / 255.0f);
        }
    }
    x += float(adv) * scale + tracking;
    if (i + 1 < cps.size())
      x += float(stbtt_GetCodepointKernAdvance(info, cps[i], cps[i + 1])) * scale;
  }
  return m;
}

// Created on the first call and returned by reference, so loading through it affects later
// DrawText calls.
Font& BoldFont() {
  static Font f;
  return f;
}
Font& RegularFont() {
  static Font f;
  return f;
}

// The result is larger by r on each side, so the caller must draw it r pixels further up and left
// to keep it aligned. Work per pixel grows with the square of r.
Mask Dilate(const Mask& m, int r) {
  Mask out;
  out.w = m.w + 2 * r;
  out.h = m.h + 2 * r;
  out.a.assign(size_t(out.w) * size_t(out.h), 0.0f);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          float dist = Len(float(dx), float(dy));
          if (dist > float(r) + 0.5f) continue;
          // Gives the round brush a soft rim. For r=2, offsets up to 2 count fully, (1,2) at
          // distance 2.24 counts about 0.76, and those beyond 2.5 are skipped.
          float v = m.at(x - r + dx, y - r + dy) * Clamp01(float(r) + 0.5f - dist + 0.5f);
          best = std::max(best, v);
        }
      out.a[size_t(y) * size_t(out.w) + size_t(x)] = best;
    }
  return out;
}

// The mask keeps its size, so softness cannot spread past its border.
void Blur(Mask& m, float radius) { GaussLike(m.a, m.w, m.h, radius); }

void DrawMask(Canvas& c, const Mask& m, float x, float y, const Paint& paint, float opacity) {
  // Snaps to whole pixels, so the mask is not resampled. The paint is still sampled in canvas
  // coordinates, so gradients must be placed relative to the canvas, not the text.
  int ox = int(std::lround(x)), oy = int(std::lround(y));
  for (int my = 0; my < m.h; ++my)
    for (int mx = 0; mx < m.w; ++mx) {
      float a = m.a[size_t(my) * size_t(m.w) + size_t(mx)];
      int tx = ox + mx, ty = oy + my;
      if (a <= 0 || tx < 0 || ty < 0 || tx >= c.width() || ty >= c.height()) continue;
      Over(c.at(tx, ty), paint(float(tx) + 0.5f, float(ty) + 0.5f), a * opacity);
    }
}

Mask ScaleMask(const Mask& m, int w, int h) {
  Mask out;
  out.w = std::max(w, 1);
  out.h = std::max(h, 1);
  out.a.assign(size_t(out.w) * size_t(out.h), 0.0f);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      // Maps pixel centres to source texels. Reads outside the source return 0, so borders fade
      // out instead of repeating as in DrawScaled.
      float u = (float(x) + 0.5f) * float(m.w) / float(out.w) - 0.5f;
      float v = (float(y) + 0.5f) * float(m.h) / float(out.h) - 0.5f;
      int ux = int(std::floor(u)), vy = int(std::floor(v));
      float fu = u - float(ux), fv = v - float(vy);
      float val = m.at(ux, vy) * (1 - fu) * (1 - fv) + m.at(ux + 1, vy) * fu * (1 - fv) +
                  m.at(ux, vy + 1) * (1 - fu) * fv + m.at(ux + 1, vy + 1) * fu * fv;
      out.a[size_t(y) * size_t(out.w) + size_t(x)] = val;
    }
  return out;
}

void DrawText(Canvas& c, const std::string& text, float cx, float cy, float px, const Paint& paint,
              float maxWidth, bool bold, float tracking, float outline, RGBA outlineColor) {
  Font& f = bold ? BoldFont() : RegularFont();
  Mask m = f.Render(text, px, tracking);
  if (m.w == 0) return;
  // Only squeezes, never stretches, and keeps the height. Doing this before Dilate keeps the
  // outline equally thick on all sides.
  if (maxWidth > 0 && float(m.w) > maxWidth) m = ScaleMask(m, int(maxWidth), m.h);
  // Centre on the cap height rather than the full box, which looks centred for capitals.
  float top = cy - float(m.h) / 2 + px * 0.06f;
  float left = cx - float(m.w) / 2;
  if (outline > 0) {
    // Outline widths round up to whole pixels, so 1.5 becomes 2. The grown mask is drawn first so
    // the text covers its middle.
    int r = int(std::ceil(outline));
    Mask o = Dilate(m, r);
    DrawMask(c, o, left - float(r), top - float(r), Solid(outlineColor));
  }
  DrawMask(c, m, left, top, paint);
}

// --- random and noise ------------------------------------------------------------

uint64_t Rng::Next() {
  // The state only steps by a fixed constant, and the lines below scramble a copy of it. Changing
  // any constant changes every sequence drawn from a given seed.
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Box-Muller transform: two uniform draws per call give one normal value with mean 0 and deviation
// 1. Uniform can return 0, whose logarithm is infinite, so u1 has a floor, which limits results to
// about 5.7 either way.
float Rng::Gauss() {
  float u1 = std::max(Uniform(), 1e-7f), u2 = Uniform();
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(2 * kPi * u2);
}

}  // namespace gen
