/*
 * Requests and shows the game's ads and carries their results over to the main loop. Ad callbacks
 * may run on another thread, so they just log, set an atomic flag or fill the pending slot under
 * its mutex; Update then picks these up and touches UI and game state. Awake reads the unit ids
 * before any request needs them, and Start initializes the service and connects the ad panel. A
 * replacement service has to be set before Start, since nothing else initializes it.
 */
#include "game/ui/ads_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/graphic.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/ui/helper.h"
#include "game/ui/ui_manager.h"

namespace ronda {

void AdsManager::Awake() {
  // A component that fails to claim the singleton skips the unit ids as well.
  if (!ClaimInstance()) return;
  LoadUnitIds();
}

void AdsManager::OnDestroy() {
  SingletonComponent::OnDestroy();
  // Every ad made here, loading ones included, stops calling back into this
  // component (Destroy waits for a callback that is running).
  for (auto& weak : created_)
    if (auto ad = weak.lock()) ad->Destroy();
  created_.clear();
  // Declared outside the lock's scope, so the ad is released after the mutex is. The ads were
  // destroyed first, so no callback can fill the slot again.
  std::shared_ptr<Ad> pending;
  {
    std::lock_guard lock(pendingMutex_);
    pending = std::move(pendingRewardedInterstitial_);
  }
}

// Keeps weak references, so tracking does not prolong an ad's life, and prunes expired ones on
// each call to stop the list growing. A null ad passes through untracked.
std::shared_ptr<Ad> AdsManager::Track(std::shared_ptr<Ad> ad) {
  if (!ad) return ad;
  std::erase_if(created_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
  created_.push_back(ad);
  return ad;
}

void AdsManager::SetService(std::shared_ptr<AdService> service) { service_ = std::move(service); }

// Falls back to the local service on first use when none was set.
AdService& AdsManager::service() {
  if (!service_) service_ = std::make_shared<LocalAdService>();
  return *service_;
}

void AdsManager::LoadUnitIds() {
  std::string text;
  if (!ReadFile(AppPaths::DataDir() + "/ads.json", text, size_t(1) << 20)) return;
  // With exceptions turned off, malformed text yields a discarded value, which is not an object
  // and so ends in the warning below.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    Log::Warning("ads.json is not a JSON object; default ad units kept");
    return;
  }
  // A missing key or a value of another type leaves the field at its default, so the file may list
  // just the ids it changes.
  auto take = [&](const char* key, std::string& field) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) field = it->get<std::string>();
  };
  take("bannerTestAdID", bannerTestAdID);
  take("interstitialTestAdID", interstitialTestAdID);
  take("rewardedTestAdID", rewardedTestAdID);
  take("rewardedInterstitialTestAdID", rewardedInterstitialTestAdID);
  take("bannerRealAdID", bannerRealAdID);
  take("interstitialRealAdID", interstitialRealAdID);
  take("rewardedRealAdID", rewardedRealAdID);
  take("rewardedInterstitialRealAdID", rewardedInterstitialRealAdID);
  // Needs a real JSON boolean; the string "true" is ignored.
  if (auto it = j.find("isTesting"); it != j.end() && it->is_boolean()) isTesting = it->get<bool>();
}

void AdsManager::Start() {
  service().Initialize();
  if (auto local = std::dynamic_pointer_cast<LocalAdService>(service_)) {
    if (adPanel) adPanel->SetActive(false);
    // The handler captures copies of the two references instead of this, so it does not rely on
    // the component still existing.
    Ref<GameObject> panel = adPanel;
    Ref<Text> caption = adPanelText;
    local->onShownChanged = [panel, caption](Ad* shown) {
      // On close the handler gets null: the caption stays as it was and the panel is hidden.
      if (caption && shown)
        caption->SetText(Helper::GetLocalizeString(
            shown->format() == AdFormat::Interstitial ? "AD_TITLE" : "AD_REWARDED_TITLE"));
      if (panel) panel->SetActive(shown != nullptr);
    };
  }
}

void AdsManager::CloseAd() {
  // Does nothing with another service, or before one exists, because the cast then gives null.
  if (auto local = std::dynamic_pointer_cast<LocalAdService>(service_)) local->CloseShownAd();
}

void AdsManager::Update() {
  if (interstitialInCD) {
    interstitialTimerCD -= Time::deltaTime();
    if (interstitialTimerCD <= 0) interstitialInCD = false;
  }
  {
    std::lock_guard lock(pendingMutex_);
    if (pendingRewardedInterstitial_)
      rewardedInterstitialAd = std::move(pendingRewardedInterstitial_);
  }
  // Reading and clearing in one step means an event that arrives just afterwards keeps its flag
  // for the next frame.
  if (isRewardFailed.exchange(false)) {
    if (UIManager::Instance) UIManager::Instance->UpdateRewardedContentPanel(false);
  }
  if (isUserGetReward.exchange(false)) {
    // Online play hands the reward to its own handler, if one is set; the GameManager path is for
    // offline games.
    if (OnlineState::IsOnline()) {
      if (onlineRewardHandler) onlineRewardHandler();
    } else if (GameManager::Instance) {
      GameManager::Instance->UpdateEndGameRewarded();
    }
  }
}

