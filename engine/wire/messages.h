/*
 * Defines the room service's message structs and the templates that turn them into framed bytes
 * and back. Encode passes an EncodeFields visitor to a message's Fields(), which writes each
 * member through a Writer, and then puts the header in front. On arrival SplitFrames yields Frame
 * views, the caller picks the struct that matches Frame::type, and DecodePayload runs DecodeFields
 * over the same list. The payload holds no field names, so adding, removing or moving a field
 * changes the format for both ends.
 */
#pragma once
// The room service's messages, shared by the server and the client kit.
//
// A packet holds one or more frames back to back. A frame is an 8-byte header
// (magic 0xD7, protocol version, message type u16, payload length u32) and its
// payload. Each message struct lists its fields once in Fields(); Encode/Decode
// walk that list, so the two sides cannot disagree on the order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/wire/codec.h"

namespace ronda::wire {

inline constexpr uint8_t kMagic = 0xD7;
// SplitFrames refuses a frame with any other value, so raising this when a field list changes
// keeps mismatched peers from misreading each other's payloads.
inline constexpr uint8_t kProtocolVersion = 1;
// 1 byte of magic, 1 of version, 2 of type and 4 of length. Encode and SplitFrames both spell this
// layout out by hand, so the three must change together.
inline constexpr size_t kHeaderSize = 8;

/// ENet channels: 0 reliable (everything but streams), 1 unreliable sequenced.
inline constexpr uint8_t kChannelReliable = 0;
inline constexpr uint8_t kChannelStream = 1;
inline constexpr uint8_t kChannelCount = 2;

// The values go on the wire, so a name inserted in the middle renumbers those after it. Client
// messages run from 1 to 16 and server messages start at 64, which leaves 17 to 63 free.
// SplitFrames casts the header's u16 without a range check, so a Frame can carry a number that is
// not listed here.
enum class MsgType : uint16_t {
  // client -> server
  Hello = 1,
  JoinLobby,
  CreateRoom,
  JoinRoom,
  LeaveRoom,
  SetPlayerProps,
  SetRoomFlags,
  Rpc,
  Instantiate,
  Destroy,
  Stream,
  LoadScene,
  Ping,
  ChatSubscribe,
  ChatPublish,
  ChatPrivate,
  // server -> client
  Welcome = 64,
  Refused,
  LobbyJoined,
  RoomList,
  LobbyStats,
  RoomJoined,
  OpFailed,
  PlayerEntered,
  PlayerLeft,
  MasterSwitched,
  PlayerPropsChanged,
  RoomFlagsChanged,
  RpcCall,
  Instantiated,
  Destroyed,
  StreamData,
  SceneLoad,
  Pong,
  ChatSubscribed,
  ChatMessage,
  Shutdown,
  LeftRoom,
  Redirect,
};

/// Who receives a remote call.
enum class RpcTarget : uint8_t {
  // Rpc::target carries this as a plain byte, and decoding accepts all 256 values, so the receiver
  // has to check the range before casting.
  All = 0,
  Others,
  MasterClient,
  AllBuffered,
  Player,
  OthersBuffered
};

/// Why an operation or a connection was refused.
enum class ErrorCode : int32_t {
  // Sent as a bare int32_t in the `code` fields. The numbers follow from position, RoomFull being
  // 7 for example, so new codes go at the end.
  None = 0,
  BadAppId,
  BadVersion,
  BadNickname,
  NotInLobby,
  RoomExists,
  RoomNotFound,
  RoomFull,
  RoomClosed,
  WrongPassword,
  BadRoomName,
  AlreadyInRoom,
  NotInRoom,
  NotMaster,
  NotOwner,
  TooLarge,
  RateLimited,
  Malformed,
  ServerFull,
  ShuttingDown,
};

// --- field lists ---------------------------------------------------------------

struct Hello {
  // Encode puts kType in the header; it is not in Fields(), and DecodePayload does not compare it
  // with anything. Choosing the struct by Frame::type is therefore up to the caller: JoinLobby and
  // LobbyJoined have the same layout, and either payload would decode as the other.
  static constexpr MsgType kType = MsgType::Hello;
  std::string appId, version, nickname, userId;
  std::string resumeToken;  // non-empty: take back a session dropped within the grace time
  bool chatOnly = false;    // a lobby-chat link of a player already counted by his game link
  template <class F>
  void Fields(F& f) {
    // This order is the wire order. An empty string still costs its 4-byte length, so the smallest
    // Hello payload is 5 × 4 + 1 = 21 bytes.
    f(appId);
    f(version);
    f(nickname);
    f(userId);
    f(resumeToken);
    f(chatOnly);
  }
};
struct Welcome {
  static constexpr MsgType kType = MsgType::Welcome;
  std::string sessionToken;
  double serverTime = 0;
  int32_t graceSeconds = 0;
  bool resumed = false;
  template <class F>
  void Fields(F& f) {
    f(sessionToken);
    f(serverTime);
    f(graceSeconds);
    f(resumed);
  }
};
struct Refused {
  static constexpr MsgType kType = MsgType::Refused;
  int32_t code = 0;
  std::string message;
  template <class F>
  void Fields(F& f) {
    f(code);
    f(message);
  }
};
struct JoinLobby {
  static constexpr MsgType kType = MsgType::JoinLobby;
  std::string name;
  template <class F>
  void Fields(F& f) {
    f(name);
  }
};
struct LobbyJoined {
  static constexpr MsgType kType = MsgType::LobbyJoined;
  std::string name;
  template <class F>
  void Fields(F& f) {
    f(name);
  }
};
// Has no kType, so it cannot be encoded as a message of its own; it travels as an element of
// RoomList.
struct RoomListEntry {
  std::string name;
  bool removed = false;
  int32_t players = 0, maxPlayers = 0;
  bool open = true;
  bool locked = false;  // the room has a password; the password itself never leaves the server
  Props props;          // only the lobby-listed keys
  template <class F>
  void Fields(F& f) {
    f(name);
    f(removed);
    f(players);
    f(maxPlayers);
    f(open);
    f(locked);
    f(props);
  }
};
struct RoomList {
  static constexpr MsgType kType = MsgType::RoomList;
  // Encoding does not limit the count, but DecodeFields refuses more than kMaxListItems, so a
  // sender with over 4096 rooms has to split them over several messages.
  std::vector<RoomListEntry> rooms;
  template <class F>
  void Fields(F& f) {
    f(rooms);
  }
};
struct LobbyStats {
  static constexpr MsgType kType = MsgType::LobbyStats;
  int32_t rooms = 0, players = 0;
  template <class F>
  void Fields(F& f) {
    f(rooms);
    f(players);
  }
};
struct CreateRoom {
  static constexpr MsgType kType = MsgType::CreateRoom;
  std::string name, password;
  int32_t maxPlayers = 0;
  bool visible = true, open = true;
  bool joinIfExists = false;  // join-or-create
  Props props;
  std::vector<std::string> lobbyKeys;
  template <class F>
  void Fields(F& f) {
    f(name);
    f(password);
    f(maxPlayers);
    f(visible);
    f(open);
    f(joinIfExists);
    f(props);
    f(lobbyKeys);
  }
};
struct JoinRoom {
  static constexpr MsgType kType = MsgType::JoinRoom;
  std::string name, password;
  template <class F>
  void Fields(F& f) {
    f(name);
    f(password);
  }
};
// Has no payload: the frame is the 8-byte header with length 0, and decoding succeeds only if no
// bytes follow in the payload.
struct LeaveRoom {
  static constexpr MsgType kType = MsgType::LeaveRoom;
  template <class F>
  void Fields(F&) {}
};
// Shared by RoomJoined and PlayerEntered, so a field added here changes the payload of both.
struct PlayerInfo {
  int32_t actor = 0;   // unique in the room, never reused
  int32_t number = 0;  // smallest free number from 0 (the player number)
  std::string nickname, userId;
  Props props;
  template <class F>
  void Fields(F& f) {
    f(actor);
    f(number);
    f(nickname);
    f(userId);
    f(props);
  }
};
struct RoomJoined {
  static constexpr MsgType kType = MsgType::RoomJoined;
  std::string name;
  int32_t actor = 0, master = 0, maxPlayers = 0;
  bool created = false, rejoined = false, open = true, visible = true;
  Props props;
  std::vector<PlayerInfo> players;
  template <class F>
  void Fields(F& f) {
    f(name);
    f(actor);
    f(master);
    f(maxPlayers);
    f(created);
    f(rejoined);
    f(open);
    f(visible);
    f(props);
    f(players);
  }
};
struct OpFailed {
  static constexpr MsgType kType = MsgType::OpFailed;
  int32_t op = 0;  // the MsgType refused
  int32_t code = 0;
  std::string message;
  template <class F>
  void Fields(F& f) {
    f(op);
    f(code);
    f(message);
  }
};
struct PlayerEntered {
  static constexpr MsgType kType = MsgType::PlayerEntered;
  PlayerInfo player;
  template <class F>
  void Fields(F& f) {
    // PlayerInfo has its own Fields(), so its members are written in place, with no length or
    // count around them.
    f(player);
  }
};
struct PlayerLeft {
  static constexpr MsgType kType = MsgType::PlayerLeft;
  int32_t actor = 0;
  template <class F>
  void Fields(F& f) {
    f(actor);
  }
};
struct MasterSwitched {
  static constexpr MsgType kType = MsgType::MasterSwitched;
  int32_t actor = 0;
  template <class F>
  void Fields(F& f) {
    f(actor);
  }
};
struct SetPlayerProps {
  static constexpr MsgType kType = MsgType::SetPlayerProps;
  Props props;
  template <class F>
  void Fields(F& f) {
    f(props);
  }
};
struct PlayerPropsChanged {
  static constexpr MsgType kType = MsgType::PlayerPropsChanged;
  int32_t actor = 0;
  Props props;  // the changed keys
  template <class F>
  void Fields(F& f) {
    f(actor);
    f(props);
  }
};
struct SetRoomFlags {
  static constexpr MsgType kType = MsgType::SetRoomFlags;
  // Both flags are sent each time, and there is no way to mark one as unchanged. To change one,
  // fill the other with its current value, or the default of true goes out.
  bool open = true, visible = true;
  template <class F>
  void Fields(F& f) {
    f(open);
    f(visible);
  }
};
struct RoomFlagsChanged {
  static constexpr MsgType kType = MsgType::RoomFlagsChanged;
  bool open = true, visible = true;
  template <class F>
  void Fields(F& f) {
    f(open);
    f(visible);
  }
};
struct Rpc {
  static constexpr MsgType kType = MsgType::Rpc;
  int32_t viewId = 0;
  std::string name;
  uint8_t target = 0;
  int32_t targetActor = 0;  // RpcTarget::Player only
  // Each argument carries its own type tag, so the receiver can check the types against the call
  // it is about to make.
  std::vector<Value> args;
  template <class F>
  void Fields(F& f) {
    f(viewId);
    f(name);
    f(target);
    f(targetActor);
    f(args);
  }
};
struct RpcCall {
  static constexpr MsgType kType = MsgType::RpcCall;
  int32_t sender = 0;  // named by the server, never by the caller
  int32_t viewId = 0;
  std::string name;
  std::vector<Value> args;
  template <class F>
  void Fields(F& f) {
    f(sender);
    f(viewId);
    f(name);
    f(args);
  }
};
struct Instantiate {
  static constexpr MsgType kType = MsgType::Instantiate;
  int32_t viewId = 0;  // owner's actor × kViewIdsPerActor + n
  std::string templateName;
  // Fixed-size arrays are written without a count: 12 bytes for the position and 16 for the
  // rotation. Changing a size changes the format.
  std::array<float, 3> pos{};
  // With w stored last, this default is the identity quaternion, so an unset rotation means none
  // rather than an invalid all-zero one.
  std::array<float, 4> rot{0, 0, 0, 1};
  template <class F>
  void Fields(F& f) {
    f(viewId);
    f(templateName);
    f(pos);
    f(rot);
  }
};
struct Instantiated {
  static constexpr MsgType kType = MsgType::Instantiated;
  int32_t owner = 0, viewId = 0;
  std::string templateName;
  std::array<float, 3> pos{};
  std::array<float, 4> rot{0, 0, 0, 1};
  template <class F>
  void Fields(F& f) {
    f(owner);
    f(viewId);
    f(templateName);
    f(pos);
    f(rot);
  }
};
struct Destroy {
  static constexpr MsgType kType = MsgType::Destroy;
  int32_t viewId = 0;
  template <class F>
  void Fields(F& f) {
    f(viewId);
  }
};
struct Destroyed {
  static constexpr MsgType kType = MsgType::Destroyed;
  int32_t viewId = 0;
  template <class F>
  void Fields(F& f) {
    f(viewId);
  }
};
struct Stream {
  static constexpr MsgType kType = MsgType::Stream;
  int32_t viewId = 0;
  // Opaque at this level: decoding checks the length against kMaxFieldBytes and the bytes left,
  // not what is inside.
  Bytes data;
  template <class F>
  void Fields(F& f) {
    f(viewId);
    f(data);
  }
};
struct StreamData {
  static constexpr MsgType kType = MsgType::StreamData;
  int32_t sender = 0, viewId = 0;
  Bytes data;
  template <class F>
  void Fields(F& f) {
    f(sender);
    f(viewId);
    f(data);
  }
};
struct LoadScene {
  static constexpr MsgType kType = MsgType::LoadScene;
  std::string name;
  template <class F>
  void Fields(F& f) {
    f(name);
  }
};
struct SceneLoad {
  static constexpr MsgType kType = MsgType::SceneLoad;
  std::string name;
  template <class F>
  void Fields(F& f) {
    f(name);
  }
};
struct Ping {
  static constexpr MsgType kType = MsgType::Ping;
  double clientTime = 0;
  template <class F>
  void Fields(F& f) {
    f(clientTime);
  }
};
struct Pong {
  static constexpr MsgType kType = MsgType::Pong;
  double clientTime = 0, serverTime = 0;
  template <class F>
  void Fields(F& f) {
    f(clientTime);
    f(serverTime);
  }
};
struct ChatSubscribe {
  static constexpr MsgType kType = MsgType::ChatSubscribe;
  std::string channel;
  template <class F>
  void Fields(F& f) {
    f(channel);
  }
};
struct ChatSubscribed {
  static constexpr MsgType kType = MsgType::ChatSubscribed;
  std::string channel;
  template <class F>
  void Fields(F& f) {
    f(channel);
  }
};
struct ChatPublish {
  static constexpr MsgType kType = MsgType::ChatPublish;
  std::string channel, text;
  template <class F>
  void Fields(F& f) {
    f(channel);
    f(text);
  }
};
struct ChatPrivate {
  static constexpr MsgType kType = MsgType::ChatPrivate;
  std::string to, text;
  template <class F>
  void Fields(F& f) {
    f(to);
    f(text);
  }
};
struct ChatMessage {
  static constexpr MsgType kType = MsgType::ChatMessage;
  std::string channel, sender, text;  // sender named by the server
  bool isPrivate = false;
  template <class F>
  void Fields(F& f) {
    f(channel);
    f(sender);
    f(text);
    f(isPrivate);
  }
};
struct Shutdown {
  static constexpr MsgType kType = MsgType::Shutdown;
  std::string reason;
  template <class F>
  void Fields(F& f) {
    f(reason);
  }
};
struct LeftRoom {
  static constexpr MsgType kType = MsgType::LeftRoom;
  int32_t reason = 0;  // 0 asked, 1 server shutting down
  template <class F>
  void Fields(F& f) {
    f(reason);
  }
};
struct Redirect {
  static constexpr MsgType kType = MsgType::Redirect;
  std::string host;
  int32_t port = 0;
  std::string room;  // join this room on arrival
  template <class F>
  void Fields(F& f) {
    f(host);
    f(port);
    f(room);
  }
};

/// View ids: scene views are below kViewIdsPerActor; a player's views are
/// actor × kViewIdsPerActor + 1 .. + kViewIdsPerActor - 1.
inline constexpr int32_t kViewIdsPerActor = 1000;
// Integer division drops the per-player part: 3007 gives actor 3, and 12 gives 0, which marks a
// scene view.
inline int32_t ViewOwner(int32_t viewId) { return viewId / kViewIdsPerActor; }

// --- encoding -------------------------------------------------------------------

struct EncodeFields {
  Writer& w;
  // Takes a non-const reference although it only reads, because Fields() is one template for both
  // visitors and DecodeFields has to assign through the same calls.
  void operator()(std::string& v) { w.Str(v); }
  void operator()(int32_t& v) { w.I32(v); }
  void operator()(uint8_t& v) { w.U8(v); }
  void operator()(bool& v) { w.Bool(v); }
  void operator()(double& v) { w.F64(v); }
  // Bytes, lists of Value and lists of strings have their own overloads, which win over the vector
  // template below. That template calls Fields() on each element, which these element types do not
  // have.
  void operator()(Bytes& v) { w.Blob(v); }
  void operator()(Props& v) { w.PropMap(v); }
  void operator()(std::vector<Value>& v) { w.Vals(v); }
  void operator()(std::vector<std::string>& v) { w.Strs(v); }
  template <size_t N>
  void operator()(std::array<float, N>& v) {
    for (float x : v) w.F32(x);
  }
  // For vectors of structs: a u32 count, then each element's fields back to back.
  template <class T>
  void operator()(std::vector<T>& v) {
    w.U32(uint32_t(v.size()));
    for (auto& x : v) x.Fields(*this);
  }
  // Accepts only types with a Fields() that takes this visitor, so a member of an unsupported type
  // fails to compile at its f(...) call.
  template <class T>
  void operator()(T& v) requires requires {
    v.Fields(*this);
  }
  { v.Fields(*this); }
};

// Must mirror EncodeFields overload for overload: a type written by one method and read by another
// that does not match it would shift every field after it.
struct DecodeFields {
  Reader& r;
  void operator()(std::string& v) { v = r.Str(); }
  void operator()(int32_t& v) { v = r.I32(); }
  void operator()(uint8_t& v) { v = r.U8(); }
  void operator()(bool& v) { v = r.Bool(); }
  void operator()(double& v) { v = r.F64(); }
  void operator()(Bytes& v) { v = r.Blob(); }
  void operator()(Props& v) { v = r.PropMap(); }
  void operator()(std::vector<Value>& v) { v = r.Vals(); }
  void operator()(std::vector<std::string>& v) { v = r.Strs(); }
  template <size_t N>
  void operator()(std::array<float, N>& v) {
    for (float& x : v) x = r.F32();
  }
  template <class T>
  void operator()(std::vector<T>& v) {
    uint32_t n = r.U32();
    // One byte per element is a loose lower bound, since a RoomListEntry takes at least 19, but
    // together with the cap it limits the resize below before any element has been read.
    if (n > kMaxListItems || n > r.remaining()) {
      r.Fail();
      return;
    }
    v.resize(n);
    for (auto& x : v) {
      // Elements after a failure keep their defaults. The vector already has its full size, so its
      // length does not tell how many were decoded.
      if (!r.ok()) return;
      x.Fields(*this);
    }
  }
  template <class T>
  void operator()(T& v) requires requires {
    v.Fields(*this);
  }
  { v.Fields(*this); }
};

/// Appends one framed message to `out`.
template <class M>
void Encode(const M& msg, Bytes& out) {
  // The payload is built in its own buffer first because the header in front of it needs the
  // length.
  Writer w;
  EncodeFields enc{w};
  // Fields() is not const because decoding assigns through it; EncodeFields only reads, so the
  // message stays unchanged.
  const_cast<M&>(msg).Fields(enc);
  uint32_t len = uint32_t(w.size());
  out.reserve(out.size() + kHeaderSize + len);
  out.push_back(kMagic);
  out.push_back(kProtocolVersion);
  // Low byte first, as SplitFrames reads it. A Ping, type 13 with one double, starts D7 01 0D 00
  // 08 00 00 00 and takes 16 bytes in all.
  out.push_back(uint8_t(uint16_t(M::kType)));
  out.push_back(uint8_t(uint16_t(M::kType) >> 8));
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(len >> (8 * i)));
  out.insert(out.end(), w.bytes().begin(), w.bytes().end());
}
template <class M>
Bytes Encode(const M& msg) {
  Bytes out;
  // Because the other overload appends, calling it repeatedly with one buffer builds a packet of
  // several frames.
  Encode(msg, out);
  return out;
}

