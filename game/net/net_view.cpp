/*
 * Carries remote calls and state streams between an object's components and the room. RPC and
 * RPCTo send over the network, run the call locally through Receive, or do both, depending on the
 * target. On the owner's side LateUpdate packs the observed components into one stream, and
 * ReceiveStream unpacks it elsewhere in the same component order. Incoming traffic finds a view
 * only while it is registered with NetLink under its current id.
 */
#include "game/net/net_view.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/net/net_link.h"

namespace ronda {

// Scene views have no owner, so the master client acts for them. Other views count as local only
// while the client is in a room.
bool NetView::IsMine() const {
  const net::RoomClient& c = NetLink::Client();
  if (IsSceneView()) return c.IsMasterClient();
  return ownerActor == c.localActor() && c.InRoom();
}

const net::NetPlayer* NetView::Owner() const {
  return ownerActor ? NetLink::Client().FindPlayer(ownerActor) : nullptr;
}

std::string NetView::OwnerNickname() const {
  const net::NetPlayer* p = Owner();
  return p ? p->nickname : std::string();
}

void NetView::SetViewId(int id) {
  // The old id is released first, or the table would keep a second entry pointing at this view.
  if (registered_) NetLink::Unregister(this);
  viewId = id;
  NetLink::Register(this);
  registered_ = true;
}

void NetView::Awake() {
  // A view with id 0 stays unregistered until someone calls SetViewId.
  if (viewId != 0) SetViewId(viewId);
}

void NetView::OnDestroy() {
  if (registered_) NetLink::Unregister(this);
  registered_ = false;
}

void NetView::RPC(const std::string& name, net::RpcTarget target, const NetArgs& args) {
  net::RoomClient& c = NetLink::Client();
  switch (target) {
    case net::RpcTarget::All:
      // Sending to Others and running the call directly gives the local effect without a round
      // trip, and does not run it twice.
      c.Rpc(viewId, name, net::RpcTarget::Others, args);
      Receive(name, args, c.localActor());
      return;
    case net::RpcTarget::AllBuffered:
      c.Rpc(viewId, name, net::RpcTarget::OthersBuffered, args);
      Receive(name, args, c.localActor());
      return;
    case net::RpcTarget::MasterClient:
      if (c.IsMasterClient())
        Receive(name, args, c.localActor());
      else
        c.Rpc(viewId, name, target, args);
      return;
    default:
      c.Rpc(viewId, name, target, args);
      return;
  }
}

void NetView::RPCTo(int actor, const std::string& name, const NetArgs& args) {
  net::RoomClient& c = NetLink::Client();
  if (actor == c.localActor())
    Receive(name, args, actor);
  else
    c.Rpc(viewId, name, net::RpcTarget::Player, args, actor);
}

void NetView::Receive(const std::string& name, const NetArgs& args, int sender) {
  // The first handler that returns true ends the search, so a call name claimed by two components
  // reaches only the earlier one.
  for (Component* comp : gameObject().GetComponents<Component>())
    if (auto* h = dynamic_cast<INetRpcHandler*>(comp))
      if (h->OnNetRpc(name, args, sender)) return;
}

void NetView::ReceiveStream(const wire::Bytes& data) {
  // The owner's own state is the source, so a stream must not overwrite it.
  if (IsMine()) return;
  wire::Reader r(data.data(), data.size());
  // Each component reads on from where the previous one stopped; after a failed read the position
  // is unreliable, so the remaining components are skipped.
  for (Component* comp : gameObject().GetComponents<Component>())
    if (auto* o = dynamic_cast<INetObserved*>(comp))
      if (!o->OnSerializeRead(r) || !r.ok()) return;
}

void NetView::LateUpdate() {
  // A rate of zero or less turns streaming off and also keeps the division below valid.
  if (IsSceneView() || !IsMine() || sendRate <= 0) return;
  float now = Time::realtimeSinceStartup();
  if (now < nextSend_) return;
  // Counted from the current time, so a slow frame is not followed by a burst: at 20 streams per
  // second the next is due 0.05 s from now.
  nextSend_ = now + 1.0f / sendRate;
  wire::Writer w;
  bool any = false;
  for (Component* comp : gameObject().GetComponents<Component>())
    if (auto* o = dynamic_cast<INetObserved*>(comp)) {
      o->OnSerializeWrite(w);
      any = true;
    }
  if (any) NetLink::Client().SendStream(viewId, w.take());
}

int ArgInt(const NetArgs& a, size_t i, int fallback) {
  if (i >= a.size()) return fallback;
  // A bool counts as 1 or 0, but a float is not truncated and yields the fallback.
  if (auto* v = std::get_if<int32_t>(&a[i])) return *v;
  if (auto* b = std::get_if<bool>(&a[i])) return *b ? 1 : 0;
  return fallback;
}
float ArgFloat(const NetArgs& a, size_t i, float fallback) {
  if (i >= a.size()) return fallback;
  if (auto* v = std::get_if<float>(&a[i])) return *v;
  if (auto* d = std::get_if<double>(&a[i])) return float(*d);
  if (auto* n = std::get_if<int32_t>(&a[i])) return float(*n);
  return fallback;
}
bool ArgBool(const NetArgs& a, size_t i, bool fallback) {
  if (i >= a.size()) return fallback;
  if (auto* v = std::get_if<bool>(&a[i])) return *v;
  return fallback;
}
std::string ArgString(const NetArgs& a, size_t i) {
  if (i >= a.size()) return {};
  if (auto* v = std::get_if<std::string>(&a[i])) return *v;
  return {};
}
// The pointer refers into the argument list, so it must not outlive it; null means missing or
// another kind.
const wire::Bytes* ArgBytes(const NetArgs& a, size_t i) {
  return i < a.size() ? std::get_if<wire::Bytes>(&a[i]) : nullptr;
}
std::vector<int32_t> ArgInts(const NetArgs& a, size_t i) {
  if (i >= a.size()) return {};
  if (auto* v = std::get_if<std::vector<int32_t>>(&a[i])) return *v;
  return {};
}

}  // namespace ronda
