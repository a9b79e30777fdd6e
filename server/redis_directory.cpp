/*
 * Shares room lists between servers through Redis: each server stores one expiring entry with its
 * address, player count and rooms, and a set names the servers to look up. Publish writes this
 * server's entry, while RemoteRooms reads those of the others and refreshes the remote player
 * count that TotalPlayers adds. Calls block, and a failed command is skipped without an error, so
 * callers then see fewer rooms or none.
 */
#include <hiredis/hiredis.h>

#include "server/directory_factory.h"

namespace ronda::server {

namespace {
constexpr const char* kServers = "ronda:servers";
constexpr int kExpirySeconds = 5;

class RedisDirectory : public Directory {
 public:
  RedisDirectory(redisContext* c, const ServerConfig& cfg) : c_(c), cfg_(cfg) {}
  ~RedisDirectory() override {
    // Removing the entry and the id lets other servers drop these rooms at their next read instead
    // of after the expiry. The context is owned here and freed last.
    if (c_) {
      redisReply* r =
          static_cast<redisReply*>(redisCommand(c_, "DEL ronda:srv:%s", cfg_.serverId.c_str()));
      if (r) freeReplyObject(r);
      r = static_cast<redisReply*>(redisCommand(c_, "SREM %s %s", kServers, cfg_.serverId.c_str()));
      if (r) freeReplyObject(r);
      redisFree(c_);
    }
  }

  void Publish(const std::vector<wire::RoomListEntry>& rooms, int players) override {
    wire::Writer w;
    w.Str(cfg_.publicHost);
    w.I32(cfg_.port);
    w.I32(players);
    wire::EncodeFields enc{w};
    auto copy = rooms;
    enc(copy);
    // Repeated on each publish because a server that finds the entry expired removes the id from
    // the set; this puts it back.
    Command("SADD %s %s", kServers, cfg_.serverId.c_str());
    redisReply* r = static_cast<redisReply*>(redisCommand(c_, "SET ronda:srv:%s %b EX %d",
                                                          cfg_.serverId.c_str(), w.bytes().data(),
                                                          w.size(), kExpirySeconds));
    if (r) freeReplyObject(r);
  }

  std::vector<DirectoryRoom> RemoteRooms() override {
    std::vector<DirectoryRoom> out;
    remotePlayers_ = 0;
    redisReply* ids = static_cast<redisReply*>(redisCommand(c_, "SMEMBERS %s", kServers));
    if (!ids) return out;
    if (ids->type == REDIS_REPLY_ARRAY) {
      for (size_t i = 0; i < ids->elements; ++i) {
        std::string id(ids->element[i]->str, ids->element[i]->len);
        if (id == cfg_.serverId) continue;
        redisReply* v = static_cast<redisReply*>(redisCommand(c_, "GET ronda:srv:%s", id.c_str()));
        if (!v) continue;
        if (v->type != REDIS_REPLY_STRING) {
          Command("SREM %s %s", kServers, id.c_str());  // expired
        } else {
          wire::Reader rd(reinterpret_cast<const uint8_t*>(v->str), v->len);
          std::string host = rd.Str();
          int port = rd.I32();
          int players = rd.I32();
          std::vector<wire::RoomListEntry> rooms;
          wire::DecodeFields dec{rd};
          dec(rooms);
          // Checked after all fields are read, so a truncated entry adds neither rooms nor
          // players.
          if (rd.ok()) {
            remotePlayers_ += players;
            for (auto& e : rooms) out.push_back(DirectoryRoom{e, id, host, port});
          }
        }
        freeReplyObject(v);
      }
    }
    freeReplyObject(ids);
    return out;
  }

  int TotalPlayers(int localPlayers) override { return localPlayers + remotePlayers_; }

 private:
  template <class... A>
  void Command(const char* fmt, A... args) {
    redisReply* r = static_cast<redisReply*>(redisCommand(c_, fmt, args...));
    if (r) freeReplyObject(r);
  }
  redisContext* c_;
  ServerConfig cfg_;
  int remotePlayers_ = 0;
};
}  // namespace

std::unique_ptr<Directory> MakeRedisDirectory(const ServerConfig& cfg, std::string& error) {
  // Half a second, for connecting and then for each command, limits how long an unresponsive Redis
  // can hold up the calling thread.
  timeval tv{0, 500000};
  redisContext* c = nullptr;
  if (cfg.redis.rfind("unix:", 0) == 0) {
    c = redisConnectUnixWithTimeout(cfg.redis.substr(5).c_str(), tv);
  } else {
    size_t colon = cfg.redis.rfind(':');
    std::string host = colon == std::string::npos ? cfg.redis : cfg.redis.substr(0, colon);
    // Without a colon the whole text is the host and Redis's standard port is used.
    int port = colon == std::string::npos ? 6379 : std::atoi(cfg.redis.c_str() + colon + 1);
    c = redisConnectWithTimeout(host.c_str(), port, tv);
  }
  if (!c || c->err) {
    error = "cannot reach redis at " + cfg.redis + (c ? std::string(": ") + c->errstr : "");
    if (c) redisFree(c);
    return nullptr;
  }
  redisSetTimeout(c, tv);
  return std::make_unique<RedisDirectory>(c, cfg);
}

}  // namespace ronda::server
