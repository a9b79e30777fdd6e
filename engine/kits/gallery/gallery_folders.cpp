/*
 * Finds the user's media folders and lists folder contents for a file browser. A media folder
 * comes from the environment, else from user-dirs.dirs, else from a fixed name under HOME. Nothing
 * is cached, so a changed variable or folder shows at the next call.
 */
#include "engine/kits/gallery/gallery_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ronda::GalleryFolders {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
std::string FromUserDirs(const std::string& key, const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    // Matching the key with its "=" at the start of the line skips comment lines and longer keys.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string v = line.substr(key.size() + 1);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // 5 is the length of "$HOME": with home "/home/u", "$HOME/Pictures" becomes
    // "/home/u/Pictures".
    if (v.rfind("$HOME", 0) == 0) v = std::string(home).append(v, 5, std::string::npos);
    // A relative value is passed over and the search goes on with the next line.
    if (!v.empty() && v.front() == '/') return v;
  }
  return {};
}

std::string UserDir(const char* key, const char* fallback) {
  std::string direct = Env(key);
  if (!direct.empty()) return direct;
  std::string home = Env("HOME");
  std::string fromFile = FromUserDirs(key, home);
  if (!fromFile.empty()) return fromFile;
  return home.empty() ? std::string() : home + "/" + fallback;
}

}  // namespace

std::string Pictures() { return UserDir("XDG_PICTURES_DIR", "Pictures"); }
std::string Music() { return UserDir("XDG_MUSIC_DIR", "Music"); }
std::string For(MediaKind kind) { return kind == MediaKind::Image ? Pictures() : Music(); }

// Only the last extension counts: "a.PNG" fits as a picture, "a.png.txt" does not.
bool Fits(MediaKind kind, const std::string& fileName) {
  std::string ext = Lower(fs::path(fileName).extension().string());
  if (kind == MediaKind::Image) return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
  return ext == ".wav";
}

bool List(const std::string& folder, MediaKind kind, std::vector<Entry>& out, std::string* error) {
  out.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  std::vector<Entry> folders, files;
  // A read error part-way ends the loop, and the entries found so far are still returned with
  // true.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate error code, so one entry that cannot be examined is left out without ending the
    // listing.
    std::error_code ec2;
    if (e.is_directory(ec2)) {
      folders.push_back({name, e.path().string(), true, 0});
    } else if (e.is_regular_file(ec2) && Fits(kind, name)) {
      files.push_back({name, e.path().string(), false, e.file_size(ec2)});
    }
  }
  auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  out = std::move(folders);
  out.insert(out.end(), files.begin(), files.end());
  return true;
}

std::string Parent(const std::string& folder) {
  fs::path p = fs::path(folder).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  // The slashes had to go first: the parent path of "/a/b/" is "/a/b", that of "/a/b" is "/a". A
  // lone relative name has no parent and is returned itself.
  fs::path parent = fs::path(s).parent_path();
  return parent.empty() ? s : parent.string();
}

std::string Expand(const std::string& typed) {
  std::string s = typed;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t a = s.find_first_not_of(" \t");
  s = a == std::string::npos ? std::string() : s.substr(a);
  // Only the user's own home is expanded; "~name" stays as typed.
  if (!s.empty() && s[0] == '~' && (s.size() == 1 || s[1] == '/')) s = Env("HOME") + s.substr(1);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace ronda::GalleryFolders
