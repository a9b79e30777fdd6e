#pragma once
// The names under which settings are stored (settings.db). They are part of the
// stored format: renaming one loses the player's value, so only ever add names.
#include <string>

namespace ronda::SettingKeys {

// Player and career.
inline constexpr char FirstTimeInitialize[] = "FirstTimeInitialize";
inline constexpr char Language[] =
    "Language";  // 0 English, 1 Indonesian (Language in localization_manager.h)
inline constexpr char GameMode[] = "GameMode";  // career mode, see GameModes
inline constexpr char Multiplayer[] = "Multiplayer";
inline constexpr char SelectedVehicle[] = "SelectedVehicle";
inline constexpr char HideMissionNotice[] = "hide_mission_notice";

// Controls.
inline constexpr char SteerMode[] = "SteerMode";
inline constexpr char SteerPos[] = "SteerPos";
inline constexpr char SteerSensivity[] = "SteerSensivity";

// Graphics and sound.
inline constexpr char GraphicQuality[] = "GraphicQuality";
inline constexpr char GraphicShadow[] = "GraphicShadow";
inline constexpr char GraphicTraffic[] = "GraphicTraffic";
inline constexpr char GraphicResolution[] = "GraphicResolution";
/// 0 automatic (the frame-time governor picks the 3D resolution), else a fixed percentage 50..100.
inline constexpr char GraphicRenderScale[] = "GraphicRenderScale";
inline constexpr char DefScreenWidth[] = "DefScreenWidth";
inline constexpr char DefScreenHeight[] = "DefScreenHeight";
inline constexpr char HalfScreenWidth[] = "HalfScreenWidth";
inline constexpr char HalfScreenHeight[] = "HalfScreenHeight";
inline constexpr char SFXVolume[] = "SFXVolume";
inline constexpr char BGMVolume[] = "BGMVolume";
inline constexpr char DayNightSystem[] = "DayNightSystem";
inline constexpr char RainSystem[] = "RainSystem";

// The raid in progress: the officer's verdicts (-1 not given yet) and the truth.
inline constexpr char Qid[] = "qid";
inline constexpr char RaidCheckSim[] = "raid_check_sim";
inline constexpr char RaidCheckSimClass[] = "raid_check_sim_t";
inline constexpr char RaidCheckSimDate[] = "raid_check_sim_d";
inline constexpr char RaidCheckStuff[] = "raid_check_stuff";
inline constexpr char RaidCheckStuffTruth[] = "raid_check_stuff_r";
inline constexpr char RaidCheckAlcohol[] = "raid_check_alcohol";
inline constexpr char RaidCheckAlcoholTruth[] = "raid_check_alcohol_r";

/// The livery chosen for vehicle `vehicle` (0-based).
inline std::string SelectedLivery(int vehicle) {
  return "SelectedLivery" + std::to_string(vehicle);
}
/// The siren chosen for police vehicle `vehicle` (0-based).
inline std::string SelectedSiren(int vehicle) { return "SelectedSiren" + std::to_string(vehicle); }

}  // namespace ronda::SettingKeys
