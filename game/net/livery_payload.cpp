/*
 * Turns received livery bytes into a picture in two steps: the LZF stream is unpacked in memory,
 * then the resulting file goes to DecodeImage with the side limit.
 */
#include "game/net/livery_payload.h"

#include "game/net/lzf_texture.h"

namespace ronda {

bool DecodeLiveryPayload(const std::vector<uint8_t>& payload, ImageData& out, std::string* why) {
  std::vector<uint8_t> file = LZF_DecompressTexture::Decompress(payload);
  if (file.empty()) {
    if (why) *why = "not an LZF stream of at most 16 MB";
    return false;
  }
  return DecodeImage(file.data(), file.size(), out, why, kMaxLiverySide);
}

}  // namespace ronda
