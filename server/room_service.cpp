/*
 * Relays multiplayer traffic among clients grouped in rooms, and serves a lobby listing, chat and
 * rejoining after a lost link. OnPacket splits a packet into frames and applies size and rate
 * limits, then HandleFrame decodes a frame and passes it to its handler, which answers through
 * SendTo or SendRoom. Sessions are owned by byPeer_ while connected and by parked_ during the
 * grace time; rooms and chat channels hold plain pointers to them, which must be removed before a
 * session is freed. Tick has to be called regularly for grace expiry, the directory exchange and
 * lobby pushes.
 */
#include "server/room_service.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace ronda::server {

using namespace ronda::wire;

// One client's state. It changes owner between byPeer_ and parked_ without moving in memory, so
// the pointers in Member and chat_ stay valid across a lost link.
struct RoomService::Session {
  PeerId peer = 0;
  bool connected = true;
  bool authed = false;
  bool chatOnly = false;  // a player's second, chat-only link: not counted
  std::string token, nickname, userId;
  bool inLobby = false;
  std::string room;  // empty: not in a room
  int actor = 0;
  std::set<std::string> channels;
  // rates (token buckets)
  double msgTokens = 0, byteTokens = 0, lastRefill = 0;
  double strikes = 0;  // dropped messages, leaking away over the strike window
  double lastRateLog = -1e9;
  // held while dropped
  double graceUntil = 0;
  // Reliable packets that came up while the link was down, sent in order on resume; heldBytes is
  // their total size.
  std::deque<Bytes> held;
  size_t heldBytes = 0;
};

// actor is unique within the room and not reused, while number is the lowest free slot and is
// taken again after a leave; number decides who becomes the next master. s is not owned.
struct RoomService::Member {
  int actor = 0, number = 0;
  Session* s = nullptr;
  Props props;
};

struct RoomService::Room {
  std::string name, password;
  int maxPlayers = 0;
  bool open = true, visible = true;
  Props props;
  std::vector<std::string> lobbyKeys;
  std::vector<Member> members;  // in join order
  // 0 means there is none, which EnterRoom takes as the cue to make the newcomer master. Actors
  // therefore start at 1.
  int master = 0;
  int nextActor = 1;
  // An encoded call kept for later joiners; viewId lets it be removed together with the object it
  // aims at.
  struct Buffered {
    int sender;
    int viewId;
    Bytes packet;
  };
  std::vector<Buffered> buffered;  // in send order
  struct Object {
    int owner;
    Bytes packet;
  };
  std::map<int, Object> objects;  // view id -> instantiation
  bool listed = false;            // last listing we pushed showed it
};

