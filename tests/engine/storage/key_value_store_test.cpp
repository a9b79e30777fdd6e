// The settings store: persistence across restarts and processes, a writer
// killed mid-loop, and recovery from a damaged database file.
#include "engine/storage/key_value_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/app_paths.h"
#include "tests/testkit/test_world.h"
#include "tests/testkit/unprivileged.h"

// POSIX leaves this declaration to the program. Spawn copies the list so that a child keeps the
// parent's variables and gets the RONDA_KV_ ones on top.
extern char** environ;

namespace ronda {
namespace {

namespace fs = std::filesystem;

// --- child processes ---------------------------------------------------------
// The test program re-executes itself with RONDA_KV_CHILD set; the global
// environment below then plays the child's part instead of running tests, and
// reports through file descriptor 3.

constexpr int kReportFd = 3;

// The dump is collected before SetInt, so the report holds only what the parent had stored, one
// "key value" line for each entry.
void ChildDumpAndSet(const std::string& dir) {
  World world;
  AppPaths::SetDataDir(dir);
  KeyValueStore store(world);
  std::string out;
  for (auto& [key, value] : store.All()) out += key + " " + std::to_string(value) + "\n";
  store.SetInt("fromChild", 7);
  // Exit code 2 makes the parent's check of the exit status fail, so a lost report is not taken
  // for an empty store.
  if (::write(kReportFd, out.data(), out.size()) < 0) _exit(2);
}

// Writes k<start+i> = start+i forever and reports each index once SetInt has returned.
void ChildWriteLoop(const std::string& dir, int start) {
  World world;
  AppPaths::SetDataDir(dir);
  KeyValueStore store(world);
  // The upper bound only has to outlast the kill, which comes after at most 150 reports have been
  // read.
  for (int i = start; i < start + 1000000; ++i) {
    store.SetInt("k" + std::to_string(i), i);
    // The order matters: a report sent before SetInt returned could name a value that was never
    // stored. An int is far below the pipe's atomic write size, so the parent reads whole indices.
    if (::write(kReportFd, &i, sizeof i) != sizeof i) _exit(2);
  }
}

// GoogleTest runs SetUp of a global environment before the first test. In the parent the variable
// is unset and SetUp returns at once; in a child it does the work and ends the process there.
class ChildMode : public testing::Environment {
 public:
  void SetUp() override {
    const char* mode = std::getenv("RONDA_KV_CHILD");
    if (!mode) return;
    const std::string dir = std::getenv("RONDA_KV_DIR");
    if (std::string(mode) == "dump-and-set") ChildDumpAndSet(dir);
    if (std::string(mode) == "write-loop")
      ChildWriteLoop(dir, std::atoi(std::getenv("RONDA_KV_START")));
    // Leaves without returning to GoogleTest, so a child never runs a test or spawns children of
    // its own.
    _exit(0);
  }
};
// The variable exists to make the registration run during static initialisation, before main can
// start the tests. GoogleTest takes ownership of the object.
const auto* const g_childMode = testing::AddGlobalTestEnvironment(new ChildMode);

// The caller must close fd and wait for pid. A pid of -1 means that the pipe or the fork failed,
// which the tests catch with ASSERT_GT.
struct Child {
  pid_t pid = -1;
  int fd = -1;  // read end of the child's reports
};

Child Spawn(const std::string& mode, const std::string& dir, int start = 0) {
  // The environment and argument arrays are built before the fork, so that the child makes nothing
  // but system calls until execve.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("RONDA_KV_CHILD=" + mode);
  env.push_back("RONDA_KV_DIR=" + dir);
  env.push_back("RONDA_KV_START=" + std::to_string(start));
  std::vector<char*> envp;
  // These pointers lead into the strings of env, so they are taken only after the last push_back,
  // which could have moved the strings.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // On Linux this link names the running program itself, wherever it was started from.
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, nullptr};

  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // If the pipe already landed on descriptor 3, there is nothing to move. Descriptors made by
    // dup2 stay open across execve.
    if (fds[1] != kReportFd) ::dup2(fds[1], kReportFd);
    // The child's own GoogleTest output is dropped so that it does not mix with the parent's.
    int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDOUT_FILENO);
    ::execve(exe, argv, envp.data());
    // Reached only when execve failed; the code makes the parent's status check fail.
    _exit(127);
  }
  ::close(fds[1]);
  // The parent's copy of the write end is closed by now, so the child's exit or death is what
  // brings the reader to end of stream.
  return {pid, fds[0]};
}

