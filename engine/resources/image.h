#pragma once
// Pictures in memory and their PNG/JPG files: decoded by libpng and
// libjpeg-turbo (maintained, fuzzed decoders: pictures come from players),
// encoded by stb.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ronda {

/// Decoded pictures are always RGBA8 (channels 4); rows run top to bottom.
/// Encoders also take 1 (grey), 2 (grey + alpha) and 3 (RGB) channels.
struct ImageData {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<uint8_t> pixels;  // width * height * channels bytes

  bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

/// PNG or JPG content, whatever the file was called. False (with a reason) on
/// anything else, on damaged data and on pictures over 16384 pixels a side or
/// 32 M pixels in all (checked from the header, before decoding). `out` is only
/// written on success. `maxSide` > 0 lowers the limit a side for this call
/// (also checked from the header).
bool DecodeImage(const void* data, size_t size, ImageData& out, std::string* error = nullptr,
                 int maxSide = 0);
bool LoadImageFile(const std::string& path, ImageData& out, std::string* error = nullptr);

bool EncodePng(const ImageData& image, std::vector<uint8_t>& out, std::string* error = nullptr);
/// `quality` 1..100; alpha is dropped.
bool EncodeJpg(const ImageData& image, std::vector<uint8_t>& out, int quality = 75,
               std::string* error = nullptr);
/// Encode and replace the file atomically.
bool WritePng(const std::string& path, const ImageData& image, std::string* error = nullptr);
bool WriteJpg(const std::string& path, const ImageData& image, int quality = 75,
              std::string* error = nullptr);

}  // namespace ronda
