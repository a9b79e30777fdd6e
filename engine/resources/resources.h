#pragma once
// The game's read-only resources by name: "Datas/RankData" is a file under
// AppPaths::ResourcesDir() (then under each added search folder), tried as
// named and with the extensions of its kind.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/resources/image.h"
#include "engine/resources/wav.h"

namespace ronda {

class Resources {
 public:
  /// Text (.txt .json .csv .text); a leading UTF-8 byte-order mark is dropped.
  static bool LoadText(const std::string& name, std::string& text, std::string* error = nullptr);
  static bool LoadJson(const std::string& name, nlohmann::json& out, std::string* error = nullptr);
  /// Pictures (.png .jpg .jpeg), decoded to RGBA8.
  static bool LoadImage(const std::string& name, ImageData& out, std::string* error = nullptr);
  /// Sounds (.wav).
  static bool LoadAudio(const std::string& name, AudioData& out, std::string* error = nullptr);

  /// The file a name resolves to with these extensions, or "" when none does.
  /// Names are relative: absolute names and ".." parts resolve to nothing.
  static std::string FindFile(const std::string& name, const std::vector<std::string>& extensions);

  /// Another folder to look in after the packaged resources (generated assets).
  static void AddSearchPath(const std::string& dir);
  static void ClearSearchPaths();
  /// Every folder looked in, in order: the resources folder first.
  static std::vector<std::string> SearchPaths();
};

}  // namespace ronda
