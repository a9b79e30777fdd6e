/*
 * Plays a share of the load test's clients on one thread through a single ENet host. Run starts
 * connections gradually, sends what is due and passes arriving packets to OnReceive, which takes a
 * client from Welcome to InRoom; streams and calls go out only in that last phase. Each stream
 * carries its send time, and the receiving client subtracts it from the arrival time to get the
 * relay latency. The control object supplies the measuring and stop flags that the loop keeps
 * reading.
 */
#include "server/loadtest/load_worker.h"

#include <enet/enet.h>
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "engine/wire/messages.h"

namespace ronda::loadtest {

using namespace ronda::wire;

namespace {
// One steady clock serves the whole process, so a stamp written by one worker can be compared in
// another.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
constexpr int64_t kSecond = 1'000'000'000;
// Where the vehicle state starts inside an encoded Stream frame: the header,
// the view id and the byte array's length.
constexpr size_t kStateOffset = kHeaderSize + 4 + 4;
const char* const kChangeCalls[] = {"RPC_HeadLightSetup", "RPC_SirineSetup",
                                    "RPC_WarningLightSetup", "RPC_SeinSetup"};

// ENet takes over the packet when the send succeeds; after a failure it is still ours to destroy.
// Packets off the reliable channel may be lost and are not resent.
void SendPacket(ENetPeer* peer, uint8_t channel, const Bytes& b) {
  ENetPacket* p = enet_packet_create(b.data(), b.size(),
                                     channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(peer, channel, p) != 0) enet_packet_destroy(p);
}
}  // namespace

struct LoadWorker::Client {
  enum class Phase { Connecting, Hello, Joining, InRoom, Gone };
  int index = 0;
  ENetPeer* peer = nullptr;
  Phase phase = Phase::Connecting;
  int actor = 0, viewId = 0;
  Bytes stream;  // the encoded Stream frame, re-stamped before each send
  uint32_t seq = 0;
  int64_t nextSend = 0, nextChange = 0;
  int changes = 0;
};

LoadWorker::LoadWorker(const LoadOptions& opt, LoadControl& control, int first, int count,
                       int threads)
    : opt_(opt), control_(control), first_(first), count_(count), threads_(threads) {}

// Counts every error but keeps the text of the first eight, so a mass failure cannot swell the
// notes.
void LoadWorker::Error(const std::string& why) {
  counters_.errors.fetch_add(1, std::memory_order_relaxed);
  if (notes_.size() < 8) notes_.push_back(why);
}

void LoadWorker::OnReceive(Client& c, const uint8_t* data, size_t size, int64_t now) {
  std::vector<Frame> frames;
  if (SplitFrames(data, size, 4u << 20, frames) != FrameError::None) {
    Error("unreadable packet from the server");
    return;
  }
  for (const Frame& f : frames) {
    switch (f.type) {
      case MsgType::StreamData: {
        // sender, view id, byte-array length, then the state: read the stamp in place
        if (f.size < 12 + 16) break;
        if (!control_.measuring.load(std::memory_order_relaxed)) break;
        int64_t sent;
        std::memcpy(&sent, f.payload + 12, sizeof sent);
        int64_t ns = now - sent;
        histogram_.Add(ns);
        counters_.streamsReceived.fetch_add(1, std::memory_order_relaxed);
        if (ns > counters_.windowMaxNs.load(std::memory_order_relaxed))
          counters_.windowMaxNs.store(ns, std::memory_order_relaxed);
        break;
      }
      case MsgType::RpcCall:
        if (control_.measuring.load(std::memory_order_relaxed))
          counters_.callsReceived.fetch_add(1, std::memory_order_relaxed);
        break;
      case MsgType::Welcome: {
        CreateRoom m;
        // Neighbouring indices share a room: with a room size of 4, clients 0 to 3 go to load-0
        // and 4 to 7 to load-1. Whoever comes first creates it and the others join, even from
        // another worker.
        m.name = "load-" + std::to_string(c.index / opt_.roomSize);
        m.maxPlayers = opt_.roomSize;
        m.joinIfExists = true;
        SendPacket(c.peer, kChannelReliable, Encode(m));
        c.phase = Client::Phase::Joining;
        break;
      }
      case MsgType::RoomJoined: {
        RoomJoined m;
        if (!DecodePayload(f.payload, f.size, m)) {
          Error("unreadable room-joined message");
          break;
        }
        c.actor = m.actor;
        // Actor numbers select separate blocks of view ids, so clients with different actor
        // numbers get different ids.
        c.viewId = m.actor * kViewIdsPerActor + 1;
        SendPacket(c.peer, kChannelReliable,
                   Encode(Instantiate{c.viewId, "PoliceCar", {0, 0, 0}, {0, 0, 0, 1}}));
        // Encoded once; Run then overwrites just the stamp and sequence number. The payload needs
        // at least 16 bytes for receivers to count the frame.
        c.stream = Encode(Stream{c.viewId, Bytes(size_t(opt_.payload), 0x5A)});
        c.phase = Client::Phase::InRoom;
        // spread the clients' send times over one period
        std::mt19937 rng(uint32_t(c.index) * 2654435761u);
        // At a rate of 10 the period is 100 ms, and the first send falls somewhere within it.
        // Seeding by index gives a client the same offset in each run.
        int64_t period = int64_t(double(kSecond) / opt_.rate);
        c.nextSend = now + int64_t(rng() % uint64_t(period));
        // Gaps are random with a mean of changeSeconds, so the clients' changes do not fall into
        // step.
        std::exponential_distribution<double> gap(1.0 / opt_.changeSeconds);
        c.nextChange = now + int64_t(gap(rng) * double(kSecond));
        counters_.inRoom.fetch_add(1, std::memory_order_relaxed);
        break;
      }
      case MsgType::Refused: {
        Refused m;
        DecodePayload(f.payload, f.size, m);
        Error("refused: " + m.message);
        break;
      }
      case MsgType::OpFailed: {
        OpFailed m;
        DecodePayload(f.payload, f.size, m);
        Error("operation " + std::to_string(m.op) + " failed: " + m.message);
        break;
      }
      default:
        break;  // lobby, players, objects: not measured
    }
  }
}

void LoadWorker::Run() {
  // naps of a few hundred microseconds: keep the kernel's default 50 us slack out of them
  prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
  ENetHost* host = enet_host_create(nullptr, size_t(count_), kChannelCount, 0, 0);
  if (!host) {
    Error("cannot create an ENet host");
    return;
  }
  // a thread carries a few hundred clients' traffic: room for a late nap's backlog
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 1 << 20);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 1 << 20);
  ENetAddress addr{};
  enet_address_set_host(&addr, opt_.host.c_str());
  addr.port = uint16_t(opt_.port);

  // Sized once and not grown afterwards, because each ENet peer keeps a raw pointer to its
  // element.
  std::vector<Client> clients(static_cast<size_t>(count_));
  for (int i = 0; i < count_; ++i) clients[size_t(i)].index = first_ + i;
  const int64_t period = int64_t(double(kSecond) / opt_.rate);
  // connecting everyone at once drowns the handshakes in the others' traffic: ramp up
  const int64_t connectGap = int64_t(double(kSecond) * threads_ / opt_.connectRate);
  int connected = 0;
  int64_t nextConnect = NowNs();
  std::mt19937 rng(uint32_t(first_) + 17u);

  while (!control_.stop.load(std::memory_order_relaxed)) {
    int64_t now = NowNs();
    while (connected < count_ && now >= nextConnect) {
      Client& c = clients[size_t(connected)];
      c.peer = enet_host_connect(host, &addr, kChannelCount, 0);
      if (!c.peer) {
        Error("cannot start a connection");
        c.phase = Client::Phase::Gone;
      } else {
        c.peer->data = &c;
        // Zero keeps ENet's default limit; a peer that stops acknowledging is dropped after
        // roughly 5 to 10 seconds.
        enet_peer_timeout(c.peer, 0, 5000, 10000);
      }
      ++connected;
      // Counted from the previous slot, so a late loop catches up. With 4 threads and a connect
      // rate of 200, each worker starts one client every 20 ms.
      nextConnect += connectGap;
    }

    // due streams and light or siren changes
    bool measuring = control_.measuring.load(std::memory_order_relaxed);
    for (Client& c : clients) {
      if (c.phase != Client::Phase::InRoom) continue;
      if (now >= c.nextSend) {
        // Read afresh for each client, so time spent sending for earlier ones does not count as
        // latency.
        int64_t stamp = NowNs();
        std::memcpy(c.stream.data() + kStateOffset, &stamp, sizeof stamp);
        std::memcpy(c.stream.data() + kStateOffset + 8, &c.seq, sizeof c.seq);
        ++c.seq;
        SendPacket(c.peer, kChannelStream, c.stream);
        if (measuring) counters_.streamsSent.fetch_add(1, std::memory_order_relaxed);
        // Stepping from the due time rather than from now holds the average rate when a pass runs
        // slightly late.
        c.nextSend += period;
        if (c.nextSend < now) c.nextSend = now + period;  // fell behind: do not burst
      }
      if (now >= c.nextChange) {
        Rpc call;
        call.viewId = c.viewId;
        // The counter picks the name before it is advanced for the argument: the first change
        // sends RPC_HeadLightSetup with true, the second RPC_SirineSetup with false.
        call.name = kChangeCalls[c.changes % 4];
        call.target = uint8_t(RpcTarget::Others);
        call.args = {Value(bool(++c.changes & 1))};
        SendPacket(c.peer, kChannelReliable, Encode(call));
        if (measuring) counters_.callsSent.fetch_add(1, std::memory_order_relaxed);
        std::exponential_distribution<double> gap(1.0 / opt_.changeSeconds);
        // The extra nanosecond moves the next change past now even when the random gap rounds to
        // zero.
        c.nextChange = now + int64_t(gap(rng) * double(kSecond)) + 1;
      }
    }
    enet_host_flush(host);

    // Take what has arrived without waiting in the socket: on loopback a thread
    // asleep in poll() must be woken by the server's own sendmsg(), which
    // would bill the server for work that belongs to the clients' machines.
    // Instead the thread naps on its own timer when nothing came.
    ENetEvent ev;
    int r = enet_host_service(host, &ev, 0);
    if (r == 0 && !opt_.spin) {
      // The nap ends at the earliest of the poll interval, the next stream and the next
      // connection: with 300 us configured and a stream due in 120 us, it asks for 120.
      int64_t nap = opt_.pollMicros * 1000;
      for (const Client& c : clients)
        if (c.phase == Client::Phase::InRoom) nap = std::min(nap, c.nextSend - now);
      if (connected < count_) nap = std::min(nap, nextConnect - now);
      if (nap > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(nap));
    }
    while (r > 0) {
      // Taken per event, so a packet's latency includes its wait behind the events handled before
      // it.
      int64_t at = NowNs();
      Client* c = static_cast<Client*>(ev.peer->data);
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (c) {
            c->phase = Client::Phase::Hello;
            std::string n = std::to_string(c->index);
            SendPacket(ev.peer, kChannelReliable,
                       Encode(Hello{opt_.appId, opt_.version, "load" + n, "load-" + n, ""}));
          }
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          if (c) OnReceive(*c, ev.packet->data, ev.packet->dataLength, at);
          // A received packet belongs to the caller and is freed only after OnReceive has read its
          // frames.
          enet_packet_destroy(ev.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          if (c) {
            // Takes back the count added on joining; clients lost earlier were never in it.
            if (c->phase == Client::Phase::InRoom) counters_.inRoom.fetch_sub(1);
            c->phase = Client::Phase::Gone;
            c->peer = nullptr;
            Error("client " + std::to_string(c->index) + " lost its link");
          }
          break;
        default:
          break;
      }
      // Takes events already queued without reading the socket again, so the loop ends and due
      // sends get their turn.
      r = enet_host_check_events(host, &ev);
    }
  }

  // say goodbye so the server closes the rooms at once
  for (Client& c : clients)
    if (c.peer && c.phase != Client::Phase::Gone) enet_peer_disconnect(c.peer, 1);
  enet_host_flush(host);
  // Keeps servicing the host for up to half a second so the disconnects can be delivered, still
  // freeing packets that arrive meanwhile.
  int64_t until = NowNs() + kSecond / 2;
  ENetEvent ev;
  while (NowNs() < until && enet_host_service(host, &ev, 10) >= 0)
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
  enet_host_destroy(host);
}

}  // namespace ronda::loadtest
