#pragma once
// The menu actions of the multiplayer panel, by the value the garage's
// dispatcher gives them.
namespace ronda::MultiplayerModes {
inline constexpr int MENU_MULTIPLAYER = 2;
inline constexpr int MENU_CARRIER = 1;
inline constexpr int MULTIPLAYER_CONNECT = 77;
inline constexpr int MULTIPLAYER_DISCONNECT = 78;
inline constexpr int MULTIPLAYER_LOBBY_CREATE = 79;
inline constexpr int MULTIPLAYER_ROOM_CANCEL = 80;
inline constexpr int MULTIPLAYER_ROOM_CREATE = 81;
inline constexpr int MULTIPLAYER_INROOM_CANCEL = 82;
inline constexpr int MULTIPLAYER_INROOM_TEAM = 83;
inline constexpr int MULTIPLAYER_INROOM_READY = 84;
inline constexpr int MULTIPLAYER_INROOM_START = 85;
inline constexpr int MULTIPLAYER_INROOM_KICK = 86;
inline constexpr int MULTIPLAYER_ROOM_MODE_PREV = 93;
inline constexpr int MULTIPLAYER_ROOM_MODE_NEXT = 94;
inline constexpr int MULTIPLAYER_ROOM_TIME_PREV = 95;
inline constexpr int MULTIPLAYER_ROOM_TIME_NEXT = 96;
inline constexpr int MULTIPLAYER_ROOM_LIMIT_PREV = 97;
inline constexpr int MULTIPLAYER_ROOM_LIMIT_NEXT = 98;
inline constexpr int MULTIPLAYER_ROOM_LAP_PREV = 99;
inline constexpr int MULTIPLAYER_ROOM_LAP_NEXT = 100;
}  // namespace ronda::MultiplayerModes