namespace {
// maxLen counts bytes, so 32 allows 32 ASCII letters but only 16 two-byte UTF-8 ones. The unsigned
// type matters: as negative values of a signed char, bytes from 0x80 up would fall below 0x20 and
// non-ASCII names would be refused.
bool NameOk(const std::string& s, size_t maxLen) {
  if (s.empty() || s.size() > maxLen) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}
size_t ArgsSize(const std::vector<Value>& args) {
  size_t n = 0;
  for (auto& a : args) n += EncodedSize(a);
  return n;
}
bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

RoomService::RoomService(ServerConfig cfg, Transport& transport, Clock clock, LogFn log)
    : cfg_(std::move(cfg)), transport_(transport), clock_(std::move(clock)), log_(std::move(log)) {
  tokenSeed_ = std::random_device{}() ^ (uint64_t(std::random_device{}()) << 32);
}
RoomService::~RoomService() = default;

// Parked players still count, as their place is being kept; connections that have not said hello
// and chat-only links do not.
int RoomService::PlayerCount() const {
  int n = 0;
  for (auto& [p, s] : byPeer_)
    if (s->authed && !s->chatOnly) ++n;
  for (auto& s : parked_)
    if (!s->chatOnly) ++n;
  return n;
}

std::string RoomService::Who(const Session& s) const {
  std::string w = "peer " + std::to_string(s.peer);
  if (!s.nickname.empty()) w += " (" + s.nickname + ")";
  if (!s.room.empty()) w += " in room '" + s.room + "' as actor " + std::to_string(s.actor);
  return w;
}

// --- transport events --------------------------------------------------------------

void RoomService::OnConnect(PeerId peer) {
  auto s = std::make_unique<Session>();
  s->peer = peer;
  s->lastRefill = Now();
  s->msgTokens = cfg_.messageBurst;
  s->byteTokens = cfg_.byteBurst;
  // The limit covers all live links, including chat-only ones and those without a hello, but not
  // parked sessions. The refused session never enters byPeer_, so a later disconnect event for
  // this peer does nothing.
  if (int(byPeer_.size()) >= cfg_.maxClients) {
    SendMsg(*s, Refused{int32_t(ErrorCode::ServerFull), "server full"});
    transport_.Disconnect(peer);
    return;
  }
  byPeer_[peer] = std::move(s);
}

// A link lost without intent while in a room is parked for graceSeconds. In any other case the
// session is dropped and freed before this returns, so a caller holding a reference must not use
// it afterwards. An unknown peer is ignored, which lets the transport report a disconnect that the
// server has already handled.
void RoomService::OnDisconnect(PeerId peer, bool deliberate) {
  auto it = byPeer_.find(peer);
  if (it == byPeer_.end()) return;
  std::unique_ptr<Session> s = std::move(it->second);
  byPeer_.erase(it);
  s->connected = false;
  if (!deliberate && !s->room.empty() && cfg_.graceSeconds > 0) {
    s->graceUntil = Now() + cfg_.graceSeconds;
    Log("link lost: " + Who(*s) + "; keeping its place for " +
        std::to_string(int(cfg_.graceSeconds)) + " s");
    parked_.push_back(std::move(s));
    return;
  }
  DropSession(*s);
}

// Removes the pointers that rooms and chat channels hold to the session, so it has to run before
// the session is freed. Setting lastStatsPlayers_ to -1, which no real count equals, makes the
// next PushLobby send the statistics again.
void RoomService::DropSession(Session& s) {
  if (!s.room.empty()) LeaveRoom(s);
  for (auto& ch : s.channels) chat_[ch].erase(&s);
  if (s.inLobby) lastStatsPlayers_ = -1;
  s.inLobby = false;
}

void RoomService::OnPacket(PeerId peer, uint8_t channel, const uint8_t* data, size_t size) {
  auto it = byPeer_.find(peer);
  if (it == byPeer_.end()) return;
  Session& s = *it->second;
  counters_.bytesIn += size;
  // borrow the frame list's storage for this packet and hand it back on every way out
  struct Scratch {
    std::vector<Frame>& home;
    std::vector<Frame> v;
    ~Scratch() { home = std::move(v); }
  } scratch{frames_, std::move(frames_)};
  std::vector<Frame>& frames = scratch.v;
  // The larger limit applies first because the types are known only after the split. Frames above
  // maxFrameBytes then pass only as calls, and HandleFrame checks the call's name against the
  // livery list once it is decoded.
  size_t maxFrame = std::max(cfg_.maxFrameBytes, cfg_.maxLiveryFrameBytes);
  FrameError err = SplitFrames(data, size, maxFrame, frames);
  if (err != FrameError::None) {
    Malformed(s, ToString(err));
    return;
  }
  for (auto& f : frames) {
    counters_.messagesIn++;
    if (f.size > cfg_.maxFrameBytes && f.type != MsgType::Rpc) {
      counters_.refused++;
      Log("refused: " + Who(s) + " sent a " + std::to_string(f.size) + "-byte message (limit " +
          std::to_string(cfg_.maxFrameBytes) + ")");
      Fail(s, f.type, ErrorCode::TooLarge, "message too large");
      continue;
    }
    if (!RateOk(s, f.size)) {
      // RateOk returns false both for a dropped message and after disconnecting a flooder. The
      // lookup tells the two apart; after a disconnect the session is gone.
      if (byPeer_.find(peer) == byPeer_.end()) return;
      continue;
    }
    HandleFrame(s, channel, f);
    if (byPeer_.find(peer) == byPeer_.end()) return;  // disconnected while handling
  }
}

// Two token buckets, refilled by elapsed time up to their burst size. A message needs one message
// token and as many byte tokens as it has bytes, and takes neither unless both suffice. A message
// larger than byteBurst can therefore never pass.
bool RoomService::RateOk(Session& s, size_t bytes) {
  double now = Now();
  double dt = now - s.lastRefill;
  s.lastRefill = now;
  s.msgTokens = std::min(cfg_.messageBurst, s.msgTokens + dt * cfg_.messagesPerSecond);
  s.byteTokens = std::min(cfg_.byteBurst, s.byteTokens + dt * cfg_.bytesPerSecond);
  // One message let through between drops must not forgive a flood: a slow
  // server refills a token now and then while the flooder's backlog drains.
  s.strikes = std::max(0.0, s.strikes - dt * cfg_.rateStrikes / cfg_.strikeWindowSeconds);
  if (s.msgTokens >= 1 && s.byteTokens >= double(bytes)) {
    s.msgTokens -= 1;
    s.byteTokens -= double(bytes);
    return true;
  }
  counters_.rateDropped++;
  if (now - s.lastRateLog > 1) {
    Log("rate limit: dropping messages of " + Who(s));
    s.lastRateLog = now;
  }
  // Strikes leak at rateStrikes per window. With rateStrikes 100 and a window of 10 s that is 10 a
  // second, so a client losing 30 messages a second gains 20 and is cut off after about 5 s, while
  // one steadily losing fewer than 10 stays connected.
  if (++s.strikes >= double(cfg_.rateStrikes)) {
    Log("disconnecting " + Who(s) + ": flooding");
    SendMsg(s, Refused{int32_t(ErrorCode::RateLimited), "too many messages"});
    transport_.Disconnect(s.peer);
    OnDisconnect(s.peer, true);
  }
  return false;
}

// Tells the client, then cuts the link without a grace period. OnDisconnect frees s, which is why
// peer is copied first and why callers must return at once.
void RoomService::Malformed(Session& s, const std::string& why) {
  counters_.malformed++;
  Log("malformed packet from " + Who(s) + ": " + why + "; disconnecting");
  PeerId peer = s.peer;
  SendMsg(s, Refused{int32_t(ErrorCode::Malformed), "malformed packet"});
  transport_.Disconnect(peer);
  OnDisconnect(peer, true);
}

// Ends like Malformed and frees s, but counts as refused and carries the given error code.
void RoomService::Refuse(Session& s, ErrorCode code, const std::string& why) {
  counters_.refused++;
  Log("refused " + Who(s) + ": " + why);
  PeerId peer = s.peer;
  SendMsg(s, Refused{int32_t(code), why});
  transport_.Disconnect(peer);
  OnDisconnect(peer, true);
}

// Reports a failed request and keeps the session, so unlike after Refuse or Malformed the caller
// may go on using s.
void RoomService::Fail(Session& s, MsgType op, ErrorCode code, const std::string& why) {
  SendMsg(s, OpFailed{int32_t(op), int32_t(code), why});
}

// A false result means Malformed has already freed s, so callers must not touch it afterwards.
template <class M>
bool RoomService::Decode(Session& s, const Frame& f, M& m) {
  if (DecodePayload(f.payload, f.size, m)) return true;
  Malformed(s, "bad fields in message type " + std::to_string(int(f.type)));
  return false;
}

void RoomService::HandleFrame(Session& s, uint8_t channel, const Frame& f) {
  if (!s.authed && f.type != MsgType::Hello) {
    Malformed(s, "message before hello");
    return;
  }
  if (channel == kChannelStream && f.type != MsgType::Stream) {
    Malformed(s, "non-stream message on the stream channel");
    return;
  }
  switch (f.type) {
    case MsgType::Hello: {
      Hello m;
      if (Decode(s, f, m)) OnHello(s, m);
      return;
    }
    case MsgType::JoinLobby: {
      JoinLobby m;
      if (Decode(s, f, m)) OnJoinLobby(s, m);
      return;
    }
    case MsgType::CreateRoom: {
      CreateRoom m;
      if (Decode(s, f, m)) OnCreateRoom(s, m);
      return;
    }
    case MsgType::JoinRoom: {
      JoinRoom m;
      if (Decode(s, f, m)) OnJoinRoom(s, m.name, m.password);
      return;
    }
    case MsgType::LeaveRoom: {
      wire::LeaveRoom m;
      if (!Decode(s, f, m)) return;
      if (!s.room.empty()) {
        LeaveRoom(s);
        SendMsg(s, wire::LeftRoom{0});
      }
      return;
    }
    case MsgType::SetPlayerProps: {
      SetPlayerProps m;
      if (Decode(s, f, m)) OnSetPlayerProps(s, m);
      return;
    }
    case MsgType::SetRoomFlags: {
      SetRoomFlags m;
      if (Decode(s, f, m)) OnSetRoomFlags(s, m);
      return;
    }
    case MsgType::Rpc: {
      Rpc m;
      if (!Decode(s, f, m)) return;
      if (f.size > cfg_.maxFrameBytes && !Contains(cfg_.liveryRpcs, m.name)) {
        counters_.refused++;
        Log("refused: " + Who(s) + " sent a " + std::to_string(f.size) + "-byte call '" + m.name +
            "'");
        Fail(s, f.type, ErrorCode::TooLarge, "message too large");
        return;
      }
      OnRpc(s, m);
      return;
    }
    case MsgType::Instantiate: {
      Instantiate m;
      if (Decode(s, f, m)) OnInstantiate(s, m);
      return;
    }
    case MsgType::Destroy: {
      Destroy m;
      if (Decode(s, f, m)) OnDestroy(s, m);
      return;
    }
    case MsgType::Stream: {
      Stream m;
      if (Decode(s, f, m)) OnStream(s, m);
      return;
    }
    case MsgType::LoadScene: {
      LoadScene m;
      if (Decode(s, f, m)) OnLoadScene(s, m);
      return;
    }
    case MsgType::Ping: {
      Ping m;
      if (Decode(s, f, m)) SendMsg(s, Pong{m.clientTime, Now()});
      return;
    }
    case MsgType::ChatSubscribe: {
      ChatSubscribe m;
      if (!Decode(s, f, m)) return;
      if (!NameOk(m.channel, 64) || s.channels.size() >= 16) {
        Fail(s, f.type, ErrorCode::BadRoomName, "bad channel");
        return;
      }
      s.channels.insert(m.channel);
      // The session keeps the names and chat_ keeps the pointers. DropSession walks the names to
      // remove the pointers, so both must be changed together.
      chat_[m.channel].insert(&s);
      SendMsg(s, ChatSubscribed{m.channel});
      return;
    }
    case MsgType::ChatPublish: {
      ChatPublish m;
      if (Decode(s, f, m)) OnChatPublish(s, m);
      return;
    }
    case MsgType::ChatPrivate: {
      ChatPrivate m;
      if (Decode(s, f, m)) OnChatPrivate(s, m);
      return;
    }
    default:
      Malformed(s, "unknown message type " + std::to_string(int(f.type)));
      return;
  }
}

// --- sessions and the lobby ------------------------------------------------------------

void RoomService::OnHello(Session& s, Hello& m) {
  if (s.authed) {
    Malformed(s, "second hello");
    return;
  }
  if (m.appId != cfg_.appId) return Refuse(s, ErrorCode::BadAppId, "unknown application id");
  if (!cfg_.versions.empty() && !Contains(cfg_.versions, m.version))
    return Refuse(s, ErrorCode::BadVersion, "version " + m.version + " not served");
  if (!NameOk(m.nickname, 32) || m.userId.size() > 64)
    return Refuse(s, ErrorCode::BadNickname, "bad nickname or user id");

  if (!m.resumeToken.empty()) {
    // the old link may not have timed out here yet: park it now
    for (auto& [p, o] : byPeer_) {
      if (o.get() != &s && o->token == m.resumeToken && o->userId == m.userId) {
        // p refers into the map entry that OnDisconnect erases, so it is copied first, and the
        // erase also ends the iteration, hence the break. Parking comes before the transport call,
        // so a disconnect event for the old link finds no session and cannot drop the parked one.
        PeerId old = p;
        Session* self = &s;
        OnDisconnect(old, false);
        transport_.Disconnect(old);
        (void)self;
        break;
      }
    }
    // Only sessions lost while in a room are parked, so a client that was in none falls through to
    // a fresh session.
    for (size_t i = 0; i < parked_.size(); ++i) {
      if (parked_[i]->token != m.resumeToken || parked_[i]->userId != m.userId) continue;
      // take the parked session back onto this link
      std::unique_ptr<Session> back = std::move(parked_[i]);
      parked_.erase(parked_.begin() + long(i));
      // Room membership, actor and chat subscriptions come along unchanged because they hang on
      // the session object; only the link and the rate buckets are set anew.
      back->peer = s.peer;
      back->connected = true;
      back->lastRefill = Now();
      back->msgTokens = cfg_.messageBurst;
      back->byteTokens = cfg_.byteBurst;
      PeerId peer = s.peer;
      byPeer_[peer] = std::move(back);  // frees `s`
      Session& r = *byPeer_[peer];
      Log("link back: " + Who(r));
      SendMsg(r, Welcome{r.token, Now(), int32_t(cfg_.graceSeconds), true});
      auto rit = rooms_.find(r.room);
      if (rit != rooms_.end()) {
        Room& room = *rit->second;
        // Describes the room as it is now. The held packets sent afterwards are older, so the
        // client can meet a player both in this list and in a PlayerEntered.
        RoomJoined j;
        j.name = room.name;
        j.actor = r.actor;
        j.master = room.master;
        j.maxPlayers = room.maxPlayers;
        j.rejoined = true;
        j.open = room.open;
        j.visible = room.visible;
        j.props = room.props;
        for (auto& mb : room.members) j.players.push_back(InfoOf(mb));
        SendMsg(r, j);
      }
      while (!r.held.empty()) {
        transport_.Send(r.peer, kChannelReliable, r.held.front());
        r.held.pop_front();
      }
      r.heldBytes = 0;
      return;
    }
    // unknown or expired token: a fresh session
  }
  s.authed = true;
  s.chatOnly = m.chatOnly;
  s.nickname = m.nickname;
  s.userId = m.userId;
  std::mt19937_64 rng(tokenSeed_ ^ uint64_t(s.peer) * 0x9E3779B97F4A7C15ull ^
                      uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  tokenSeed_ = rng();
  char buf[40];
  snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)rng(), (unsigned long long)rng());
  s.token = buf;
  SendMsg(s, Welcome{s.token, Now(), int32_t(cfg_.graceSeconds), false});
  lastStatsPlayers_ = -1;
}

