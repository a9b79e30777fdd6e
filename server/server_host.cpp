#include "server/server_host.h"

#include <enet/enet.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <unordered_map>

#include "server/directory_factory.h"
#include "server/http_endpoint.h"
#include "server/room_service.h"

namespace ronda::server {

namespace {
// ENet service calls one pass may make to drain a burst before it relays
constexpr int kMaxReadsPerPass = 64;
double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }
// user and kernel time of the whole process
void CpuSplit(double& user, double& system) {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  user = Seconds(u.ru_utime);
  system = Seconds(u.ru_stime);
}
double CpuSeconds() {
  double user, system;
  CpuSplit(user, system);
  return user + system;
}
long RssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  FILE* f = fopen("/proc/self/statm", "r");
  long pages = 0, rss = 0;
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
    fclose(f);
  }
  return rss * 4;
}
void LogLine(const std::string& s) {
  char ts[32];
  std::time_t t = std::time(nullptr);
  std::strftime(ts, sizeof ts, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
  std::fprintf(stderr, "%s ronda-server: %s\n", ts, s.c_str());
  std::fflush(stderr);
}
}  // namespace

struct ServerHost::Impl : Transport {
  ServerConfig cfg;
  ENetHost* host = nullptr;
  std::unordered_map<PeerId, ENetPeer*> peers;
  PeerId nextPeer = 1;
  double start = SteadyNow();
  std::unique_ptr<RoomService> service;
  std::unique_ptr<Directory> directory;
  HttpEndpoint http;
  bool httpOn = false;
  // cpu usage over the last metrics window
  double cpuAt = 0, cpuWall = 0, cpuPct = 0;
  double nextMetrics = 0;
  ServiceCounters lastCounters;

  // While a burst is drained, what the service sends is held here and given
  // to ENet once the socket is dry. ENet sends whatever is queued at the start
  // of every service call, so handing it over at once would split the states
  // a receiver gets in one pass over many datagrams. Held sends name the peer
  // by id: a slot freed in the meantime may already carry another client.
  struct Held {
    ENetPacket* packet;
    PeerId peer;
    uint8_t channel;
  };
  std::vector<Held> held;
  std::vector<ENetPacket*> heldPackets;
  bool holding = false;
  bool gathering = false;  // passes gather traffic (the core is busy)

  static ENetPacket* MakePacket(uint8_t channel, const wire::Bytes& packet) {
    enet_uint32 flags = channel == wire::kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    return enet_packet_create(packet.data(), packet.size(), flags);
  }
  void Deliver(PeerId peer, uint8_t channel, ENetPacket* p) {
    auto it = peers.find(peer);
    if (it != peers.end()) enet_peer_send(it->second, channel, p);
  }
  void Release() {
    for (const Held& h : held) Deliver(h.peer, h.channel, h.packet);
    // ENet counts references; a packet no live peer took is ours to free
    for (ENetPacket* p : heldPackets)
      if (p->referenceCount == 0) enet_packet_destroy(p);
    held.clear();
    heldPackets.clear();
  }

  void Send(PeerId peer, uint8_t channel, const wire::Bytes& packet) override {
    SendMany(&peer, 1, channel, packet);
  }
  void SendMany(const PeerId* ids, size_t count, uint8_t channel,
                const wire::Bytes& packet) override {
    // one copy of the packet serves the whole room
    ENetPacket* p = MakePacket(channel, packet);
    if (!p) return;
    if (holding) {
      for (size_t i = 0; i < count; ++i) held.push_back({p, ids[i], channel});
      heldPackets.push_back(p);
      return;
    }
    for (size_t i = 0; i < count; ++i) Deliver(ids[i], channel, p);
    if (p->referenceCount == 0) enet_packet_destroy(p);
  }
  void Disconnect(PeerId peer) override {
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    // what was sent to it before goes first
    Release();
    enet_peer_disconnect_later(it->second, 0);
    it->second->data = nullptr;
    peers.erase(it);
  }

