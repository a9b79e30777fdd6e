/*
 * Builds the city scene with a known save, text table, random seed and game mode, and gives tests
 * short ways to the objects in it. The save, the texts and the mode are stored before the scene
 * loads, and the local ad service is put in between the scene's first and second frame. The
 * accessors look their objects up on each call through singletons or object names, so they work
 * only while that scene is alive. The rank table is shared by the whole program: the constructor
 * empties it and the destructor puts it back.
 */
#include "tests/game/support/mission_rig.h"

#include <random>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/game_random.h"
#include "game/core/localization_manager.h"
#include "game/duty/trigger_mission.h"
#include "game/scenes/register.h"
#include "game/ui/ads_manager.h"
#include "game/ui/ui_manager.h"

namespace ronda {

// The header row names the columns: the key, then one column per language, with quoted fields
// split by semicolons. Tests compare captions with the words of the "en" column, such as "Watch to
// double" and "No video", so changing a word here breaks them.
const char* const kMissionTestTable =
    "\"KEY\";\"en\";\"id\"\n"
    "\"MISSION_MODE_1\";\"Traffic Mission\";\"Misi Lalu Lintas\"\n"
    "\"MISSION_MODE_2\";\"Raid Mission\";\"Misi Razia\"\n"
    "\"MISSION_MODE_3\";\"Escort Mission\";\"Misi Kawal\"\n"
    "\"MISSION_MODE_4\";\"Chase Mission\";\"Misi Kejar\"\n"
    "\"MISSION_MODE_5\";\"Criminal Mission\";\"Misi Kriminal\"\n"
    "\"TARGET\";\"Target\";\"Target\"\n"
    "\"MINUTE\";\"Minutes\";\"Menit\"\n"
    "\"VEHICLE\";\"Vehicles\";\"Kendaraan\"\n"
    "\"CORRECT_CHECK\";\"Correct Checks\";\"Periksa Benar\"\n"
    "\"TIME\";\"Time\";\"Waktu\"\n"
    "\"MISSION_SUCCESS\";\"Mission Success\";\"Misi Berhasil\"\n"
    "\"MISSION_FAILED\";\"Mission Failed\";\"Misi Gagal\"\n"
    "\"TOTAL_VEHICLE\";\"Total\";\"Total\"\n"
    "\"TIME_LEFT\";\"Time Left\";\"Sisa Waktu\"\n"
    "\"EARNING\";\"Earning\";\"Pendapatan\"\n"
    "\"EXPERIENCE\";\"Experience\";\"Pengalaman\"\n"
    "\"VIDEO_STARTED\";\"Video starts in\";\"Video dimulai\"\n"
    "\"ADS_AVAIBLE\";\"Watch to double\";\"Tonton\"\n"
    "\"ADS_NONE\";\"No video\";\"Tidak ada video\"\n"
    "\"CHECK_SIM\";\"Licence\";\"SIM\"\n"
    "\"CHECK_STUFF\";\"Luggage\";\"Barang\"\n"
    "\"CHECK_ALCOHOL\";\"Alcohol\";\"Alkohol\"\n"
    "\"TRUE\";\"Right\";\"Benar\"\n"
    "\"FALSE\";\"Wrong\";\"Salah\"\n"
    "\"PENALTY\";\"Penalty\";\"Denda\"\n"
    "\"RAID_STUFF_0\";\"Key\";\"Kunci\"\n"
    "\"RAID_STUFF_1\";\"Shopping bag\";\"Tas Belanja\"\n"
    "\"RAID_STUFF_2\";\"Wallet\";\"Dompet\"\n"
    "\"RAID_STUFF_3\";\"Narcotics\";\"Narkoba\"\n"
    "\"RAID_STUFF_4\";\"Pistol\";\"Pistol\"\n"
    "\"RAID_STUFF_5\";\"Gym bag\";\"Tas Gym\"\n"
    "\"RAID_STUFF_6\";\"Sickle\";\"Celurit\"\n"
    "\"RAID_STUFF_7\";\"Food\";\"Makanan\"\n"
    "\"RAID_STUFF_8\";\"Medicine bag\";\"Tas Obat\"\n"
    "\"RAID_STUFF_9\";\"Compressor\";\"Kompressor\"\n"
    "\"LOADING\";\"Loading\";\"Memuat\"\n";

void UseMissionTestTexts() {
  Settings::SetInt("Language", 0);
  LocalizationManager::Get()->InitFromText(kMissionTestTable);
}

MissionRig::MissionRig(int gameMode) {
  RegisterGameScenes();
  DataManager::LoadSaveGame(PlayerData());
  UseMissionTestTexts();
  Settings::SetInt("GameMode", gameMode);
  // The fixed seed makes the draws repeat from run to run. Behind a shared_ptr, copies of the
  // callback advance one engine instead of each repeating the same numbers.
  auto engine = std::make_shared<std::mt19937>(7);
  world().Get<GameRandom>().SetSource([this, engine](int lo, int hi) {
    // The two reward ranges are recognised by their exact bounds. If the game drew from 900 to
    // 1001 instead, FixScale would silently stop working. While scale_ is -1, these ranges are
    // drawn from the engine like the others.
    if (scale_ >= 0 && ((lo == 900 && hi == 1000) || (lo == 90 && hi == 100))) return scale_;
    return std::uniform_int_distribution<int>(lo, hi)(*engine);
  });
  savedRanks_ = DataManager::RankDatas;
  DataManager::RankDatas.clear();  // no rank-ups: points stay as paid
  world().LoadScene("city_1_scene");
  Frames(1);  // built at the end of this frame; Start runs in the next
  // The swap happens before the next frame runs Start, so what Start asks for already goes to this
  // service.
  if (AdsManager* ads = AdsManager::Instance) {
    ads->isTesting = true;
    ads->SetService(std::make_shared<LocalAdService>(LocalAdService::Config{1, false, false}));
  }
  Frames(1);
}

MissionRig::~MissionRig() { DataManager::RankDatas = savedRanks_; }

// The cast is unchecked: it holds only while the manager still uses the service set in the
// constructor.
LocalAdService& MissionRig::ads() {
  return static_cast<LocalAdService&>(AdsManager::Instance->service());
}

GameManager& MissionRig::gm() { return *GameManager::Instance; }
UIManager& MissionRig::ui() { return *UIManager::Instance; }

TriggerMission& MissionRig::trigger() {
  // Indexed by the game mode, so the order must match modes 0 to 4; mode 1 gives "TriggerRaid".
  static const char* names[] = {"TriggerTraffic", "TriggerRaid", "TriggerEscort", "TriggerChase",
                                "TriggerCriminal"};
  return *world().Find(names[gm().GameMode()], true)->GetComponent<TriggerMission>();
}

RandomDriver& MissionRig::driver() {
  return *world().Find("TriggerRaid", true)->GetComponent<TriggerMission>()->driver;
}

GameObject& MissionRig::playerCar() { return *world().Find("PoliceVehicle0", true); }

// Calls the handler directly, so no driving or physics contact is needed.
void MissionRig::EnterTrigger() { trigger().HandleTriggerEnter(playerCar()); }

void MissionRig::StartMission() {
  EnterTrigger();
  gm().OnClick_RaidStartMission();
}

// A missing text reads as empty, so a comparison fails instead of crashing the test.
std::string MissionRig::TextOf(const Text* text) { return text ? text->text() : std::string(); }

}  // namespace ronda
