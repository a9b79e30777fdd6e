// Crash-safe file replacement: a crash at any step leaves the old file whole.
#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> TempFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp.") != std::string::npos)
      out.push_back(e.path().string());
  return out;
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFile(path, bytes)) << path;
  return bytes;
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  TestWorld tw;
  const std::string path = tw.dataDir() + "/Data.text";
  ASSERT_TRUE(WriteFileAtomic(path, "old"));
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(WriteFileAtomic(path, binary));
  EXPECT_EQ(Read(path), binary);
  ASSERT_TRUE(WriteFileAtomic(path, ""));
  EXPECT_EQ(Read(path), "");
  EXPECT_TRUE(TempFiles(tw.dataDir()).empty());
  // Missing folders on the way are made.
  ASSERT_TRUE(WriteFileAtomic(tw.dataDir() + "/Textures/car_3.jpg", "jpg"));
  EXPECT_EQ(Read(tw.dataDir() + "/Textures/car_3.jpg"), "jpg");
}

TEST(AtomicFile, CrashBeforeFlushOrRenameKeepsTheOldContent) {
  for (auto step : {FileFaults::Step::BeforeFlush, FileFaults::Step::BeforeRename}) {
    SCOPED_TRACE(int(step));
    TestWorld tw;
    const std::string path = tw.dataDir() + "/Data.text";
    ASSERT_TRUE(WriteFileAtomic(path, "old save"));
    FileFaults::FailAt(step);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "new save, longer than the old one", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(path), "old save");
    // The "dead" writer's temporary file is left as a crash would leave it.
    auto temps = TempFiles(tw.dataDir());
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(Read(temps[0]), "new save, longer than the old one");
    // The fault fires once; the next write goes through.
    ASSERT_TRUE(WriteFileAtomic(path, "next save"));
    EXPECT_EQ(Read(path), "next save");

    // With no old file, a crash leaves no target at all rather than a partial one.
    FileFaults::FailAt(step);
    EXPECT_FALSE(WriteFileAtomic(tw.dataDir() + "/fresh.text", "x"));
    EXPECT_FALSE(fs::exists(tw.dataDir() + "/fresh.text"));
  }
}

TEST(AtomicFile, ImpossibleTargetsFailWithAReason) {
  TestWorld tw;
  ASSERT_TRUE(WriteFileAtomic(tw.dataDir() + "/file", "x"));
  fs::create_directories(tw.dataDir() + "/folder/inner");
  const std::string targets[] = {
      tw.dataDir() + "/file/under-a-file",  // parent is a regular file
      tw.dataDir() + "/folder",             // a non-empty folder cannot be replaced
  };
  for (const auto& target : targets) {
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "data", &error)) << target;
    EXPECT_FALSE(error.empty()) << target;
  }
  EXPECT_TRUE(fs::is_directory(tw.dataDir() + "/folder/inner"));
  EXPECT_TRUE(TempFiles(tw.dataDir()).empty());
  EXPECT_TRUE(TempFiles(tw.dataDir() + "/folder").empty());
}

TEST(AtomicFile, ReadFileRejectsMissingFilesAndFolders) {
  TestWorld tw;
  std::string bytes = "unchanged";
  EXPECT_FALSE(ReadFile(tw.dataDir() + "/missing", bytes));
  EXPECT_FALSE(ReadFile(tw.dataDir(), bytes));
  EXPECT_EQ(bytes, "unchanged");
}

TEST(AtomicFile, BoundedReadRefusesBigFilesBeforeReadingThem) {
  TestWorld tw;
  const std::string path = tw.dataDir() + "/Data.text";
  // A sparse 100 GB file: refused by its size, nothing allocated or read.
  { std::ofstream(path) << "x"; }
  ASSERT_EQ(::truncate(path.c_str(), off_t(100) << 30), 0);
  std::string bytes = "unchanged", error;
  EXPECT_EQ(ReadFileBounded(path, bytes, 1 << 20, &error), ReadStatus::TooLarge);
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
  EXPECT_FALSE(ReadFile(path, bytes));  // the default bound holds too
  EXPECT_EQ(bytes, "unchanged");

  struct Case {
    size_t size, bound;
    ReadStatus want;
  } cases[] = {{0, 0, ReadStatus::Ok},
               {10, 10, ReadStatus::Ok},
               {11, 10, ReadStatus::TooLarge},
               {200000, 1 << 20, ReadStatus::Ok}};
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomic(path, std::string(c.size, 'a')));
    EXPECT_EQ(ReadFileBounded(path, bytes, c.bound), c.want) << c.size << " " << c.bound;
    if (c.want == ReadStatus::Ok) {
      EXPECT_EQ(bytes.size(), c.size);
    }
  }
  EXPECT_EQ(ReadFileBounded(tw.dataDir() + "/missing", bytes, 10), ReadStatus::Missing);
  EXPECT_EQ(ReadFileBounded(tw.dataDir(), bytes, 10), ReadStatus::NotAFile);
}

TEST(AtomicFile, UnreadableFileIsAnIoFailureNotMissing) {
  TestWorld tw;
  std::string bytes;
  // A name that exists but cannot be opened, even by root: a symbolic link to itself.
  const std::string loop = tw.dataDir() + "/Loop.text";
  ASSERT_EQ(::symlink("Loop.text", loop.c_str()), 0);
  EXPECT_EQ(ReadFileBounded(loop, bytes, 100), ReadStatus::Failed);
  // A file without read permission (root reads every file, so only for others).
  if (::geteuid() != 0) {
    const std::string path = tw.dataDir() + "/Data.text";
    ASSERT_TRUE(WriteFileAtomic(path, "save"));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(ReadFileBounded(path, bytes, 100), ReadStatus::Failed);
    ::chmod(path.c_str(), 0644);
  }
}

TEST(AtomicFile, StaleTemporariesOfDeadWritersAreRemoved) {
  TestWorld tw;
  const std::string path = tw.dataDir() + "/Data.text";
  ASSERT_TRUE(WriteFileAtomic(path, "save"));
  // A pid that cannot be running (above the kernel's limit), this process's own,
  // and names that only look alike.
  const std::string dead = path + ".tmp.4194999.0";
  const std::string own = path + ".tmp." + std::to_string(::getpid()) + ".7";
  const std::string others[] = {path + ".tmp.x.1", tw.dataDir() + "/Other.text.tmp.4194999.0",
                                path + ".tmpfile"};
  for (const std::string& p : {dead, own}) std::ofstream(p) << "half";
  for (const std::string& p : others) std::ofstream(p) << "other";
  EXPECT_EQ(RemoveStaleTemporaries(path), 1);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(own));
  for (const std::string& p : others) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(Read(path), "save");
}

}  // namespace
}  // namespace ronda
