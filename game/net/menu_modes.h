/*
 * Gives ItembarMode enumerators a second form as plain int constants, so that code holding an
 * action as an int can compare it and use it as a case label without casts. The numbers are taken
 * from the enum, so renumbering it carries over here. A new action needs its enumerator first,
 * then a constant here and a case in MultiplayerControl::DoTask, plus one in TabOf if it shows a
 * tab other than 0.
 */
#pragma once
// The menu actions of the multiplayer panel, by the value the garage's
// dispatcher gives them.
#include "game/ui/itembar_mode.h"

namespace ronda::MultiplayerModes {
inline constexpr int MENU_MULTIPLAYER = static_cast<int>(ItembarMode::MENU_MULTIPLAYER);
// MultiplayerControl::DoTask has no case for this value and answers false to it.
inline constexpr int MENU_CARRIER = static_cast<int>(ItembarMode::MENU_CARRIER);
inline constexpr int MULTIPLAYER_CONNECT = static_cast<int>(ItembarMode::MULTIPLAYER_CONNECT);
inline constexpr int MULTIPLAYER_DISCONNECT = static_cast<int>(ItembarMode::MULTIPLAYER_DISCONNECT);
inline constexpr int MULTIPLAYER_LOBBY_CREATE =
    static_cast<int>(ItembarMode::MULTIPLAYER_LOBBY_CREATE);
// Only goes back to the lobby tab, while MULTIPLAYER_INROOM_CANCEL also leaves the room.
inline constexpr int MULTIPLAYER_ROOM_CANCEL =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_CANCEL);
inline constexpr int MULTIPLAYER_ROOM_CREATE =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_CREATE);
inline constexpr int MULTIPLAYER_INROOM_CANCEL =
    static_cast<int>(ItembarMode::MULTIPLAYER_INROOM_CANCEL);
inline constexpr int MULTIPLAYER_INROOM_TEAM =
    static_cast<int>(ItembarMode::MULTIPLAYER_INROOM_TEAM);
inline constexpr int MULTIPLAYER_INROOM_READY =
    static_cast<int>(ItembarMode::MULTIPLAYER_INROOM_READY);
inline constexpr int MULTIPLAYER_INROOM_START =
    static_cast<int>(ItembarMode::MULTIPLAYER_INROOM_START);
inline constexpr int MULTIPLAYER_INROOM_KICK =
    static_cast<int>(ItembarMode::MULTIPLAYER_INROOM_KICK);
// From here on the actions come in pairs: DoTask turns PREV into a step of -1 and NEXT into +1 for
// the same setting.
inline constexpr int MULTIPLAYER_ROOM_MODE_PREV =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_MODE_PREV);
inline constexpr int MULTIPLAYER_ROOM_MODE_NEXT =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_MODE_NEXT);
inline constexpr int MULTIPLAYER_ROOM_TIME_PREV =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_TIME_PREV);
inline constexpr int MULTIPLAYER_ROOM_TIME_NEXT =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_TIME_NEXT);
inline constexpr int MULTIPLAYER_ROOM_LIMIT_PREV =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_LIMIT_PREV);
inline constexpr int MULTIPLAYER_ROOM_LIMIT_NEXT =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_LIMIT_NEXT);
inline constexpr int MULTIPLAYER_ROOM_LAP_PREV =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_LAP_PREV);
inline constexpr int MULTIPLAYER_ROOM_LAP_NEXT =
    static_cast<int>(ItembarMode::MULTIPLAYER_ROOM_LAP_NEXT);
}  // namespace ronda::MultiplayerModes
