#pragma once
// A small anti-aliased painter for generated art: shapes are signed distance
// functions, colour comes from a paint (solid or gradient), text from a TrueType
// font through stb_truetype. Colours are straight (not premultiplied) floats.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/hash_noise.h"

namespace gen {

struct RGBA {
  float r = 0, g = 0, b = 0, a = 1;
};
RGBA Hex(const char* hex, float alpha = 1.0f);  // "#RRGGBB"
RGBA Mix(const RGBA& a, const RGBA& b, float t);
RGBA Shade(const RGBA& c, float factor);  // multiplies rgb, keeps alpha
RGBA WithAlpha(const RGBA& c, float a);

struct Vec2 {
  float x = 0, y = 0;
};

/// Colour at a pixel centre.
using Paint = std::function<RGBA(float x, float y)>;
Paint Solid(RGBA c);
Paint Linear(Vec2 p0, RGBA c0, Vec2 p1, RGBA c1);
Paint Radial(Vec2 centre, float radius, RGBA inner, RGBA outer);

/// Signed distance in pixels (negative inside).
using Shape = std::function<float(float x, float y)>;
Shape Circle(Vec2 c, float r);
Shape Ellipse(Vec2 c, float rx, float ry);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Rect(float x0, float y0, float x1, float y1);
Shape Capsule(Vec2 a, Vec2 b, float r);   // a thick line with round ends
Shape Polygon(std::vector<Vec2> points);  // any simple polygon
Shape Ring(Vec2 c, float r, float halfWidth);
/// Ring part between two angles in degrees (0 = +x, counter-clockwise on screen: y down).
Shape Arc(Vec2 c, float r, float halfWidth, float a0, float a1);
Shape Star(Vec2 c, float outer, float inner, int points, float rotationDeg = -90);
Shape RegularPolygon(Vec2 c, float r, int sides, float rotationDeg = -90);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Outline(Shape s, float halfWidth);  // a band along the edge
Shape Offset(Shape s, float by);          // grow (positive) or shrink

struct Box {
  int x0, y0, x1, y1;  // pixel bounds, x1/y1 exclusive
};

class Canvas {
 public:
  Canvas(int w, int h, RGBA fill = {0, 0, 0, 0});
  int width() const { return w_; }
  int height() const { return h_; }
  RGBA& at(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
  const RGBA& at(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }

  /// Paints `shape` over the canvas inside `bounds` (whole canvas when empty).
  void Fill(const Shape& shape, const Paint& paint, Box bounds = {0, 0, 0, 0},
            float opacity = 1.0f);
  void Fill(const Shape& shape, RGBA c, Box bounds = {0, 0, 0, 0}) {
    Fill(shape, Solid(c), bounds);
  }
  /// Paints the whole canvas.
  void FillAll(const Paint& paint);
  /// Composites `over` at (dx, dy), scaled by `opacity`.
  void Draw(const Canvas& over, int dx, int dy, float opacity = 1.0f);
  /// Composites `over` resampled into the rectangle (bilinear).
  void DrawScaled(const Canvas& over, float x0, float y0, float x1, float y1, float opacity = 1.0f);
  /// Multiplies colour channels by a paint (for shading passes).
  void Multiply(const Shape& shape, const Paint& paint);
  /// Soft shadow: blurred silhouette of `shape` offset by (dx, dy).
  void Shadow(const Shape& shape, float dx, float dy, float blur, RGBA c);
  /// Glow: blurred copy of `shape` in colour `c`, added over the canvas.
  void Glow(const Shape& shape, float blur, RGBA c, float strength = 1.0f);
  void Blur(float radius);
  /// Alpha of every pixel scaled by the shape's coverage (masks a finished picture).
  void MaskBy(const Shape& shape);

  bool SavePng(const std::string& path) const;
  bool SaveJpg(const std::string& path, int quality) const;

 private:
  Box Clip(Box b) const;
  int w_, h_;
  std::vector<RGBA> px_;
};

/// Per-pixel coverage (0..1) of text rendered with a TrueType font.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : a[size_t(y) * size_t(w) + size_t(x)];
  }
};

class Font {
 public:
  /// Loads a TTF; false when the file is missing (then text draws nothing).
  bool Load(const std::string& path);
  bool ok() const { return !data_.empty(); }
  /// Text of `pixelHeight` (ascent to descent), `tracking` extra pixels between letters.
  Mask Render(const std::string& text, float pixelHeight, float tracking = 0) const;

 private:
  std::vector<unsigned char> data_;
  std::vector<unsigned char> info_;  // stbtt_fontinfo storage
};

/// The fonts the generators share (set once by main()).
Font& BoldFont();
Font& RegularFont();

/// Grows a mask by `radius` pixels (for outlines).
Mask Dilate(const Mask& m, int radius);
void Blur(Mask& m, float radius);
/// Paints a mask with its top-left at (x, y).
void DrawMask(Canvas& c, const Mask& m, float x, float y, const Paint& paint, float opacity = 1.0f);
/// Text centred on (cx, cy), squeezed horizontally to fit `maxWidth` when given.
void DrawText(Canvas& c, const std::string& text, float cx, float cy, float pixelHeight,
              const Paint& paint, float maxWidth = 0, bool bold = true, float tracking = 0,
              float outline = 0, RGBA outlineColor = {0, 0, 0, 1});
/// A mask scaled to a new size (bilinear).
Mask ScaleMask(const Mask& m, int w, int h);

/// Deterministic random numbers (SplitMix64): same seed, same art everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  uint64_t Next();
  float Uniform() { return float(Next() >> 40) / float(1 << 24); }  // 0..1
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }  // inclusive
  float Gauss();

 private:
  uint64_t s_;
};

// Tileable value noise and its octaves: the engine's (one implementation for
// generated assets and run-time textures alike).
using ronda::TileFbm;
using ronda::TileNoise;

}  // namespace gen
