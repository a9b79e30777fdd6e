#pragma once
// The read-only JSON tables: a resource holds a bare JSON array of records,
// which is wrapped as {"items": [...]} before parsing.
// Instantiated for RankData and CarData.
#include <string>
#include <vector>

#include "game/core/player_data.h"

namespace ronda {

class JsonHelper {
 public:
  /// Records of the text resource "Datas/" + name; empty (logged) when it is
  /// missing or malformed.
  template <class T>
  static std::vector<T> LoadData(const std::string& name);
  /// Wraps a bare array text and parses it.
  template <class T>
  static std::vector<T> FromJson(const std::string& json);
  /// Parses {"items": [...]} and returns the items; missing fields keep their defaults.
  template <class T>
  static std::vector<T> FromJsonWrapped(const std::string& json);
  /// {"items": [...]}, indented when `prettyPrint`.
  template <class T>
  static std::string ToJson(const std::vector<T>& items, bool prettyPrint = false);
  /// "{ \"items\": " + array + "}".
  static std::string WrapArray(const std::string& json);
};

}  // namespace ronda
