/*
 * Turns "key = value" text into fields of a ServerConfig. LoadConfigFile cleans and splits each
 * line and hands the pair to ApplySetting, which picks the field by key, parses the value and
 * checks its range. Settings land directly in the caller's struct, so keys that are not mentioned
 * keep their defaults and a repeated key takes its last value. Loading stops at the first bad
 * line, with the settings before it already applied.
 */
#include "server/server_config.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace ronda::server {

namespace {
// Carriage return counts as blank, so files with CRLF line ends parse the same. Text of blanks
// alone gives an empty string.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
// Empty items are dropped: "a, ,b" gives a and b, and an empty value gives an empty list, which
// replaces the default one.
std::vector<std::string> List(const std::string& v) {
  std::vector<std::string> out;
  std::stringstream ss(v);
  std::string item;
  while (std::getline(ss, item, ',')) {
    item = Trim(item);
    if (!item.empty()) out.push_back(item);
  }
  return out;
}
template <class T>
bool Num(const std::string& v, T& out) {
  const char* b = v.data();
  const char* e = v.data() + v.size();
  auto r = std::from_chars(b, e, out);
  // The whole text must be consumed, so "10s" and an empty value are both refused, as is a number
  // too large for T.
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

bool ApplySetting(const std::string& key, const std::string& value, ServerConfig& c,
                  std::string& error) {
  bool ok = true;
  int i = 0;
  double d = 0;
  // Parsing into a wider int first lets 70000 be refused instead of wrapping to 4464. Zero passes,
  // which http_port needs to switch the endpoint off.
  auto u16 = [&](uint16_t& out) {
    ok = Num(value, i) && i >= 0 && i <= 65535;
    if (ok) out = uint16_t(i);
  };
  // Goes through an int as well, so the accepted range is 1 to 2147483647.
  auto u32 = [&](uint32_t& out) {
    ok = Num(value, i) && i > 0;
    if (ok) out = uint32_t(i);
  };
  auto pos = [&](double& out) {
    ok = Num(value, d) && d >= 0;
    if (ok) out = d;
  };
  if (key == "host")
    c.host = value;
  else if (key == "port")
    u16(c.port);
  else if (key == "app_id")
    c.appId = value;
  else if (key == "versions")
    c.versions = List(value);
  else if (key == "max_clients") {
    ok = Num(value, c.maxClients) && c.maxClients > 0;
  } else if (key == "max_rooms") {
    ok = Num(value, c.maxRooms) && c.maxRooms > 0;
  } else if (key == "grace_seconds")
    pos(c.graceSeconds);
  else if (key == "max_frame_bytes")
    u32(c.maxFrameBytes);
  else if (key == "max_livery_frame_bytes")
    u32(c.maxLiveryFrameBytes);
  else if (key == "max_arg_bytes")
    u32(c.maxArgBytes);
  else if (key == "livery_rpcs")
    c.liveryRpcs = List(value);
  else if (key == "master_rpcs")
    c.masterRpcs = List(value);
  else if (key == "messages_per_second")
    pos(c.messagesPerSecond);
  else if (key == "message_burst")
    pos(c.messageBurst);
  else if (key == "bytes_per_second")
    pos(c.bytesPerSecond);
  else if (key == "byte_burst")
    pos(c.byteBurst);
  else if (key == "rate_strikes") {
    ok = Num(value, c.rateStrikes) && c.rateStrikes > 0;
  } else if (key == "strike_window_seconds") {
    pos(c.strikeWindowSeconds);
    ok = ok && c.strikeWindowSeconds > 0;
  } else if (key == "lobby_push_seconds")
    pos(c.lobbyPushSeconds);
  else if (key == "gather_seconds") {
    pos(c.gatherSeconds);
    ok = ok && c.gatherSeconds <= 0.1;
  } else if (key == "gather_above_cpu_pct") {
    pos(c.gatherAboveCpuPct);
    ok = ok && c.gatherAboveCpuPct <= 100;
  } else if (key == "socket_buffer_bytes") {
    ok = Num(value, c.socketBufferBytes) && c.socketBufferBytes > 0;
  } else if (key == "metrics_seconds")
    pos(c.metricsSeconds);
  else if (key == "http_host")
    c.httpHost = value;
  else if (key == "http_port")
    u16(c.httpPort);
  else if (key == "devmode") {
    ok = Num(value, c.devmode);
  } else if (key == "redis")
    c.redis = value;
  else if (key == "public_host")
    c.publicHost = value;
  else if (key == "server_id")
    c.serverId = value;
  else {
    error = "unknown setting '" + key + "'";
    return false;
  }
  // Text and list keys leave ok true, so only numeric settings can fail here.
  if (!ok) error = "bad value for '" + key + "': '" + value + "'";
  return ok;
}

bool LoadConfigFile(const std::string& path, ServerConfig& cfg, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in the file.
    ++n;
    size_t hash = line.find('#');
    // The cut is made at the first # wherever it stands, so a value cannot contain one.
    if (hash != std::string::npos) line.resize(hash);
    line = Trim(line);
    if (line.empty()) continue;
    // Splits at the first =, so later ones stay part of the value.
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = path + ":" + std::to_string(n) + ": expected key = value";
      return false;
    }
    std::string err;
    if (!ApplySetting(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), cfg, err)) {
      error = path;
      error.append(":").append(std::to_string(n)).append(": ").append(err);
      return false;
    }
  }
  return true;
}

}  // namespace ronda::server
