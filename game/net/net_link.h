#pragma once
// The game's one link to the room service: the client, the table of live
// network views, and the routing of calls, streams and network objects to
// them. Lives for the whole process; pumped once per frame by PhotonConnection.
#include <array>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/kits/net/room_client.h"

namespace ronda {

class GameObject;
class NetView;
class World;

/// Fixed ids of the scene views (network identities of scene objects).
namespace SceneViews {
inline constexpr int MatchController = 1;
inline constexpr int PlayerList = 2;
inline constexpr int RoomChat = 3;
inline constexpr int Weather = 4;
}  // namespace SceneViews

namespace NetLink {
net::RoomClient& Client();
/// Server address: RONDA_SERVER ("host:port") or 127.0.0.1:5056; the version
/// is the game's.
net::ClientSettings Settings();
inline constexpr const char* kGameVersion = "1.0";

void Register(NetView* view);
void Unregister(NetView* view);
NetView* Find(int viewId);

/// Creates `templateName` here and on every other client of the room; the
/// object's views get ids owned by the local player. Null when the template is
/// unknown or the client is not in a room.
GameObject* Instantiate(const std::string& templateName, const Vector3& pos, const Quaternion& rot);
/// Runs `f` for every network object created here on behalf of another player
/// (after its views got their ids).
extern std::function<void(GameObject*)> onRemoteInstantiated;
/// Installs the routing listener (idempotent).
void EnsureRouting();
}  // namespace NetLink

}  // namespace ronda
