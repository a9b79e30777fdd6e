// An imported livery as another player sends it: an LZF stream of a PNG,
// through the one function the game's receive path calls. Refused with a
// reason, or a picture within the livery limit that survives the sender's
// own path (PNG, LZF) unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/net/livery_payload.h"
#include "game/net/lzf_texture.h"
#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> payload(data, data + size);
  ImageData picture;
  std::string why;
  if (!DecodeLiveryPayload(payload, picture, &why)) {
    FUZZ_CHECK(!why.empty());
    FUZZ_CHECK(picture.empty());
    return 0;
  }
  FUZZ_CHECK(picture.width > 0 && picture.width <= kMaxLiverySide);
  FUZZ_CHECK(picture.height > 0 && picture.height <= kMaxLiverySide);
  FUZZ_CHECK(picture.channels == 4);
  FUZZ_CHECK(picture.pixels.size() == size_t(picture.width) * size_t(picture.height) * 4);
  // small pictures go round the sender's path: what we send, we read back
  if (int64_t(picture.width) * picture.height <= 64 * 64) {
    std::vector<uint8_t> png;
    FUZZ_CHECK(EncodePng(picture, png));
    ImageData again;
    FUZZ_CHECK(DecodeLiveryPayload(LZF_CompressTexture::Compress(png), again, &why));
    FUZZ_CHECK(again.width == picture.width && again.height == picture.height);
    FUZZ_CHECK(again.pixels == picture.pixels);
  }
  return 0;
}