// Sends the full list once; after this the client gets only the changes that Tick and PushLobby
// send. Remote rooms come from the last directory exchange.
void RoomService::OnJoinLobby(Session& s, JoinLobby& m) {
  s.inLobby = true;
  SendMsg(s, LobbyJoined{m.name});
  RoomList list;
  for (auto& [name, r] : rooms_)
    if (r->visible && r->open) list.rooms.push_back(ListingOf(*r));
  for (auto& d : remote_) list.rooms.push_back(d.entry);
  SendMsg(s, list);
  int players = directory_ ? directory_->TotalPlayers(PlayerCount()) : PlayerCount();
  SendMsg(s, LobbyStats{int32_t(rooms_.size() + remote_.size()), players});
}

// Only properties named in lobbyKeys go into the listing, and keys the room does not have are
// skipped. Of the password it tells only whether there is one.
wire::RoomListEntry RoomService::ListingOf(const Room& r) const {
  RoomListEntry e;
  e.name = r.name;
  e.players = int32_t(r.members.size());
  e.maxPlayers = r.maxPlayers;
  e.open = r.open;
  e.locked = !r.password.empty();
  for (auto& k : r.lobbyKeys) {
    auto it = r.props.find(k);
    if (it != r.props.end()) e.props[k] = it->second;
  }
  return e;
}

