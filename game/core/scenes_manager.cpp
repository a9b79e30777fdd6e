/*
 * Switches scenes and drives the overlays shown meanwhile. Scenes load either directly or through
 * a coroutine that shows real progress; both lead to OnSceneLoaded, which records the scene name,
 * hides the loading overlay, stops sounds and prepares the garage or the online city. The menu
 * button starts a made-up progress display beside the actual change of scene. Overlay references
 * are tested before use, so they may be left unset.
 */
#include "game/core/scenes_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/core/game_types.h"
#include "game/core/key_bindings.h"
#include "game/core/setting_keys.h"
#include "game/ui/ads_manager.h"
#include "game/ui/helper.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {
// Whole percent rounded up; the small slack keeps float noise (20.000002) from
// rounding a round number up.
int CeilPercent(float fraction) { return int(std::ceil(fraction * 100.0f - 1e-3f)); }
// "Memuat 45%" in Indonesian, "Loading 45%" in English.
std::string ProgressWords(int percent) {
  return Helper::GetLocalizeString("LOADING") + " " + std::to_string(percent) + "%";
}
}  // namespace

void ScenesManager::Awake() {
  if (!ClaimInstance()) return;
  if (fadeScreenUI && !fadeCanvas) fadeCanvas = fadeScreenUI->GetComponent<CanvasGroup>();
  // Set here rather than at Start, which comes after the scene-loaded
  // notification that may show the waiting overlay.
  if (loadingUI) loadingUI->SetActive(false);
  if (fadeScreenUI) fadeScreenUI->SetActive(true);
  if (waitingUI) waitingUI->SetActive(false);
}

void ScenesManager::OnEnable() { world().sceneLoaded.Add(this, &ScenesManager::OnSceneLoaded); }

void ScenesManager::OnDisable() { world().sceneLoaded.Remove(this, &ScenesManager::OnSceneLoaded); }

void ScenesManager::Start() {
  // OnSceneLoaded may already have set the name; this fills it otherwise, since the reload key
  // does nothing while it is empty.
  if (sceneName.empty()) sceneName = world().activeScene().name();
}

std::string ScenesManager::ProgressLabel(float progress) {
  // Dividing by 0.9 stretches the engine's range to a full one: 0.45 becomes 0.5 and shows as 50%.
  return ProgressWords(CeilPercent(progress / 0.9f));
}

Text* ScenesManager::LoadingText() const {
  return loadingUI ? loadingUI->GetComponentInChildren<Text>(true) : nullptr;
}

std::string ScenesManager::ProgressText() const {
  Text* t = LoadingText();
  return t ? t->text() : std::string();
}

void ScenesManager::OnSceneLoaded(Scene& scene, LoadSceneMode /*mode*/) {
  sceneName = scene.name();
  if (loadingUI) loadingUI->SetActive(false);
  if (SoundManager::Instance) SoundManager::Instance->StopAllSound();
  if (sceneName == SceneNames::Garage) {
    SetWaitingUI("", false);
    if (AdsManager::Instance) AdsManager::Instance->RequestInterstitial();
  } else if (sceneName == SceneNames::City && OnlineState::IsOnline()) {
    if (waitingUI) waitingUI->SetActive(true);
  }
}

void ScenesManager::Update() {
  if (Input::GetButtonDown("paused_mainmenu")) {
    ShowFakeLoadingUI();
    if (!OnlineState::IsOnline()) {
      SceneManager::LoadScene(SceneNames::Garage);
    } else {
      if (AdsManager::Instance) AdsManager::Instance->ShowOnlyInterstitial();
      if (disconnectAndLoadGarage) disconnectAndLoadGarage();
    }
  }
  if (Input::GetKeyDown(Keys::Reload) || Input::GetButtonDown("Reload")) {
    if (!sceneName.empty()) SceneManager::LoadScene(sceneName);
  }
}

void ScenesManager::LoadScene(const std::string& name) { StartRoutine(LoadAsync(name)); }

void ScenesManager::LoadGameScene() { SceneManager::LoadScene(SceneNames::City); }

void ScenesManager::SetGameMode(int mode) { Settings::SetInt(SettingKeys::GameMode, mode); }

// The name is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
Routine ScenesManager::LoadAsync(std::string name) {
  if (loadingUI) loadingUI->SetActive(true);
  co_await NextFrame{};
  operation_ = SceneManager::LoadSceneAsync(name);
  operation_->allowSceneActivation = false;
  while (!operation_->isDone) {
    if (Text* t = LoadingText()) t->SetText(ProgressLabel(operation_->progress));
    // Activation is held back until 0.9, which the label shows as 100%, so the full figure is set
    // before the new scene may take over.
    if (operation_->progress >= 0.9f) operation_->allowSceneActivation = true;
    co_await NextFrame{};
  }
}

void ScenesManager::ShowFakeLoadingUI() { StartRoutine(FakeLoading()); }

Routine ScenesManager::FakeLoading() {
  if (loadingUI) loadingUI->SetActive(true);
  co_await NextFrame{};
  float t = 0;
  Ref<Text> text = LoadingText();  // the overlay may go while this runs
  while (t <= 1.0f) {
    // One step per frame, so the run takes about a hundred frames, however long those last. The
    // last step can pass 1.0, which would show 101% without the cap.
    t += 0.01f;
    if (text) text->SetText(ProgressWords(std::min(100, CeilPercent(t))));
    co_await NextFrame{};
  }
  if (text) text->SetText(ProgressWords(100));
}

void ScenesManager::ShowFadeInScreen(bool isFadeIn) {
  if (!fadeCanvas) return;
  // Two fades running together would both write the alpha, so the older one stops first.
  if (fadeRoutine_) StopRoutine(fadeRoutine_);
  fadeRoutine_ = StartRoutine(FadeRoutine(isFadeIn));
}

Routine ScenesManager::FadeRoutine(bool isFadeIn) {
  const float kTime = 2.0f;
  float from = isFadeIn ? 0.0f : 1.0f, to = isFadeIn ? 1.0f : 0.0f;
  // The overlay never takes touches, whatever its opacity.
  fadeCanvas->SetInteractable(false);
  fadeCanvas->SetBlocksRaycasts(false);
  fadeCanvas->SetAlpha(from);
  for (float t = 0; t < kTime;) {
    co_await NextFrame{};
    t += Time::deltaTime();
    // The canvas can go away during the wait, so it is tested again before each write.
    if (!fadeCanvas) co_return;
    fadeCanvas->SetAlpha(Mathf::Lerp(from, to, t / kTime));
  }
  // Both directions end transparent: a fade-in rises to 1 over two seconds and then drops to 0
  // here.
  if (fadeCanvas) fadeCanvas->SetAlpha(0.0f);
}

// The hide flag goes straight to SetActive, so true shows the overlay and false hides it.
void ScenesManager::SetWaitingUI(const std::string& info, bool hide) {
  if (waitingTxt) waitingTxt->SetText(info);
  if (waitingUI) waitingUI->SetActive(hide);
}

bool ScenesManager::InGarageScene() const {
  return world().activeScene().name() == SceneNames::Garage;
}

}  // namespace ronda
