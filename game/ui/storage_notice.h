#pragma once
// Tells the player when progress or settings did not reach the disk, and keeps
// retrying until they do. Warn() is the one call point for such problems; the
// notice shows the localised text of the key on the overlay for a few seconds.
// A warning raised while no notice exists (before the first scene is built) is
// shown by the next notice that wakes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Text;

class StorageNotice : public Component {
 public:
  /// The live notice of the current scene (the newest one), or null.
  static inline StorageNotice* Instance = nullptr;

  static constexpr const char* kSaveFailed = "SAVE_FAILED";
  static constexpr const char* kSaveUnreadable = "SAVE_UNREADABLE";
  static constexpr const char* kSettingsFailed = "SETTINGS_FAILED";
  static constexpr const char* kSettingsNotKept = "SETTINGS_NOT_KEPT";

  /// Shows the localised text of `key` to the player.
  static void Warn(const std::string& key);
  /// The key last warned about this session (empty when none).
  static const std::string& LastWarning();
  /// Forgets warnings raised so far (a new session in tests).
  static void ResetSession();

  Ref<GameObject> panel;  // shown while a warning is up
  Ref<Text> label;
  float showSeconds = 6.0f;   // how long a warning stays
  float retrySeconds = 4.0f;  // between retries of failed writes

  /// The key on screen, empty when hidden.
  const std::string& shownKey() const { return shownKey_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& key);
  void RetryWrites();
  std::string shownKey_;
  float shownFor_ = 0.0f;
  float sinceRetry_ = 0.0f;
};

}  // namespace ronda
