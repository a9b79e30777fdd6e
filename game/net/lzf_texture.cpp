#include "game/net/lzf_texture.h"

#include <lzf.h>
#include <png.h>

#include <cerrno>

namespace ronda {

std::vector<uint8_t> LZF_CompressTexture::Compress(const std::vector<uint8_t>& input) {
  if (input.empty()) return {};
  std::vector<uint8_t> out(input.size() * 2 + 16);
  for (;;) {
    unsigned n = lzf_compress(input.data(), unsigned(input.size()), out.data(), unsigned(out.size()));
    if (n > 0) {
      out.resize(n);
      return out;
    }
    out.resize(out.size() * 2);
  }
}

std::vector<uint8_t> LZF_DecompressTexture::Decompress(const std::vector<uint8_t>& input) {
  if (input.empty()) return {};
  std::vector<uint8_t> out(input.size() * 2);
  for (;;) {
    errno = 0;
    unsigned n = lzf_decompress(input.data(), unsigned(input.size()), out.data(), unsigned(out.size()));
    if (n > 0) {
      out.resize(n);
      return out;
    }
    // only a too-small buffer grows; a broken stream (EINVAL) ends here
    if (errno != E2BIG || out.size() >= kMaxOutput) return {};
    out.resize(std::min(out.size() * 2, kMaxOutput));
  }
}

bool DecodePngRgba(const std::vector<uint8_t>& png, int& width, int& height, std::vector<uint8_t>& rgba, int maxSide) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  if (image.width == 0 || image.height == 0 || image.width > unsigned(maxSide) || image.height > unsigned(maxSide)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  return true;
}

}  // namespace ronda
