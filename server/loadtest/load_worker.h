#pragma once
// One load-test thread: an ENet host carrying a share of the simulated
// clients. Each client says hello, joins (or creates) its room, creates its
// vehicle and then streams a vehicle state at the set rate, with a remote
// call whenever its lights or siren change. Streams carry the send time in
// their first 8 bytes, so the receiver measures the relay latency itself.
//
// Threading: Run() on the worker's own thread; the atomics are read by the
// main thread for progress; the histogram is read only after Run() returns.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "server/loadtest/latency_histogram.h"

namespace ronda::loadtest {

struct LoadOptions {
  std::string host = "127.0.0.1";
  int port = 5056;
  int clients = 30;
  int roomSize = 6;
  double rate = 20;          // stream messages per client per second
  int payload = 96;          // bytes of vehicle state (at least 16)
  double changeSeconds = 3;  // mean time between light or siren changes
  std::string appId = "ronda";
  std::string version = "1.0";
  bool spin = false;          // poll without napping (a busy core per thread)
  int pollMicros = 200;       // nap between polls when nothing arrived
  double connectRate = 2000;  // new connections per second over all threads
};

/// Shared between the workers and the main thread.
struct LoadControl {
  std::atomic<bool> measuring{false};
  std::atomic<bool> stop{false};
};

struct WorkerCounters {
  std::atomic<int> inRoom{0};
  std::atomic<uint64_t> streamsSent{0}, streamsReceived{0};  // in the measured window
  std::atomic<uint64_t> callsSent{0}, callsReceived{0};
  std::atomic<uint64_t> errors{0};
  std::atomic<int64_t> windowMaxNs{0};  // highest latency since the main thread last took it
};

class LoadWorker {
 public:
  /// Carries clients `first` .. `first + count - 1` of the whole run.
  /// `threads`: how many workers share the connection rate.
  LoadWorker(const LoadOptions& opt, LoadControl& control, int first, int count, int threads);
  void Run();
  WorkerCounters& counters() { return counters_; }
  const LatencyHistogram& histogram() const { return histogram_; }
  /// Why errors were counted (the first few), for the report.
  const std::vector<std::string>& errorNotes() const { return notes_; }

 private:
  struct Client;
  void OnReceive(Client& c, const uint8_t* data, size_t size, int64_t now);
  void Error(const std::string& why);

  LoadOptions opt_;
  LoadControl& control_;
  int first_, count_, threads_;
  WorkerCounters counters_;
  LatencyHistogram histogram_;
  std::vector<std::string> notes_;
};

}  // namespace ronda::loadtest