// Marks by name, since the room may be gone by the next push; repeated changes collapse into one
// entry.
void RoomService::MarkListing(const Room& r) { listingChanged_.insert(r.name); }

// Turns the names in listingChanged_ into listings or removals and sends them to lobby clients
// that are not in a room. Names not in rooms_ are announced as removed, so Tick must first take
// out the remote rooms that still exist.
void RoomService::PushLobby() {
  RoomList list;
  for (auto& name : listingChanged_) {
    auto it = rooms_.find(name);
    bool show = it != rooms_.end() && it->second->visible && it->second->open;
    if (show) {
      list.rooms.push_back(ListingOf(*it->second));
      it->second->listed = true;
    } else {
      if (it != rooms_.end()) {
        if (!it->second->listed) continue;
        it->second->listed = false;
      }
      RoomListEntry gone;
      gone.name = name;
      gone.removed = true;
      list.rooms.push_back(gone);
    }
  }
  listingChanged_.clear();
  int players = directory_ ? directory_->TotalPlayers(PlayerCount()) : PlayerCount();
  int roomsTotal = int(rooms_.size() + remote_.size());
  bool stats = players != lastStatsPlayers_ || roomsTotal != lastStatsRooms_;
  if (list.rooms.empty() && !stats) return;
  Bytes listPacket = list.rooms.empty() ? Bytes{} : Encode(list);
  Bytes statsPacket = Encode(LobbyStats{roomsTotal, players});
  lastStatsPlayers_ = players;
  lastStatsRooms_ = roomsTotal;
  for (auto& [p, s] : byPeer_) {
    if (!s->inLobby || !s->room.empty()) continue;
    if (!listPacket.empty()) SendTo(*s, listPacket);
    if (stats) SendTo(*s, statsPacket);
  }
}

