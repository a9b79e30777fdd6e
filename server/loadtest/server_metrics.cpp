/*
 * Fetches a metrics page over a plain blocking socket and turns its sample lines into a map from
 * name to value. A failure to connect, send or find the end of the headers gives an empty map, so
 * callers have to treat a missing name as no data.
 */
#include "server/loadtest/server_metrics.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace ronda::loadtest {

std::map<std::string, double> FetchMetrics(const std::string& host, int port) {
  std::map<std::string, double> out;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return out;
  timeval tv{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  // inet_pton takes only a dotted IPv4 address, so a host name gives an empty result.
  if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1 ||
      connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return out;
  }
  // With HTTP/1.0 the server closes the connection after its reply, and the read loop takes that
  // close as the end.
  std::string req = "GET /metrics HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
  if (write(fd, req.data(), req.size()) != ssize_t(req.size())) {
    close(fd);
    return out;
  }
  std::string body;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) body.append(buf, size_t(n));
  close(fd);
  size_t start = body.find("\r\n\r\n");
  if (start == std::string::npos || body.find(" 200 ") == std::string::npos) return out;
  std::istringstream lines(body.substr(start + 4));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    size_t sp = line.find(' ');
    if (sp == std::string::npos) continue;
    out[line.substr(0, sp)] = std::strtod(line.c_str() + sp + 1, nullptr);
  }
  return out;
}

}  // namespace ronda::loadtest
