// The ads manager over the local ad service: loads from another thread, flag
// hand-over to the next frame, failures, cool-down and unit ids.
#include "game/ui/ads_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/atomic_file.h"
#include "game/ui/ad_service.h"
#include "game/ui/ui_manager.h"
#include "tests/game/support/mission_rig.h"

namespace ronda {
namespace {

using Config = LocalAdService::Config;

TEST(LocalAds, LoadsAfterADelayOnAnotherThread) {
  LocalAdService service(Config{5, false, false});
  std::thread::id loadedOn;
  AdEvents e;
  e.loaded = [&] { loadedOn = std::this_thread::get_id(); };
  auto ad = service.Load(AdFormat::Interstitial, "unit", e);
  // Load returns the ad at once, still unloaded. Flush then waits until the queued load has been
  // delivered, which is why loadedOn can be read after it without a lock.
  EXPECT_FALSE(ad->IsLoaded());
  service.Flush();
  EXPECT_TRUE(ad->IsLoaded());
  // A default id would mean that the callback never ran. Without this check the next one would
  // pass in that case too.
  EXPECT_NE(loadedOn, std::thread::id());
  EXPECT_NE(loadedOn, std::this_thread::get_id());
}

TEST(LocalAds, LoadsPostedWhileAnotherWaitsAllArrive) {
  // The worker sleeps until the first load is due while more are queued behind it.
  LocalAdService service(Config{30, false, false});
  // Atomic because the callback counts on the service's thread while the test owns the variable.
  std::atomic<int> loaded{0};
  AdEvents e;
  e.loaded = [&] { ++loaded; };
  std::vector<std::shared_ptr<Ad>> ads;
  ads.push_back(service.Load(AdFormat::Interstitial, "unit", e));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker is asleep now
  // The later loads have no delay, so they fall due before the first one, which still has most of
  // its 30 to wait. One plus 64 loads must give 65 callbacks.
  service.SetConfig(Config{0, false, false});
  for (int i = 0; i < 64; ++i) ads.push_back(service.Load(AdFormat::Interstitial, "unit", e));
  service.Flush();
  EXPECT_EQ(loaded, 65);
}

TEST(LocalAds, ShownAdStaysUntilClosedAndRewardsOnClose) {
  LocalAdService service(Config{0, false, false});
  std::vector<std::string> seen;
  // The callbacks write to the list from the service's thread, hence the lock.
  std::mutex m;
  auto note = [&](std::string s) {
    std::lock_guard l(m);
    seen.push_back(std::move(s));
  };
  AdEvents e;
  e.opened = [&] { note("opened"); };
  e.rewarded = [&](const std::string&, double) { note("rewarded"); };
  e.closed = [&] { note("closed"); };
  auto ad = service.Load(AdFormat::RewardedInterstitial, "unit", e);
  service.Flush();
  ad->Show();
  EXPECT_EQ(service.ShownAd(), ad);
  EXPECT_FALSE(ad->IsLoaded());  // an ad shows once
  // Lets the opened event arrive before the ad is closed, so the order of the recorded events is
  // fixed.
  service.Flush();
  service.CloseShownAd();
  service.Flush();
  EXPECT_EQ(service.ShownAd(), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"opened", "rewarded", "closed"}));
}

TEST(LocalAds, FailuresAndEmptyUnits) {
  LocalAdService service(Config{0, true, false});
  std::string message;
  AdEvents e;
  e.failedToLoad = [&](const std::string& m) { message = m; };
  auto ad = service.Load(AdFormat::Interstitial, "unit", e);
  service.Flush();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(message, "No fill");
  service.SetConfig(Config{0, false, false});
  // Without clearing, the text from the first failure would satisfy the last check. The service no
  // longer fails loads at this point, so only the empty unit id can bring the message back.
  message.clear();
  service.Load(AdFormat::Interstitial, "", e);  // no unit, no ad
  service.Flush();
  EXPECT_EQ(message, "No fill");
}

// Counts what the manager asks of the service.
class CountingService : public AdService {
 public:
  // Only counted, not passed on to the inner service.
  void Initialize() override { ++inits; }
  std::shared_ptr<Ad> Load(AdFormat format, const std::string& unitId, AdEvents events) override {
    loads.push_back({format, unitId});
    auto ad = inner.Load(format, unitId, std::move(events));
    // Kept weakly, so that this record does not itself keep an ad alive; the test of a manager
    // destroyed during a load depends on that.
    made.push_back(ad);
    return ad;
  }
  LocalAdService inner{Config{0, false, false}};
  int inits = 0;
  std::vector<std::pair<AdFormat, std::string>> loads;
  std::vector<std::weak_ptr<Ad>> made;
};

// An ads manager alone in a world, without the city around it. The component is added while its
// object is inactive, so the counting service is in place before activation makes the manager
// initialise its service.
class Ads : public ::testing::Test {
 protected:
  Ads() {
    UseMissionTestTexts();
    GameObject* go = tw.world.CreateGameObject("Ads");
    go->SetActive(false);
    ads = go->AddComponent<AdsManager>();
    ads->SetService(service);
    go->SetActive(true);
    tw.Frames(1);
  }
  TestWorld tw;
  std::shared_ptr<CountingService> service = std::make_shared<CountingService>();
  AdsManager* ads;
};

