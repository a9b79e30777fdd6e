// The automation script parser: any text loads or is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/script_runner.h"
#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptRunner runner;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!runner.LoadText(text, "fuzz")) {
    FUZZ_CHECK(runner.finished());
    FUZZ_CHECK(!runner.message().empty());
  }
  return 0;
}
