#pragma once
// The livery payload's coder: an LZF stream (liblzf) whose content is a PNG
// file. Buffers start at twice the input and double while too small; an
// invalid stream ends the attempt instead of growing without bound.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ronda {

struct LZF_CompressTexture {
  static std::vector<uint8_t> Compress(const std::vector<uint8_t>& input);
};

struct LZF_DecompressTexture {
  /// Largest output accepted (a 512 × 512 livery's PNG is far below it).
  static constexpr size_t kMaxOutput = 16u << 20;
  /// The decompressed bytes; empty for an empty or invalid stream.
  static std::vector<uint8_t> Decompress(const std::vector<uint8_t>& input);
};

}  // namespace ronda
