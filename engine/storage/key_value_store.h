#pragma once
// The persistent integer settings store ("stored settings"), kept in SQLite
// under the user data folder. A Set that returns true is durable. One that
// could not reach the disk (disk full, I/O error) returns false; its value is
// still what Get returns, and RetryUnsaved() stores it later. A database that
// cannot be opened for writing but is intact (read-only, no permission) is
// never moved aside: its values are used for this session in memory and
// persistent() is false.
#include <cstddef>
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
  bool SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Every stored pair, sorted by key.
  std::vector<std::pair<std::string, int>> All() const;
  const std::string& path() const;

  /// Tries again to store every change that did not reach the disk; true when none is left.
  bool RetryUnsaved();
  /// Changes held in memory only because their write failed.
  size_t UnsavedCount() const;
  /// False when the database could not be opened for writing (values last this session only).
  bool persistent() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The current world's settings store, with the names game code uses.
struct Settings {
  static int GetInt(const std::string& key, int defaultValue = 0) {
    return World::Current().Get<KeyValueStore>().GetInt(key, defaultValue);
  }
  static bool SetInt(const std::string& key, int value) {
    return World::Current().Get<KeyValueStore>().SetInt(key, value);
  }
  static bool HasKey(const std::string& key) {
    return World::Current().Get<KeyValueStore>().HasKey(key);
  }
  static void DeleteKey(const std::string& key) {
    World::Current().Get<KeyValueStore>().DeleteKey(key);
  }
};

}  // namespace ronda
