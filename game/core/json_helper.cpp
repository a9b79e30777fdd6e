/*
 * Converts the game's tables between JSON text and typed records. LoadData reads a resource,
 * FromJson wraps its bare array, and FromJsonWrapped parses the result and fills one record per
 * element through the FromRecord overload for its type. ToJson goes the other way with ToRecord.
 * Bad fields or elements fall back to defaults, while unparsable text gives an empty list.
 */
#include "game/core/json_helper.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace ronda {
namespace {

using nlohmann::json;

// Members missing or of the wrong kind keep their defaults, as the engine's
// JSON reader does.
// A whole number of int range, a fraction cut toward zero as that reader does;
// anything else (1e40, 3000000000, nan) keeps the default rather than wrapping.
bool ToInt(const json& v, int& out) {
  // Unsigned values must be tested first, because the library also counts them as integers:
  // 18446744073709551615 read as int64_t would turn into -1 and pass the range check.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
    out = int(v.get<uint64_t>());
    return true;
  }
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = int(n);
    return true;
  }
  double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  // Cutting comes before the range check, so 2147483647.9 becomes 2147483647 and is accepted.
  d = std::trunc(d);
  if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
    return false;
  out = int(d);
  return true;
}

template <class V>
void Read(const json& j, const char* key, V& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<V, std::string>) {
    if (it->is_string()) field = it->template get<std::string>();
  } else {
    static_assert(std::is_same_v<V, int>, "table fields are int or text");
    if (!it->is_number()) return;
    // ToInt writes the field only on success, so a rejected number is logged and the default
    // stays. A value of another kind is passed over without a log.
    if (!ToInt(*it, field))
      Log::Warning(std::string("Table value of \"") + key + "\" out of range: " + it->dump());
  }
}

void FromRecord(const json& j, RankData& r) {
  Read(j, "index", r.index);
  Read(j, "name", r.name);
  Read(j, "point", r.point);
}
void FromRecord(const json& j, CarData& c) {
  Read(j, "name", c.name);
  Read(j, "price", c.price);
  Read(j, "unlock", c.unlock);
}
json ToRecord(const RankData& r) {
  return {{"index", r.index}, {"name", r.name}, {"point", r.point}};
}
json ToRecord(const CarData& c) {
  return {{"name", c.name}, {"price", c.price}, {"unlock", c.unlock}};
}

}  // namespace

std::string JsonHelper::WrapArray(const std::string& json) { return "{ \"items\": " + json + "}"; }

template <class T>
std::vector<T> JsonHelper::FromJsonWrapped(const std::string& text) {
  std::vector<T> out;
  // The last argument turns exceptions off; broken text comes back as a discarded value instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("JSON table could not be parsed");
    return out;
  }
  auto items = doc.find("items");
  if (items == doc.end() || !items->is_array()) return out;
  out.reserve(items->size());
  for (const json& j : *items) {
    T record;
    // An element that is not an object still yields a default record, so positions in the list
    // match those in the array.
    if (j.is_object()) FromRecord(j, record);
    out.push_back(std::move(record));
  }
  return out;
}

template <class T>
std::vector<T> JsonHelper::FromJson(const std::string& json) {
  return FromJsonWrapped<T>(WrapArray(json));
}

template <class T>
std::vector<T> JsonHelper::LoadData(const std::string& name) {
  std::string text;
  if (!Resources::LoadText("Datas/" + name, text)) {
    Log::Error("Table \"Datas/" + name + "\" not found");
    return {};
  }
  return FromJson<T>(text);
}

template <class T>
std::string JsonHelper::ToJson(const std::vector<T>& items, bool prettyPrint) {
  json arr = json::array();
  for (const T& r : items) arr.push_back(ToRecord(r));
  json doc = {{"items", std::move(arr)}};
  return doc.dump(prettyPrint ? 4 : -1);
}

// The template bodies live in this source file, so each record type must be instantiated here to
// link elsewhere. A new type also needs its own FromRecord and ToRecord.
#define RONDA_JSON_TABLE(T)                                                   \
  template std::vector<T> JsonHelper::LoadData<T>(const std::string&);        \
  template std::vector<T> JsonHelper::FromJson<T>(const std::string&);        \
  template std::vector<T> JsonHelper::FromJsonWrapped<T>(const std::string&); \
  template std::string JsonHelper::ToJson<T>(const std::vector<T>&, bool);
RONDA_JSON_TABLE(RankData)
RONDA_JSON_TABLE(CarData)
#undef RONDA_JSON_TABLE

}  // namespace ronda
