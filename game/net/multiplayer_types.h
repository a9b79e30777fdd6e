#pragma once
// The online match's shared values: modes, controller states, teams and the
// custom property keys.
namespace ronda {

enum class MultiplayerMode { CHASE = 0, RACE = 1, DRIFT = 2, FREE = 3 };
enum class GameState { PREPARE = 0, INITIALIZE = 1, PLAY = 2, END = 3, NOTHING = 4 };

namespace Teams {
inline constexpr int BAD_GUY = 0;
inline constexpr int POLICE = 1;
}  // namespace Teams

namespace RoomKeys {
inline constexpr const char* Pass = "pass";
inline constexpr const char* Mode = "mode";
inline constexpr const char* Lap = "lap";
inline constexpr const char* Time = "time";
inline constexpr const char* MaxPlayers = "maxpl";
}  // namespace RoomKeys

namespace PlayerKeys {
inline constexpr const char* Team = "Team";
inline constexpr const char* Ready = "Ready";
inline constexpr const char* Car = "Car";
}  // namespace PlayerKeys

}  // namespace ronda