/// Decodes a payload into `msg`; false when it is short, too long or has a bad field.
template <class M>
bool DecodePayload(const uint8_t* data, size_t size, M& msg) {
  Reader r(data, size);
  DecodeFields dec{r};
  msg.Fields(dec);
  // Both tests are needed: a failed Reader jumps to its end, so atEnd() alone would accept it,
  // while ok() alone would accept leftover bytes. When this is false, `msg` may be partly filled.
  return r.ok() && r.atEnd();
}

/// One frame of a packet: its type and where its payload lies in the packet.
struct Frame {
  MsgType type;
  // Points into the packet given to SplitFrames without copying, so that buffer must stay alive
  // and unchanged while the frame is in use. With `size` 0 it may point just past the packet's
  // end.
  const uint8_t* payload;
  size_t size;
};

/// Why a packet was refused by SplitFrames.
enum class FrameError { None, Short, BadMagic, BadVersion, TooLarge, TooMany };

/// Splits a packet into frames, checking every header and that the lengths add
/// up exactly to the packet; frames larger than `maxFrame` are refused.
FrameError SplitFrames(const uint8_t* data, size_t size, size_t maxFrame, std::vector<Frame>& out,
                       size_t maxFrames = 256);

// Returns string literals, so there is nothing to free; a value outside the enum gives "?".
const char* ToString(FrameError e);

}  // namespace ronda::wire