// Ends expired grace times, exchanges rooms with the directory, then pushes the lobby. The
// exchange comes before the push so that remote changes found in this call can go out in it.
void RoomService::Tick() {
  double now = Now();
  for (size_t i = 0; i < parked_.size();) {
    if (parked_[i]->graceUntil <= now) {
      std::unique_ptr<Session> s = std::move(parked_[i]);
      parked_.erase(parked_.begin() + long(i));
      Log("grace over: " + Who(*s) + " leaves");
      DropSession(*s);
    } else {
      ++i;
    }
  }
  if (directory_ && now >= nextDirectory_) {
    // One exchange a second is well inside the five-second expiry of the Redis directory, so a few
    // late ticks do not make other servers lose sight of these rooms.
    nextDirectory_ = now + 1.0;
    std::vector<RoomListEntry> mine;
    for (auto& [n, r] : rooms_)
      if (r->visible && r->open) mine.push_back(ListingOf(*r));
    directory_->Publish(mine, PlayerCount());
    auto fresh = directory_->RemoteRooms();
    std::set<std::string> before, after;
    for (auto& d : remote_) before.insert(d.entry.name);
    for (auto& d : fresh) after.insert(d.entry.name);
    // a remote room that changed or vanished is pushed like a local one
    for (auto& d : fresh) {
      auto old = std::find_if(remote_.begin(), remote_.end(),
                              [&](auto& o) { return o.entry.name == d.entry.name; });
      if (old == remote_.end() || old->entry.players != d.entry.players)
        listingChanged_.insert(d.entry.name);
    }
    for (auto& n : before)
      if (!after.count(n) && !rooms_.count(n)) listingChanged_.insert(n);
    remote_ = std::move(fresh);
  }
  if (now >= nextLobbyPush_) {
    nextLobbyPush_ = now + cfg_.lobbyPushSeconds;
    // remote rooms are pushed from remote_, local from rooms_
    RoomList remoteList;
    for (auto it = listingChanged_.begin(); it != listingChanged_.end();) {
      // Local names stay in the set for PushLobby. So do names found in neither place, such as a
      // remote room that vanished, which PushLobby then reports as removed.
      if (rooms_.count(*it)) {
        ++it;
        continue;
      }
      auto d = std::find_if(remote_.begin(), remote_.end(),
                            [&](auto& o) { return o.entry.name == *it; });
      if (d != remote_.end()) {
        remoteList.rooms.push_back(d->entry);
        it = listingChanged_.erase(it);
      } else {
        ++it;
      }
    }
    if (!remoteList.rooms.empty()) {
      Bytes packet = Encode(remoteList);
      for (auto& [p, s] : byPeer_)
        if (s->inLobby && s->room.empty()) SendTo(*s, packet);
    }
    PushLobby();
  }
}

// --- rooms ---------------------------------------------------------------------------

void RoomService::OnCreateRoom(Session& s, CreateRoom& m) {
  if (!s.room.empty())
    return Fail(s, MsgType::CreateRoom, ErrorCode::AlreadyInRoom, "already in a room");
  if (!NameOk(m.name, 64))
    return Fail(s, MsgType::CreateRoom, ErrorCode::BadRoomName, "bad room name");
  if (m.password.size() > 64)
    return Fail(s, MsgType::CreateRoom, ErrorCode::TooLarge, "password too long");
  size_t propBytes = 0;
  for (auto& [k, v] : m.props) propBytes += k.size() + EncodedSize(v);
  if (propBytes > cfg_.maxArgBytes)
    return Fail(s, MsgType::CreateRoom, ErrorCode::TooLarge, "properties too large");
  bool remote =
      std::any_of(remote_.begin(), remote_.end(), [&](auto& d) { return d.entry.name == m.name; });
  if (rooms_.count(m.name) || remote) {
    // The join path covers both cases: a local room is entered, a remote one answered with a
    // redirect. Its failures are reported under JoinRoom, not CreateRoom.
    if (m.joinIfExists) return OnJoinRoom(s, m.name, m.password);
    return Fail(s, MsgType::CreateRoom, ErrorCode::RoomExists, "a room of that name exists");
  }
  if (int(rooms_.size()) >= cfg_.maxRooms)
    return Fail(s, MsgType::CreateRoom, ErrorCode::ServerFull, "too many rooms");
  auto r = std::make_unique<Room>();
  r->name = m.name;
  r->password = m.password;
  // OnJoinRoom takes 0 as unlimited, so a request of -5 becomes unlimited and one of 100 becomes
  // 64.
  r->maxPlayers = std::clamp(m.maxPlayers, 0, 64);
  r->open = m.open;
  r->visible = m.visible;
  r->props = std::move(m.props);
  r->props.erase("pass");  // a password never travels as a property
  r->lobbyKeys = std::move(m.lobbyKeys);
  Room& room = *r;
  rooms_[m.name] = std::move(r);
  Log("room '" + room.name + "' created by " + Who(s) + (room.password.empty() ? "" : " (locked)"));
  EnterRoom(s, room, true);
}

void RoomService::OnJoinRoom(Session& s, const std::string& name, const std::string& password) {
  if (!s.room.empty())
    return Fail(s, MsgType::JoinRoom, ErrorCode::AlreadyInRoom, "already in a room");
  auto it = rooms_.find(name);
  if (it == rooms_.end()) {
    auto d =
        std::find_if(remote_.begin(), remote_.end(), [&](auto& o) { return o.entry.name == name; });
    if (d != remote_.end()) {
      SendMsg(s, Redirect{d->host, d->port, name});
      return;
    }
    return Fail(s, MsgType::JoinRoom, ErrorCode::RoomNotFound, "no such room");
  }
  Room& r = *it->second;
  // An unlocked room has an empty password, so giving one for it is refused as well.
  if (r.password != password) {
    counters_.refused++;
    Log("refused: " + Who(s) + " gave a wrong password for room '" + r.name + "'");
    return Fail(s, MsgType::JoinRoom, ErrorCode::WrongPassword, "wrong password");
  }
  if (!r.open) return Fail(s, MsgType::JoinRoom, ErrorCode::RoomClosed, "room closed");
  // Parked members still take a seat, so a full room does not open up while their grace time runs.
  if (r.maxPlayers > 0 && int(r.members.size()) >= r.maxPlayers)
    return Fail(s, MsgType::JoinRoom, ErrorCode::RoomFull, "room full");
  EnterRoom(s, r, false);
}

