#include "engine/resources/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/storage/atomic_file.h"

namespace ronda {
namespace {

// Bigger than any texture the game uses; a damaged header must not make us
// allocate gigabytes.
constexpr int kMaxSide = 16384;

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

std::string StbReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown error";
}

bool IsPng(const uint8_t* p, size_t n) {
  return n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpg(const uint8_t* p, size_t n) {
  return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

bool CheckEncodable(const ImageData& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide)
    return Fail(error, "bad picture size " + std::to_string(image.width) + "x" +
                           std::to_string(image.height));
  if (image.channels < 1 || image.channels > 4)
    return Fail(error, "bad channel count " + std::to_string(image.channels));
  if (image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.channels))
    return Fail(error, "pixel buffer does not match the picture size");
  return true;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace

bool DecodeImage(const void* data, size_t size, ImageData& out, std::string* error) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size == 0) return Fail(error, "no image data");
  if (!IsPng(bytes, size) && !IsJpg(bytes, size)) return Fail(error, "not a PNG or JPG picture");
  if (size > size_t(INT32_MAX)) return Fail(error, "image data too large");
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes, int(size), &w, &h, &n))
    return Fail(error, std::string("cannot read the picture header: ") + StbReason());
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
    return Fail(error, "picture too large: " + std::to_string(w) + "x" + std::to_string(h));
  stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
  if (!pixels) return Fail(error, std::string("cannot decode the picture: ") + StbReason());
  out.width = w;
  out.height = h;
  out.channels = 4;
  out.pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

bool LoadImageFile(const std::string& path, ImageData& out, std::string* error) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return Fail(error, "cannot read " + path);
  if (!DecodeImage(bytes.data(), bytes.size(), out, error)) {
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool EncodePng(const ImageData& image, std::vector<uint8_t>& out, std::string* error) {
  if (!CheckEncodable(image, error)) return false;
  out.clear();
  if (!stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, image.channels,
                              image.pixels.data(), image.width * image.channels))
    return Fail(error, "PNG encoding failed");
  return true;
}

bool EncodeJpg(const ImageData& image, std::vector<uint8_t>& out, int quality, std::string* error) {
  if (!CheckEncodable(image, error)) return false;
  out.clear();
  if (!stbi_write_jpg_to_func(AppendBytes, &out, image.width, image.height, image.channels,
                              image.pixels.data(), std::clamp(quality, 1, 100)))
    return Fail(error, "JPG encoding failed");
  return true;
}

bool WritePng(const std::string& path, const ImageData& image, std::string* error) {
  std::vector<uint8_t> bytes;
  return EncodePng(image, bytes, error) && WriteBytes(path, bytes, error);
}

bool WriteJpg(const std::string& path, const ImageData& image, int quality, std::string* error) {
  std::vector<uint8_t> bytes;
  return EncodeJpg(image, bytes, quality, error) && WriteBytes(path, bytes, error);
}

}  // namespace ronda
