/*
 * Prepares the city for networked play. BuildCityOnline registers factories under template names
 * for the players, their HUD items and the vehicles, then creates the match controller and fills
 * it with the vehicle names, the chase spawns and the race tracks. A weather object and, if there
 * is a HUD, a status panel complete the set. The positions are handed over as transforms of empty
 * marker objects, six for each chase team and six for each race track.
 */
#include "game/scenes/city_online.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/duty/checkpoint.h"
#include "game/net/multiplayer_game_manager.h"
#include "game/net/multiplayer_status_panel.h"
#include "game/net/net_link.h"
#include "game/net/net_view.h"
#include "game/net/photon_player.h"
#include "game/net/player_network_name.h"
#include "game/net/player_network_status.h"
#include "game/net/vehicle_network_controller.h"
#include "game/net/vehicle_network_skin.h"
#include "game/net/vehicle_network_status.h"
#include "game/net/weather_network.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/vehicle_templates.h"
#include "game/scenes/world_kit.h"
#include "game/ui/ui_manager.h"

namespace ronda {

namespace {

// A null parent makes a root object. The pose is set after parenting and in world terms, so
// callers can think in city coordinates.
GameObject* Point(World& w, GameObject* parent, const std::string& name, Vector3 pos, float yaw) {
  GameObject* go = w.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  go->transform().SetPosition(pos);
  go->transform().SetRotation(Quat::Euler(0, yaw, 0));
  return go;
}

// A lap: corners of a rectangle of roads, driven in this order; a checkpoint
// at each corner and half-way along each side, the first one the start line.
struct Track {
  // x holds the world x and y the world z. Neighbouring corners must share one coordinate, so that
  // each side runs straight along a road.
  std::array<Vector2, 4> corners;
};
// Each lap heads east first and then north, so all three run anticlockwise on a map with north up.
// The corners are fixed here and not read from the layout: if the roads move in the data file,
// these have to follow.
const Track kTracks[3] = {
    {{Vector2{0, 0}, Vector2{70, 0}, Vector2{70, 70}, Vector2{0, 70}}},
    {{Vector2{-70, -70}, Vector2{0, -70}, Vector2{0, 0}, Vector2{-70, 0}}},
    {{Vector2{-70, -70}, Vector2{70, -70}, Vector2{70, 70}, Vector2{-70, 70}}},
};

// The arguments are in the order x, z so that 0 is north (+z) and 90 is east (+x). From (0, 0) to
// (70, 0) it gives atan2(70, 0), or 90 degrees.
float Yaw(Vector2 from, Vector2 to) {
  Vector2 d = to - from;
  return glm::degrees(std::atan2(d.x, d.y));
}

// `index` must be 0 to 2. Each call appends one entry to startPoints, raceSlotsTrans, raceTracks
// and raceSpawns, so the same position in the four lists means the same track. An early return
// between those appends would put them out of step.
void BuildTrack(World& w, WorldKit& k, MultiplayerGameManager& mgm, int index) {
  const Track& t = kTracks[index];
  GameObject* track = w.CreateGameObject("RaceTrack" + std::to_string(index));
  GameObject* spawns = w.CreateGameObject("RaceSpawn" + std::to_string(index));
  std::vector<Checkpoint*> cps;
  for (int side = 0; side < 4; ++side) {
    Vector2 a = t.corners[size_t(side)], b = t.corners[size_t((side + 1) % 4)];
    float yaw = Yaw(a, b);
    // Half-way comes first and the far corner second, so the near corner is left to the side
    // before it. On track 0 the gates run (35, 0), (70, 0), (70, 35) and so on, and the eighth is
    // (0, 0). A corner gate faces along the side that leads into it.
    for (float f : {0.5f, 1.0f}) {
      Vector2 p = a + (b - a) * f;
      // every track names its gates alike; only the chosen track is active
      GameObject* go =
          Point(w, track, "RaceCheckpoint" + std::to_string(cps.size()), {p.x, 0, p.y}, yaw);
      auto* box = go->AddComponent<BoxCollider>();
      box->SetIsTrigger(true);
      // 12 across the road, 6 high and 3 along it. Centred 2 up, it reaches from 1 below the road
      // to 5 above.
      box->SetSize({12, 6, 3});
      box->SetCenter({0, 2, 0});
      go->SetLayer(2);
      cps.push_back(go->AddComponent<Checkpoint>());
      // a gate over the road shows where to drive
      k.Put("GatePost", k.box, WorldKit::Lit(Color(1.0f, 0.55f, 0.05f)), {p.x, 2.5f, p.y},
            {0.3f, 5, 0.3f})
          ->gameObject()
          .transform()
          .SetParent(&go->transform(), true);
    }
  }
  // the start/finish line is half-way along the first side
  cps[0]->isStartFinish = true;
  // Linked only now, when all gates exist. The remainder closes the ring: gate 7 points to (7 + 1)
  // % 8, gate 0.
  for (size_t i = 0; i < cps.size(); ++i) cps[i]->next = cps[(i + 1) % cps.size()];
  mgm.startPoints.push_back(cps[0]);
  // six slots behind the start line, two abreast
  Vector2 a = t.corners[0], b = t.corners[1];
  Vector2 dir = glm::normalize(b - a);
  // The direction turned a quarter to the right: heading east (1, 0) gives (0, -1), south.
  Vector2 side{dir.y, -dir.x};
  Vector2 start = a + (b - a) * 0.5f;
  RaceSlots slots;
  for (int n = 0; n < 6; ++n) {
    // n / 2 is a whole-number division and gives the row, while even n stands left and odd n
    // right. On track 0 the line is at (35, 0), so slot 3 is in the second row, 15 back, at (20,
    // -2.5). The last row is 22 back, which still fits in the 35 before the line; longer spacing
    // or more rows could run past the corner.
    Vector2 p = start - dir * (8.0f + 7.0f * float(n / 2)) + side * (n % 2 == 0 ? -2.5f : 2.5f);
    slots.transforms.push_back(
        &Point(w, spawns, "Slot" + std::to_string(n), {p.x, 0.3f, p.y}, Yaw(a, b))->transform());
  }
  mgm.raceSlotsTrans.push_back(slots);
  mgm.raceTracks.push_back(track);
  mgm.raceSpawns.push_back(spawns);
  // Both halves start switched off, so choosing a track means activating the track and its spawns
  // together.
  track->SetActive(false);
  spawns->SetActive(false);
}

// The view gets no id here, unlike the scene objects in BuildCityOnline, which take fixed ones.
GameObject* NetworkPlayer(World& w) {
  GameObject* go = w.CreateGameObject("PhotonNetworkPlayer");
  go->AddComponent<NetView>();
  go->AddComponent<PhotonPlayer>();
  return go;
}

// Makes one row for the player list, without a parent. Its width of 380 matches the list's
// container in the status panel.
GameObject* PlayerStats(World& w) {
  (void)w;
  RectTransform* rt = CreateUIObject("PhotonPlayerStats");
  rt->SetSizeDelta({380, 48});
  rt->gameObject().SetTag("PhotonNetworkStatus");
  rt->gameObject().AddComponent<NetView>();
  auto* row = rt->gameObject().AddComponent<PlayerNetworkStatus>();
  row->image =
      UIKit::Picture(rt, "Textures/UI/panel_light", Color(0.18f, 0.45f, 0.85f, 0.9f), true);
  row->playerStats = UIKit::Label(rt, "Text", {0, 0}, {360, 44}, "", 26);
  row->playerStats->SetAlignment(TextAnchor::MiddleLeft);
  return &rt->gameObject();
}

GameObject* PlayerName(World& w) {
  (void)w;
  RectTransform* rt = CreateUIObject("PhotonPlayerName");
  // Both anchors are on the parent's bottom left corner, so the tag's position counts from there
  // and its size does not stretch with the parent.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta({300, 80});
  rt->gameObject().AddComponent<NetView>();
  auto* tag = rt->gameObject().AddComponent<PlayerNetworkName>();
  tag->canvasGroup = rt->gameObject().AddComponent<CanvasGroup>();
  tag->playerName = UIKit::Label(rt, "Name", {0, 18}, {300, 40}, "", 26);
  RectTransform* barRect = UIKit::Rect(rt, "BustBar", {0, -18}, {200, 16});
  barRect->gameObject().AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));
  auto* slider = barRect->gameObject().AddComponent<Slider>();
  RectTransform* fill = UIKit::Fill(barRect, "Fill");
  fill->gameObject().AddComponent<Image>()->SetColor(Color(0.9f, 0.15f, 0.1f, 1));
  slider->SetFillRect(fill);
  slider->SetMinValue(0);
  slider->SetMaxValue(1);
  // A gauge and not a control: it cannot be dragged, and a value of 0.5 fills half the bar.
  slider->SetInteractable(false);
  tag->busterBarSlider = slider;
  return &rt->gameObject();
}

