#include "engine/kits/gallery/gallery_picker.h"

namespace ronda {

bool GalleryPicker::Open(PickRequest request, Answer answer) {
  if (open_) return false;
  open_ = true;
  ++requests_;
  request_ = std::move(request);
  answer_ = std::move(answer);
  return true;
}

bool GalleryPicker::Answer_(const std::string& path) {
  if (!open_) return false;
  open_ = false;
  Answer a = std::move(answer_);
  answer_ = nullptr;
  if (a) a(path);
  return true;
}

bool GalleryPicker::Pick(const std::string& path) { return Answer_(path); }
bool GalleryPicker::Cancel() { return Answer_(std::string()); }

// The scene that asked is going away: its callbacks must not run.
void GalleryPicker::OnSceneUnloading(Scene&) {
  open_ = false;
  answer_ = nullptr;
}

}  // namespace ronda
