#pragma once
// The advertising service the ads manager talks to, and a local stand-in for
// it. Its events may come from any thread; whoever subscribes must only hand
// them over (set flags) and act on the main loop.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ronda {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial };

/// Event handlers of one ad; any of them may be empty.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opened;                                  // presented
  std::function<void(const std::string& message)> failedToShow;  // failed to present
  std::function<void()> closed;                                  // dismissed
  std::function<void(const std::string& type, double amount)> rewarded;
  std::function<void()> paid;
  std::function<void()> leavingApplication;
};

/// One ad object of the service.
class Ad {
 public:
  virtual ~Ad() = default;
  virtual AdFormat format() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual bool IsLoaded() const = 0;
  /// Shows the ad full screen (a banner: on its strip); events follow.
  virtual void Show() = 0;
  /// Drops the ad; no events after this returns.
  virtual void Destroy() = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize() = 0;
  /// Starts loading; `events.loaded` or `events.failedToLoad` follows.
  virtual std::shared_ptr<Ad> Load(AdFormat format, const std::string& unitId, AdEvents events) = 0;
};

/// A service that serves its own house ads: a load completes after a short
/// delay on a worker thread; shown ads stay open until CloseShownAd() (the
/// full-screen panel's close button); rewarded formats pay on close.
class LocalAdService : public AdService {
 public:
  struct Config {
    int loadDelayMs = 300;
    bool failLoad = false;     // every load fails ("No fill")
    bool failPresent = false;  // every show fails to present
  };
  LocalAdService() = default;
  explicit LocalAdService(Config config) : config_(config) {}
  ~LocalAdService() override;

  void Initialize() override { initialized_ = true; }
  std::shared_ptr<Ad> Load(AdFormat format, const std::string& unitId, AdEvents events) override;

  void SetConfig(Config config);
  Config config() const;
  bool initialized() const { return initialized_; }

  /// The ad on screen now, or none (main thread).
  std::shared_ptr<Ad> ShownAd() const;
  /// The player closes the shown ad: dismissed (and, for rewarded formats,
  /// rewarded first) arrive from the worker thread.
  void CloseShownAd();
  /// Called on the main thread whenever an ad opens or closes (the panel).
  std::function<void(Ad* shown)> onShownChanged;

  /// Blocks until every event queued so far has been delivered (tests).
  void Flush();

 private:
  class LocalAd;
  friend class LocalAd;
  void Post(std::function<void()> job, int delayMs);
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  struct Job {
    std::function<void()> fn;
    std::chrono::steady_clock::time_point due;
  };
  std::vector<Job> jobs_;
  int busy_ = 0;
  bool stop_ = false;
  std::thread worker_;
  Config config_;
  std::atomic<bool> initialized_{false};
  std::shared_ptr<Ad> shown_;
};

}  // namespace ronda
