#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/app_paths.h"

namespace ronda {
namespace {

// How long a call waits for another process holding the database.
constexpr int kBusyTimeoutMs = 5000;

// Resets a statement when the call that used it returns, so no read
// transaction is left open between calls.
struct StepScope {
  sqlite3_stmt* stmt;
  ~StepScope() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

int ClampToInt(sqlite3_int64 v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

// What to do with a database that failed to open.
enum class OpenFailure {
  None,
  Damaged,    // not a database, corrupt or of another shape: move it aside
  Transient,  // busy, disk full, no permission, I/O error: keep the file, work in memory
};

}  // namespace

struct KeyValueStore::Impl {
  std::string path;
  mutable std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  sqlite3_stmt* all = nullptr;

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll, &all}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  static OpenFailure Classify(int rc) {
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
      case SQLITE_FULL:
      case SQLITE_NOMEM:
      case SQLITE_IOERR:
      case SQLITE_INTERRUPT:
      case SQLITE_READONLY:
      case SQLITE_CANTOPEN:
      case SQLITE_PERM:
      case SQLITE_AUTH:
        return OpenFailure::Transient;
      default:
        return OpenFailure::Damaged;
    }
  }

  OpenFailure Fail(int rc, std::string& reason) {
    reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Close();
    return Classify(rc);
  }

  // Opens `file`, sets the journal up, checks the content and prepares the statements.
  OpenFailure Open(const std::string& file, std::string& reason) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
      // Intact but not ours to write: never moved aside (see OpenOrRecover).
      reason = "database file is read-only";
      Close();
      return OpenFailure::Transient;
    }
    // WAL lets another process read while we write; FULL makes every commit
    // reach the disk before SetInt returns.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "  key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    rc = sqlite3_step(check);
    std::string verdict =
        rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(rc, reason);
    if (verdict != "ok") {
      reason = "integrity check: " + verdict;
      Close();
      return OpenFailure::Damaged;
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get, "SELECT value FROM prefs WHERE key = ?1"},
        {&set,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&del, "DELETE FROM prefs WHERE key = ?1"},
        {&delAll, "DELETE FROM prefs"},
        {&all, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (auto& [stmt, sql] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, reason);
    }
    return OpenFailure::None;
  }

  // Renames the damaged database (and its journal) to "<path>.corrupt-<unix time>".
  bool MoveAside(std::string& aside) {
    namespace fs = std::filesystem;
    const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
      aside = base + "." + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return false;
    // The journal belongs to the old file: keep it beside the moved copy, or
    // SQLite would replay its pages into the fresh database.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return true;
  }

  // The pairs of a database we may not write, read without changing it.
  static std::vector<std::pair<std::string, int>> ReadOnlyPairs(const std::string& file) {
    std::vector<std::pair<std::string, int>> out;
    // "immutable": no lock or shared-memory file is made, which a folder we may
    // not write would refuse (the database is in WAL mode).
    std::string uri = "file:";
    for (char c : file) {
      if (c == '%' || c == '?' || c == '#') {
        static const char kHex[] = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[(unsigned char)c >> 4];
        uri += kHex[(unsigned char)c & 15];
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    sqlite3* ro = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(ro, "SELECT key, value FROM prefs", -1, &q, nullptr) == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
          out.emplace_back(std::string(text ? text : "", size_t(sqlite3_column_bytes(q, 0))),
                           ClampToInt(sqlite3_column_int64(q, 1)));
        }
      }
      sqlite3_finalize(q);
    }
    sqlite3_close_v2(ro);
    return out;
  }

  void OpenOrRecover() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::path parent = fs::path(path).parent_path(); !parent.empty())
      fs::create_directories(parent, ec);
    std::string reason;
    OpenFailure failure = Open(path, reason);
    // Something that is not a file in the database's place is no database of
    // ours; a regular file we cannot open may be intact and stays untouched.
    if (failure == OpenFailure::Transient && fs::exists(fs::symlink_status(path, ec)) &&
        !fs::is_regular_file(path, ec))
      failure = OpenFailure::Damaged;
    if (failure == OpenFailure::Damaged && fs::exists(fs::symlink_status(path, ec))) {
      std::string aside;
      if (MoveAside(aside)) {
        Log::Warning("Settings database " + path + " is unreadable (" + reason + "); moved it to " +
                     aside + " and started a fresh one");
        failure = Open(path, reason);
      } else {
        reason += "; it could not be moved aside";
      }
    }
    if (failure != OpenFailure::None) {
      // Keep the game running on an in-memory store that starts from what the
      // file holds (when it can be read at all); nothing on disk is touched.
      persistent = false;
      Log::Error("Settings database " + path + " could not be opened (" + reason +
                 "); settings will not be kept after this session");
      std::vector<std::pair<std::string, int>> kept;
      if (failure == OpenFailure::Transient && fs::exists(path, ec)) kept = ReadOnlyPairs(path);
      std::string memoryReason;
      if (Open(":memory:", memoryReason) != OpenFailure::None) {
        Log::Error("In-memory settings store failed too: " + memoryReason);
        return;
      }
      for (const auto& [key, value] : kept) {
        StepScope scope{set};
        BindKey(set, key);
        sqlite3_bind_int(set, 2, value);
        sqlite3_step(set);
      }
    }
  }

  // A change that did not reach the disk: kept here (and read from here) until
  // a retry stores it. nullopt is a delete.
  std::map<std::string, std::optional<int>> unsaved;
  bool persistent = true;

  bool StoreSet(const std::string& key, int value) {
    if (!set) return false;
    StepScope scope{set};
    BindKey(set, key);
    sqlite3_bind_int(set, 2, value);
    int rc = sqlite3_step(set);
    if (rc != SQLITE_DONE) Report("write", rc);
    return rc == SQLITE_DONE;
  }
  bool StoreDelete(const std::string& key) {
    if (!del) return false;
    StepScope scope{del};
    BindKey(del, key);
    int rc = sqlite3_step(del);
    if (rc != SQLITE_DONE) Report("delete", rc);
    return rc == SQLITE_DONE;
  }

  void Report(const char* what, int rc) const {
    Log::Error(std::string("Settings store: ") + what +
               " failed: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  }
};

KeyValueStore::KeyValueStore(World& world)
    : KeyValueStore(world, AppPaths::DataDir() + "/settings.db") {}

KeyValueStore::KeyValueStore(World& /*world*/, const std::string& databasePath)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = databasePath;
  impl_->OpenOrRecover();
}

