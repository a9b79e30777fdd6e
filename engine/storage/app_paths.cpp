/*
 * Works out the user data and resources folders on first use and keeps each in a process-wide
 * string until a setter replaces it. One mutex guards both, but only during a call, so choose
 * folders before other threads hold a returned reference.
 */
#include "engine/storage/app_paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace ronda {
namespace {

std::mutex g_mutex;
std::string g_dataDir;
std::string g_resourcesDir;

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/ronda";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/ronda";
  return "ronda-data";
}

std::string DefaultResourcesDir() {
  if (const char* env = std::getenv("RONDA_ASSETS"); env && *env) return env;
#ifdef RONDA_DEFAULT_ASSETS
  return RONDA_DEFAULT_ASSETS;
#else
  return "assets/Resources";
#endif
}

}  // namespace

const std::string& AppPaths::DataDir() {
  std::lock_guard lock(g_mutex);
  // Empty means not chosen yet, so setting "" brings the default back.
  if (g_dataDir.empty()) g_dataDir = DefaultDataDir();
  std::error_code ec;
  // Repeated on each call; an error is dropped and the path returned regardless.
  std::filesystem::create_directories(g_dataDir, ec);
  return g_dataDir;
}

void AppPaths::SetDataDir(const std::string& dir) {
  std::lock_guard lock(g_mutex);
  g_dataDir = dir;
}

const std::string& AppPaths::ResourcesDir() {
  std::lock_guard lock(g_mutex);
  if (g_resourcesDir.empty()) g_resourcesDir = DefaultResourcesDir();
  return g_resourcesDir;
}

void AppPaths::SetResourcesDir(const std::string& dir) {
  std::lock_guard lock(g_mutex);
  g_resourcesDir = dir;
}

}  // namespace ronda
