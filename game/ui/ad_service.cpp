/*
 * Simulates an ad service by running loads and ad events as timed jobs on one worker thread. Load
 * and Show queue jobs that hold the ad, which keeps it alive until its event is delivered, and
 * CloseShownAd ends what Show began. The service mutex guards the queue, the config and the shown
 * ad, while a mutex in each ad keeps its callbacks and Destroy apart.
 */
#include "game/ui/ad_service.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace ronda {

class LocalAdService::LocalAd : public Ad, public std::enable_shared_from_this<LocalAd> {
 public:
  LocalAd(LocalAdService& service, AdFormat format, std::string unitId, AdEvents events)
      : service_(service),
        format_(format),
        unitId_(std::move(unitId)),
        events_(std::move(events)) {}

  AdFormat format() const override { return format_; }
  const std::string& unitId() const override { return unitId_; }
  bool IsLoaded() const override { return loaded_; }

  void Show() override {
    if (destroyed_ || !loaded_) return;
    auto self = shared_from_this();
    // A failed presentation returns before loaded_ is cleared, so the same ad can be shown again
    // later.
    if (service_.config().failPresent) {
      service_.Post([self] { self->Fire(self->events_.failedToShow, "Ad failed to present"); }, 0);
      return;
    }
    loaded_ = false;  // an ad shows once
    {
      std::lock_guard lock(service_.mutex_);
      service_.shown_ = self;
    }
    // Called after the lock is released, so the handler may call ShownAd itself.
    if (service_.onShownChanged) service_.onShownChanged(this);
    service_.Post([self] { self->Fire(self->events_.opened); }, 0);
  }

  void Destroy() override {
    // The callbacks may hold this ad (a loader keeps it until it loads): drop
    // them so a destroyed ad can be freed, but only once the lock is released.
    AdEvents dropped;
    // Waits for a running callback to finish. A callback must therefore not destroy its own ad:
    // Fire holds this mutex, which is not recursive.
    std::lock_guard lock(fireMutex_);
    destroyed_ = true;
    std::swap(dropped, events_);
  }

  void FinishLoad(bool fail) {
    if (fail) {
      Fire(events_.failedToLoad, "No fill");
      return;
    }
    // Set before the event, so a handler that asks IsLoaded gets true.
    loaded_ = true;
    Fire(events_.loaded);
  }

  void Closed() {
    if (format_ == AdFormat::Rewarded || format_ == AdFormat::RewardedInterstitial)
      Fire(events_.rewarded, "Reward", 1.0);
    Fire(events_.closed);
  }

 private:
  template <class F, class... A>
  void Fire(const F& fn, A&&... args) {
    // The handler is a reference into events_, which Destroy swaps out, so it is tested and called
    // under the lock.
    std::lock_guard lock(fireMutex_);
    if (!destroyed_ && fn) fn(std::forward<A>(args)...);
  }
  std::mutex fireMutex_;
  LocalAdService& service_;
  AdFormat format_;
  std::string unitId_;
  AdEvents events_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> destroyed_{false};
};

LocalAdService::~LocalAdService() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so the worker cannot miss it between its check and its wait. Jobs still
    // queued are dropped.
    stop_ = true;
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void LocalAdService::SetConfig(Config config) {
  std::lock_guard lock(mutex_);
  config_ = config;
}

LocalAdService::Config LocalAdService::config() const {
  std::lock_guard lock(mutex_);
  return config_;
}

std::shared_ptr<Ad> LocalAdService::Load(AdFormat format, const std::string& unitId,
                                         AdEvents events) {
  auto ad = std::make_shared<LocalAd>(*this, format, unitId, std::move(events));
  Config c = config();
  // Failure is decided now, so a later SetConfig does not alter this load. A failure also arrives
  // after the delay.
  bool fail = c.failLoad || unitId.empty();
  Post([ad, fail] { ad->FinishLoad(fail); }, c.loadDelayMs);
  return ad;
}

std::shared_ptr<Ad> LocalAdService::ShownAd() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void LocalAdService::CloseShownAd() {
  std::shared_ptr<Ad> ad;
  {
    std::lock_guard lock(mutex_);
    // Taking the ad out under the lock makes a second close a no-op.
    ad = std::exchange(shown_, nullptr);
  }
  if (!ad) return;
  if (onShownChanged) onShownChanged(nullptr);
  auto local = std::static_pointer_cast<LocalAd>(ad);
  Post([local] { local->Closed(); }, 0);
}

void LocalAdService::Post(std::function<void()> job, int delayMs) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(
      {std::move(job), std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs)});
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  cv_.notify_all();
}

// Runs the earliest due job, not the oldest: an event posted with no delay overtakes a load still
// waiting out its 300 ms. A new post wakes the wait, and the choice is made afresh.
void LocalAdService::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (jobs_.empty()) {
      cv_.wait(lock);
      continue;
    }
    auto next = std::min_element(jobs_.begin(), jobs_.end(),
                                 [](const Job& a, const Job& b) { return a.due < b.due; });
    // Wait on a copy: a job posted meanwhile may move the queue's storage.
    const auto due = next->due;
    if (due > std::chrono::steady_clock::now()) {
      cv_.wait_until(lock, due);
      continue;
    }
    std::function<void()> fn = std::move(next->fn);
    jobs_.erase(next);
    // The job has left the queue but is not done; Flush needs this count to see it.
    ++busy_;
    lock.unlock();
    // Runs unlocked so that a callback can load or show ads, which takes the mutex again.
    fn();
    lock.lock();
    --busy_;
    cv_.notify_all();
  }
}

// Also waits out delayed loads. Calling it from a callback would block forever, as that job itself
// counts as busy.
void LocalAdService::Flush() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return stop_ || (jobs_.empty() && busy_ == 0); });
}

}  // namespace ronda
