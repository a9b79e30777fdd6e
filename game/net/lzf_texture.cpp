/*
 * Wraps liblzf's one-shot calls, which need an output buffer sized in advance, by guessing a size
 * and retrying with a larger one.
 */
#include "game/net/lzf_texture.h"

#include <lzf.h>

#include <cerrno>

namespace ronda {

std::vector<uint8_t> LZF_CompressTexture::Compress(const std::vector<uint8_t>& input) {
  if (input.empty()) return {};
  std::vector<uint8_t> out(input.size() * 2 + 16);
  for (;;) {
    unsigned n =
        lzf_compress(input.data(), unsigned(input.size()), out.data(), unsigned(out.size()));
    if (n > 0) {
      out.resize(n);
      return out;
    }
    // A result of 0 means the packed data did not fit, so the whole input is packed again into
    // twice the room.
    out.resize(out.size() * 2);
  }
}

std::vector<uint8_t> LZF_DecompressTexture::Decompress(const std::vector<uint8_t>& input) {
  if (input.empty()) return {};
  std::vector<uint8_t> out(input.size() * 2);
  for (;;) {
    // The check after the call reads errno, so a value left by an earlier call must not remain.
    errno = 0;
    unsigned n =
        lzf_decompress(input.data(), unsigned(input.size()), out.data(), unsigned(out.size()));
    if (n > 0) {
      out.resize(n);
      return out;
    }
    // only a too-small buffer grows; a broken stream (EINVAL) ends here
    if (errno != E2BIG || out.size() >= kMaxOutput) return {};
    // The last try uses exactly the limit: a 3 MB input gets 6, 12 and then 16 MB instead of 24.
    out.resize(std::min(out.size() * 2, kMaxOutput));
  }
}

}  // namespace ronda
