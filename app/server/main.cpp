// ronda-server: the game's room service. With no arguments it serves on
// loopback with the defaults; see server/ronda-server.conf for every setting.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "server/server_host.h"

namespace {
// Lets OnSignal, which receives nothing but the signal number, find the running host. main sets it
// once Start has succeeded and clears it when Run returns, before the host is destroyed.
ronda::server::ServerHost* g_host = nullptr;
void OnSignal(int) {
  if (g_host) g_host->Stop();
}
}  // namespace

int main(int argc, char** argv) {
  using namespace ronda::server;
  CLI::App app{"ronda-server: lobby, rooms, relay and chat for Ronda"};
  std::string configFile, host, redis, serverId, publicHost;
  // Negative means "not given", so an explicit 0, such as --http-port 0, still overrides the
  // config file. Empty strings do the same for the text options.
  int port = -1, httpPort = -1, devmode = -1;
  double metrics = -1, grace = -1;
  app.add_option("--config", configFile, "settings file (key = value lines)");
  app.add_option("--port", port, "UDP port of the game service")->check(CLI::Range(0, 65535));
  app.add_option("--host", host, "address to listen on (default 127.0.0.1)");
  app.add_option("--http-port", httpPort, "port of the HTTP endpoint (0 = off)")
      ->check(CLI::Range(0, 65535));
  app.add_option("--redis", redis, "share the lobby through Redis at HOST:PORT or unix:PATH");
  app.add_option("--server-id", serverId, "name of this process in the shared lobby");
  app.add_option("--public-host", publicHost, "address other processes send clients to");
  app.add_option("--devmode", devmode, "body of the developer switch file");
  app.add_option("--metrics-seconds", metrics, "seconds between metrics lines (0 = off)");
  app.add_option("--grace-seconds", grace, "how long a dropped client keeps its room place");
  std::vector<std::string> settings;
  app.add_option("--set", settings, "any setting of the config file, as KEY=VALUE (repeatable)");
  // On a parse error or --help this macro returns from main with CLI11's own exit code.
  CLI11_PARSE(app, argc, argv);

  // Settings are applied in layers, later ones winning: the defaults, the config file, the --set
  // pairs in order, then the dedicated options. A port given by both --set and --port therefore
  // ends up as the --port value.
  ServerConfig cfg;
  std::string error;
  if (!configFile.empty() && !LoadConfigFile(configFile, cfg, error)) {
    std::fprintf(stderr, "ronda-server: %s\n", error.c_str());
    return 2;
  }
  for (const std::string& kv : settings) {
    // Splits at the first '=', so the value may hold more of them: A=b=c gives key A and value
    // b=c.
    size_t eq = kv.find('=');
    if (eq == std::string::npos || !ApplySetting(kv.substr(0, eq), kv.substr(eq + 1), cfg, error)) {
      std::fprintf(stderr, "ronda-server: --set %s: %s\n", kv.c_str(),
                   eq == std::string::npos ? "expected KEY=VALUE" : error.c_str());
      return 2;
    }
  }
  // The Range check on the option caps it at 65535, so the 16-bit cast keeps the value.
  if (port >= 0) cfg.port = uint16_t(port);
  if (!host.empty()) cfg.host = host;
  if (httpPort >= 0) cfg.httpPort = uint16_t(httpPort);
  if (!redis.empty()) cfg.redis = redis;
  if (!serverId.empty()) cfg.serverId = serverId;
  if (!publicHost.empty()) cfg.publicHost = publicHost;
  if (devmode >= 0) cfg.devmode = devmode;
  if (metrics >= 0) cfg.metricsSeconds = metrics;
  if (grace >= 0) cfg.graceSeconds = grace;

  ServerHost server(cfg);
  if (!server.Start(error)) {
    std::fprintf(stderr, "ronda-server: %s\n", error.c_str());
    return 1;
  }
  // Assigned before the handlers are installed, so the first signal they catch already has a host
  // to stop.
  g_host = &server;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  server.Run();
  // The handlers stay installed, so a signal arriving after this finds null and does nothing.
  g_host = nullptr;
  return 0;
}
