#pragma once
// Relay latencies of one load-test worker: fixed 10 µs buckets up to one
// second (slower ones share the last bucket), the exact maximum on the side.
// Merged by the main thread after the workers stop; not thread-safe itself.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ronda::loadtest {

class LatencyHistogram {
 public:
  static constexpr int64_t kBucketNs = 10'000;
  static constexpr size_t kBuckets = 100'000;

  LatencyHistogram() : counts_(kBuckets, 0) {}

  void Add(int64_t ns) {
    if (ns < 0) ns = 0;
    size_t b = std::min(size_t(ns / kBucketNs), kBuckets - 1);
    ++counts_[b];
    ++total_;
    maxNs_ = std::max(maxNs_, ns);
  }
  void Merge(const LatencyHistogram& o) {
    for (size_t i = 0; i < kBuckets; ++i) counts_[i] += o.counts_[i];
    total_ += o.total_;
    maxNs_ = std::max(maxNs_, o.maxNs_);
  }
  uint64_t total() const { return total_; }
  double MaxMs() const { return double(maxNs_) / 1e6; }
  /// The upper edge of the bucket holding quantile `q` (0..1), in milliseconds.
  double QuantileMs(double q) const {
    if (total_ == 0) return 0;
    uint64_t want = uint64_t(q * double(total_ - 1)) + 1, seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
      seen += counts_[i];
      if (seen >= want) return std::min(double((i + 1) * kBucketNs), double(maxNs_)) / 1e6;
    }
    return MaxMs();
  }

 private:
  std::vector<uint64_t> counts_;
  uint64_t total_ = 0;
  int64_t maxNs_ = 0;
};

}  // namespace ronda::loadtest
