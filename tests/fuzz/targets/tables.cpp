// The localisation table and the JSON data tables. The first byte picks the
// reader, so one corpus feeds both; a table read must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/json_helper.h"
#include "game/core/localization_manager.h"
#include "tests/fuzz/targets/fuzz_check.h"

using namespace ronda;

namespace {

template <class T>
void RoundTrip(const std::string& text) {
  std::vector<T> rows = JsonHelper::FromJson<T>(text);
  std::vector<T> back = JsonHelper::FromJsonWrapped<T>(JsonHelper::ToJson(rows));
  FUZZ_CHECK(back.size() == rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    FUZZ_CHECK(JsonHelper::ToJson(std::vector<T>{back[i]}) ==
               JsonHelper::ToJson(std::vector<T>{rows[i]}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      // The one-pass reader of both columns agrees with reading each alone.
      std::vector<LocalizedMap> both = ParseLocalizationColumns(text, {"en", "id"});
      FUZZ_CHECK(both.size() == 2);
      FUZZ_CHECK(both[0] == ParseLocalization(text, "en"));
      FUZZ_CHECK(both[1] == ParseLocalization(text, "id"));
      break;
    }
    case 1:
      RoundTrip<CarData>(text);
      break;
    case 2:
      RoundTrip<RankData>(text);
      break;
  }
  return 0;
}
