#pragma once
// The desktop stand-in for a phone's gallery picker: one request at a time
// for a picture or a sound file. The in-game file browser (or a file dropped
// on the window) answers it with a path; cancelling answers with "".
//
//   auto& picker = world.Get<GalleryPicker>();
//   picker.Open({MediaKind::Image, "Pick a picture", "image/jpg"},
//               [](const std::string& path) { ... });   // "" = cancelled
//
// Answers are delivered on the main thread, inside Pick/Cancel/Drop.
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace ronda {

enum class MediaKind { Image, Audio };

struct PickRequest {
  MediaKind kind = MediaKind::Image;
  std::string title;
  std::string mediaType;  // "image/jpg", "audio/wav"
};

class GalleryPicker : public WorldSystem {
 public:
  using Answer = std::function<void(const std::string& path)>;
  explicit GalleryPicker(World&) {}

  /// False (and nothing happens) while another request is open.
  bool Open(PickRequest request, Answer answer);
  bool isOpen() const { return open_; }
  const PickRequest& request() const { return request_; }
  /// Answers the open request with a file; false when none is open.
  bool Pick(const std::string& path);
  bool Cancel();
  /// A file dropped on the window answers the open request (ignored otherwise).
  bool Drop(const std::string& path) { return Pick(path); }
  /// Requests opened so far (the browser shows itself when this changes).
  int requestCount() const { return requests_; }

  void OnSceneUnloading(Scene&) override;

 private:
  bool Answer_(const std::string& path);
  bool open_ = false;
  int requests_ = 0;
  PickRequest request_;
  Answer answer_;
};

}  // namespace ronda
