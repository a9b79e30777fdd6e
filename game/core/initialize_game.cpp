/*
 * Prepares the start scene and leaves its results in Settings. Awake sets the frame pacing, stores
 * the screen sizes, fills in absent keys, picks graphics levels from memory and renderer on the
 * first run, and finally shows the stored language. The buttons then change the language, load the
 * garage or open a link.
 */
#include "game/core/initialize_game.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "game/core/localization_manager.h"
#include "game/core/scenes_manager.h"
#include "game/core/setting_keys.h"
#include "game/ui/helper.h"
#include "game/ui/ui_localization.h"

namespace ronda {

void InitializeGame::Awake() {
  World& w = world();
  w.time().targetFrameRate = 30;
  QualitySettings::SetVSyncCount(0);
  QualitySettings::SetAntiAliasing(0);
  Screen::SetSleepTimeout(Screen::NeverSleep);

  int width = 0, height = 0;
  ScreenSize(width, height);
  StoreScreenSizes(width, height);

  if (!Settings::HasKey(SettingKeys::GraphicResolution))
    Settings::SetInt(SettingKeys::GraphicResolution, 0);
  if (!Settings::HasKey(SettingKeys::Language)) Settings::SetInt(SettingKeys::Language, 0);

  // The marker is written after the defaults, so later starts skip this block and keep what the
  // player has changed.
  if (!Settings::HasKey(SettingKeys::FirstTimeInitialize)) {
    ApplyFirstRunDefaults(DeviceMemoryMB(), Graphics::Device().software);
    Settings::SetInt(SettingKeys::FirstTimeInitialize, 1);
  }
  ChangeLanguageImage(Settings::GetInt(SettingKeys::Language, 0));
}

void InitializeGame::ScreenSize(int& width, int& height) {
  // The app reports the window's size to the graphics service; headless it
  // keeps its configured default.
  Graphics& g = Graphics::Current();
  width = g.screenWidth();
  height = g.screenHeight();
}

std::string InitializeGame::GetAspectRatio(int width, int height) {
  const std::lconv* lc = std::localeconv();
  char sep = lc && lc->decimal_point && lc->decimal_point[0] ? lc->decimal_point[0] : '.';
  return GetAspectRatio(width, height, sep);
}

std::string InitializeGame::GetAspectRatio(int width, int height, char decimalSeparator) {
  // A zero height has no ratio; the empty answer makes StoreScreenSizes keep the size as it is.
  if (height == 0) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", double(width) / double(height));
  std::string ratio(buf);
  for (char& c : ratio)
    if (c == '.') c = decimalSeparator;
  ratio = ratio.substr(0, 4);
  if (ratio == "1.33") return "4:3";
  if (ratio == "1.56") return "16:10";
  if (ratio == "1.77") return "16:9";
  return "";
}

void InitializeGame::StoreScreenSizes(int width, int height) {
  Settings::SetInt(SettingKeys::DefScreenWidth, width);
  Settings::SetInt(SettingKeys::DefScreenHeight, height);
  int halfW = width, halfH = height;
  std::string ratio = GetAspectRatio(width, height);
  // Only a recognised ratio wider than 1280 is reduced: 2048x1536 is 1.33, hence 4:3, and becomes
  // 1280x960. Any other size is stored unchanged under both pairs of keys.
  if (!ratio.empty() && width > 1280) {
    halfW = 1280;
    halfH = ratio == "4:3" ? 960 : ratio == "16:10" ? 800 : 720;
  }
  Settings::SetInt(SettingKeys::HalfScreenWidth, halfW);
  Settings::SetInt(SettingKeys::HalfScreenHeight, halfH);
}

void InitializeGame::ApplyFirstRunDefaults(int memoryMB, bool softwareRenderer) {
  // Both limits are inclusive: 1024 MB gives 0, 2048 gives 1 and 2049 gives 2. An unknown size
  // arrives as 0 and so gets the lowest level.
  int level = memoryMB <= 1024 ? 0 : memoryMB <= 2048 ? 1 : 2;
  if (softwareRenderer) {
    Settings::SetInt(SettingKeys::GraphicQuality, 0);
    Settings::SetInt(SettingKeys::GraphicShadow, 0);
    Settings::SetInt(SettingKeys::GraphicTraffic, std::min(level, 1));
    Settings::SetInt(SettingKeys::GraphicResolution, 0);
    Settings::SetInt(SettingKeys::GraphicRenderScale, 0);
    // Returning here keeps the memory-based levels below from overwriting these.
    return;
  }
  Settings::SetInt(SettingKeys::GraphicQuality, level);
  Settings::SetInt(SettingKeys::GraphicShadow, level);
  Settings::SetInt(SettingKeys::GraphicTraffic, level);
  Settings::SetInt(SettingKeys::GraphicResolution, memoryMB > 2048 ? 1 : 0);
}

int InitializeGame::DeviceMemoryMB() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // Skips the nine characters of "MemTotal:"; the stream passes over the padding and stops
    // before the unit. 2097152 kB gives 2048 MB.
    std::istringstream fields(line.substr(9));
    long long kb = 0;
    fields >> kb;
    return int(kb / 1024);
  }
  return 0;
}

void InitializeGame::ChangeLanguageImage(int i) {
  // Null entries are skipped, and an index matching no image turns them all white.
  for (size_t k = 0; k < langImgs.size(); ++k)
    if (langImgs[k])
      langImgs[k]->SetColor(Helper::ConvertHexColor(int(k) == i ? "#00FFFF" : "#FFFFFF"));
  // Must be stored before UpdateLanguage, which reads the choice back from this key, and before
  // the texts refresh.
  Settings::SetInt(SettingKeys::Language, i);
  // The choice shows at once here, and in every text the garage builds on its
  // first visit, before its settings manager has started.
  if (LocalizationManager* loc = LocalizationManager::Get()) loc->UpdateLanguage();
  for (UILocalization* t : world().FindObjectsOfType<UILocalization>(true)) t->Refresh();
}

void InitializeGame::StartGame() {
  // Without a ScenesManager the scene is loaded directly.
  if (ScenesManager::Instance)
    ScenesManager::Instance->LoadScene(SceneNames::Garage);
  else
    SceneManager::LoadScene(SceneNames::Garage);
}

void InitializeGame::GoToUrlLink(const std::string& address) {
  // Only web addresses reach the browser; anything else could name a local program.
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
    Log::Warning("Not a web address: " + address);
    return;
  }
  Log::Info("Open " + address);
  if (openUrl) openUrl(address);
}

}  // namespace ronda
