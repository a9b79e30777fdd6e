#pragma once
// Images in memory (RGBA, 8 bits a channel, row 0 at the bottom as texture
// coordinates count) and render targets that cameras draw into.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gpu_resource.h"

namespace ronda {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
 public:
  /// A w x h texture filled with `fill`.
  Texture(int width, int height, Color fill = Color::White());
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::White());
  /// From top-down RGBA rows (as image files store them).
  static std::shared_ptr<Texture> FromImageRows(int width, int height, const uint8_t* rgbaTopDown);
  /// Decodes PNG or JPG bytes; null when they are not an image.
  static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size);
  static std::shared_ptr<Texture> Load(const std::string& path);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int width() const { return width_; }
  int height() const { return height_; }

  /// Replaces size and pixels from PNG or JPG bytes; false (unchanged) when not an image.
  bool LoadImage(const uint8_t* data, size_t size);
  /// x to the right, y up from the bottom row. Outside the image: clamped.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  /// Bilinear sample at texture coordinates (wrapping per wrapMode).
  Color GetPixelBilinear(float u, float v) const;
  void Fill(const Color& c);
  /// Bottom-up RGBA bytes, width*height*4.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  /// Re-sizes, clearing to transparent.
  void Reinitialize(int width, int height);
  /// Sends the pixel changes to the GPU at the next frame.
  void Apply() { ++version_; }
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) {
    filter_ = f;
    ++version_;
  }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode w) {
    wrap_ = w;
    ++version_;
  }
  /// Colour images are sRGB; masks and data are linear.
  bool sRGB() const { return srgb_; }
  void SetSRGB(bool s) {
    srgb_ = s;
    ++version_;
  }
  /// A picture only the GPU reads (scenery): the renderer drops its pixels
  /// from main memory once uploaded. After that reads give clear, writes and
  /// re-uploads do nothing; size and sampling settings stay.
  bool gpuOnly() const { return gpuOnly_; }
  void SetGpuOnly(bool g) { gpuOnly_ = g; }
  bool pixelsReleased() const { return released_; }
  void ReleasePixels();
  virtual bool isRenderTexture() const { return false; }

  uint64_t version() const { return version_; }
  GpuSlot& gpu() const { return gpu_; }

 protected:
  std::string name_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  FilterMode filter_ = FilterMode::Trilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
  bool srgb_ = true;
  bool gpuOnly_ = false, released_ = false;
  uint64_t version_ = 1;
  mutable GpuSlot gpu_;
};

/// A texture a camera renders into. It has no pixels in memory; the GPU holds them.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;
  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);
  bool isRenderTexture() const override { return true; }
  int depthBits() const { return depth_; }
  /// Frames the GPU copy has been drawn (0: never; sampling shows black).
  int renderedFrames() const { return rendered_; }
  void MarkRendered() { ++rendered_; }

 private:
  int depth_;
  int rendered_ = 0;
};

}  // namespace ronda
