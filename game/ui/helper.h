#pragma once
// Small shared utilities: number and time formatting, colours, localised text
// lookups and component finders.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/resources/image.h"
#include "engine/resources/wav.h"

namespace ronda {

class Component;
class Texture;

class Helper {
 public:
  /// "mm:ss" of floor(t / 60) and floor(t mod 60), the remainder taking the sign
  /// of t: -5.5 s gives "-01:-06".
  static std::string DisplayTime(float seconds);
  /// Digits grouped by three with "." ("2.000"), after "Rp. " when `useRp`.
  static std::string StringDot(long long value, bool useRp = false);
  /// An HTML colour ("#3065B5", "#FFF", "#RRGGBBAA", "red"); white when unreadable.
  static Color ConvertHexColor(const std::string& hex);

  /// Localised text with "\r" and "\n" removed; empty for a missing key.
  static std::string GetLocalizeString(const std::string& key);
  static std::vector<std::string> GetLocalizeStrings(const std::vector<std::string>& keys);

  // Component finders.
  /// The first object called `name` among the children of `parent` (depth first,
  /// inactive included), or none.
  static GameObject* FindChildByName(const Transform& parent, const std::string& name);
  /// The first object called `name` in the loaded scenes, inactive included.
  static GameObject* FindObjectByName(const std::string& name);
  /// Every object with `tag` below `parent`, inactive included.
  static std::vector<GameObject*> FindChildrenWithTag(const Transform& parent,
                                                      const std::string& tag);
  template <class T>
  static T* FindComponentInChildren(const Transform& parent, bool includeInactive = true) {
    return parent.gameObject().GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  static std::vector<T*> FindComponentsInChildren(const Transform& parent,
                                                  bool includeInactive = true) {
    return parent.gameObject().GetComponentsInChildren<T>(includeInactive);
  }
  /// The first T of the loaded scenes (inactive included), or none.
  template <class T>
  static T* FindComponentInScene(bool includeInactive = true) {
    return World::Current().FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  static std::vector<T*> FindComponentsInScene(bool includeInactive = true) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
  }

  // Media import (helper_media.cpp). Imported files live under the data
  // folder: "Textures/<livery>.jpg", "Audios/car_sirine_<n>.wav",
  // "Images/profile_icon.jpg"; loaders fall back to the packaged resource.

  /// Set while the gallery picker is open; a new import is ignored meanwhile.
  static inline bool isUploading = false;
  /// Why the last import stored nothing; empty after a success or a cancel.
  static inline std::string lastImportError;
  /// Largest file an import reads.
  static constexpr uintmax_t kMaxImportBytes = 40u << 20;
  /// Pictures are loaded at most this many pixels a side before resampling.
  static constexpr int kMaxPickedSize = 512;

  /// Picks a picture, stores it resampled to resX x rexY as JPG under
  /// "/<folderName>/<saveName>.jpg" and reports whether it was stored. Runs as
  /// a routine of `mono`; ignored without a call back while another import runs.
  static void ImportImage(Component& mono, const std::string& saveName, int resX, int rexY,
                          const std::string& folderName, std::function<void(bool)> callback);
  /// Picks a WAV sound and stores it as "/<folderName>/<saveName>.wav" (16-bit
  /// PCM); reports true only when the file was written.
  static void ImportAudio(Component& mono, const std::string& saveName,
                          const std::string& folderName, std::function<void(bool)> callback);
  /// The steps after the picker answered, also used by tests. False with the
  /// reason, writing nothing, for a missing, huge, truncated or undecodable file.
  static bool StorePickedImage(const std::string& path, const std::string& saveName, int resX,
                               int rexY, const std::string& folderName, std::string* why = nullptr);
  static bool StorePickedAudio(const std::string& path, const std::string& saveName,
                               const std::string& folderName, std::string* why = nullptr);

  /// The packaged "Textures/<saveName>" when `resource` or no file; else the file.
  static std::shared_ptr<Texture> LoadLivery(const std::string& saveName, bool resource);
  static std::shared_ptr<Texture> LoadCustomLivery(const std::string& saveName);
  static std::shared_ptr<Texture> LoadNonCustomLivery(const std::string& saveName);
  /// JPG or PNG bytes; null when they are neither.
  static std::shared_ptr<Texture> LoadLiveryFromBytes(const std::vector<uint8_t>& imgBytes);
  /// The packaged "Audios/<saveName>" when `resource` or no file; else the file.
  static AudioClipPtr LoadSiren(const std::string& saveName, bool resource);
  /// "/Images/<saveName>.jpg" or the packaged "Images/<saveName>"; null when neither.
  static std::shared_ptr<Texture> LoadSprite(const std::string& saveName);
  /// Writes the bytes unchanged to "/<folderName>/<saveName>.jpg".
  static bool SaveCustomLivery(const std::vector<uint8_t>& imgData, const std::string& folderName,
                               const std::string& saveName);
  /// Target pixel (x, y) takes the bilinear sample at (x / w, y / h).
  static ImageData ScaleTexture(const ImageData& source, int targetWidth, int targetHeight);
  /// The stored siren format: RIFF, PCM only; null (logged) otherwise.
  static bool ParseSirenWav(const std::vector<uint8_t>& bytes, AudioData& out);
  /// The imported file of a name ("<data>/<folder>/<name>.<ext>").
  static std::string ImportedPath(const std::string& folderName, const std::string& saveName,
                                  const std::string& ext);
};

}  // namespace ronda