KeyValueStore::~KeyValueStore() = default;

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  if (auto it = impl_->unsaved.find(key); it != impl_->unsaved.end())
    return it->second.value_or(defaultValue);
  if (!impl_->get) return defaultValue;
  StepScope scope{impl_->get};
  BindKey(impl_->get, key);
  int rc = sqlite3_step(impl_->get);
  if (rc == SQLITE_ROW) return ClampToInt(sqlite3_column_int64(impl_->get, 0));
  if (rc != SQLITE_DONE) impl_->Report("read", rc);
  return defaultValue;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->StoreSet(key, value)) {
    impl_->unsaved.erase(key);
    return true;
  }
  impl_->unsaved[key] = value;
  return false;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  if (auto it = impl_->unsaved.find(key); it != impl_->unsaved.end()) return it->second.has_value();
  if (!impl_->has) return false;
  StepScope scope{impl_->has};
  BindKey(impl_->has, key);
  int rc = sqlite3_step(impl_->has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Report("read", rc);
  return rc == SQLITE_ROW;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->StoreDelete(key))
    impl_->unsaved.erase(key);
  else
    impl_->unsaved[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->unsaved.clear();
  if (!impl_->delAll) return;
  StepScope scope{impl_->delAll};
  int rc = sqlite3_step(impl_->delAll);
  if (rc != SQLITE_DONE) impl_->Report("delete", rc);
}

bool KeyValueStore::RetryUnsaved() {
  std::lock_guard lock(impl_->mutex);
  for (auto it = impl_->unsaved.begin(); it != impl_->unsaved.end();) {
    bool stored =
        it->second ? impl_->StoreSet(it->first, *it->second) : impl_->StoreDelete(it->first);
    it = stored ? impl_->unsaved.erase(it) : std::next(it);
  }
  return impl_->unsaved.empty();
}

size_t KeyValueStore::UnsavedCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->unsaved.size();
}

bool KeyValueStore::persistent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->persistent;
}

std::vector<std::pair<std::string, int>> KeyValueStore::All() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::pair<std::string, int>> out;
  if (!impl_->all) return out;
  StepScope scope{impl_->all};
  int rc;
  while ((rc = sqlite3_step(impl_->all)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->all, 0));
    int size = sqlite3_column_bytes(impl_->all, 0);
    out.emplace_back(std::string(text ? text : "", size_t(size)),
                     ClampToInt(sqlite3_column_int64(impl_->all, 1)));
  }
  if (rc != SQLITE_DONE) impl_->Report("read", rc);
  if (impl_->unsaved.empty()) return out;
  std::map<std::string, int> merged(out.begin(), out.end());
  for (const auto& [key, value] : impl_->unsaved) {
    if (value)
      merged[key] = *value;
    else
      merged.erase(key);
  }
  return {merged.begin(), merged.end()};
}

const std::string& KeyValueStore::path() const { return impl_->path; }

}  // namespace ronda