// Passes on null when the vehicle cannot be built, so whoever spawns from this template has to
// expect it.
GameObject* NetworkVehicle(World& w, int index) {
  GameObject* car = BuildVehicle(w, index);
  if (!car) return nullptr;
  car->SetTag("PlayerCar");
  car->AddComponent<NetView>();
  auto* skin = car->AddComponent<VehicleNetworkSkin>();
  // The livery follows the template index, so vehicle 2 uses "car_livery_2".
  skin->liveryBaseName = "car_livery_" + std::to_string(index);
  car->AddComponent<VehicleNetworkStatus>();
  car->AddComponent<VehicleNetworkController>();
  return car;
}

}  // namespace

void BuildCityOnline(World& world, WorldKit& k) {
  world.RegisterTemplate("PhotonNetworkPlayer", NetworkPlayer);
  world.RegisterTemplate("PhotonPlayerStats", PlayerStats);
  world.RegisterTemplate("PhotonPlayerName", PlayerName);

  GameObject* go = world.CreateGameObject("MultiplayerGameManager");
  // This object is built here and not spawned from a template, so its id is a constant that comes
  // out the same wherever this code runs.
  go->AddComponent<NetView>()->viewId = SceneViews::MatchController;
  auto* mgm = go->AddComponent<MultiplayerGameManager>();
  go->AddComponent<MultiplayerSetup>();
  go->AddComponent<PhotonInstantiateManager>();
  for (int i = 0; i < kVehicleTemplateCount; ++i) {
    const VehicleTemplateSpec* spec = VehicleTemplate(i);
    // A template without a spec is left out of both the names and the registry. After such a gap,
    // a position in vehicleNames no longer equals the template index.
    if (!spec) continue;
    mgm->vehicleNames.push_back(spec->name);
    // i is captured by value because the factory runs later, when the loop variable is gone.
    world.RegisterTemplate(VehicleTemplateName(i), [i](World& w) { return NetworkVehicle(w, i); });
  }
  // chase: the police start south on the north-south road, the bad guys ahead of them
  GameObject* police = world.CreateGameObject("PoliceSpawns");
  GameObject* bad = world.CreateGameObject("BadGuySpawns");
  for (int n = 0; n < 6; ++n) {
    // Pairs in rows 8 m apart, all facing north. The police rows are at z = -40, -48 and -56, the
    // bad guys' at 15, 23 and 31, which leaves 55 m between the leading police and the nearest bad
    // guys.
    float lane = n % 2 == 0 ? -2.5f : 2.5f;
    mgm->policeTeamTrans.push_back(&Point(world, police, "Police" + std::to_string(n),
                                          {lane, 0.3f, -40.0f - 8.0f * float(n / 2)}, 0)
                                        ->transform());
    mgm->badGuyTeamTrans.push_back(&Point(world, bad, "BadGuy" + std::to_string(n),
                                          {lane, 0.3f, 15.0f + 8.0f * float(n / 2)}, 0)
                                        ->transform());
  }
  // The order matters: it makes track t land at position t in the controller's lists.
  for (int t = 0; t < 3; ++t) BuildTrack(world, k, *mgm, t);

  GameObject* weather = world.CreateGameObject("WeatherNetwork");
  weather->AddComponent<NetView>()->viewId = SceneViews::Weather;
  weather->AddComponent<WeatherNetwork>();

  // the clock and the player list, top left of the HUD
  if (UIManager* ui = world.FindObjectOfType<UIManager>(true)) {
    RectTransform* hud = ui->gameObject().GetComponent<RectTransform>();
    RectTransform* panel =
        UIKit::Anchored(hud, "MultiplayerStatusPanel", {0, 1}, {20, -140}, {400, 420});
    auto* status = panel->gameObject().AddComponent<MultiplayerStatusPanel>();
    RectTransform* clock = UIKit::Anchored(panel, "Clock", {0.5f, 1}, {0, 0}, {380, 64});
    UIKit::Picture(clock, "Textures/UI/panel_light", Color(0.1f, 0.12f, 0.16f, 0.85f), true);
    status->clockObj = &clock->gameObject();
    status->clockTxt = UIKit::Label(clock, "ClockText", {0, 0}, {360, 60}, "03:00", 40);
    // Starts 72 below the panel's top: the clock's 64 and a gap of 8. It ends at 412, inside the
    // panel's 420.
    RectTransform* list = UIKit::Anchored(panel, "PlayerStats", {0.5f, 1}, {0, -72}, {380, 340});
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4;
    // Rows keep their own height instead of being spread over the list. At 48 each with 4 between,
    // six rows take 308 of the 340; a seventh would need 360.
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    status->containerPlayerStats = &list->gameObject();
  }
}

}  // namespace ronda