// Reads up to `size` bytes, waiting at most 10 s for each chunk; 0 at end of stream.
ssize_t ReadSome(int fd, void* buffer, size_t size) {
  pollfd p{fd, POLLIN, 0};
  // A timeout and a poll error both give -1, which stops the callers' loops just as end of stream
  // does.
  if (::poll(&p, 1, 10000) <= 0) return -1;
  return ::read(fd, buffer, size);
}

std::string ReadToEnd(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ReadSome(fd, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
  return out;
}

int WaitExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // This is the raw wait status, to be decoded with WIFEXITED or WIFSIGNALED. Waiting also reaps
  // the child.
  return status;
}

// --- tests ---------------------------------------------------------------------

TEST(KeyValueStore, SettingsSurviveARestart) {
  TestWorld tw;
  {
    KeyValueStore store(tw.world);
    EXPECT_EQ(store.path(), tw.dataDir() + "/settings.db");
    EXPECT_FALSE(store.HasKey("SFXVolume"));
    EXPECT_EQ(store.GetInt("SFXVolume", 8), 8);
    store.SetInt("SFXVolume", 3);
    store.SetInt("SFXVolume", 5);  // overwrite
    store.SetInt("qid", -1);
    store.SetInt("Big", 2147483647);
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
  }
  KeyValueStore reopened(tw.world);
  EXPECT_EQ(reopened.GetInt("SFXVolume"), 5);
  // The default differs from the stored -1, so a lost key could not pass for the right value.
  EXPECT_EQ(reopened.GetInt("qid", 99), -1);
  EXPECT_EQ(reopened.GetInt("Big"), 2147483647);
  EXPECT_FALSE(reopened.HasKey("Gone"));
  EXPECT_EQ(reopened.GetInt("Gone", 42), 42);
  using Pairs = std::vector<std::pair<std::string, int>>;
  // The pairs come sorted by key in byte order, not in the order of writing: capitals sort before
  // small letters, so "qid" is last.
  EXPECT_EQ(reopened.All(), (Pairs{{"Big", 2147483647}, {"SFXVolume", 5}, {"qid", -1}}));
  reopened.DeleteAll();
  EXPECT_TRUE(reopened.All().empty());
}

TEST(KeyValueStore, KeysAreDataNeverSql) {
  TestWorld tw;
  const std::string keys[] = {"a'); DROP TABLE prefs; --", "\"quoted\"",      "",
                              "Bahasa Indonesia ✓",        "SelectedLivery%", "with\nnewline"};
  KeyValueStore store(tw.world);
  store.SetInt("Money", 1000);
  int v = 0;
  for (const auto& key : keys) store.SetInt(key, ++v);
  v = 0;
  for (const auto& key : keys) EXPECT_EQ(store.GetInt(key, -1), ++v) << key;
  EXPECT_FALSE(store.HasKey("SelectedLivery0"));  // no pattern matching on keys
  EXPECT_EQ(store.GetInt("Money"), 1000);
  store.DeleteKey("a'); DROP TABLE prefs; --");
  // Six odd keys and "Money" make seven entries; one delete leaves six, which equals the size of
  // the array.
  EXPECT_EQ(store.All().size(), std::size(keys));
}

TEST(KeyValueStore, SettingsUsesTheWorldsStore) {
  TestWorld tw;
  Settings::SetInt("GameMode", 3);
  EXPECT_TRUE(Settings::HasKey("GameMode"));
  EXPECT_EQ(KeyValueStore(tw.world).GetInt("GameMode"), 3);  // already on disk
  Settings::DeleteKey("GameMode");
  EXPECT_EQ(Settings::GetInt("GameMode", -5), -5);
}

TEST(KeyValueStore, ASecondProcessSeesTheValues) {
  TestWorld tw;
  Settings::SetInt("fromParent", 41);  // the parent keeps its store open throughout
  Child child = Spawn("dump-and-set", tw.dataDir());
  ASSERT_GT(child.pid, 0);
  // The pipe is drained before waiting for the exit. The other way round, a child blocked on a
  // full pipe would never end.
  std::string dump = ReadToEnd(child.fd);
  ::close(child.fd);
  int status = WaitExit(child.pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dump, "fromParent 41\n");
  // The parent's store was open before the child wrote, so it must notice changes made by another
  // process.
  EXPECT_EQ(Settings::GetInt("fromChild"), 7);
}

