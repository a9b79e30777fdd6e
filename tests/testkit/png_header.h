#pragma once
// A PNG file that is only a valid header (IHDR with a correct CRC, a token
// IDAT, then IEND)
// claiming `width` x `height` RGBA pixels: it shows whether a decoder checks
// the size before it allocates.
#include <cstdint>
#include <vector>

namespace ronda {

std::vector<uint8_t> PngHeaderClaiming(uint32_t width, uint32_t height);

}  // namespace ronda
