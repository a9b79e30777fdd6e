#pragma once
// A tiny HTTP/1.0 responder on its own port for the developer switch
// ("/project/brimora/devmode.txt"), health ("/health") and Prometheus metrics
// ("/metrics"). Non-blocking; polled from the service loop. GET only, one
// request per connection, requests over 4 KiB refused.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ronda::server {

class HttpEndpoint {
 public:
  /// Body and content type for a path; false for 404.
  using Handler =
      std::function<bool(const std::string& path, std::string& body, std::string& type)>;
  ~HttpEndpoint();
  bool Listen(const std::string& host, uint16_t port, std::string& error);
  void SetHandler(Handler h) { handler_ = std::move(h); }
  /// Accepts, reads and answers whatever is ready; never blocks.
  void Poll();
  uint16_t port() const { return port_; }

 private:
  struct Conn {
    int fd;
    std::string in, out;
    double since;
  };
  void Answer(Conn& c);
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::vector<Conn> conns_;
  Handler handler_;
};

}  // namespace ronda::server
