/*
 * Builds key-to-text maps from a semicolon-separated table and answers lookups in the current
 * language. Init loads the text, InitFromText fills the "en" and "id" maps in one pass, and
 * UpdateLanguage takes the choice from Settings. GetLocalisedValue runs Init itself when needed,
 * so a text can be asked for before Start.
 */
#include "game/core/localization_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "game/core/json_helper.h"
#include "game/core/setting_keys.h"

namespace ronda {
namespace {

// Leading spaces and all quotes go, doubled ones included, while trailing spaces stay: "Say
// ""hi""" becomes Say hi.
std::string CleanField(std::string_view raw) {
  size_t start = 0;
  while (start < raw.size() && (raw[start] == ' ' || raw[start] == '"')) ++start;
  std::string out;
  out.reserve(raw.size() - start);
  for (size_t i = start; i < raw.size(); ++i)
    if (raw[i] != '"') out += raw[i];
  return out;
}

// The header cells: the first line cut at every `";"`.
std::vector<std::string_view> HeaderCells(std::string_view header) {
  std::vector<std::string_view> cells;
  size_t pos = 0;
  for (;;) {
    // The outermost quotes stay on the first and last cell: "key";"en";"id" gives "key, en and
    // id", which is enough for the substring search on the cells.
    size_t next = header.find("\";\"", pos);
    if (next == std::string_view::npos) {
      cells.push_back(header.substr(pos));
      return cells;
    }
    cells.push_back(header.substr(pos, next - pos));
    pos = next + 3;
  }
}

}  // namespace

std::vector<std::string> SplitLocalizationLine(std::string_view line) {
  // A ';' separates fields when an even number of quotes follows it on the line,
  // so walk backwards keeping the parity of the quotes seen so far.
  std::vector<size_t> cuts;
  bool oddAfter = false;
  // For a;"b;c" the inner semicolon has one quote after it and stays, the outer has two and cuts,
  // giving a and b;c.
  for (size_t i = line.size(); i-- > 0;) {
    if (line[i] == '"')
      oddAfter = !oddAfter;
    else if (line[i] == ';' && !oddAfter)
      cuts.push_back(i);
  }
  std::vector<std::string> fields;
  fields.reserve(cuts.size() + 1);
  size_t start = 0;
  // The cuts were collected from right to left, so reading them backwards restores the field
  // order.
  for (size_t k = cuts.size(); k-- > 0;) {
    fields.push_back(CleanField(line.substr(start, cuts[k] - start)));
    start = cuts[k] + 1;
  }
  fields.push_back(CleanField(line.substr(start)));
  return fields;
}

std::vector<LocalizedMap> ParseLocalizationColumns(
    std::string_view text, const std::vector<std::string_view>& languageCodes) {
  std::vector<LocalizedMap> maps(languageCodes.size());
  std::vector<int> columns(languageCodes.size(), -1);
  std::vector<std::string_view> cells = HeaderCells(text.substr(0, text.find('\n')));
  bool any = false;
  for (size_t l = 0; l < languageCodes.size(); ++l)
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].find(languageCodes[l]) != std::string_view::npos) {
        // The leftmost cell containing the code wins.
        columns[l] = int(i);
        any = true;
        break;
      }
  if (!any) return maps;

  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitLocalizationLine(line);
    for (size_t l = 0; l < maps.size(); ++l) {
      int c = columns[l];
      // A row too short for a column is skipped for that language, and try_emplace keeps the first
      // text of a repeated key.
      if (c >= 0 && int(fields.size()) > c) maps[l].try_emplace(fields[0], fields[size_t(c)]);
    }
  }
  return maps;
}

LocalizedMap ParseLocalization(std::string_view text, std::string_view languageCode) {
  return std::move(ParseLocalizationColumns(text, {languageCode})[0]);
}

LocalizationManager* LocalizationManager::Get() {
  if (Instance) return Instance;
  if (!World::HasCurrent()) return nullptr;
  World& world = World::Current();
  GameObject* go = world.CreateGameObject("LocalizationManager");
  world.DontDestroyOnLoad(go);
  LocalizationManager* manager = go->AddComponent<LocalizationManager>();
  // Inside a build scope Awake comes later; the lookup needs it now.
  if (!Instance) Instance = manager;
  return manager;
}

void LocalizationManager::Awake() {
  if (!ClaimInstance()) return;
  DontDestroyOnLoad(&gameObject());
}

void LocalizationManager::Start() {
  // An earlier lookup may have loaded the table already.
  if (Instance == this && !isInit) Init();
}

void LocalizationManager::Init() {
  std::string text;
  if (!Resources::LoadText("Datas/Localization", text))
    Log::Error("Localization table \"Datas/Localization\" not found");
  // Runs even after a failed load: isInit is then set, and later lookups do not try the missing
  // table again.
  InitFromText(text);
}

void LocalizationManager::InitFromText(std::string_view text) {
  std::vector<LocalizedMap> maps = ParseLocalizationColumns(text, {"en", "id"});
  localisedEN = std::move(maps[0]);
  localisedID = std::move(maps[1]);
  UpdateLanguage();
  isInit = true;
}

void LocalizationManager::UpdateLanguage() {
  if (!World::HasCurrent()) return;
  int stored = Settings::GetInt(SettingKeys::Language, 0);
  // Any other stored number leaves the language as it was.
  if (stored == 0 || stored == 1) language = Language(stored);
}

// The pointer leads into the manager's own map, so it must not be kept across another
// InitFromText, which replaces both maps. An unknown key gives null, without trying the other
// language.
const std::string* LocalizationManager::GetLocalisedValue(const std::string& key) {
  if (!isInit) Init();
  const LocalizedMap& map = language == Language::English ? localisedEN : localisedID;
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace ronda