// Adds the member, then sends in an order the newcomer depends on: RoomJoined with its actor and
// the player list, then the objects, then the buffered calls, which may aim at those objects. The
// caller must have made the password, open and size checks; none happen here.
void RoomService::EnterRoom(Session& s, Room& r, bool created) {
  Member m;
  m.actor = r.nextActor++;
  m.s = &s;
  // Takes the lowest free number: with 0, 1 and 3 in use the newcomer gets 2. Actors keep counting
  // up instead, so an old actor number does not come to mean another player.
  std::set<int> used;
  for (auto& o : r.members) used.insert(o.number);
  while (used.count(m.number)) ++m.number;
  r.members.push_back(m);
  if (r.master == 0) r.master = m.actor;
  s.room = r.name;
  s.actor = m.actor;
  RoomJoined j;
  j.name = r.name;
  j.actor = m.actor;
  j.master = r.master;
  j.maxPlayers = r.maxPlayers;
  j.created = created;
  j.open = r.open;
  j.visible = r.visible;
  j.props = r.props;
  for (auto& mb : r.members) j.players.push_back(InfoOf(mb));
  SendMsg(s, j);
  SendRoom(r, Encode(PlayerEntered{InfoOf(r.members.back())}), m.actor);
  for (auto& [id, o] : r.objects) SendTo(s, o.packet);
  for (auto& b : r.buffered) SendTo(s, b.packet);
  MarkListing(r);
}

// The result points into the members vector, so a join or leave invalidates it. Null when the
// actor is not in the room.
RoomService::Member* RoomService::FindMember(Room& r, int actor) {
  for (auto& m : r.members)
    if (m.actor == actor) return &m;
  return nullptr;
}

RoomService::Member* RoomService::Master(Room& r) { return FindMember(r, r.master); }

wire::PlayerInfo RoomService::InfoOf(const Member& m) const {
  return PlayerInfo{m.actor, m.number, m.s->nickname, m.s->userId, m.props};
}

// Clears the session's link to the room before the others are told. An emptied room is erased, so
// callers must not keep a Room reference across this call.
void RoomService::LeaveRoom(Session& s) {
  auto it = rooms_.find(s.room);
  s.room.clear();
  int actor = s.actor;
  s.actor = 0;
  if (it == rooms_.end()) return;
  RemoveMember(*it->second, actor);
  if (it->second->members.empty()) {
    Log("room '" + it->first + "' closed: empty");
    listingChanged_.insert(it->first);
    rooms_.erase(it);
  }
}

// The leaver is erased first, so none of the messages below reach it. The others learn of
// destroyed objects, then of the leave, then of a new master.
void RoomService::RemoveMember(Room& r, int actor) {
  r.members.erase(
      std::remove_if(r.members.begin(), r.members.end(), [&](auto& m) { return m.actor == actor; }),
      r.members.end());
  // the leaver's objects go, with every buffered call it sent or that aimed at them
  std::vector<int> gone;
  for (auto it = r.objects.begin(); it != r.objects.end();) {
    if (it->second.owner == actor) {
      gone.push_back(it->first);
      it = r.objects.erase(it);
    } else {
      ++it;
    }
  }
  r.buffered.erase(std::remove_if(r.buffered.begin(), r.buffered.end(),
                                  [&](auto& b) {
                                    return b.sender == actor || std::find(gone.begin(), gone.end(),
                                                                          b.viewId) != gone.end();
                                  }),
                   r.buffered.end());
  for (int v : gone) SendRoom(r, Encode(Destroyed{v}));
  SendRoom(r, Encode(PlayerLeft{actor}));
  if (r.master == actor) {
    r.master = 0;
    // The lowest number wins, not the lowest actor. If actor 2 with number 1 leaves, actor 4 can
    // join and take number 1; when the master goes, actor 4 then comes before actor 3, which has
    // number 2.
    const Member* lowest = nullptr;
    for (auto& m : r.members)
      if (!lowest || m.number < lowest->number) lowest = &m;
    if (lowest) {
      r.master = lowest->actor;
      SendRoom(r, Encode(MasterSwitched{r.master}));
    }
  }
  MarkListing(r);
}

void RoomService::OnSetPlayerProps(Session& s, SetPlayerProps& m) {
  auto it = rooms_.find(s.room);
  if (it == rooms_.end())
    return Fail(s, MsgType::SetPlayerProps, ErrorCode::NotInRoom, "not in a room");
  size_t bytes = 0;
  for (auto& [k, v] : m.props) bytes += k.size() + EncodedSize(v);
  if (bytes > cfg_.maxArgBytes)
    return Fail(s, MsgType::SetPlayerProps, ErrorCode::TooLarge, "properties too large");
  Member* me = FindMember(*it->second, s.actor);
  if (!me) return;
  // Keys are added or overwritten; those the message does not name keep their values.
  for (auto& [k, v] : m.props) me->props[k] = v;
  size_t total = 0;
  for (auto& [k, v] : me->props) total += k.size() + EncodedSize(v);
  if (total > cfg_.maxArgBytes * 4) {
    me->props.clear();
    return Fail(s, MsgType::SetPlayerProps, ErrorCode::TooLarge, "properties too large");
  }
  SendRoom(*it->second, Encode(PlayerPropsChanged{s.actor, m.props}));
}

