/*
 * Keeps one ENet link to a room server and turns its messages into listener calls. Requests are
 * encoded into a reliable and a stream buffer, which go out when they grow large or at the next
 * Flush. Service has to be called regularly: it drives reconnects, redirects, timeouts, pings and
 * the reading of packets. A received packet is split into frames that pass through Dispatch, which
 * may hold them back, to HandleMessage, which updates the room state and calls the listeners.
 * Requests are dropped unless the state is Connected, which is set by the server's Welcome.
 */
#include "engine/kits/net/room_client.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace ronda::net {

using namespace ronda::wire;

namespace {
// Steady clock, so deadlines and ping times do not jump when the system time is changed.
double LocalNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
struct EnetInit {
  EnetInit() { enet_initialize(); }
  ~EnetInit() { enet_deinitialize(); }
};
// The static starts ENet on the first call only and shuts it down at program exit.
void EnsureEnet() { static EnetInit init; }
// The server's steady clock in seconds: finite and far below 10^9 (31 years
// up). Anything else would turn the match clock into nonsense.
bool PlausibleClock(double t) { return std::isfinite(t) && std::fabs(t) < 1e9; }
// Above this size the reliable buffer is sent without waiting for Flush, and a single message this
// large gets a packet of its own.
constexpr size_t kFlushBytes = 8 * 1024;
}  // namespace

// Owns the ENet host. The peer lives inside the host, so both pointers are cleared together.
struct RoomClient::Impl {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  Bytes reliable, stream;
  bool wantDisconnect = false;
  uint64_t closes = 0;  // counts Close(): a packet's later messages die with their link

  // Drops the link without telling the server and throws away whatever is still unsent. Calling it
  // with no link open still raises the counter.
  void Close() {
    ++closes;
    if (host) enet_host_destroy(host);
    host = nullptr;
    peer = nullptr;
    reliable.clear();
    stream.clear();
  }
  bool Open(const std::string& hostName, int port) {
    Close();
    // No address makes this a client-only host; it has one peer, and the zeros leave bandwidth
    // unlimited.
    host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host) return false;
    host->maximumPacketSize = 2u << 20;
    ENetAddress a{};
    if (enet_address_set_host(&a, hostName.c_str()) != 0) {
      Close();
      return false;
    }
    a.port = uint16_t(port);
    // This only starts the handshake. Success shows later as a connect event in Service.
    peer = enet_host_connect(host, &a, kChannelCount, 0);
    if (!peer) {
      Close();
      return false;
    }
    // The zero keeps ENet's default limit; a server that stops acknowledging is given up after 3
    // to 6 seconds.
    enet_peer_timeout(peer, 0, 3000, 6000);
    return true;
  }
  void Send(uint8_t channel, Bytes& buf) {
    if (!peer || buf.empty()) return;
    // ENet copies the bytes here, so the buffer can be cleared and used again at once.
    ENetPacket* p = enet_packet_create(buf.data(), buf.size(),
                                       channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // A queued packet belongs to ENet; only one that was not accepted has to be freed here.
    if (enet_peer_send(peer, channel, p) != 0) enet_packet_destroy(p);
    buf.clear();
  }
};

RoomClient::RoomClient() : impl_(std::make_unique<Impl>()) { EnsureEnet(); }
RoomClient::~RoomClient() {
  // Sends what is queued and a goodbye, but does not wait for an answer and calls no listeners.
  if (impl_->peer && state_ == State::Connected) {
    Flush();
    enet_peer_disconnect(impl_->peer, 1);
    enet_host_flush(impl_->host);
  }
  impl_->Close();
}