  void Handle(ENetEvent& ev) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = nextPeer++;
        ev.peer->data = reinterpret_cast<void*>(uintptr_t(id));
        peers[id] = ev.peer;
        enet_peer_timeout(ev.peer, 0, 3000, 6000);
        service->OnConnect(id);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        if (ev.peer->data) {
          PeerId id = PeerId(reinterpret_cast<uintptr_t>(ev.peer->data));
          service->OnPacket(id, ev.channelID, ev.packet->data, ev.packet->dataLength);
        }
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        if (ev.peer->data) {
          PeerId id = PeerId(reinterpret_cast<uintptr_t>(ev.peer->data));
          peers.erase(id);
          ev.peer->data = nullptr;
          // data 1 = the client said goodbye; 0 = the link timed out
          service->OnDisconnect(id, ev.data == 1);
        }
        break;
      }
      default:
        break;
    }
  }

  bool SocketHasData() {
    enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
    return enet_socket_wait(host->socket, &wait, 0) == 0 && (wait & ENET_SOCKET_WAIT_RECEIVE);
  }

  void UpdateCpu() {
    double now = SteadyNow(), cpu = CpuSeconds();
    if (cpuWall > 0 && now > cpuWall) cpuPct = 100.0 * (cpu - cpuAt) / (now - cpuWall);
    cpuAt = cpu;
    cpuWall = now;
  }

  std::string Prometheus() {
    const auto& c = service->counters();
    std::string s;
    auto line = [&](const char* name, const char* type, double v) {
      s +=
          std::string("# TYPE ") + name + " " + type + "\n" + name + " " + std::to_string(v) + "\n";
    };
    line("ronda_rooms", "gauge", service->RoomCount());
    line("ronda_players", "gauge", service->PlayerCount());
    line("ronda_messages_in_total", "counter", double(c.messagesIn));
    line("ronda_messages_out_total", "counter", double(c.messagesOut));
    line("ronda_bytes_in_total", "counter", double(c.bytesIn));
    line("ronda_bytes_out_total", "counter", double(c.bytesOut));
    line("ronda_streams_relayed_total", "counter", double(c.relayedStreams));
    line("ronda_malformed_total", "counter", double(c.malformed));
    line("ronda_refused_total", "counter", double(c.refused));
    line("ronda_rate_dropped_total", "counter", double(c.rateDropped));
    line("ronda_cpu_percent", "gauge", cpuPct);
    line("ronda_gathering", "gauge", gathering ? 1 : 0);
    double user, system;
    CpuSplit(user, system);
    line("ronda_cpu_seconds_total", "counter", user + system);
    line("ronda_cpu_user_seconds_total", "counter", user);
    line("ronda_cpu_system_seconds_total", "counter", system);
    line("ronda_resident_kb", "gauge", double(RssKb()));
    return s;
  }

  void MetricsLine() {
    const auto& c = service->counters();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "metrics rooms=%d players=%d msgs_in=%llu msgs_out=%llu bytes_in=%llu "
                  "bytes_out=%llu refused=%llu malformed=%llu cpu_pct=%.1f rss_kb=%ld",
                  service->RoomCount(), service->PlayerCount(),
                  (unsigned long long)(c.messagesIn - lastCounters.messagesIn),
                  (unsigned long long)(c.messagesOut - lastCounters.messagesOut),
                  (unsigned long long)(c.bytesIn - lastCounters.bytesIn),
                  (unsigned long long)(c.bytesOut - lastCounters.bytesOut),
                  (unsigned long long)c.refused, (unsigned long long)c.malformed, cpuPct, RssKb());
    lastCounters = c;
    LogLine(buf);
  }
};

ServerHost::ServerHost(ServerConfig cfg) : impl_(std::make_unique<Impl>()) {
  impl_->cfg = std::move(cfg);
}

ServerHost::~ServerHost() {
  if (impl_->host) enet_host_destroy(impl_->host);
  enet_deinitialize();
}

uint16_t ServerHost::port() const { return impl_->host ? impl_->host->address.port : 0; }
uint16_t ServerHost::httpPort() const { return impl_->http.port(); }

