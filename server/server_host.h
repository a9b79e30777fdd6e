#pragma once
// The service loop of one ronda-server process: an ENet host (channel 0
// reliable, channel 1 unreliable sequenced) feeding the RoomService, the small
// HTTP endpoint, the optional Redis directory and the metrics line.
#include <atomic>
#include <memory>
#include <string>

#include "server/server_config.h"

namespace ronda::server {

class ServerHost {
 public:
  explicit ServerHost(ServerConfig cfg);
  ~ServerHost();
  /// Binds the ports; false with `error` when it cannot.
  bool Start(std::string& error);
  /// Runs until Stop() (safe from a signal handler) and then shuts down cleanly.
  void Run();
  void Stop() { stop_ = true; }
  uint16_t port() const;
  uint16_t httpPort() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::atomic<bool> stop_{false};
};

}  // namespace ronda::server