TEST(KeyValueStore, WriterKilledMidLoopLosesNoReturnedSet) {
  TestWorld tw;
  std::vector<int> reported;
  // Several rounds on the same folder, so each writer also opens a database
  // left behind by a killed one.
  const int killAfter[] = {40, 150, 90};
  // Each round starts 100000 higher, at k0, k100000 and k200000, so the rounds write separate keys
  // and the count at the end adds up.
  for (int round = 0; round < 3; ++round) {
    Child child = Spawn("write-loop", tw.dataDir(), round * 100000);
    ASSERT_GT(child.pid, 0);
    size_t seen = 0;
    int index;
    while (seen < size_t(killAfter[round]) &&
           ReadSome(child.fd, &index, sizeof index) == sizeof index) {
      reported.push_back(index);
      ++seen;
    }
    ::kill(child.pid, SIGKILL);
    int status = WaitExit(child.pid);
    // An exit with code 2 or 0 would mean that the loop ended by itself and the kill tested
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended before it was killed: " << status;
    // Reports written before the kill are still in the pipe.
    while (ReadSome(child.fd, &index, sizeof index) == sizeof index) reported.push_back(index);
    ::close(child.fd);
    // Only reports read before the kill count here, so a stalled writer fails the round.
    ASSERT_GE(seen, size_t(killAfter[round]));
  }
  KeyValueStore store(tw.world);
  // Indices are never negative, so the default -1 shows a lost key.
  for (int i : reported) ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i);
  // At most the one SetInt in flight per round may have landed unreported.
  EXPECT_GE(store.All().size(), reported.size());
  EXPECT_LE(store.All().size(), reported.size() + 3);
  // What a killed writer leaves behind must open normally and not be treated as damage.
  EXPECT_FALSE(Log::Contains("unreadable"));
}

// --- damaged databases ------------------------------------------------------------

void WriteBytes(const std::string& path, const std::string& bytes, std::ios::openmode extra = {}) {
  std::ofstream(path, std::ios::binary | extra) << bytes;
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string Garbage(size_t size) {
  std::mt19937 rng(7);
  std::string bytes(size, '\0');
  for (auto& c : bytes) c = char(rng());
  return bytes;
}

std::vector<std::string> MovedAside(const std::string& dir) {
  std::vector<std::string> found;
  for (auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // A search from the end limited to position 0 matches only a prefix. Names with "-wal" are
    // skipped so that a write-ahead log kept beside its database is not counted as a second one.
    if (name.rfind("settings.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
      found.push_back(name);
  }
  return found;
}

// The damage function gets the path of the database file. It is a plain function pointer, so the
// lambdas in the table cannot capture anything.
struct DamageCase {
  const char* name;
  void (*damage)(const std::string& db);
  bool movedAside;
};

const DamageCase kDamage[] = {
    {"garbage bytes", [](const std::string& db) { WriteBytes(db, Garbage(8192)); }, true},
    {"database header, garbage pages",
     [](const std::string& db) {
       // The explicit length of 16 keeps the zero byte that ends the SQLite header text; without
       // it the string would stop at 15 bytes. With 8176 bytes of garbage the file is 8192 bytes
       // long.
       WriteBytes(db, std::string("SQLite format 3\0", 16) + Garbage(8176));
     },
     true},
    {"table page overwritten",
     [](const std::string& db) {
       {
         // The inner block closes the store before its file is changed from outside.
         World w;
         KeyValueStore s(w, db);
         for (int i = 0; i < 50; ++i) s.SetInt("key" + std::to_string(i), i);
       }
       // Opening for both reading and writing keeps the existing content. The first 4096 bytes
       // stay intact, so the header alone does not give the damage away.
       std::fstream f(db, std::ios::binary | std::ios::in | std::ios::out);
       f.seekp(4096);
       f << Garbage(4096);
     },
     true},
    {"a folder in its place", [](const std::string& db) { fs::create_directories(db + "/x"); },
     true},
    {"empty file (a valid new database)", [](const std::string& db) { WriteBytes(db, ""); }, false},
};

TEST(KeyValueStore, DamagedDatabaseIsMovedAsideAndAFreshOneWorks) {
  for (const auto& c : kDamage) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    const std::string db = tw.dataDir() + "/settings.db";
    c.damage(db);
    // The table case has already opened a store of its own, so earlier messages are dropped before
    // the log is checked.
    Log::ClearTail();
    {
      KeyValueStore store(tw.world);
      // The table case did store "key1", so its absence shows that the store started afresh.
      EXPECT_FALSE(store.HasKey("key1"));
      store.SetInt("SteerMode", 2);
      EXPECT_EQ(store.GetInt("SteerMode"), 2);
    }
    EXPECT_EQ(KeyValueStore(tw.world).GetInt("SteerMode"), 2);  // the fresh store persists
    auto aside = MovedAside(tw.dataDir());
    if (c.movedAside) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(Log::Contains("Settings database " + db + " is unreadable"));
      EXPECT_TRUE(Log::Contains(aside[0]));
    } else {
      EXPECT_TRUE(aside.empty());
      EXPECT_FALSE(Log::Contains("unreadable"));
    }
  }
}

TEST(KeyValueStore, GarbageIsKeptAsideUnchanged) {
  TestWorld tw;
  // 5000 is not a multiple of 4096, so padding or cutting the file to whole pages would show in
  // the comparison.
  const std::string bytes = Garbage(5000);
  WriteBytes(tw.dataDir() + "/settings.db", bytes);
  KeyValueStore store(tw.world);
  auto aside = MovedAside(tw.dataDir());
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(tw.dataDir() + "/" + aside[0], std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), bytes);
}

