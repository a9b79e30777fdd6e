/*
 * Casts one ray per look and turns what it hits into an event, picked by the tag of the hit
 * object. The tagged collider sits below the object of interest, so the code climbs two parents
 * for a traffic car and one for a driver. A saved setting then decides which of two events a
 * driver raises.
 */
#include "game/player/player_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/storage/key_value_store.h"
#include "game/core/event_system_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/setting_keys.h"
#include "game/duty/random_driver.h"

namespace ronda {

namespace {
// Without a hub instance the static event is invoked directly, so its listeners are still told.
void RaiseTraffic(int id, bool active, bool check) {
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnPlayerTriggerTraffic(id, active, check);
  else
    EventSystemManager::onPlayerTriggerTraffic.Invoke(id, active, check);
}
void RaiseDriver(RandomDriver* d, int check, bool active) {
  if (EventSystemManager::Instance)
    EventSystemManager::Instance->OnPlayerTriggerDriver(d, check, active);
  else
    EventSystemManager::onPlayerTriggerDriver.Invoke(d, check, active);
}
// Null and a missing parent both give null, so calls can be nested: Up(Up(go)) climbs two levels
// or ends in null.
GameObject* Up(GameObject* go) {
  Transform* p = go ? go->transform().parent() : nullptr;
  return p ? &p->gameObject() : nullptr;
}
}  // namespace

void PlayerTrigger::Look() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->isMissionStarted || gm->gameMode != GameModes::Raid) return;

  rayPos = transform().position() + Vector3(0, 1, 0);
  if (!Physics::Raycast(rayPos, transform().forward(), hit, rayLength)) {
    target = nullptr;
    trafficAI = nullptr;
    RaiseTraffic(-1, false, true);
    return;
  }
  GameObject* go = hit.collider ? &hit.collider->gameObject() : nullptr;
  target = go;
  if (!go) return;

  if (go->CompareTag("TrafficCar")) {
    if (gm->isVehicleFilled) return;
    GameObject* owner = Up(Up(go));
    TrafficCarInfo info = owner && findTrafficCar ? findTrafficCar(*owner) : TrafficCarInfo{};
    if (!info.ai) return;
    trafficAI = info.ai;
    RaiseTraffic(info.vehicleId, true, true);
    return;
  }
  if (go->CompareTag("TrafficPeopleAsk")) {
    GameObject* parent = Up(go);
    RandomDriver* driver = parent ? parent->GetComponent<RandomDriver>() : nullptr;
    if (!driver) return;
    // A stored or defaulted -1 reports the driver's index as a traffic event with check false; 0
    // and above reports the driver together with that number; anything below -1 raises nothing.
    int qid = Settings::GetInt(SettingKeys::Qid, -1);
    if (qid == -1)
      RaiseTraffic(driver->index, true, false);
    else if (qid >= 0)
      RaiseDriver(driver, qid, true);
  }
}

}  // namespace ronda
