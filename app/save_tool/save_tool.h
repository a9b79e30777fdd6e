#pragma once
// The save tool for players and support: a save file as JSON and back.
//   ronda-save dump FILE          prints the save as JSON
//   ronda-save write JSON FILE    writes FILE (atomically) from a JSON file ("-": standard input)
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/player_data.h"

namespace ronda {

/// {"name", "money", "rank", "point", "carUnlocks", "liveryUnlocks": {"0": [...], ...}}.
nlohmann::ordered_json PlayerToJson(const PlayerData& data);
/// The reverse; false with a one-line reason when a member is missing, of the wrong
/// type or out of range (money 0..999,999,999, rank 0..16, point not negative).
bool PlayerFromJson(const nlohmann::json& j, PlayerData& out, std::string& error);

/// The whole command line; returns the exit code. Failures print one line to `err`.
int RunSaveTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace ronda
