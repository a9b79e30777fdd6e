#pragma once
// What each career mission of the city brings with it, placed from the
// layout: the traffic-control junction's counting volumes, the raid's check
// place and generated drivers, the escort's guide line, checkpoints,
// escorted cars and end volume.
namespace ronda {

class WorldKit;
class TriggerMission;
class GameManager;
struct CityLayout;
struct CityMission;
struct CityTraffic;

/// Fills `tm`'s container (and its check places) for its mode, and puts the
/// mission's approach point ("RaidApproach" for "TriggerRaid") 10 m before it. For the
/// traffic-control mode the junction's lights go into the controller's
/// traffic list at the trigger's mission id.
void BuildMissionContent(WorldKit& k, const CityLayout& city, const CityTraffic& traffic,
                         const CityMission& place, TriggerMission& tm, GameManager& gm, int mode);

/// Takes the traffic car the officer stopped off the road once its stand-in
/// stands at the check place (it would otherwise be there twice).
void AddRaidStopKeeper(WorldKit& k);

}  // namespace ronda
