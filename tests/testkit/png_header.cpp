/*
 * Assembles a small PNG in memory by appending length-prefixed, checksummed chunks to the
 * signature, without producing pixel data for the claimed size.
 */
#include "tests/testkit/png_header.h"

namespace ronda {
namespace {

// Most significant byte first, as PNG requires: 0x01020304 shifts by 24, 16, 8 and 0 and appends
// 01 02 03 04.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (24 - 8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  // The length counts the data alone, while the CRC covers type and data.
  Be32(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : body) {
    crc ^= b;
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<uint8_t> PngHeaderClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, width);
  Be32(ihdr, height);
  for (uint8_t b : {8, 6, 0, 0, 0}) ihdr.push_back(b);  // 8-bit RGBA, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00});  // readers stop looking at the first IDAT
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace ronda
