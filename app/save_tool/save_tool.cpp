/*
 * Turns save files into JSON text and JSON text back into save files. RunSaveTool parses the
 * command line and picks the direction: a dump loads a PlayerData and prints what PlayerToJson
 * makes of it, while a write reads a bounded text, parses it and has PlayerFromJson check it
 * before anything is saved. Failed conversions come back as false with a message, to which
 * RunSaveTool adds the file name. The exit code is 0 for success or help, 1 for a failed operation
 * and 2 for a bad command line.
 */
#include "app/save_tool/save_tool.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <iterator>
#include <limits>

#include "engine/storage/atomic_file.h"
#include "game/core/nrbf.h"

namespace ronda {
namespace {

using nlohmann::json;

// The bounds are inclusive and callers keep them within int, so the final cast loses nothing. On
// failure `out` is left as it was.
bool ReadInt(const json& j, const char* what, int64_t lo, int64_t hi, int& out,
             std::string& error) {
  // A number written as 5.0 or 1e3 is parsed as floating point and refused here, although its
  // value is whole.
  if (!j.is_number_integer()) {
    error = std::string(what) + " must be a whole number";
    return false;
  }
  // An unsigned value above the int64_t maximum would wrap to a negative one, so it is pinned to
  // that maximum and fails the range test. Without this, 18446744073709551615 would read as -1 and
  // pass as an array element.
  const int64_t v =
      j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
          ? std::numeric_limits<int64_t>::max()
          : j.get<int64_t>();
  if (v < lo || v > hi) {
    error = std::string(what) + " must be within " + std::to_string(lo) + ".." + std::to_string(hi);
    return false;
  }
  out = int(v);
  return true;
}

// After a bad element `out` holds the ones read before it. PlayerFromJson can accept that because
// it fills a local PlayerData.
bool ReadIntArray(const json& j, const std::string& what, std::vector<int>& out,
                  std::string& error) {
  if (!j.is_array()) {
    error = what + " must be an array of whole numbers";
    return false;
  }
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    int v;
    // Puts the position in the message, so a bad third entry is reported as carUnlocks[2].
    std::string label = what + "[" + std::to_string(i) + "]";
    if (!ReadInt(j[i], label.c_str(), INT32_MIN, INT32_MAX, v, error)) return false;
    out.push_back(v);
  }
  return true;
}

// "12" -> 12; anything else (spaces, signs other than '-', extra text) refused.
bool ParseKey(const std::string& text, int& key) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, key);
  // from_chars stops at the first character it cannot use: "12a" yields 12 with p short of the
  // end, which the comparison refuses. A number too large for int sets ec.
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

// ordered_json keeps members in insertion order, where plain json would sort them by name. JSON
// keys must be text, so vehicle numbers become strings that ParseKey later turns back.
nlohmann::ordered_json PlayerToJson(const PlayerData& data) {
  nlohmann::ordered_json liveries = nlohmann::ordered_json::object();
  for (const auto& [vehicle, owned] : data.liveryUnlocks) liveries[std::to_string(vehicle)] = owned;
  return nlohmann::ordered_json{{"name", data.name},
                                {"money", data.money},
                                {"rank", data.rank},
                                {"point", data.point},
                                {"carUnlocks", data.carUnlocks},
                                {"liveryUnlocks", std::move(liveries)}};
}

