#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <mutex>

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
  Damaged,    // not a database, corrupt, unreadable or of another shape: move it aside
  Transient,  // busy, disk full, out of memory: keep the file, work in memory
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
      reason = "database file is read-only";
      Close();
      return OpenFailure::Damaged;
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

  void OpenOrRecover() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::path parent = fs::path(path).parent_path(); !parent.empty())
      fs::create_directories(parent, ec);
    std::string reason;
    OpenFailure failure = Open(path, reason);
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
      // Keep the game running on an in-memory store; nothing on disk is touched.
      Log::Error("Settings database " + path + " could not be opened (" + reason +
                 "); settings will not be kept after this session");
      std::string memoryReason;
      if (Open(":memory:", memoryReason) != OpenFailure::None)
        Log::Error("In-memory settings store failed too: " + memoryReason);
    }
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
  if (!impl_->get) return defaultValue;
  StepScope scope{impl_->get};
  BindKey(impl_->get, key);
  int rc = sqlite3_step(impl_->get);
  if (rc == SQLITE_ROW) return ClampToInt(sqlite3_column_int64(impl_->get, 0));
  if (rc != SQLITE_DONE) impl_->Report("read", rc);
  return defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->set) return;
  StepScope scope{impl_->set};
  BindKey(impl_->set, key);
  sqlite3_bind_int(impl_->set, 2, value);
  int rc = sqlite3_step(impl_->set);
  if (rc != SQLITE_DONE) impl_->Report("write", rc);
}

bool KeyValueStore::HasKey(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->has) return false;
  StepScope scope{impl_->has};
  BindKey(impl_->has, key);
  int rc = sqlite3_step(impl_->has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Report("read", rc);
  return rc == SQLITE_ROW;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->del) return;
  StepScope scope{impl_->del};
  BindKey(impl_->del, key);
  int rc = sqlite3_step(impl_->del);
  if (rc != SQLITE_DONE) impl_->Report("delete", rc);
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->delAll) return;
  StepScope scope{impl_->delAll};
  int rc = sqlite3_step(impl_->delAll);
  if (rc != SQLITE_DONE) impl_->Report("delete", rc);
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
  return out;
}

const std::string& KeyValueStore::path() const { return impl_->path; }

}  // namespace ronda
