#pragma once
// Reads the room service's metrics endpoint (Prometheus text over HTTP).
#include <map>
#include <string>

namespace ronda::loadtest {

/// GET http://host:port/metrics; the samples by name, empty when unreachable.
std::map<std::string, double> FetchMetrics(const std::string& host, int port);

}  // namespace ronda::loadtest
