/*
 * Finds resource files by relative name and loads them as text, JSON, pictures or sounds. Each
 * loader passes its list of extensions to FindFile, which checks the name and tries it in the
 * folders from SearchPaths, then gives the path to the matching reader. The added folders are
 * shared by the whole process and guarded by one mutex.
 */
#include "engine/resources/resources.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/storage/app_paths.h"
#include "engine/storage/atomic_file.h"

namespace ronda {
namespace {

namespace fs = std::filesystem;

// Guards g_extraPaths. It is held only while the list is read or changed, not during file access.
std::mutex g_mutex;
std::vector<std::string> g_extraPaths;

// The order decides between files that differ only in extension: with both a.txt and a.json in a
// folder, "a" gives a.txt.
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".csv", ".text"};
const std::vector<std::string> kImageExtensions = {".png", ".jpg", ".jpeg"};
const std::vector<std::string> kAudioExtensions = {".wav"};

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Resource names come from tables and the network too: keep them inside the
// resource folders.
bool IsSafeName(const std::string& name) {
  // File system calls stop at a zero byte, so the file opened would differ from the name checked.
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  fs::path p(name);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compares whole path parts: "a/../b" is refused, "a..b" is allowed.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::string Missing(const std::string& name) { return "no resource named \"" + name + "\""; }

}  // namespace

// The folder outranks the extension: each one is tried with the exact name, then with every
// extension, before the next folder. The error_code overload makes a missing or unreadable folder
// count as no match instead of throwing.
std::string Resources::FindFile(const std::string& name,
                                const std::vector<std::string>& extensions) {
  if (!IsSafeName(name)) return "";
  std::error_code ec;
  for (const auto& root : SearchPaths()) {
    std::string base = root;
    base.append("/").append(name);
    if (fs::is_regular_file(base, ec)) return base;
    for (const auto& ext : extensions)
      if (fs::is_regular_file(base + ext, ec)) return base + ext;
  }
  return "";
}

// Repeats are recognised by exact spelling, so "gen" and "gen/" are two entries.
void Resources::AddSearchPath(const std::string& dir) {
  std::lock_guard lock(g_mutex);
  for (const auto& known : g_extraPaths)
    if (known == dir) return;
  g_extraPaths.push_back(dir);
}

void Resources::ClearSearchPaths() {
  std::lock_guard lock(g_mutex);
  g_extraPaths.clear();
}

// Returns a copy, so callers can go through it without the lock while other threads add folders.
std::vector<std::string> Resources::SearchPaths() {
  std::vector<std::string> paths{AppPaths::ResourcesDir()};
  std::lock_guard lock(g_mutex);
  paths.insert(paths.end(), g_extraPaths.begin(), g_extraPaths.end());
  return paths;
}

bool Resources::LoadText(const std::string& name, std::string& text, std::string* error) {
  const std::string path = FindFile(name, kTextExtensions);
  if (path.empty()) return Fail(error, Missing(name));
  std::string bytes;
  if (!ReadFile(path, bytes)) return Fail(error, "cannot read " + path);
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  text = std::move(bytes);
  return true;
}

bool Resources::LoadJson(const std::string& name, nlohmann::json& out, std::string* error) {
  std::string text;
  if (!LoadText(name, text, error)) return false;
  try {
    // parse throws before the assignment on bad input, so `out` keeps its old value.
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Fail(error, "resource \"" + name + "\" is not valid JSON: " + e.what());
  }
  return true;
}

bool Resources::LoadImage(const std::string& name, ImageData& out, std::string* error) {
  const std::string path = FindFile(name, kImageExtensions);
  if (path.empty()) return Fail(error, Missing(name));
  return LoadImageFile(path, out, error);
}

bool Resources::LoadAudio(const std::string& name, AudioData& out, std::string* error) {
  const std::string path = FindFile(name, kAudioExtensions);
  if (path.empty()) return Fail(error, Missing(name));
  return ReadWav(path, out, error);
}

}  // namespace ronda
