/*
 * Keeps RGBA images in main memory, with decoding, encoding and sampling on the CPU. Rows are
 * stored bottom-up, so FlipRows runs wherever top-down image data comes in or goes out. Most
 * changes raise a version number that marks the GPU copy as out of date; SetPixel does not, and
 * needs Apply after it. Render targets share the type but carry a size without pixels.
 */
#include "engine/render/texture.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/resources/image.h"
#include "engine/storage/atomic_file.h"

namespace ronda {
namespace {

// Clamps and then rounds to nearest, so 0.5 becomes 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// stb may call this several times for one picture, so each piece is appended to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// Image files run top-down; textures count rows from the bottom.
std::vector<uint8_t> FlipRows(const uint8_t* src, int w, int h) {
  // Widening before the multiplication keeps the byte count out of int range limits.
  std::vector<uint8_t> out(size_t(w) * h * 4);
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[size_t(h - 1 - y) * row], src + size_t(y) * row, row);
  return out;
}

}  // namespace

Texture::Texture(int width, int height, Color fill) {
  Reinitialize(width, height);
  Fill(fill);
}

Texture::~Texture() { ReleaseGpuSlot(GpuKind::Texture, gpu_); }

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  return std::make_shared<Texture>(width, height, fill);
}

// The caller must supply width * height * 4 bytes. Starting from a 0x0 texture avoids filling
// pixels that are replaced at once.
std::shared_ptr<Texture> Texture::FromImageRows(int width, int height, const uint8_t* rgbaTopDown) {
  auto t = std::make_shared<Texture>(0, 0);
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = FlipRows(rgbaTopDown, width, height);
  return t;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size) {
  auto t = std::make_shared<Texture>(0, 0);
  if (!t->LoadImage(data, size)) return nullptr;
  return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return nullptr;
  auto t = Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (t) t->SetName(path);
  return t;
}

bool Texture::LoadImage(const uint8_t* data, size_t size) {
  // The one picture decoder, with its size limits, serves textures too.
  ImageData image;
  // Nothing has been changed at this point, so a failed decode leaves the old picture in place.
  if (!DecodeImage(data, size, image)) return false;
  width_ = image.width;
  height_ = image.height;
  pixels_ = FlipRows(image.pixels.data(), image.width, image.height);
  ++version_;
  return true;
}

// Negative sizes become 0, which gives an empty texture.
void Texture::Reinitialize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(size_t(width_) * height_ * 4, 0);
  ++version_;
}

void Texture::Fill(const Color& c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  // Writing the bound as i + 3 also holds for an empty vector, where size() - 3 would wrap round.
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
  ++version_;
}

void Texture::ReleasePixels() {
  if (!gpuOnly_) return;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
}

Color Texture::GetPixel(int x, int y) const {
  if (width_ == 0 || height_ == 0 || released_) return Color::Clear();
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Points outside are ignored here, while GetPixel clamps them. Call Apply after a batch of writes.
void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || released_) return;
  uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0 || released_) return Color::Clear();
  // Repeat keeps the fractional part, so -0.25 becomes 0.75.
  if (wrap_ == TextureWrapMode::Repeat) {
    u -= std::floor(u);
    v -= std::floor(v);
  } else {
    u = Mathf::Clamp01(u);
    v = Mathf::Clamp01(v);
  }
  // Texel centres lie at half positions. With width 4 and u 0.5, fx is 1.5, an even mix of texels
  // 1 and 2.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    if (wrap_ == TextureWrapMode::Repeat) {
      // The remainder of a negative number is negative in C++, hence the second step: -1 with
      // width 4 gives 3. Under Clamp, GetPixel limits the index instead.
      x = (x % width_ + width_) % width_;
      y = (y % height_ + height_) % height_;
    }
    return GetPixel(x, y);
  };
  Color a = Color::Lerp(at(x0, y0), at(x0 + 1, y0), tx);
  Color b = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  std::vector<uint8_t> rows = FlipRows(pixels_.data(), width_, height_);
  stbi_write_png_to_func(AppendBytes, &out, width_, height_, 4, rows.data(), width_ * 4);
  return out;
}

std::vector<uint8_t> Texture::EncodeToJPG(int quality) const {
  std::vector<uint8_t> out;
  if (width_ == 0 || height_ == 0) return out;
  std::vector<uint8_t> rows = FlipRows(pixels_.data(), width_, height_);
  // JPG has no alpha, so stb leaves the fourth channel out.
  stbi_write_jpg_to_func(AppendBytes, &out, width_, height_, 4, rows.data(),
                         Mathf::Clamp(quality, 1, 100));
  return out;
}

// The base is built as 0x0 so that no pixel memory is taken; the size, at least 1x1, is set
// afterwards.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(0, 0), depth_(depthBits) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  filter_ = FilterMode::Bilinear;
  wrap_ = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
  return std::make_shared<RenderTexture>(width, height, depthBits);
}

}  // namespace ronda
