#include "game/ui/reward_countdown.h"

#include "game/ui/ads_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

Routine RewardCountdown(bool& canceled) {
  int counter = 6;
  for (;;) {
    if (canceled) {
      if (UIManager::Instance) UIManager::Instance->EnableRewardedPanel(false);
      canceled = false;
      co_return;
    }
    co_await WaitForSeconds(1.0f);
    // A cancel during the last second must not open the ad either.
    if (canceled) continue;
    counter -= 1;
    if (UIManager::Instance) UIManager::Instance->UpdateRewardedPanel(counter);
    if (counter <= 0) {
      if (AdsManager::Instance) AdsManager::Instance->ShowRewardedInterstitialAd();
      co_return;
    }
  }
}

}  // namespace ronda
