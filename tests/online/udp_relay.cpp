/*
 * Runs a background thread that stands between UDP clients and a server on loopback and drops or
 * delays datagrams on the way. The constructor binds the listening socket and starts the loop,
 * which reads the sockets, passes each datagram through the loss and delay step and sends queued
 * ones when they fall due. Settings and counters cross threads as atomics, while the address maps
 * and the queue live inside the loop and need no lock. The destructor raises the stop flag and
 * joins the thread before it closes the listening socket the loop polls.
 */
#include "tests/online/udp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <map>
#include <random>
#include <vector>

namespace ronda::testing {

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(port));
  return a;
}

struct Packet {
  double due;
  int fd;  // the socket it leaves from
  sockaddr_in to;
  std::vector<uint8_t> bytes;
};

}  // namespace

UdpRelay::UdpRelay(int serverPort, uint32_t seed) : serverPort_(serverPort), seed_(seed) {
  listen_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  // Port 0 asks the system for a free port and getsockname reads back its choice. On failure port_
  // stays 0, so running() is false and no thread starts.
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return;
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_ >= 0) close(listen_);
}

void UdpRelay::SetImpairment(double delaySeconds, double loss) {
  delay_ = delaySeconds;
  loss_ = loss;
}

void UdpRelay::Run() {
  std::mt19937 rng(seed_);
  std::uniform_real_distribution<double> chance(0, 1);
  // client address (ip:port as one number) -> its upstream socket, and back
  std::map<uint64_t, int> upstream;
  std::map<int, sockaddr_in> client;
  std::deque<Packet> queue;  // in order of arrival; the delay is the same for all
  sockaddr_in server = Loopback(serverPort_);
  std::vector<uint8_t> buf(65536);

  auto pass = [&](int fd, const sockaddr_in& to, const uint8_t* p, size_t n) {
    // The draw lies in [0, 1), so a loss of 0 drops nothing and a loss of 1 drops everything.
    if (blackout_ || chance(rng) < loss_) {
      ++dropped_;
      return;
    }
    queue.push_back({Now() + delay_, fd, to, std::vector<uint8_t>(p, p + n)});
  };

  while (!stop_) {
    std::vector<pollfd> fds = {{listen_, POLLIN, 0}};
    for (auto& [fd, addr] : client) fds.push_back({fd, POLLIN, 0});
    int wait = 5;
    // A front packet due in 2.7 ms gives a wait of 2, an overdue one 0; the cap of 5 ms keeps
    // stop_ checked often.
    if (!queue.empty()) wait = std::max(0, std::min(wait, int((queue.front().due - Now()) * 1000)));
    poll(fds.data(), fds.size(), wait);
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n =
          recvfrom(p.fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      if (p.fd == listen_) {
        uint64_t key = (uint64_t(from.sin_addr.s_addr) << 16) | from.sin_port;
        auto it = upstream.find(key);
        if (it == upstream.end()) {
          int up = socket(AF_INET, SOCK_DGRAM, 0);
          sockaddr_in any = Loopback(0);
          if (up < 0 || bind(up, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) continue;
          it = upstream.emplace(key, up).first;
          client[up] = from;
        }
        pass(it->second, server, buf.data(), size_t(n));
      } else {
        // Replies leave from the listening socket, so the client sees them come from the address
        // it sent to.
        pass(listen_, client[p.fd], buf.data(), size_t(n));
      }
    }
    double now = Now();
    while (!queue.empty() && queue.front().due <= now) {
      Packet& q = queue.front();
      sendto(q.fd, q.bytes.data(), q.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&q.to),
             sizeof q.to);
      ++forwarded_;
      queue.pop_front();
    }
  }
  for (auto& [fd, addr] : client) close(fd);
}

}  // namespace ronda::testing