void RoomService::OnSetRoomFlags(Session& s, SetRoomFlags& m) {
  auto it = rooms_.find(s.room);
  if (it == rooms_.end())
    return Fail(s, MsgType::SetRoomFlags, ErrorCode::NotInRoom, "not in a room");
  Room& r = *it->second;
  if (r.master != s.actor) {
    counters_.refused++;
    Log("refused: " + Who(s) + " is not the master and tried to change the room's flags");
    return Fail(s, MsgType::SetRoomFlags, ErrorCode::NotMaster, "only the master changes the room");
  }
  r.open = m.open;
  r.visible = m.visible;
  SendRoom(r, Encode(RoomFlagsChanged{r.open, r.visible}));
  MarkListing(r);
}

// --- calls, objects, streams ------------------------------------------------------------

void RoomService::OnRpc(Session& s, Rpc& m) {
  auto it = rooms_.find(s.room);
  if (it == rooms_.end()) return Fail(s, MsgType::Rpc, ErrorCode::NotInRoom, "not in a room");
  Room& r = *it->second;
  if (!NameOk(m.name, 64)) return Malformed(s, "bad call name");
  bool livery = Contains(cfg_.liveryRpcs, m.name);
  if (!livery && ArgsSize(m.args) > cfg_.maxArgBytes) {
    counters_.refused++;
    Log("refused: " + Who(s) + " sent oversized arguments to '" + m.name + "'");
    return Fail(s, MsgType::Rpc, ErrorCode::TooLarge, "arguments too large");
  }
  bool isMaster = r.master == s.actor;
  // Names in masterRpcs are open to the master for any view, with no ownership test. For other
  // names, view ids below kViewIdsPerActor are not tested for ownership, so any member may use
  // them; from there on only the owner may.
  if (Contains(cfg_.masterRpcs, m.name)) {
    if (!isMaster) {
      counters_.refused++;
      Log("refused: " + Who(s) + " is not the master and sent '" + m.name + "'");
      return Fail(s, MsgType::Rpc, ErrorCode::NotMaster, "only the master sends " + m.name);
    }
  } else if (m.viewId >= kViewIdsPerActor && ViewOwner(m.viewId) != s.actor) {
    counters_.refused++;
    Log("refused: " + Who(s) + " sent '" + m.name + "' for view " + std::to_string(m.viewId) +
        " it does not own");
    return Fail(s, MsgType::Rpc, ErrorCode::NotOwner, "not the view's owner");
  }
  Bytes packet = Encode(RpcCall{s.actor, m.viewId, m.name, m.args});
  switch (RpcTarget(m.target)) {
    case RpcTarget::All:
      SendRoom(r, packet);
      break;
    case RpcTarget::Others:
      SendRoom(r, packet, s.actor);
      break;
    case RpcTarget::AllBuffered:
      r.buffered.push_back({s.actor, m.viewId, packet});
      SendRoom(r, packet);
      break;
    case RpcTarget::OthersBuffered:
      r.buffered.push_back({s.actor, m.viewId, packet});
      SendRoom(r, packet, s.actor);
      break;
    case RpcTarget::MasterClient:
      if (Member* mb = Master(r)) SendTo(*mb->s, packet);
      break;
    case RpcTarget::Player:
      if (Member* mb = FindMember(r, m.targetActor)) SendTo(*mb->s, packet);
      break;
    default:
      return Malformed(s, "bad call target");
  }
  // A message adds at most one call, so removing one is enough: the 4097th pushes out the first.
  if (r.buffered.size() > 4096) {
    r.buffered.erase(r.buffered.begin());
    Log("room '" + r.name + "': oldest buffered call dropped (buffer full)");
  }
}

void RoomService::OnInstantiate(Session& s, Instantiate& m) {
  auto it = rooms_.find(s.room);
  if (it == rooms_.end())
    return Fail(s, MsgType::Instantiate, ErrorCode::NotInRoom, "not in a room");
  Room& r = *it->second;
  // The id must belong to the sender, and multiples of kViewIdsPerActor are refused even then.
  if (ViewOwner(m.viewId) != s.actor || m.viewId % kViewIdsPerActor == 0) {
    counters_.refused++;
    Log("refused: " + Who(s) + " tried to create view " + std::to_string(m.viewId));
    return Fail(s, MsgType::Instantiate, ErrorCode::NotOwner, "view id not yours");
  }
  if (!NameOk(m.templateName, 64) || r.objects.count(m.viewId))
    return Fail(s, MsgType::Instantiate, ErrorCode::Malformed, "bad template or view in use");
  Bytes packet = Encode(Instantiated{s.actor, m.viewId, m.templateName, m.pos, m.rot});
  // Keeping the encoded packet lets EnterRoom replay the creation to later joiners. It carries the
  // original position; later streams do not update it.
  r.objects[m.viewId] = {s.actor, packet};
  SendRoom(r, packet, s.actor);
}

void RoomService::OnDestroy(Session& s, Destroy& m) {
  auto it = rooms_.find(s.room);
  if (it == rooms_.end()) return;
  Room& r = *it->second;
  auto o = r.objects.find(m.viewId);
  if (o == r.objects.end()) return;
  if (o->second.owner != s.actor) {
    counters_.refused++;
    Log("refused: " + Who(s) + " tried to destroy view " + std::to_string(m.viewId));
    return Fail(s, MsgType::Destroy, ErrorCode::NotOwner, "not the view's owner");
  }
  r.objects.erase(o);
  // Otherwise later joiners would receive buffered calls for a view that no longer exists.
  r.buffered.erase(std::remove_if(r.buffered.begin(), r.buffered.end(),
                                  [&](auto& b) { return b.viewId == m.viewId; }),
                   r.buffered.end());
  SendRoom(r, Encode(Destroyed{m.viewId}), s.actor);
}

