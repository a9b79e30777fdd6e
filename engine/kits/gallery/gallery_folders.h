#pragma once
// Folders the file browser starts in and what it lists: the user's Pictures
// and Music folders (XDG user dirs), and the entries of a folder that fit a
// kind of media (sub-folders first, then files, each sorted by name).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/kits/gallery/gallery_picker.h"

namespace ronda::GalleryFolders {

struct Entry {
  std::string name;
  std::string path;
  bool isFolder = false;
  uintmax_t size = 0;  // bytes, files only
};

/// XDG_PICTURES_DIR / XDG_MUSIC_DIR from the environment or user-dirs.dirs,
/// else $HOME/Pictures or $HOME/Music; "" when there is no home.
std::string Pictures();
std::string Music();
/// The folder for a kind of media.
std::string For(MediaKind kind);
/// True for ".jpg", ".jpeg", ".png" (pictures) or ".wav" (sounds), any case.
bool Fits(MediaKind kind, const std::string& fileName);
/// Lists `folder`; hidden entries are left out. False with `error` when the
/// folder cannot be read.
bool List(const std::string& folder, MediaKind kind, std::vector<Entry>& out,
          std::string* error = nullptr);
/// The parent of a folder ("/" stays "/").
std::string Parent(const std::string& folder);
/// "~" and "~/x" expanded, trailing slashes dropped.
std::string Expand(const std::string& typed);

}  // namespace ronda::GalleryFolders
