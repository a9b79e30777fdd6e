/*
 * Answers small GET requests on the caller's thread, moving each connection from reading, while
 * its output is empty, to writing. Poll does nothing until Listen has opened the socket; after
 * that each call advances every connection as far as its socket allows. Answer builds the whole
 * response at once, asking the handler for the body.
 */
#include "server/http_endpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace ronda::server {

namespace {
double NowS() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

HttpEndpoint::~HttpEndpoint() {
  for (auto& c : conns_) close(c.fd);
  if (listenFd_ >= 0) close(listenFd_);
}

bool HttpEndpoint::Listen(const std::string& host, uint16_t port, std::string& error) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    error = "http socket failed";
    return false;
  }
  int one = 1;
  // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) {
    error = "bad http host " + host;
    return false;
  }
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(listenFd_, 16) != 0) {
    error = "cannot listen on http port " + std::to_string(port);
    return false;
  }
  // Port 0 lets the kernel choose, so the real number is read back for port().
  socklen_t len = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  return true;
}

void HttpEndpoint::Poll() {
  if (listenFd_ < 0) return;
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    // Past 32 connections, new ones are accepted and closed at once instead of waiting in the
    // backlog.
    if (conns_.size() >= 32) {
      close(fd);
      continue;
    }
    conns_.push_back(Conn{fd, {}, {}, NowS()});
  }
  double now = NowS();
  // The index moves only past kept connections, since erase shifts the next one into place.
  for (size_t i = 0; i < conns_.size();) {
    Conn& c = conns_[i];
    bool done = false;
    if (c.out.empty()) {
      char buf[1024];
      ssize_t n = read(c.fd, buf, sizeof buf);
      if (n > 0) {
        c.in.append(buf, size_t(n));
        // A blank line ends the request; an oversized one is answered without waiting for it.
        if (c.in.find("\r\n\r\n") != std::string::npos || c.in.find("\n\n") != std::string::npos ||
            c.in.size() > 4096)
          Answer(c);
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        done = true;
      }
    }
    // A response built just above is tried in the same pass; what the socket does not take waits
    // for the next Poll.
    if (!c.out.empty()) {
      ssize_t n = write(c.fd, c.out.data(), c.out.size());
      if (n > 0) c.out.erase(0, size_t(n));
      if (c.out.empty() || (n < 0 && errno != EAGAIN)) done = true;
    }
    // Five seconds from accept, covering both reading and writing.
    if (now - c.since > 5) done = true;
    if (done) {
      close(c.fd);
      conns_.erase(conns_.begin() + long(i));
    } else {
      ++i;
    }
  }
}

void HttpEndpoint::Answer(Conn& c) {
  std::string status = "200 OK", body, type = "text/plain";
  if (c.in.size() > 4096) {
    status = "413 Payload Too Large";
  } else if (c.in.rfind("GET ", 0) != 0) {
    status = "405 Method Not Allowed";
  } else {
    // "GET /health?x=1 HTTP/1.1" gives "/health?x=1", then "/health" once the query is cut.
    size_t sp = c.in.find(' ', 4);
    std::string path = c.in.substr(4, sp == std::string::npos ? std::string::npos : sp - 4);
    size_t q = path.find('?');
    if (q != std::string::npos) path.resize(q);
    if (!handler_ || !handler_(path, body, type)) {
      status = "404 Not Found";
      body = "not found\n";
    }
  }
  c.out = "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
          body;
}

}  // namespace ronda::server