TEST(KeyValueStore, UnusableFolderFallsBackToMemory) {
  TestWorld tw;
  // The data "folder" is a regular file, so nothing can be created under it.
  const std::string blocker = tw.dataDir() + "/blocker";
  WriteBytes(blocker, "x");
  Log::ClearTail();
  KeyValueStore store(tw.world, blocker + "/settings.db");
  store.SetInt("Language", 1);
  EXPECT_EQ(store.GetInt("Language"), 1);
  EXPECT_TRUE(Log::Contains("could not be opened"));
  // The fallback must not replace or move the file that stands in the way.
  EXPECT_TRUE(fs::is_regular_file(blocker));
}

TEST(KeyValueStore, AFullDiskKeepsTheValuesAndARetryStoresThem) {
  TestWorld tw;
  const std::string db = tw.dataDir() + "/settings.db";
  {
    KeyValueStore store(tw.world);
    ASSERT_TRUE(store.SetInt("SFXVolume", 8));
  }
  // In a child: no file may grow past one byte, as on a full disk.
  EXPECT_TRUE(RunInChild([&] {
    // The limit applies to the whole process, which is why this runs in a child. The store is
    // opened first, while the file can still grow.
    World world;
    KeyValueStore store(world, db);
    ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the process may raise it again later without privileges.
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    rlimit full{1, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    EXPECT_FALSE(store.SetInt("SFXVolume", 3));
    EXPECT_FALSE(store.SetInt("Language", 1));
    store.DeleteKey("SFXVolume");
    EXPECT_FALSE(store.HasKey("SFXVolume"));  // the delete holds in memory
    EXPECT_EQ(store.GetInt("Language"), 1);
    // Unsaved changes count by key: the delete of "SFXVolume" takes the place of its failed write
    // of 3, and "Language" is the second.
    EXPECT_EQ(store.UnsavedCount(), 2u);
    EXPECT_EQ(store.All(), (std::vector<std::pair<std::string, int>>{{"Language", 1}}));
    EXPECT_FALSE(store.RetryUnsaved());
    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &room), 0);
    EXPECT_TRUE(store.RetryUnsaved());
    EXPECT_EQ(store.UnsavedCount(), 0u);
  }));
  KeyValueStore reopened(tw.world, db);
  EXPECT_EQ(reopened.GetInt("Language"), 1);
  // The delete was stored by the retry as well; otherwise the 8 written at the start would come
  // back.
  EXPECT_FALSE(reopened.HasKey("SFXVolume"));
}

TEST(KeyValueStore, AnIntactDatabaseWeMayNotWriteIsUsedAndNeverMovedAside) {
  TestWorld tw;
  const std::string db = tw.dataDir() + "/settings.db";
  {
    KeyValueStore store(tw.world);
    ASSERT_TRUE(store.SetInt("Language", 1));
    ASSERT_TRUE(store.SetInt("SteerMode", 2));
  }
  // Readable by anyone, writable by nobody but its owner.
  ASSERT_EQ(::chmod(tw.dataDir().c_str(), 0755), 0);
  // With the folder at 0755 and the file at 0444, another user can read the database but cannot
  // write it, rename it or create files next to it.
  ASSERT_EQ(::chmod(db.c_str(), 0444), 0);
  EXPECT_TRUE(RunUnprivileged([&] {
    World world;
    KeyValueStore store(world, db);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.GetInt("Language"), 1);
    EXPECT_EQ(store.GetInt("SteerMode"), 2);
    // SetInt returns true here although nothing reaches the disk, unlike on a full disk, where it
    // returns false and the change waits for a retry.
    EXPECT_TRUE(store.SetInt("Language", 0));  // in memory for this session
    EXPECT_EQ(store.GetInt("Language"), 0);
  }));
  ::chmod(db.c_str(), 0644);
  EXPECT_TRUE(MovedAside(tw.dataDir()).empty());
  // The disk still holds 1; the 0 set in the child ended with its session.
  EXPECT_EQ(KeyValueStore(tw.world, db).GetInt("Language"), 1);
}

}  // namespace
}  // namespace ronda
