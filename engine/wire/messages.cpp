/*
 * Cuts a received packet into frames and names the reasons for refusing one. SplitFrames checks
 * each header before it trusts the length in it, then steps to the next until the packet is used
 * up exactly.
 */
#include "engine/wire/messages.h"

namespace ronda::wire {

FrameError SplitFrames(const uint8_t* data, size_t size, size_t maxFrame, std::vector<Frame>& out,
                       size_t maxFrames) {
  // After an error `out` still holds the frames found before it, so callers must test the result
  // first.
  out.clear();
  size_t i = 0;
  if (size == 0) return FrameError::Short;
  while (i < size) {
    if (size - i < kHeaderSize) return FrameError::Short;
    const uint8_t* h = data + i;
    if (h[0] != kMagic) return FrameError::BadMagic;
    if (h[1] != kProtocolVersion) return FrameError::BadVersion;
    uint16_t type = uint16_t(h[2] | h[3] << 8);
    uint32_t len =
        uint32_t(h[4]) | uint32_t(h[5]) << 8 | uint32_t(h[6]) << 16 | uint32_t(h[7]) << 24;
    if (len > maxFrame) return FrameError::TooLarge;
    // Subtracting avoids a sum with `len` that could wrap where size_t is 32 bits.
    if (size - i - kHeaderSize < len) return FrameError::Short;
    if (out.size() >= maxFrames) return FrameError::TooMany;
    out.push_back(Frame{MsgType(type), h + kHeaderSize, len});
    i += kHeaderSize + len;
  }
  return FrameError::None;
}

const char* ToString(FrameError e) {
  switch (e) {
    case FrameError::None:
      return "ok";
    case FrameError::Short:
      return "short frame";
    case FrameError::BadMagic:
      return "bad magic";
    case FrameError::BadVersion:
      return "protocol version mismatch";
    case FrameError::TooLarge:
      return "frame too large";
    case FrameError::TooMany:
      return "too many frames";
  }
  return "?";
}

}  // namespace ronda::wire
