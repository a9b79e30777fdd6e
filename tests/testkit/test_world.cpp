/*
 * Points the global app paths at a new temporary folder and the source tree's resources, then
 * makes the test's world current.
 */
#include "tests/testkit/test_world.h"

#include <cstdlib>
#include <filesystem>

#include "engine/storage/app_paths.h"

namespace ronda {

std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp rewrites the X's in place, hence the writable string; failure yields an empty path.
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

TestWorld::TestWorld() : dataDir_(MakeTempDir()) {
  AppPaths::SetDataDir(dataDir_);
  AppPaths::SetResourcesDir(std::string(RONDA_SOURCE_DIR) + "/assets/Resources");
  world.MakeCurrent();
}

TestWorld::~TestWorld() {
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace ronda
