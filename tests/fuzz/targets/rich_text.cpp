// Rich-text markup from tables and players: any text parses, and the runs'
// numbers stay in the range layout can use.
#include "engine/ui/rich_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (const RichRun& run : RichText::Parse(text)) {
    if (run.kind == RichRun::Kind::Sprite) FUZZ_CHECK(run.spriteIndex >= 0);
    FUZZ_CHECK(std::isfinite(run.style.size.value));
    FUZZ_CHECK(std::isfinite(run.style.lineHeight.value));
    FUZZ_CHECK(run.text.size() <= size);
  }
  return 0;
}
