#pragma once
// The persistent integer settings store ("stored settings"), kept in SQLite
// under the user data folder. A Set is durable when it returns.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace ronda {

class KeyValueStore : public WorldSystem {
 public:
  /// Opens (or creates) "settings.db" in AppPaths::DataDir().
  explicit KeyValueStore(World& world);
  /// Opens a specific database file (tests, tools).
  KeyValueStore(World& world, const std::string& databasePath);
  ~KeyValueStore() override;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Every stored pair, sorted by key.
  std::vector<std::pair<std::string, int>> All() const;
  const std::string& path() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The current world's settings store, with the names game code uses.
struct Settings {
  static int GetInt(const std::string& key, int defaultValue = 0) {
    return World::Current().Get<KeyValueStore>().GetInt(key, defaultValue);
  }
  static void SetInt(const std::string& key, int value) {
    World::Current().Get<KeyValueStore>().SetInt(key, value);
  }
  static bool HasKey(const std::string& key) {
    return World::Current().Get<KeyValueStore>().HasKey(key);
  }
  static void DeleteKey(const std::string& key) {
    World::Current().Get<KeyValueStore>().DeleteKey(key);
  }
};

}  // namespace ronda