void RoomService::OnStream(Session& s, Stream& m) {
  auto it = rooms_.find(s.room);
  // Dropped without the error that calls get, as a stream may still be in transit when its sender
  // leaves the room.
  if (it == rooms_.end()) return;
  Room& r = *it->second;
  if (ViewOwner(m.viewId) != s.actor) {
    counters_.refused++;
    Log("refused: " + Who(s) + " streamed for view " + std::to_string(m.viewId) +
        " it does not own");
    return Fail(s, MsgType::Stream, ErrorCode::NotOwner, "not the view's owner");
  }
  if (m.data.size() > cfg_.maxArgBytes)
    return Fail(s, MsgType::Stream, ErrorCode::TooLarge, "stream too large");
  Bytes packet = Encode(StreamData{s.actor, m.viewId, std::move(m.data)});
  // The sender is a member itself, so the subtraction cannot wrap; in a room of 6 one stream
  // counts as 5.
  counters_.relayedStreams += r.members.size() - 1;
  SendRoom(r, packet, s.actor, kChannelStream);
}

void RoomService::OnLoadScene(Session& s, LoadScene& m) {
  auto it = rooms_.find(s.room);
  if (it == rooms_.end()) return Fail(s, MsgType::LoadScene, ErrorCode::NotInRoom, "not in a room");
  Room& r = *it->second;
  if (r.master != s.actor) {
    counters_.refused++;
    Log("refused: " + Who(s) + " is not the master and asked for a scene load");
    return Fail(s, MsgType::LoadScene, ErrorCode::NotMaster, "only the master loads scenes");
  }
  if (!NameOk(m.name, 64)) return Malformed(s, "bad scene name");
  // objects and buffered calls belong to the scene being left
  r.objects.clear();
  // The cleared view ids are free again, so players can create views with the same ids in the new
  // scene.
  r.buffered.clear();
  SendRoom(r, Encode(SceneLoad{m.name}), s.actor);
}

void RoomService::OnChatPublish(Session& s, ChatPublish& m) {
  if (!s.channels.count(m.channel))
    return Fail(s, MsgType::ChatPublish, ErrorCode::NotInRoom, "not subscribed");
  if (m.text.size() > 512)
    return Fail(s, MsgType::ChatPublish, ErrorCode::TooLarge, "message too long");
  Bytes packet = Encode(ChatMessage{m.channel, s.nickname, m.text, false});
  // The sender is subscribed, so it gets its own message back. Parked subscribers stay in the set
  // until DropSession removes them.
  for (Session* o : chat_[m.channel]) SendTo(*o, packet);
}

void RoomService::OnChatPrivate(Session& s, ChatPrivate& m) {
  if (m.text.size() > 512)
    return Fail(s, MsgType::ChatPrivate, ErrorCode::TooLarge, "message too long");
  Bytes packet = Encode(ChatMessage{"", s.nickname, m.text, true});
  bool any = false;
  for (auto& [p, o] : byPeer_) {
    // Several sessions may match by nickname or user id, and each gets the message. A user without
    // a chat channel counts as absent, as does a parked one, which is not in byPeer_.
    if (o->authed && (o->nickname == m.to || o->userId == m.to) && !o->channels.empty()) {
      SendTo(*o, packet);
      any = true;
    }
  }
  if (!any) Fail(s, MsgType::ChatPrivate, ErrorCode::RoomNotFound, "no such user");
}

// --- sending -----------------------------------------------------------------------

void RoomService::SendTo(Session& s, const Bytes& packet, uint8_t channel) {
  // For a parked session only reliable packets are kept; a stream state would be outdated by the
  // time the link returns. Once 1024 packets are held, or a packet would take the total above 8
  // MiB (8 << 20 = 8388608 bytes), the new packet is dropped and the earlier ones stay.
  if (!s.connected) {
    if (channel != kChannelReliable) return;
    if (s.held.size() >= 1024 || s.heldBytes + packet.size() > (8u << 20)) return;
    s.held.push_back(packet);
    s.heldBytes += packet.size();
    return;
  }
  counters_.messagesOut++;
  counters_.bytesOut += packet.size();
  transport_.Send(s.peer, channel, packet);
}

template <class M>
void RoomService::SendMsg(Session& s, const M& m) {
  SendTo(s, Encode(m));
}

void RoomService::SendRoom(Room& r, const Bytes& packet, int exceptActor, uint8_t channel) {
  // one hand-over to the transport for every connected member; dropped ones hold theirs
  fanout_.clear();
  for (auto& m : r.members) {
    if (m.actor == exceptActor) continue;
    if (!m.s->connected) {
      SendTo(*m.s, packet, channel);
      continue;
    }
    fanout_.push_back(m.s->peer);
  }
  if (fanout_.empty()) return;
  // Counted per receiver: a 100-byte packet to 5 members adds 5 messages and 500 bytes.
  counters_.messagesOut += fanout_.size();
  counters_.bytesOut += packet.size() * fanout_.size();
  transport_.SendMany(fanout_.data(), fanout_.size(), channel, packet);
}

// Rooms are not left one by one, so nobody receives leave messages or master switches. Sessions do
// not go through OnDisconnect, which would erase from byPeer_ during the loop; everything is
// cleared afterwards, and later disconnect events find nothing.
void RoomService::Shutdown(const std::string& reason) {
  Log("shutting down: " + reason + "; telling " + std::to_string(rooms_.size()) + " rooms");
  Bytes bye = Encode(wire::Shutdown{reason});
  Bytes left = Encode(wire::LeftRoom{1});
  for (auto& [p, s] : byPeer_) {
    if (!s->room.empty()) SendTo(*s, left);
    SendTo(*s, bye);
    transport_.Disconnect(p);
  }
  byPeer_.clear();
  parked_.clear();
  rooms_.clear();
  chat_.clear();
}

}  // namespace ronda::server
