#pragma once
// What another player's imported livery arrives as: an LZF stream whose
// content is a PNG (or JPG) file. These are untrusted bytes; decoding them is
// a pure function so the receive path can be fuzzed without the game.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/image.h"

namespace ronda {

/// Largest livery side accepted from the network (checked from the picture's
/// header, before anything is decoded).
inline constexpr int kMaxLiverySide = 2048;

/// Unpacks and decodes a received livery. On success `out` holds the picture
/// (RGBA, rows top to bottom, at most kMaxLiverySide a side); false with a
/// reason in `why` for an empty, broken, oversized or non-picture payload.
bool DecodeLiveryPayload(const std::vector<uint8_t>& payload, ImageData& out,
                         std::string* why = nullptr);

}  // namespace ronda
