#pragma once
// The lobby shared by several ronda-server processes through Redis: each
// process writes its listed rooms and player count under its own key (expiring
// unless refreshed) and reads the others'.
#include <memory>
#include <string>

#include "server/room_service.h"

namespace ronda::server {

/// Connects to the Redis at cfg.redis ("host:port" or "unix:/path"); null with
/// `error` set when it cannot.
std::unique_ptr<Directory> MakeRedisDirectory(const ServerConfig& cfg, std::string& error);

}  // namespace ronda::server