// Adding a listener twice has no effect, so it gets each event once. Only the pointer is kept:
// remove a listener before it is destroyed.
void RoomClient::AddListener(RoomClientListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
    listeners_.push_back(l);
}
void RoomClient::RemoveListener(RoomClientListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

template <class F>
void RoomClient::Each(F&& f) {
  // Walks a copy so that a listener may add or remove listeners during its call. The check against
  // the live list skips those removed meanwhile; those added wait for the next event.
  auto copy = listeners_;
  for (auto* l : copy)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

template <class M>
void RoomClient::Queue(const M& m) {
  // Requests made while connecting or reconnecting are dropped silently, not kept for later.
  if (!impl_->peer || state_ != State::Connected) return;
  if constexpr (M::kType == MsgType::Stream) {
    Encode(m, impl_->stream);
    // Small updates share a packet; past 1000 bytes the batch leaves at once, so it exceeds that
    // by one message at most.
    if (impl_->stream.size() > 1000) impl_->Send(kChannelStream, impl_->stream);
  } else {
    size_t before = impl_->reliable.size();
    Encode(m, impl_->reliable);
    // big messages (a livery) go alone so the rest of the frame is not held behind them
    if (impl_->reliable.size() - before > kFlushBytes && before > 0) {
      // With 300 bytes waiting and a 20,000-byte message added, before is 300: the first 300 bytes
      // go out as one packet and the big message follows as another. Both use the same channel, so
      // their order holds.
      Bytes big(impl_->reliable.begin() + long(before), impl_->reliable.end());
      impl_->reliable.resize(before);
      impl_->Send(kChannelReliable, impl_->reliable);
      impl_->Send(kChannelReliable, big);
    } else if (impl_->reliable.size() > kFlushBytes) {
      impl_->Send(kChannelReliable, impl_->reliable);
    }
  }
}

// True means only that the attempt has begun; OnConnectedToMaster reports success later. An
// earlier link and room are dropped without listener calls.
bool RoomClient::Connect(const ClientSettings& settings, const std::string& nickname,
                         const std::string& userId) {
  settings_ = settings;
  nickname_ = nickname;
  userId_ = userId;
  token_.clear();
  ResetRoom();
  inLobby_ = false;
  ready_ = false;
  redirected_ = false;
  if (!impl_->Open(settings.host, settings.port)) {
    state_ = State::Disconnected;
    return false;
  }
  state_ = State::Connecting;
  connectDeadline_ = LocalNow() + settings.connectTimeout;
  return true;
}

// Writes to the buffer directly, because Queue refuses messages before the state is Connected. The
// token is empty for a new session; after a dropped link it is the old one, which lets the server
// resume that session.
void RoomClient::SendHello() {
  Hello h{settings_.appId, settings_.version, nickname_, userId_, token_, settings_.chatOnly};
  Encode(h, impl_->reliable);
  impl_->Send(kChannelReliable, impl_->reliable);
}

void RoomClient::Disconnect() {
  redirected_ = false;
  if (!impl_->peer) {
    bool was = state_ != State::Disconnected;
    state_ = State::Disconnected;
    ready_ = false;
    if (was) Each([](auto& l) { l.OnDisconnected("client disconnect"); });
    return;
  }
  Flush();
  enet_peer_disconnect(impl_->peer, 1);
  impl_->wantDisconnect = true;
  // the disconnect completes in Service(); give it a moment so the server hears
  double until = LocalNow() + 0.2;
  // Blocks the caller for about 0.2 seconds at most. Packets that arrive in this time are freed
  // unread, as ENet hands their ownership to the caller.
  ENetEvent ev;
  while (LocalNow() < until && impl_->host && enet_host_service(impl_->host, &ev, 5) >= 0) {
    if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
  }
  impl_->Close();
  // Must be read before ResetRoom clears the room, or OnLeftRoom would not be sent.
  bool wasInRoom = InRoom();
  ResetRoom();
  inLobby_ = false;
  state_ = State::Disconnected;
  ready_ = false;
  token_.clear();
  if (wasInRoom) Each([](auto& l) { l.OnLeftRoom(); });
  Each([](auto& l) { l.OnDisconnected("client disconnect"); });
}

// Ends in LinkLost as a real loss does, so it can also start a reconnect.
void RoomClient::DropLinkForTest() {
  if (!impl_->peer) return;
  enet_peer_reset(impl_->peer);  // no goodbye: the server sees a timeout
  impl_->Close();
  LinkLost("link dropped");
}

// A lost link becomes a reconnect only if a connected client was in a room, has a session token
// and was given a grace time. The room data then stays and listeners hear nothing. In other cases
// the loss is final and they are told. Callers that want a final end clear the token first.
void RoomClient::LinkLost(const std::string& cause) {
  impl_->Close();
  double now = LocalNow();
  if (!token_.empty() && InRoom() && graceSeconds_ > 0 && state_ == State::Connected) {
    state_ = State::Reconnecting;
    reconnectUntil_ = now + graceSeconds_;
    nextReconnect_ = now;  // at once
    return;
  }
  bool wasInRoom = InRoom();
  ResetRoom();
  inLobby_ = false;
  state_ = State::Disconnected;
  ready_ = false;
  if (wasInRoom) Each([](auto& l) { l.OnLeftRoom(); });
  Each([&](auto& l) { l.OnDisconnected(cause); });
}

// View ids start again at 1, leaving offset 0 unused. Messages held for the old room are dropped
// and the queue runs again, so a pause does not carry over into the next room.
void RoomClient::ResetRoom() {
  roomName_.clear();
  roomProps_.clear();
  players_.clear();
  actor_ = master_ = 0;
  nextView_ = 1;
  held_.clear();
  queueRunning_ = true;
}

// Hands both buffers to ENet and pushes them onto the network without reading incoming events.
void RoomClient::Flush() {
  impl_->Send(kChannelReliable, impl_->reliable);
  impl_->Send(kChannelStream, impl_->stream);
  if (impl_->host) enet_host_flush(impl_->host);
}

void RoomClient::Service() {
  double now = LocalNow();
  if (state_ == State::Reconnecting) {
    if (now > reconnectUntil_) {
      token_.clear();
      LinkLost("reconnect failed");
      state_ = State::Disconnected;
      return;
    }
    // An existing host means a try is still under way. A failed try closes it, and the next starts
    // no sooner than a second after the last began.
    if (!impl_->host && now >= nextReconnect_) {
      nextReconnect_ = now + 1.0;
      impl_->Open(settings_.host, settings_.port);
    }
  }
  if (redirected_) {
    redirected_ = false;
    if (!impl_->Open(settings_.host, settings_.port)) {
      LinkLost("cannot reach " + settings_.host);
      return;
    }
  }
  if (!impl_->host) return;
  // Reaching the server is not enough: the state stays Connecting until Welcome, so this deadline
  // covers the wait for that answer too.
  if (state_ == State::Connecting && now > connectDeadline_) {
    LinkLost("connect timeout");
    return;
  }
  // Welcome sets nextPing_ to 0, so the first ping goes out at once and the clock offset is soon
  // refined.
  if (state_ == State::Connected && now >= nextPing_) {
    nextPing_ = now + 2.0;
    Queue(wire::Ping{now});
  }
  Flush();
  ENetEvent ev;
  // Takes what has arrived without waiting. The host is checked each time because handling a
  // message may close it.
  while (impl_->host && enet_host_service(impl_->host, &ev, 0) > 0) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        SendHello();
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        ReceivePacket(ev.packet->data, ev.packet->dataLength);
        // A received packet belongs to the caller, so it is freed here even if its handling closed
        // the host.
        enet_packet_destroy(ev.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // A failed try while reconnecting only closes the host; the room is kept until the grace
        // time runs out.
        if (state_ == State::Reconnecting) {
          impl_->Close();  // try again at the next second
        } else {
          LinkLost(impl_->wantDisconnect ? "client disconnect" : "link lost");
        }
        return;
      default:
        break;
    }
  }
  // Sends what listeners queued while the events were handled, instead of leaving it for the next
  // call.
  Flush();
}

void RoomClient::ReceivePacket(const uint8_t* data, size_t size) {
  std::vector<Frame> frames;
  // A packet with broken framing is dropped whole; none of its messages is handled.
  if (SplitFrames(data, size, 64u << 20, frames) != FrameError::None) return;
  uint64_t link = impl_->closes;
  for (auto& f : frames) {
    Dispatch(f.type, f.payload, f.size);
    // If the second of three messages is a shutdown, Close has raised the counter and the third is
    // not handled.
    if (impl_->closes != link) break;  // the link went (shut down, refused, moved)
  }
}

// While the queue is paused, calls, spawns and destroys are held in order and stream data is lost.
// Other messages still pass at once, so a PlayerLeft can overtake a held call from that player.
void RoomClient::Dispatch(MsgType type, const uint8_t* p, size_t n) {
  bool roomTraffic = type == MsgType::RpcCall || type == MsgType::Instantiated ||
                     type == MsgType::Destroyed || type == MsgType::StreamData;
  if (!queueRunning_ && roomTraffic) {
    // The payload is copied because the packet is freed before the message is replayed.
    if (type != MsgType::StreamData) held_.emplace_back(type, Bytes(p, p + n));
    return;
  }
  HandleMessage(type, p, n);
}

void RoomClient::SetMessageQueueRunning(bool running) {
  queueRunning_ = running;
  if (!running) return;
  // The list is moved out first, since a replayed message may pause the queue or reset the room
  // and so change held_. If the third of five pauses it again, the fourth and fifth go back to the
  // front, ahead of newer arrivals.
  auto held = std::move(held_);
  held_.clear();
  for (size_t i = 0; i < held.size(); ++i) {
    if (!queueRunning_) {  // held again by a call: keep the rest in order
      held_.insert(held_.begin(), held.begin() + long(i), held.end());
      return;
    }
    HandleMessage(held[i].first, held[i].second.data(), held[i].second.size());
  }
}

namespace {
// Values are matched by position, so their order has to follow the fields of RoomInfo.
RoomInfo ToInfo(const RoomListEntry& e) {
  return RoomInfo{e.name, e.removed, e.players, e.maxPlayers, e.open, e.locked, e.props};
}
NetPlayer ToPlayer(const PlayerInfo& p) {
  return NetPlayer{p.actor, p.number, p.nickname, p.userId, p.props};
}
}  // namespace

// A message that does not decode is ignored without changing any state. Listeners are called after
// the state is updated, so what they query already includes the change.
void RoomClient::HandleMessage(MsgType type, const uint8_t* p, size_t n) {
  switch (type) {
    case MsgType::Welcome: {
      Welcome m;
      if (!DecodePayload(p, n, m)) return;
      // Has to be worked out before state_ is overwritten below.
      bool resumed = m.resumed && state_ == State::Reconnecting;
      token_ = m.sessionToken;
      graceSeconds_ = m.graceSeconds;
      // A first estimate that ignores travel time; Pong corrects it.
      if (PlausibleClock(m.serverTime)) clockOffset_ = m.serverTime - LocalNow();
      state_ = State::Connected;
      ready_ = true;
      nextPing_ = 0;
      if (!resumed) {
        Each([](auto& l) { l.OnConnectedToMaster(); });
        if (!pendingJoin_.empty()) {
          // Copies, because pendingJoin_ is cleared before the call so that a later Welcome does
          // not join again.
          std::string room = pendingJoin_, pass = pendingPassword_;
          pendingJoin_.clear();
          JoinRoom(room, pass);
        }
      }
      return;
    }
    case MsgType::Refused: {
      Refused m;
      if (!DecodePayload(p, n, m)) return;
      // With no token, LinkLost cannot turn the coming disconnect into a reconnect.
      token_.clear();
      impl_->wantDisconnect = true;
      if (impl_->peer) enet_peer_disconnect(impl_->peer, 1);
      Each([&](auto& l) { l.OnOperationRefused(int(MsgType::Hello), m.code, m.message); });
      return;
    }
    case MsgType::LobbyJoined: {
      LobbyJoined m;
      if (!DecodePayload(p, n, m)) return;
      inLobby_ = true;
      lobbyName_ = m.name;
      Each([](auto& l) { l.OnJoinedLobby(); });
      return;
    }
    case MsgType::RoomList: {
      RoomList m;
      if (!DecodePayload(p, n, m)) return;
      std::vector<RoomInfo> rooms;
      for (auto& e : m.rooms) rooms.push_back(ToInfo(e));
      Each([&](auto& l) { l.OnRoomListUpdate(rooms); });
      return;
    }
    case MsgType::LobbyStats: {
      LobbyStats m;
      if (!DecodePayload(p, n, m)) return;
      lobbyRooms_ = m.rooms;
      lobbyPlayers_ = m.players;
      Each([&](auto& l) { l.OnLobbyStatisticsUpdate(m.rooms, m.players); });
      return;
    }
    case MsgType::RoomJoined: {
      RoomJoined m;
      if (!DecodePayload(p, n, m)) return;
      roomName_ = m.name;
      actor_ = m.actor;
      master_ = m.master;
      roomMaxPlayers_ = m.maxPlayers;
      roomOpen_ = m.open;
      roomVisible_ = m.visible;
      roomProps_ = m.props;
      players_.clear();
      for (auto& pi : m.players)  // one entry per actor, whatever the list says
        if (!FindPlayer(pi.actor)) players_.push_back(ToPlayer(pi));
      // Listeners get no call here, so players who came or went meanwhile show only in the player
      // list.
      if (m.rejoined) return;  // the same room, taken back after a dropped link
      if (m.created) Each([](auto& l) { l.OnCreatedRoom(); });
      Each([](auto& l) { l.OnJoinedRoom(); });
      return;
    }
    case MsgType::OpFailed: {
      OpFailed m;
      if (!DecodePayload(p, n, m)) return;
      if (MsgType(m.op) == MsgType::CreateRoom)
        Each([&](auto& l) { l.OnCreateRoomFailed(m.code, m.message); });
      else if (MsgType(m.op) == MsgType::JoinRoom)
        Each([&](auto& l) { l.OnJoinRoomFailed(m.code, m.message); });
      // Follows the specific failure call, so a failed create or join reaches listeners twice, in
      // two forms.
      Each([&](auto& l) { l.OnOperationRefused(m.op, m.code, m.message); });
      return;
    }
    case MsgType::PlayerEntered: {
      PlayerEntered m;
      if (!DecodePayload(p, n, m)) return;
      if (FindPlayer(m.player.actor)) return;
      players_.push_back(ToPlayer(m.player));
      // A copy, since a listener may change players_ and leave a reference dangling.
      NetPlayer copy = players_.back();
      Each([&](auto& l) { l.OnPlayerEnteredRoom(copy); });
      return;
    }
    case MsgType::PlayerLeft: {
      PlayerLeft m;
      if (!DecodePayload(p, n, m)) return;
      auto it = std::find_if(players_.begin(), players_.end(),
                             [&](auto& x) { return x.actor == m.actor; });
      if (it == players_.end()) return;
      NetPlayer gone = *it;
      players_.erase(it);
      Each([&](auto& l) { l.OnPlayerLeftRoom(gone); });
      return;
    }
    case MsgType::MasterSwitched: {
      MasterSwitched m;
      if (!DecodePayload(p, n, m)) return;
      // The new master is stored even if its player is not known yet, but then listeners are not
      // called.
      master_ = m.actor;
      if (const NetPlayer* np = FindPlayer(m.actor)) {
        NetPlayer copy = *np;
        Each([&](auto& l) { l.OnMasterClientSwitched(copy); });
      }
      return;
    }
    case MsgType::PlayerPropsChanged: {
      PlayerPropsChanged m;
      if (!DecodePayload(p, n, m)) return;
      for (auto& pl : players_) {
        if (pl.actor != m.actor) continue;
        // Merges: keys not in the message keep their values.
        for (auto& [k, v] : m.props) pl.props[k] = v;
        NetPlayer copy = pl;
        Each([&](auto& l) { l.OnPlayerPropertiesUpdate(copy, m.props); });
        // Leaving the loop here also matters because a listener may have changed players_.
        break;
      }
      return;
    }
    case MsgType::RoomFlagsChanged: {
      RoomFlagsChanged m;
      if (!DecodePayload(p, n, m)) return;
      roomOpen_ = m.open;
      roomVisible_ = m.visible;
      Each([&](auto& l) { l.OnRoomFlagsChanged(m.open, m.visible); });
      return;
    }
    case MsgType::RpcCall: {
      RpcCall m;
      if (!DecodePayload(p, n, m)) return;
      Each([&](auto& l) { l.OnRpc(m.sender, m.viewId, m.name, m.args); });
      return;
    }
    case MsgType::Instantiated: {
      Instantiated m;
      if (!DecodePayload(p, n, m)) return;
      Each([&](auto& l) { l.OnInstantiate(m.owner, m.viewId, m.templateName, m.pos, m.rot); });
      return;
    }
    case MsgType::Destroyed: {
      Destroyed m;
      if (!DecodePayload(p, n, m)) return;
      Each([&](auto& l) { l.OnNetDestroy(m.viewId); });
      return;
    }
    case MsgType::StreamData: {
      StreamData m;
      if (!DecodePayload(p, n, m)) return;
      Each([&](auto& l) { l.OnStream(m.sender, m.viewId, m.data); });
      return;
    }
    case MsgType::SceneLoad: {
      SceneLoad m;
      if (!DecodePayload(p, n, m)) return;
      // Paused before the listeners run, so that one of them may resume it itself. Until
      // SetMessageQueueRunning(true) is called, room messages pile up in held_.
      queueRunning_ = false;
      Each([&](auto& l) { l.OnLoadScene(m.name); });
      return;
    }
    case MsgType::Pong: {
      Pong m;
      if (!DecodePayload(p, n, m)) return;
      double now = LocalNow();
      double rtt = now - m.clientTime;
      // Assumes the reply took half the round trip. A ping sent at 100.0 and answered at 100.2
      // with server time 500.0 gives 500.0 + 0.1 - 100.2 = 399.9, so ServerTime() reads 500.1.
      // Round trips of 5 seconds or more are ignored.
      if (rtt >= 0 && rtt < 5 && PlausibleClock(m.serverTime))
        clockOffset_ = m.serverTime + rtt / 2 - now;
      return;
    }
    case MsgType::ChatSubscribed: {
      ChatSubscribed m;
      if (!DecodePayload(p, n, m)) return;
      Each([&](auto& l) { l.OnChatSubscribed(m.channel); });
      return;
    }
    case MsgType::ChatMessage: {
      ChatMessage m;
      if (!DecodePayload(p, n, m)) return;
      Each([&](auto& l) { l.OnChatMessage(m.channel, m.sender, m.text, m.isPrivate); });
      return;
    }
    case MsgType::LeftRoom: {
      wire::LeftRoom m;
      if (!DecodePayload(p, n, m)) return;
      // Keeps OnLeftRoom from being sent when the room was already reset.
      if (!InRoom()) return;
      ResetRoom();
      Each([](auto& l) { l.OnLeftRoom(); });
      return;
    }
    case MsgType::Shutdown: {
      wire::Shutdown m;
      if (!DecodePayload(p, n, m)) return;
      token_.clear();  // nothing to take back
      impl_->wantDisconnect = true;
      LinkLost("server shut down: " + m.reason);
      return;
    }
    case MsgType::Redirect: {
      Redirect m;
      if (!DecodePayload(p, n, m)) return;
      // the room lives on another process: move there (at the next Service(),
      // not in the middle of this packet) and join it
      pendingJoin_ = m.room;
      // Stored in the settings, so later reconnects go to the new server too. The password of the
      // last create or join request is still in pendingPassword_ and is used for the join after
      // Welcome.
      settings_.host = m.host;
      settings_.port = m.port;
      impl_->Close();
      state_ = State::Connecting;
      ready_ = false;
      token_.clear();
      redirected_ = true;
      connectDeadline_ = LocalNow() + settings_.connectTimeout;
      return;
    }
    default:
      return;
  }
}

// ENet's smoothed round trip in milliseconds; 0 without a link.
int RoomClient::Ping() const { return impl_->peer ? int(impl_->peer->roundTripTime) : 0; }
double RoomClient::ServerTime() const { return LocalNow() + clockOffset_; }

void RoomClient::JoinLobby(const std::string& name) { Queue(wire::JoinLobby{name}); }

void RoomClient::CreateRoom(const std::string& name, const RoomOptions& o, bool joinIfExists) {
  wire::CreateRoom m;
  m.name = name;
  m.password = o.password;
  m.maxPlayers = o.maxPlayers;
  m.visible = o.isVisible;
  m.open = o.isOpen;
  m.joinIfExists = joinIfExists;
  m.props = o.props;
  m.lobbyKeys = o.lobbyKeys;
  // Kept in case the answer is a Redirect, which makes the client join the room elsewhere.
  pendingPassword_ = o.password;
  Queue(m);
}

void RoomClient::JoinRoom(const std::string& name, const std::string& password) {
  pendingPassword_ = password;
  Queue(wire::JoinRoom{name, password});
}

// Only asks: the room data stays until the server's LeftRoom arrives.
void RoomClient::LeaveRoom() { Queue(wire::LeaveRoom{}); }
void RoomClient::SetRoomFlags(bool open, bool visible) { Queue(wire::SetRoomFlags{open, visible}); }

const NetPlayer* RoomClient::localPlayer() const { return FindPlayer(actor_); }
// The pointer leads into players_ and is good only until that list changes; null when the actor is
// not there.
const NetPlayer* RoomClient::FindPlayer(int actor) const {
  for (auto& p : players_)
    if (p.actor == actor) return &p;
  return nullptr;
}

// Listeners are not called here but when the server's echo arrives.
void RoomClient::SetLocalPlayerProps(const Props& props) {
  // applied here at once (the server echoes the change to everybody, us included)
  for (auto& p : players_)
    if (p.actor == actor_)
      for (auto& [k, v] : props) p.props[k] = v;
  Queue(wire::SetPlayerProps{props});
}

void RoomClient::Rpc(int viewId, const std::string& name, RpcTarget target,
                     const std::vector<Value>& args, int targetActor) {
  Queue(wire::Rpc{viewId, name, uint8_t(target), targetActor, args});
}

int RoomClient::AllocateViewId() {
  // the actor number is the server's word: one too large for an id of its own gets none
  constexpr int kLargestActor = (INT32_MAX - kViewIdsPerActor) / kViewIdsPerActor;
  // Returns 0 outside a room or when the actor's range is used up; ids of destroyed objects are
  // not given out again. If kViewIdsPerActor were 1000, actor 3 would get 3001 to 3999, which no
  // other actor can get.
  if (nextView_ >= kViewIdsPerActor || actor_ <= 0 || actor_ > kLargestActor) return 0;
  return actor_ * kViewIdsPerActor + nextView_++;
}

void RoomClient::Instantiate(int viewId, const std::string& templateName,
                             const std::array<float, 3>& pos, const std::array<float, 4>& rot) {
  Queue(wire::Instantiate{viewId, templateName, pos, rot});
}
void RoomClient::NetDestroy(int viewId) { Queue(wire::Destroy{viewId}); }
void RoomClient::SendStream(int viewId, const Bytes& data) { Queue(wire::Stream{viewId, data}); }

// Does not wait for the server: the queue is paused and the local listeners load the scene at
// once, even when there is no connection and the request is dropped.
void RoomClient::LoadLevel(const std::string& scene) {
  Queue(wire::LoadScene{scene});
  queueRunning_ = false;
  Each([&](auto& l) { l.OnLoadScene(scene); });
}

void RoomClient::ChatSubscribe(const std::string& channel) { Queue(wire::ChatSubscribe{channel}); }
void RoomClient::ChatPublish(const std::string& channel, const std::string& text) {
  Queue(wire::ChatPublish{channel, text});
}
void RoomClient::ChatPrivate(const std::string& to, const std::string& text) {
  Queue(wire::ChatPrivate{to, text});
}

}  // namespace ronda::net