bool ServerHost::Start(std::string& error) {
  Impl& m = *impl_;
  if (enet_initialize() != 0) {
    error = "enet init failed";
    return false;
  }
  ENetAddress addr{};
  if (enet_address_set_host_ip(&addr, m.cfg.host.c_str()) != 0) {
    error = "bad host " + m.cfg.host;
    return false;
  }
  addr.port = m.cfg.port;
  m.host = enet_host_create(&addr, size_t(m.cfg.maxClients) + 16, wire::kChannelCount, 0, 0);
  if (!m.host) {
    error = "cannot listen on " + m.cfg.host + ":" + std::to_string(m.cfg.port);
    return false;
  }
  // ENet's own limits are far above ours; a packet over ours is refused before decoding
  m.host->maximumPacketSize = m.cfg.maxLiveryFrameBytes + 4096;
  m.host->maximumWaitingData = 8u << 20;
  // ENet asks for 256 KB each way; a full server takes bursts larger than that
  enet_socket_set_option(m.host->socket, ENET_SOCKOPT_RCVBUF, m.cfg.socketBufferBytes);
  enet_socket_set_option(m.host->socket, ENET_SOCKOPT_SNDBUF, m.cfg.socketBufferBytes);
  if (m.cfg.port == 0) m.cfg.port = m.host->address.port;
  if (m.cfg.httpPort != 0 || !m.cfg.redis.empty()) {
    // port 0 in the file means off; the command line's --http-port picks one
  }
  if (m.cfg.httpPort != 0) {
    if (!m.http.Listen(m.cfg.httpHost, m.cfg.httpPort, error)) return false;
    m.httpOn = true;
  }
  m.service = std::make_unique<RoomService>(
      m.cfg, m, [start = m.start] { return SteadyNow() - start; }, LogLine);
  if (!m.cfg.redis.empty()) {
    if (m.cfg.serverId.empty()) m.cfg.serverId = m.cfg.host + ":" + std::to_string(m.cfg.port);
    if (m.cfg.publicHost.empty()) m.cfg.publicHost = m.cfg.host;
    m.directory = MakeRedisDirectory(m.cfg, error);
    if (!m.directory) return false;
    m.service->SetDirectory(m.directory.get());
  }
  m.http.SetHandler([&m](const std::string& path, std::string& body, std::string& type) {
    if (path == "/project/brimora/devmode.txt") {
      body = std::to_string(m.cfg.devmode);
      return true;
    }
    if (path == "/health") {
      body = "ok\n";
      return true;
    }
    if (path == "/metrics") {
      body = m.Prometheus();
      type = "text/plain; version=0.0.4";
      return true;
    }
    return false;
  });
  LogLine("listening on " + m.cfg.host + ":" + std::to_string(m.host->address.port) +
          (m.httpOn ? ", http on " + m.cfg.httpHost + ":" + std::to_string(m.http.port()) : "") +
          (m.directory ? ", sharing the lobby through redis " + m.cfg.redis : ""));
  return true;
}

void ServerHost::Run() {
  Impl& m = *impl_;
  m.UpdateCpu();
  m.nextMetrics = SteadyNow() + m.cfg.metricsSeconds;
  double nextCpu = SteadyNow() + 1;
  // the gathering nap is short: keep the kernel's default 50 us slack out of it
  if (m.cfg.gatherSeconds > 0) prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
  m.gathering = m.cfg.gatherSeconds > 0 && m.cfg.gatherAboveCpuPct <= 0;
  bool& gathering = m.gathering;
  while (!stop_) {
    double passStart = SteadyNow();
    const double gather = gathering ? m.cfg.gatherSeconds : 0;
    // One pass: ENet sends what is queued, reads the socket and hands out
    // events; when relaying as it comes it also waits up to 1 ms for traffic.
    ENetEvent ev;
    int r = enet_host_service(m.host, &ev, gather > 0 ? 0 : 1);
    m.holding = true;
    for (int reads = 1;; ++reads) {
      while (r > 0) {
        m.Handle(ev);
        r = enet_host_check_events(m.host, &ev);
      }
      // relaying as it comes, the next pass reads on at once anyway
      if (r < 0 || gather <= 0 || reads >= kMaxReadsPerPass || !m.SocketHasData()) break;
      // ENet reads at most 256 datagrams a call: drain the rest of the burst
      r = enet_host_service(m.host, &ev, 0);
    }
    m.holding = false;
    m.Release();
    m.service->Tick();
    if (m.httpOn) m.http.Poll();
    double now = SteadyNow();
    if (now >= nextCpu) {
      m.UpdateCpu();
      nextCpu = now + 1;
      // a band between on and off, so that the saving gathering brings does
      // not switch it straight off again
      if (m.cfg.gatherSeconds > 0 && m.cfg.gatherAboveCpuPct > 0) {
        if (!gathering && m.cpuPct > m.cfg.gatherAboveCpuPct) gathering = true;
        if (gathering && m.cpuPct < std::min(50.0, m.cfg.gatherAboveCpuPct)) gathering = false;
      }
    }
    if (m.cfg.metricsSeconds > 0 && now >= m.nextMetrics) {
      m.MetricsLine();
      m.nextMetrics = now + m.cfg.metricsSeconds;
    }
    if (gather > 0) {
      // Everything this pass queued leaves in one datagram per peer; then
      // nap on our own timer (not in the socket, so senders need not wake
      // us) while the next pass's traffic gathers.
      enet_host_flush(m.host);
      double left = passStart + gather - SteadyNow();
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
  }
  m.service->Shutdown("server stopping");
  enet_host_flush(m.host);
  // give the goodbyes a moment to leave
  double until = SteadyNow() + 0.5;
  ENetEvent ev;
  while (SteadyNow() < until && enet_host_service(m.host, &ev, 10) >= 0) {
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
  }
  LogLine("stopped");
}

}  // namespace ronda::server