TEST_F(Ads, TestSwitchPicksTheUnits) {
  EXPECT_EQ(service->inits, 1);
  // The local service's test units are used unless production units are configured.
  EXPECT_EQ(ads->RewardedInterstitialUnit(), "ca-app-pub-3940256099942544/5354046379");
  // With testing off and no production id configured, the unit is an empty string.
  ads->isTesting = false;
  EXPECT_EQ(ads->RewardedInterstitialUnit(), "");
  ads->isTesting = true;
  EXPECT_EQ(ads->InterstitialUnit(), "ca-app-pub-3940256099942544/1033173712");
  ads->CreateAndLoadRewardedInterstitialAd();
  // Exactly one load also shows that activating the manager had requested nothing by itself.
  ASSERT_EQ(service->loads.size(), 1u);
  EXPECT_EQ(service->loads[0].second, "ca-app-pub-3940256099942544/5354046379");
}

TEST_F(Ads, UnitIdsComeFromTheSettingsFile) {
  // The file names only two settings. The interstitial id and the switch come from it, while an id
  // it leaves out, such as the rewarded test id, keeps its built-in value.
  ASSERT_TRUE(WriteFileAtomic(AppPaths::DataDir() + "/ads.json",
                              R"({"interstitialRealAdID": "ca-app-pub-1/2", "isTesting": false})"));
  ads->LoadUnitIds();
  EXPECT_EQ(ads->InterstitialUnit(), "ca-app-pub-1/2");
  EXPECT_EQ(ads->rewardedTestAdID, "ca-app-pub-3940256099942544/5224354917");
}

TEST_F(Ads, RepeatedResetsWithinTheCoolDownRequestOneAd) {
  ads->isTesting = true;
  service->inner.SetConfig(Config{0, true, false});  // nothing ever loads
  // Five rounds of 2 s take 10 s, within the 15 s cool-down, so only the first call reaches the
  // service. The 6 s afterwards bring the time to 16 s, and the next call makes the second
  // request.
  for (int i = 0; i < 5; ++i) {
    ads->ShowOrRequestInterstitial();
    tw.Run(2.0f);
  }
  EXPECT_EQ(service->loads.size(), 1u);
  tw.Run(6.0f);  // past 15 s
  ads->ShowOrRequestInterstitial();
  EXPECT_EQ(service->loads.size(), 2u);
}

TEST_F(Ads, AFailedLoadKeepsThePreviouslyHeldAd) {
  ads->isTesting = true;
  ads->CreateAndLoadRewardedInterstitialAd();
  // Flush finishes the load on the service's thread, and the frame after it lets the manager take
  // the ad over.
  service->inner.Flush();
  tw.Frames(1);
  std::shared_ptr<Ad> held = ads->rewardedInterstitialAd;
  ASSERT_NE(held, nullptr);
  service->inner.SetConfig(Config{0, true, false});
  ads->CreateAndLoadRewardedInterstitialAd();
  service->inner.Flush();
  tw.Frames(1);
  EXPECT_EQ(ads->rewardedInterstitialAd, held);
}

TEST_F(Ads, AnAdStillLoadingWhenTheManagerGoesIsFreed) {
  // The loading rewarded interstitial is held only by its own callbacks.
  service->inner.SetConfig(Config{60000, false, false});
  ads->CreateAndLoadRewardedInterstitialAd();
  ASSERT_FALSE(service->made.empty());
  // Copied out first, since the list of made ads goes away with the service.
  std::weak_ptr<Ad> loading = service->made.back();
  // The manager must go before the service is reset: it shares ownership, so the fixture's pointer
  // is the last one only after this.
  tw.world.DestroyImmediate(&ads->gameObject());
  service.reset();  // the service goes, and its queued load with it
  EXPECT_TRUE(loading.expired());
}

TEST_F(Ads, ARewardWithoutAControllerIsDropped) {
  ads->isUserGetReward = true;
  tw.Frames(1);
  EXPECT_FALSE(ads->isUserGetReward);
}

TEST(AdsInTheCity, FailingToPresentMakesTheOfferReadNoAd) {
  MissionRig rig(1);
  rig.ads().SetConfig(Config{0, false, true});
  // The ad has to load and be handed over by a frame first, so that the failure comes from
  // presenting it and not from having none.
  rig.ads().Flush();
  rig.Frames(1);
  rig.ui().UpdateRewardedContentPanel(true);
  AdsManager::Instance->ShowRewardedInterstitialAd();
  rig.ads().Flush();
  // After Flush only the flag has changed and the caption is still the old one. The next frame
  // reads the flag, clears it and rewrites the caption on the main thread.
  EXPECT_TRUE(AdsManager::Instance->isRewardFailed);  // set on the service's thread
  EXPECT_EQ(MissionRig::TextOf(rig.ui().rewardTextContentEffect.get()), "Watch to double");
  rig.Frames(1);
  EXPECT_FALSE(AdsManager::Instance->isRewardFailed);
  EXPECT_EQ(MissionRig::TextOf(rig.ui().rewardTextContentEffect.get()), "No video");
}

TEST(AdsInTheCity, NoAdAtAllAlsoReadsNoAd) {
  MissionRig rig(1);
  AdsManager::Instance->isTesting = false;  // no production units configured
  // Drops the ad that may already have loaded with the test unit. With the switch off there is no
  // unit to load another from either, so the manager has nothing to show.
  AdsManager::Instance->rewardedInterstitialAd.reset();
  AdsManager::Instance->ShowRewardedInterstitialAd();
  rig.Frames(1);
  EXPECT_EQ(MissionRig::TextOf(rig.ui().rewardTextContentEffect.get()), "No video");
}

}  // namespace
}  // namespace ronda
