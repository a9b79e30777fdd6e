/*
 * Shows storage warnings on a panel for a limited time and regularly retries writes that have not
 * gone through. Warn may be called before the scene has a notice; the key then waits until Start
 * shows it. Update drives both timers: one triggers RetryWrites, which can raise warnings itself,
 * and the other hides the panel. The warning state lives outside the component, so it outlasts a
 * single notice until ResetSession.
 */
#include "game/ui/storage_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "game/core/save_manager.h"
#include "game/ui/helper.h"

namespace ronda {
namespace {

// Holds one key only: a second early warning replaces the first.
std::string g_waiting;  // warned before any notice existed
std::string g_last;     // last warning this session
bool g_settingsWarned = false;
bool g_notKeptWarned = false;

}  // namespace

void StorageNotice::Warn(const std::string& key) {
  g_last = key;
  if (Instance)
    Instance->Show(key);
  else
    g_waiting = key;
}

const std::string& StorageNotice::LastWarning() { return g_last; }

void StorageNotice::ResetSession() {
  g_waiting.clear();
  g_last.clear();
  g_settingsWarned = false;
  g_notKeptWarned = false;
}

void StorageNotice::Awake() { Instance = this; }

void StorageNotice::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void StorageNotice::Start() {
  if (panel) panel->SetActive(false);
  sinceRetry_ =
      retrySeconds;  // the first look comes at once: a problem at start shows with the scene
  if (!g_waiting.empty()) {
    // The key is taken out and the slot emptied before showing, so the next notice to start does
    // not repeat it.
    std::string key = std::move(g_waiting);
    g_waiting.clear();
    Show(key);
  }
}

void StorageNotice::Show(const std::string& key) {
  shownKey_ = key;
  shownFor_ = 0.0f;
  if (label) label->SetText(Helper::GetLocalizeString(key));
  if (panel) panel->SetActive(true);
}

void StorageNotice::RetryWrites() {
  if (SaveManager::SavePending()) SaveManager::RetryPendingSave();
  if (auto* store = world().Find<KeyValueStore>()) {
    // The warned flag is tested last, so the retry still runs on each pass after the player has
    // been told.
    if (store->UnsavedCount() > 0 && !store->RetryUnsaved() && !g_settingsWarned) {
      g_settingsWarned = true;
      Warn(kSettingsFailed);
    }
    // Once everything is written the flag is rearmed, and a later failure warns again. The
    // not-kept warning has no such reset here and appears once per session.
    if (store->UnsavedCount() == 0) g_settingsWarned = false;
    if (!store->persistent() && !g_notKeptWarned) {
      g_notKeptWarned = true;
      Warn(kSettingsNotKept);
    }
  }
}

void StorageNotice::Update() {
  // Unscaled time keeps the retries and the hiding of the panel going while game time is slowed or
  // stopped.
  const float dt = Time::unscaledDeltaTime();
  sinceRetry_ += dt;
  if (sinceRetry_ >= retrySeconds) {
    sinceRetry_ = 0.0f;
    RetryWrites();
  }
  // An empty key means no warning is on display, so there is nothing to time out.
  if (shownKey_.empty()) return;
  shownFor_ += dt;
  if (shownFor_ >= showSeconds) {
    shownKey_.clear();
    if (panel) panel->SetActive(false);
  }
}

}  // namespace ronda
