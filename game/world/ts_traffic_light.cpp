/*
 * Runs a junction light as one routine at a time, either the timed lamp cycle or manual control,
 * and turns its state into reservations on the lane graph. Both routines go through Hold and
 * Release, which write or clear the light's ID with ChangeReservation. Start has to settle the ID
 * and the manager before a routine runs, and StartTrafficMission later swaps the routines. The
 * trigger callbacks touch no reservations: they set playerInRange, which the manual routine reads
 * on its next frame.
 */
#include "game/world/ts_traffic_light.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/traffic/traffic_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/player/player_inputs.h"

namespace ronda {

const char* LightTypeName(LightType t) {
  switch (t) {
    case LightType::Green:
      return "Green";
    case LightType::Red:
      return "Red";
    case LightType::Yellow:
      return "Yellow";
    default:
      return "NoLights";
  }
}

void TSTrafficLight::Start() {
  trafficLightID = int(InstanceId() & 0x3fffffff);
  // Zero is what Release writes into a point, so a light with that ID could not mark a point as
  // held.
  if (trafficLightID == 0) trafficLightID = 1;
  if (!manager)
    manager = TrafficManager::Instance ? TrafficManager::Instance
                                       : world().FindObjectOfType<TrafficManager>();
  weHaveManager = manager != nullptr;
  for (size_t i = 0; i < lights.size(); ++i) LampOff(i);
  // NormalCycle indexes a lamp straight away, so an empty list must not start it.
  if (!lights.empty() && weHaveManager) routine_ = StartRoutine(NormalCycle());
  RegisterIntoLanes();
}

void TSTrafficLight::OnDestroy() { UnRegisterIntoLanes(); }

void TSTrafficLight::RegisterIntoLanes() {
  if (!weHaveManager) return;
  for (const auto& p : pointsNormalLight)
    if (p.lane >= 0 && p.lane < int(manager->lanes.size()))
      manager->lanes[size_t(p.lane)].trafficLight = this;
}

void TSTrafficLight::UnRegisterIntoLanes() {
  if (!weHaveManager || TrafficManager::Instance != manager) return;
  for (const auto& p : pointsNormalLight)
    if (p.lane >= 0 && p.lane < int(manager->lanes.size())) {
      auto& slot = manager->lanes[size_t(p.lane)].trafficLight;
      // Another light may have registered on the same lane since; its entry stays.
      if (slot.get() == this) slot = nullptr;
    }
}

// Writes a reservation to one point of the graph. A lane point takes the ID alone, while a
// connector point also sets the reserved flag of its whole connector. Hold passes the ID twice and
// Release passes 0 and -1; just that last pair counts as a release. An index out of range changes
// nothing.
void TSTrafficLight::ChangeReservation(const TSPointReference& p, int ID, int lID) {
  if (!manager || p.lane < 0 || p.lane >= int(manager->lanes.size())) return;
  TrafficLane& lane = manager->lanes[size_t(p.lane)];
  if (p.connector == -1) {
    if (p.point >= 0 && p.point < int(lane.points.size()))
      lane.points[size_t(p.point)].reservationID = ID;
    return;
  }
  if (p.connector < 0 || p.connector >= int(lane.connectors.size())) return;
  TrafficConnector& c = lane.connectors[size_t(p.connector)];
  if (p.point < 0 || p.point >= int(c.points.size())) return;
  TrafficPoint& pt = c.points[size_t(p.point)];
  pt.reservationID = ID;
  if (ID != 0 || lID != -1) {
    c.isReservedByTrafficLight = true;
    c.remainingGreenLightTime = -1;
    pt.carwhoReserved = nullptr;
  } else {
    c.isReservedByTrafficLight = false;
    c.remainingGreenLightTime = -1;
  }
}

// Manual control calls this on every frame the officer is away, so it must stay repeatable.
void TSTrafficLight::Hold() {
  for (const auto& p : pointsNormalLight) ChangeReservation(p, trafficLightID, trafficLightID);
}

void TSTrafficLight::Release() {
  for (const auto& p : pointsNormalLight) ChangeReservation(p, 0, -1);
}

void TSTrafficLight::LampOn(size_t i) {
  TSLight& l = lights[i];
  if (Renderer* r = l.lightMeshRenderer.get()) {
    if (l.enableDisableRenderer)
      r->SetEnabled(true);
    else if (Material* m = r->material())
      m->SetTexture(l.shaderTexturePropertyName, l.lightTexture);
  }
  if (GameObject* o = l.lampObject.get()) o->SetActive(true);
}

// A lamp shown by texture keeps it here; the picture changes when another lamp's LampOn writes the
// same material.
void TSTrafficLight::LampOff(size_t i) {
  TSLight& l = lights[i];
  if (Renderer* r = l.lightMeshRenderer.get())
    if (l.enableDisableRenderer) r->SetEnabled(false);
  if (GameObject* o = l.lampObject.get()) o->SetActive(false);
}

// The marker is found by position: a child appended after it would be toggled instead.
void TSTrafficLight::ShowMarker(bool show) {
  Transform& t = transform();
  if (t.childCount() > 0) t.GetChild(t.childCount() - 1)->gameObject().SetActive(show);
}

LightType TSTrafficLight::LitLamp() const {
  if (manual_ || lit_ < 0 || lit_ >= int(lights.size())) return LightType::NoLights;
  return lights[size_t(lit_)].lightType;
}

// Plays the lamps in list order, from lamp 0 at each launch. With three lamps the index goes 0, 1,
// 2, then 3 wraps to 0.
Routine TSTrafficLight::NormalCycle() {
  ShowMarker(false);
  // The lamp objects may still show the manual lamp.
  for (size_t i = 0; i < lights.size(); ++i) LampOff(i);
  lightToPlay = 0;
  bool first = true;
  while (true) {
    if (!first) lightToPlay += 1;
    first = false;
    // The next lamp, wrapping past the end (the list holds at least one lamp).
    if (lightToPlay >= int(lights.size())) lightToPlay = 0;
    size_t i = size_t(lightToPlay);
    lit_ = lightToPlay;
    LampOn(i);
    switch (lights[i].lightType) {
      case LightType::Green:
        Release();
        break;
      case LightType::Red:
        Hold();
        break;
      case LightType::Yellow:
        // With the option off, yellow keeps what the previous lamp left: points stay released
        // after green and held after red.
        if (yellowLightsStopTraffic) Hold();
        break;
      default:
        break;
    }
    // A lamp of no time would spin the routine within one frame.
    co_await WaitForSeconds(lights[i].lightTime > 0.05f ? lights[i].lightTime : 0.05f);
    LampOff(i);
  }
}

Routine TSTrafficLight::ManualControl() {
  ShowMarker(true);
  for (size_t i = 0; i < lights.size(); ++i) {
    // With four lamps, objects 0 to 2 go dark and object 3 shows.
    if (GameObject* o = lights[i].lampObject.get()) o->SetActive(i >= 3);
    if (i < 3 && lights[i].enableDisableRenderer)
      if (Renderer* r = lights[i].lightMeshRenderer.get()) r->SetEnabled(false);
  }
  lit_ = -1;
  while (true) {
    if (playerInRange)
      Release();
    else
      Hold();
    co_await NextFrame();
  }
}

// The old routine stops first, or two would write the same lamps and reservations. Ending the
// mission starts a fresh cycle, which clears the marker and the manual lamp itself.
void TSTrafficLight::StartTrafficMission(bool start) {
  if (routine_) StopRoutine(routine_);
  routine_ = {};
  manual_ = start;
  if (!weHaveManager || lights.empty()) return;
  routine_ = StartRoutine(start ? ManualControl() : NormalCycle());
}

void TSTrafficLight::OnTriggerStay(Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerInRange = true;
  // The first step only finds the inputs, on the collider or its parents; the flag is raised from
  // the second step on.
  if (!input) {
    input = other.GetComponent<PlayerInputs>();
    if (!input) input = other.GetComponentInParent<PlayerInputs>();
  } else {
    input->trafficControl = true;
  }
}

void TSTrafficLight::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("Player")) return;
  playerInRange = false;
  if (input) {
    input->trafficControl = false;
    input = nullptr;
  }
}

}  // namespace ronda
