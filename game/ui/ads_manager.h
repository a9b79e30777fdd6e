#pragma once
// Advertisements: interstitials at scene changes and vehicle resets, and the
// rewarded interstitial that pays a mission's earnings again. The service's
// events may arrive on another thread; they only set flags, and the next
// frame acts on them.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_component.h"
#include "game/ui/ad_service.h"

namespace ronda {

class GameObject;
class Text;

class AdsManager : public SingletonComponent<AdsManager> {
 public:
  // Our local ad service stands in for the ad network, so the test units are the default.
  bool isTesting = true;
  std::string bannerTestAdID = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialTestAdID = "ca-app-pub-3940256099942544/1033173712";
  std::string rewardedTestAdID = "ca-app-pub-3940256099942544/5224354917";
  std::string rewardedInterstitialTestAdID = "ca-app-pub-3940256099942544/5354046379";
  std::string bannerRealAdID, interstitialRealAdID, rewardedRealAdID, rewardedInterstitialRealAdID;
  bool cancelReward = false;

  std::shared_ptr<Ad> bannerView, interstitial, rewardedAd, rewardedInterstitialAd;
  /// The full-screen panel the local service shows its ads on, and its caption.
  Ref<GameObject> adPanel;
  Ref<Text> adPanelText;
  float interstitialTimerCD = 0;
  bool interstitialInCD = false;
  std::atomic<bool> isRewardFailed{false};
  std::atomic<bool> isUserGetReward{false};

  /// Seconds of cool-down after an interstitial request made by a vehicle reset.
  static constexpr float kInterstitialCooldown = 15.0f;

  /// The service behind the manager (a LocalAdService unless one was set).
  void SetService(std::shared_ptr<AdService> service);
  AdService& service();
  /// Loads the ad unit ids from the settings file "ads.json" in the user data
  /// folder when present (members as named on this class); absent members keep
  /// their defaults.
  void LoadUnitIds();

  void RequestBanner();
  void RequestInterstitial();
  void RequestOnlyInterstitial() { RequestInterstitial(); }
  void ShowOnlyInterstitial();
  void ShowOrRequestInterstitial();
  void CreateAndLoadRewardedAd();
  void ShowRewarded();
  void CreateAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void CancelReward(bool cancel) { cancelReward = cancel; }
  /// The ad panel's close button.
  void CloseAd();

  /// The unit of each format: the test id while testing, else the real one.
  const std::string& BannerUnit() const { return isTesting ? bannerTestAdID : bannerRealAdID; }
  const std::string& InterstitialUnit() const {
    return isTesting ? interstitialTestAdID : interstitialRealAdID;
  }
  const std::string& RewardedUnit() const {
    return isTesting ? rewardedTestAdID : rewardedRealAdID;
  }
  const std::string& RewardedInterstitialUnit() const {
    return isTesting ? rewardedInterstitialTestAdID : rewardedInterstitialRealAdID;
  }

  /// What the online match controller runs when the player earned the reward.
  static inline std::function<void()> onlineRewardHandler;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  AdEvents LogEvents() const;
  std::shared_ptr<AdService> service_;
  // A rewarded interstitial that finished loading on the service's thread,
  // taken over by the next frame.
  std::mutex pendingMutex_;
  std::shared_ptr<Ad> pendingRewardedInterstitial_;
  std::shared_ptr<Ad> Track(std::shared_ptr<Ad> ad);
  std::vector<std::weak_ptr<Ad>> created_;
};

}  // namespace ronda