// Builds the result in a local PlayerData and moves it to `out` last, so a false return leaves
// `out` unchanged. Unknown members are refused too, so a misspelt name is reported instead of
// dropped.
bool PlayerFromJson(const json& j, PlayerData& out, std::string& error) {
  if (!j.is_object()) {
    error = "the JSON must be an object";
    return false;
  }
  static const char* kMembers[] = {"name", "money", "rank", "point", "carUnlocks", "liveryUnlocks"};
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* m : kMembers) known = known || key == m;
    if (!known) {
      error = "unknown member \"" + key + "\"";
      return false;
    }
  }
  // The lookups below use operator[] on a const json, which requires the key to exist, so this
  // check must come first.
  for (const char* m : kMembers)
    if (!j.contains(m)) {
      error = std::string("missing member \"") + m + "\"";
      return false;
    }
  PlayerData data;
  if (!j["name"].is_string()) {
    error = "name must be text";
    return false;
  }
  data.name = j["name"].get<std::string>();
  // The chain stops at the first failure, so `error` describes that member.
  if (!ReadInt(j["money"], "money", 0, 999999999, data.money, error) ||
      !ReadInt(j["rank"], "rank", 0, 16, data.rank, error) ||
      !ReadInt(j["point"], "point", 0, INT32_MAX, data.point, error) ||
      !ReadIntArray(j["carUnlocks"], "carUnlocks", data.carUnlocks, error))
    return false;
  const json& liveries = j["liveryUnlocks"];
  if (!liveries.is_object()) {
    error = "liveryUnlocks must be an object keyed by vehicle index";
    return false;
  }
  data.liveryUnlocks.clear();
  for (const auto& [key, value] : liveries.items()) {
    int vehicle;
    if (!ParseKey(key, vehicle)) {
      error = "liveryUnlocks key \"" + key + "\" is not a vehicle index";
      return false;
    }
    if (!ReadIntArray(value, "liveryUnlocks[\"" + key + "\"]", data.liveryUnlocks[vehicle], error))
      return false;
  }
  out = std::move(data);
  return true;
}

int RunSaveTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Reads and writes Ronda save files (Data.text)", "ronda-save"};
  // Exactly one subcommand is required, so once dump is ruled out the rest of the function can
  // assume write.
  app.require_subcommand(1);
  std::string dumpFile, jsonFile, saveFile;
  CLI::App* dump = app.add_subcommand("dump", "Print a save file as JSON");
  dump->add_option("FILE", dumpFile, "Save file")->required();
  CLI::App* write = app.add_subcommand("write", "Write a save file from JSON");
  write->add_option("JSON", jsonFile, "JSON file, or - for standard input")->required();
  write->add_option("FILE", saveFile, "Save file to write")->required();
  try {
    // CallForHelp is itself a kind of ParseError, so it has to be caught first; otherwise asking
    // for help would return 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "ronda-save: " << e.what() << "\n";
    return 2;
  }

  if (dump->parsed()) {
    PlayerData data;
    std::string error;
    if (!nrbf::LoadPlayerDataFile(dumpFile, data, &error)) {
      err << "ronda-save: " << dumpFile << ": " << error << "\n";
      return 1;
    }
    // One member a line, in the save's order. Names from damaged files may not
    // be valid UTF-8, so bad bytes are replaced rather than refused.
    const nlohmann::ordered_json j = PlayerToJson(data);
    out << "{\n";
    size_t n = 0;
    // The outer layer is written by hand because an indented dump() would also spread each array
    // over many lines.
    for (const auto& [key, value] : j.items())
      out << "  " << nlohmann::ordered_json(key).dump() << ": "
          << value.dump(-1, ' ', false, json::error_handler_t::replace)
          << (++n < j.size() ? ",\n" : "\n");
    out << "}\n";
    return 0;
  }

  std::string text;
  constexpr size_t kMaxJson = size_t(16) << 20;
  if (jsonFile == "-") {
    // The same bound as for a file: stop reading once past it.
    char buffer[65536];
    // The last read usually fails at the end of input with a partial block in the buffer. gcount()
    // lets those bytes through, and the next read delivers none and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
      text.append(buffer, size_t(std::cin.gcount()));
      if (text.size() > kMaxJson) {
        err << "ronda-save: standard input holds more than " << kMaxJson << " bytes\n";
        return 1;
      }
    }
  } else if (std::string why; ReadFileBounded(jsonFile, text, kMaxJson, &why) != ReadStatus::Ok) {
    err << "ronda-save: " << why << "\n";
    return 1;
  }
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    err << "ronda-save: " << jsonFile << " is not valid JSON\n";
    return 1;
  }
  PlayerData data;
  std::string error;
  if (!PlayerFromJson(j, data, error)) {
    err << "ronda-save: " << jsonFile << ": " << error << "\n";
    return 1;
  }
  if (!nrbf::SavePlayerDataFile(saveFile, data, &error)) {
    err << "ronda-save: cannot write " << saveFile << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace ronda
