/*
 * Turns PNG and JPG bytes into RGBA8 pictures and pictures back into files. DecodeImage picks the
 * decoder from the first bytes of the data; each decoder reads the header, has the size checked,
 * and only then allocates and decodes. On the way out, CheckEncodable vets the picture, stb hands
 * its output to AppendBytes, and the finished bytes are written to disk in one go. Failures return
 * false through Fail, with the reason in the optional error string.
 */
#include "engine/resources/image.h"

#include <png.h>
#include <stb/stb_image_write.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/storage/atomic_file.h"

namespace ronda {
namespace {

// Bigger than any texture the game uses or photo a player imports; a damaged
// or hostile header must not make us allocate gigabytes.
constexpr int kMaxSide = 16384;
// A second limit beside the side length: 8192x4096 is exactly 33554432 pixels and passes, while
// 6000x6000 is 36000000 and fails although both sides are allowed.
constexpr int64_t kMaxPixels = int64_t(1) << 25;  // 32 M pixels, 128 MB as RGBA

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// The product is taken in 64 bits so that it can't overflow. Zero and negative sizes are refused
// here as well.
bool CheckDecodable(int w, int h, int maxSide, std::string* error) {
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || int64_t(w) * h > kMaxPixels)
    return Fail(error, "picture too large: " + std::to_string(w) + "x" + std::to_string(h));
  return true;
}

// Uses libpng's simplified API: the begin call reads the header, the finish call decodes. `out` is
// filled in at the very end, so a failure leaves it as it was.
bool DecodePng(const uint8_t* bytes, size_t size, int maxSide, ImageData& out, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size))
    return Fail(error, std::string("cannot read the picture header: ") + image.message);
  // The header fields are unsigned 32-bit, so they are compared before the casts could turn them
  // negative.
  if (image.width > INT32_MAX || image.height > INT32_MAX ||
      !CheckDecodable(int(image.width), int(image.height), maxSide, error)) {
    // Only this path has to free the image itself; libpng does it when the begin call fails and
    // when the finish call ends, either way.
    png_image_free(&image);
    return false;
  }
  // Must come before PNG_IMAGE_SIZE, which depends on the format. It also makes libpng convert
  // grey, palette and 16-bit pictures to 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    return Fail(error, std::string("cannot decode the picture: ") + image.message);
  out.width = int(image.width);
  out.height = int(image.height);
  out.channels = 4;
  out.pixels = std::move(pixels);
  return true;
}

bool DecodeJpg(const uint8_t* bytes, size_t size, int maxSide, ImageData& out, std::string* error) {
  // unsigned long has 32 bits on Windows, where the casts below would cut a larger size.
  if (size > 0xFFFFFFFFu) return Fail(error, "image data too large");
  tjhandle tj = tjInitDecompress();
  if (!tj) return Fail(error, "cannot start the JPEG decoder");
  // Destroys the decoder on each of the returns below.
  struct Closer {
    tjhandle h;
    ~Closer() { tjDestroy(h); }
  } closer{tj};
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj, bytes, (unsigned long)size, &w, &h, &subsampling, &colourspace) != 0)
    return Fail(error, std::string("cannot read the picture header: ") + tjGetErrorStr2(tj));
  if (!CheckDecodable(w, h, maxSide, error)) return false;
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
  int flags = 0;
#ifdef TJFLAG_LIMITSCANS
  flags |= TJFLAG_LIMITSCANS;  // a progressive file with thousands of scans is an attack
#endif
  // The pitch of 0 means rows of w * 4 bytes. A warning means the decoder met bad data but carried
  // on, so what it recovered is kept; other errors fail.
  if (tjDecompress2(tj, bytes, (unsigned long)size, pixels.data(), w, 0, h, TJPF_RGBA, flags) !=
          0 &&
      tjGetErrorCode(tj) != TJERR_WARNING)
    return Fail(error, std::string("cannot decode the picture: ") + tjGetErrorStr2(tj));
  out.width = w;
  out.height = h;
  out.channels = 4;
  out.pixels = std::move(pixels);
  return true;
}

bool IsPng(const uint8_t* p, size_t n) {
  return n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0;
}
// The start-of-image marker FF D8, followed by the FF that begins the next marker.
bool IsJpg(const uint8_t* p, size_t n) {
  return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

// stb gets only a pointer and the dimensions, so the buffer must hold exactly width * height *
// channels bytes or it would read past the end. A 2x2 RGB picture needs 12.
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

// stb's write callback, where `context` is the output vector. It appends because the encoder may
// deliver its output in several pieces.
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

bool DecodeImage(const void* data, size_t size, ImageData& out, std::string* error, int maxSide) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // A caller can lower the limit but not raise it: 512 stays 512, while 20000 and 0 both give
  // 16384.
  maxSide = maxSide > 0 ? std::min(maxSide, kMaxSide) : kMaxSide;
  if (!bytes || size == 0) return Fail(error, "no image data");
  if (size > size_t(INT32_MAX)) return Fail(error, "image data too large");
  if (IsPng(bytes, size)) return DecodePng(bytes, size, maxSide, out, error);
  if (IsJpg(bytes, size)) return DecodeJpg(bytes, size, maxSide, out, error);
  return Fail(error, "not a PNG or JPG picture");
}

// The path is put before the decoder's reason, because DecodeImage knows only the bytes.
bool LoadImageFile(const std::string& path, ImageData& out, std::string* error) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return Fail(error, "cannot read " + path);
  if (!DecodeImage(bytes.data(), bytes.size(), out, error)) {
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}

// A picture that fails the check leaves `out` untouched; after that its old content is gone, even
// if encoding fails. Rows are passed as tightly packed, width * channels bytes each.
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
  // Out-of-range qualities are clamped, not refused: 0 becomes 1 and 150 becomes 100.
  if (!stbi_write_jpg_to_func(AppendBytes, &out, image.width, image.height, image.channels,
                              image.pixels.data(), std::clamp(quality, 1, 100)))
    return Fail(error, "JPG encoding failed");
  return true;
}

// Nothing is written to disk unless encoding succeeded.
bool WritePng(const std::string& path, const ImageData& image, std::string* error) {
  std::vector<uint8_t> bytes;
  return EncodePng(image, bytes, error) && WriteBytes(path, bytes, error);
}

bool WriteJpg(const std::string& path, const ImageData& image, int quality, std::string* error) {
  std::vector<uint8_t> bytes;
  return EncodeJpg(image, bytes, quality, error) && WriteBytes(path, bytes, error);
}

}  // namespace ronda
