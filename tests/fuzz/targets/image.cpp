// Pictures a player imports: refused with a reason, or decoded within the
// pixel limit to a buffer of exactly the picture's size.
#include "engine/resources/image.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageData image;
  std::string error;
  if (!DecodeImage(data, size, image, &error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(image.empty());
    return 0;
  }
  FUZZ_CHECK(image.width > 0 && image.height > 0 && image.channels == 4);
  FUZZ_CHECK(int64_t(image.width) * image.height <= int64_t(1) << 25);
  FUZZ_CHECK(image.pixels.size() == size_t(image.width) * size_t(image.height) * 4);
  return 0;
}
