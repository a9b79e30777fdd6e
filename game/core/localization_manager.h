#pragma once
// The two-language text table ("Datas/Localization", semicolon-separated) and
// lookups in the current language.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/singleton_component.h"

namespace ronda {

enum class Language { English = 0, Indonesian = 1 };

using LocalizedMap = std::unordered_map<std::string, std::string>;

/// Splits one line at ';' outside double quotes. Each field loses its leading
/// spaces and double quotes, then every remaining double quote.
std::vector<std::string> SplitLocalizationLine(std::string_view line);
/// Builds the key -> value map of the column whose header cell contains
/// `languageCode` ("en", "id"). Rows are the "\n"-separated lines, the header
/// included; the first row with a key wins; rows too short for the column are
/// skipped. No such column: an empty map.
LocalizedMap ParseLocalization(std::string_view text, std::string_view languageCode);
/// The same for several columns in one pass (one map per code, in order).
std::vector<LocalizedMap> ParseLocalizationColumns(
    std::string_view text, const std::vector<std::string_view>& languageCodes);

class LocalizationManager : public SingletonComponent<LocalizationManager> {
 public:
  Language language = Language::Indonesian;
  LocalizedMap localisedEN;
  LocalizedMap localisedID;
  bool isInit = false;

  /// The manager of the current world; when there is none yet, one is made on a
  /// persistent object (lookups may come before any scene placed one). Null only
  /// without a current world.
  static LocalizationManager* Get();

  /// Loads the table, applies "Language", marks loaded.
  void Init();
  /// Loads from a given text instead of the resource (tests, tools).
  void InitFromText(std::string_view text);
  /// language = stored "Language" when it is 0 or 1; otherwise unchanged.
  void UpdateLanguage();
  /// The value in the current language, or none. Loads the table on first use.
  const std::string* GetLocalisedValue(const std::string& key);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace ronda
