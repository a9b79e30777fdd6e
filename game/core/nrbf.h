#pragma once
// The save file codec: a PlayerData graph in the MS-NRBF binary format, byte for
// byte as the original platform's BinaryFormatter writes it, so saves move
// between that serialiser and this game in both directions.
//
// The reader is not a general deserialiser: it accepts only the PlayerData graph
// (the class record of "Assembly-CSharp", its string, int array and
// Dictionary<int,int[]> with comparer and key/value pairs), checks every length
// and id against the bytes that are there, and refuses anything else.
#include <string>
#include <string_view>

#include "game/core/player_data.h"

namespace ronda::nrbf {

/// The stream for `data`.
std::string WritePlayerData(const PlayerData& data);

/// Decodes a stream; false (with a one-line reason in `error`) when the bytes
/// are not a readable PlayerData. `out` is only written on success.
bool ReadPlayerData(std::string_view bytes, PlayerData& out, std::string* error = nullptr);

/// Reads a save file; false with a reason when it is missing or unreadable.
bool LoadPlayerDataFile(const std::string& path, PlayerData& out, std::string* error = nullptr);
/// Writes a save file atomically (temporary file, flush, rename).
bool SavePlayerDataFile(const std::string& path, const PlayerData& data, std::string* error = nullptr);

/// Bucket count the platform's Dictionary has after `count` adds to an empty one
/// (0 when nothing was added), as stored in the "HashSize" member.
int DictionaryHashSize(int count);

}  // namespace ronda::nrbf