// These handlers capture nothing, so they can run on any thread and outlive this component. Events
// not set here stay empty and are skipped by the local service.
AdEvents AdsManager::LogEvents() const {
  AdEvents e;
  e.loaded = [] { Log::Info("HandleAdLoaded event received"); };
  e.failedToLoad = [](const std::string& m) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + m);
  };
  e.opened = [] { Log::Info("HandleAdOpened event received"); };
  e.closed = [] { Log::Info("HandleAdClosed event received"); };
  e.leavingApplication = [] { Log::Info("HandleAdLeavingApplication event received"); };
  return e;
}

void AdsManager::RequestBanner() {
  // Destroying the old banner first silences its callbacks before the new one takes its place.
  if (bannerView) bannerView->Destroy();
  bannerView = Track(service().Load(AdFormat::Banner, BannerUnit(), LogEvents()));
}

void AdsManager::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = Track(service().Load(AdFormat::Interstitial, InterstitialUnit(), LogEvents()));
}

void AdsManager::ShowOnlyInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

// A call either shows or requests, never both: an ad requested now is shown by a later call. The
// cooldown limits requests alone, so an ad that has loaded is shown even while it runs.
void AdsManager::ShowOrRequestInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  if (interstitialInCD) return;
  RequestInterstitial();
  interstitialInCD = true;
  interstitialTimerCD = kInterstitialCooldown;
}

void AdsManager::CreateAndLoadRewardedAd() {
  AdEvents e;
  e.loaded = [] { Log::Info("HandleRewardedAdLoaded event received"); };
  e.failedToLoad = [](const std::string& m) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + m);
  };
  e.opened = [] { Log::Info("HandleRewardedAdOpening event received"); };
  e.failedToShow = [](const std::string& m) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + m);
  };
  e.closed = [] { Log::Info("HandleRewardedAdClosed event received"); };
  e.rewarded = [](const std::string& type, double amount) {
    Log::Info("HandleRewardedAdRewarded event received for " + std::to_string(amount) + " " + type);
  };
  rewardedAd = Track(service().Load(AdFormat::Rewarded, RewardedUnit(), std::move(e)));
}

void AdsManager::ShowRewarded() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdsManager::CreateAndLoadRewardedInterstitialAd() {
  // The loading ad is only held once it loaded; a failed load keeps the old one.
  auto loading = std::make_shared<std::shared_ptr<Ad>>();
  // The handlers share the holder, and the holder keeps the ad that owns the handlers. This cycle
  // keeps a loading ad alive; a finished load, a failed one or Destroy breaks it.
  AdEvents e;
  e.loaded = [this, loading] {
    std::lock_guard lock(pendingMutex_);
    // Emptying the holder while handing the ad over ends the cycle. The ad waits in the slot until
    // Update makes it the current one.
    pendingRewardedInterstitial_ = std::exchange(*loading, nullptr);
  };
  e.failedToLoad = [this, loading](const std::string& m) {
    Log::Info("Rewarded interstitial ad failed to load with error: " + m);
    std::lock_guard lock(pendingMutex_);
    loading->reset();
  };
  e.failedToShow = [this](const std::string&) {
    Log::Info("Rewarded interstitial ad has failed to present.");
    isRewardFailed = true;
  };
  e.opened = [] { Log::Info("Rewarded interstitial ad has presented."); };
  e.closed = [] { Log::Info("Rewarded interstitial ad has dismissed presentation."); };
  e.paid = [] { Log::Info("Rewarded interstitial ad has received a paid event."); };
  // Type and amount are not used; the flag alone makes Update grant the reward.
  e.rewarded = [this](const std::string&, double) { isUserGetReward = true; };
  // Held across Load so that a worker finishing at once, as with a delay of 0, waits until the
  // holder is filled. A service must therefore not call these handlers from inside Load on the
  // same thread, or it would lock this mutex twice.
  std::lock_guard lock(pendingMutex_);
  *loading = Track(
      service().Load(AdFormat::RewardedInterstitial, RewardedInterstitialUnit(), std::move(e)));
}

void AdsManager::ShowRewardedInterstitialAd() {
  if (rewardedInterstitialAd && rewardedInterstitialAd->IsLoaded()) {
    rewardedInterstitialAd->Show();
    return;
  }
  // Nothing to present counts as a failure to present: the offer reads "no ad".
  Log::Info("Rewarded interstitial ad has failed to present.");
  // Takes the same route as the failedToShow event, so the next Update tells the UI in both cases.
  isRewardFailed = true;
}

}  // namespace ronda
