// The save reader on any bytes; whatever it accepts must write and read back
// the same, and whatever it refuses must come with a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/nrbf.h"
#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerData player;
  std::string error;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!nrbf::ReadPlayerData(bytes, player, &error)) {
    // A specific reason, never the reader's last-resort one.
    FUZZ_CHECK(!error.empty() && error != "unreadable save");
    return 0;
  }
  std::string written;
  FUZZ_CHECK(nrbf::EncodePlayerData(player, written, &error));
  PlayerData back;
  FUZZ_CHECK(nrbf::ReadPlayerData(written, back, &error));
  FUZZ_CHECK(back == player);
  return 0;
}
