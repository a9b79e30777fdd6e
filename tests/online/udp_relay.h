#pragma once
// A UDP relay on loopback between game clients and a ronda-server, standing in
// for a bad network: it can hold every packet back by a delay, lose a share of
// them, or swallow everything for a while (a dropped link). Each client address
// gets its own upstream socket, so a client that reconnects from a new port is
// relayed too. Runs on its own thread; the setters may be called at any time.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ronda::testing {

class UdpRelay {
 public:
  /// Listens on a free loopback port and forwards to 127.0.0.1:`serverPort`.
  explicit UdpRelay(int serverPort, uint32_t seed = 1);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  int port() const { return port_; }
  bool running() const { return port_ > 0; }
  /// While on, every packet either way is dropped.
  void SetBlackout(bool on) { blackout_ = on; }
  /// One-way delay in seconds and the share (0..1) of packets lost, either way.
  void SetImpairment(double delaySeconds, double loss);

  int64_t forwarded() const { return forwarded_; }
  int64_t dropped() const { return dropped_; }

 private:
  void Run();
  int listen_ = -1;
  int port_ = 0, serverPort_ = 0;
  uint32_t seed_;
  std::atomic<bool> stop_{false}, blackout_{false};
  std::atomic<double> delay_{0}, loss_{0};
  std::atomic<int64_t> forwarded_{0}, dropped_{0};
  std::thread thread_;
};

}  // namespace ronda::testing
