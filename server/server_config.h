#pragma once
// Settings of one room-service process. Read from a config file of
// "key = value" lines (# starts a comment) and overridden by the command line.
#include <cstdint>
#include <string>
#include <vector>

namespace ronda::server {

struct ServerConfig {
  std::string host = "127.0.0.1";  // address to listen on; loopback unless configured
  uint16_t port = 5056;
  std::string appId = "ronda";
  /// Client versions accepted; empty accepts any.
  std::vector<std::string> versions;
  int maxClients = 4000;
  int maxRooms = 1000;
  /// A dropped client keeps its place in its room this long (seconds).
  double graceSeconds = 10;

  // limits
  uint32_t maxFrameBytes = 16 * 1024;          // one message
  uint32_t maxLiveryFrameBytes = 1024 * 1024;  // a message carrying a livery picture
  uint32_t maxArgBytes = 8 * 1024;             // one remote-call argument or property
  std::vector<std::string> liveryRpcs = {"RPC_SendCustomVehicleSkin"};
  double messagesPerSecond = 1500, messageBurst = 3000;
  double bytesPerSecond = 1024 * 1024, byteBurst = 4 * 1024 * 1024;
  /// A client that goes over its rate this many times within the strike window
  /// is disconnected.
  int rateStrikes = 2000;
  double strikeWindowSeconds = 10;

  /// Remote calls only the room's master may send (the match's start, kick and
  /// end, and the hour and rain every player's city follows).
  std::vector<std::string> masterRpcs = {"KickPlayer",
                                         "RCP_LoadingScene",
                                         "RPC_StartCountdownTimer",
                                         "RPC_ChaseGameIsEnd",
                                         "CorrectedTimeAndPosition",
                                         "ChangeNetworkedStartHour",
                                         "RPC_ChangeNetworkedRainSystem",
                                         "RPC_ChangeNetworkedRainTime"};

  double lobbyPushSeconds = 0.1;  // room-list changes are gathered this long
  /// Incoming traffic is gathered this long before one pass relays it, so a
  /// receiver gets several states in one datagram (0 = relay as it comes).
  double gatherSeconds = 0.001;
  /// Gathering starts once the process used more than this share of its core
  /// over a second, and stops again below 50 % of it (0 = always gather).
  /// A lightly loaded service relays as traffic comes: its naps would only
  /// add latency there.
  double gatherAboveCpuPct = 85;
  /// Kernel buffer of the service's socket, each way. Bursts beyond it are
  /// lost; much more only queues stale states when the core falls behind.
  int socketBufferBytes = 1 << 20;
  double metricsSeconds = 10;  // one metrics line per interval in the log (0 = off)

  // the small HTTP endpoint: developer switch, health, metrics (port 0 = off)
  std::string httpHost = "127.0.0.1";
  uint16_t httpPort = 0;
  int devmode = 0;  // body of project/brimora/devmode.txt

  // scale-out: empty = this process alone
  std::string redis;       // "host:port" or "unix:/path/to/socket"
  std::string publicHost;  // address other processes send clients to (default: host)
  std::string serverId;    // unique per process (default host:port)
};

/// Reads a config file into `cfg`; false with `error` set on an unreadable file
/// or an unknown key or a bad value.
bool LoadConfigFile(const std::string& path, ServerConfig& cfg, std::string& error);
/// Applies one "key = value" setting.
bool ApplySetting(const std::string& key, const std::string& value, ServerConfig& cfg,
                  std::string& error);

}  // namespace ronda::server
