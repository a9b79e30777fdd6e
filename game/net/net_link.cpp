/*
 * Connects the room service's client to the game's network objects. One process-wide table maps
 * view ids to live views and routes incoming calls and streams; another maps an object's first
 * view id to the object made for it and serves destruction. A local Instantiate reserves ids,
 * assigns them and then announces the object, and the router on a receiving client repeats the
 * creation with the same ids. EnsureRouting has to run before incoming events can reach a view.
 */
#include "game/net/net_link.h"

#include <cstdlib>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/net/net_view.h"

namespace ronda {

namespace {
std::unordered_map<int, NetView*>& Views() {
  static std::unordered_map<int, NetView*> v;
  return v;
}

// The object created for each network object, by its first view id. Destroying
// a network object destroys this one: rows and tags are moved under the HUD
// once created, so their transform root is the HUD itself.
std::unordered_map<int, Ref<GameObject>>& Created() {
  static std::unordered_map<int, Ref<GameObject>> c;
  return c;
}
void Remember(int firstId, GameObject* go) {
  auto& c = Created();
  // Entries whose object has died in the meantime are dropped here, so the table does not grow
  // with objects destroyed locally.
  for (auto it = c.begin(); it != c.end();) it = it->second ? std::next(it) : c.erase(it);
  c[firstId] = go;
}

// Numbers the views in the order the child search returns them, so a template must yield the same
// order on each client: first id 2001 with three views gives 2001, 2002 and 2003.
void AssignIds(GameObject* go, int firstId, int owner) {
  int id = firstId;
  for (NetView* v : go->GetComponentsInChildren<NetView>(true)) {
    v->ownerActor = owner;
    v->SetViewId(id++);
  }
}

struct Router : net::RoomClientListener {
  void OnRpc(int sender, int viewId, const std::string& name,
             const std::vector<wire::Value>& args) override {
    if (NetView* v = NetLink::Find(viewId)) v->Receive(name, args, sender);
  }
  void OnStream(int, int viewId, const wire::Bytes& data) override {
    if (NetView* v = NetLink::Find(viewId)) v->ReceiveStream(data);
  }
  void OnInstantiate(int owner, int viewId, const std::string& templateName,
                     const std::array<float, 3>& p, const std::array<float, 4>& r) override {
    // An id already in use means the object exists here, so a repeated announcement makes no
    // second copy.
    if (!World::HasCurrent() || NetLink::Find(viewId)) return;
    World& w = World::Current();
    if (!w.HasTemplate(templateName)) {
      Log::Warning("network object of unknown template " + templateName);
      return;
    }
    // The message carries the rotation as x, y, z, w, while this constructor takes w first.
    GameObject* go =
        w.Instantiate(templateName, Vector3(p[0], p[1], p[2]), Quaternion(r[3], r[0], r[1], r[2]));
    if (!go) return;
    AssignIds(go, viewId, owner);
    Remember(viewId, go);
    if (NetLink::onRemoteInstantiated) NetLink::onRemoteInstantiated(go);
  }
  void OnNetDestroy(int viewId) override {
    auto it = Created().find(viewId);
    if (it != Created().end()) {
      if (it->second) Destroy(it->second.get());
      Created().erase(it);
    } else if (NetView* v = NetLink::Find(viewId)) {
      Destroy(&v->gameObject());
    }
  }
};
}  // namespace

std::function<void(GameObject*)> NetLink::onRemoteInstantiated;

net::RoomClient& NetLink::Client() {
  static net::RoomClient client;
  return client;
}

net::ClientSettings NetLink::Settings() {
  net::ClientSettings s;
  s.version = kGameVersion;
  if (const char* env = std::getenv("RONDA_SERVER")) {
    std::string v = env;
    size_t colon = v.rfind(':');
    if (colon != std::string::npos) {
      s.host = v.substr(0, colon);
      s.port = std::atoi(v.c_str() + colon + 1);
    } else if (!v.empty()) {
      s.host = v;
    }
  }
  return s;
}

void NetLink::Register(NetView* view) { Views()[view->viewId] = view; }
void NetLink::Unregister(NetView* view) {
  auto it = Views().find(view->viewId);
  // A newer view may have taken over the id; the entry goes only if it still points at this view.
  if (it != Views().end() && it->second == view) Views().erase(it);
}
NetView* NetLink::Find(int viewId) {
  auto it = Views().find(viewId);
  return it == Views().end() ? nullptr : it->second;
}

void NetLink::EnsureRouting() {
  static Router router;
  Client().AddListener(&router);
}

GameObject* NetLink::Instantiate(const std::string& templateName, const Vector3& pos,
                                 const Quaternion& rot) {
  net::RoomClient& c = Client();
  if (!c.InRoom() || !World::HasCurrent() || !World::Current().HasTemplate(templateName))
    return nullptr;
  GameObject* go = World::Current().Instantiate(templateName, pos, rot);
  if (!go) return nullptr;
  auto views = go->GetComponentsInChildren<NetView>(true);
  int first = 0;
  // One id is reserved per view, but only the first is kept: AssignIds counts up from it, which
  // relies on the client handing out consecutive numbers.
  for (size_t i = 0; i < views.size(); ++i) {
    int id = c.AllocateViewId();
    if (id == 0) {  // no ids left: an object without ids would take the scene's
      Log::Warning("no network ids left for " + templateName);
      Destroy(go);
      return nullptr;
    }
    if (i == 0) first = id;
  }
  AssignIds(go, first, c.localActor());
  Remember(first, go);
  c.Instantiate(first, templateName, {pos.x, pos.y, pos.z}, {rot.x, rot.y, rot.z, rot.w});
  return go;
}

}  // namespace ronda
