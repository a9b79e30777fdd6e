#include "game/world/city_traffic_spawner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"

namespace ronda {

void CityTrafficSpawner::Update() {
  if (TrafficManager* m = TrafficManager::Instance) {
    GameManager* gm = GameManager::Instance;
    GameObject* officerGo = officer.get();
    GameObject* pv = gm ? gm->PlayerVehicle() : nullptr;
    // The officer rides inside the vehicle he drives, so he is the focus either way.
    GameObject* focus = officerGo && officerGo->activeInHierarchy() ? officerGo : pv;
    if (m->player.get() != focus) m->player = focus;
    // Cars keep their distance to the player's vehicle and stop for the officer.
    auto known = [&](GameObject* g) {
      return std::any_of(m->obstacles.begin(), m->obstacles.end(),
                         [&](const Ref<GameObject>& r) { return r.get() == g; });
    };
    if (pv && !known(pv)) m->obstacles.push_back(pv);
    // A queue behind the player's vehicle waits behind his follow camera.
    if (m->keepBackFrom.get() != pv) m->keepBackFrom = pv;
    m->keepBackGap = keepBackGap;
    if (officerGo && !known(officerGo)) m->obstacles.push_back(officerGo);
    if (!m->viewer)
      if (Camera* cam = Camera::main()) m->viewer = &cam->gameObject();
  }
  TrafficSpawner::Update();
}

}  // namespace ronda
