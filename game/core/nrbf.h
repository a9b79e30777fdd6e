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

/// Why a save file did not load. Missing and ReadFailed are about the file system
/// (the file may be intact); Unreadable is about its content (too large, not a
/// regular file, or refused by the reader).
enum class LoadStatus { Ok, Missing, ReadFailed, Unreadable };

/// Reads a save file (at most 1 MB, checked before reading); false with a reason
/// and, when asked, the status.
bool LoadPlayerDataFile(const std::string& path, PlayerData& out, std::string* error = nullptr,
                        LoadStatus* status = nullptr);
/// The stream for `data`, refused (with a reason) when the reader would refuse
/// it or read it back differently: over-long names, too many entries.
bool EncodePlayerData(const PlayerData& data, std::string& bytes, std::string* error = nullptr);
/// Encodes and writes a save file atomically (temporary file, flush, rename).
bool SavePlayerDataFile(const std::string& path, const PlayerData& data,
                        std::string* error = nullptr);

/// Bucket count the platform's Dictionary has after `count` adds to an empty one
/// (0 when nothing was added), as stored in the "HashSize" member.
int DictionaryHashSize(int count);

}  // namespace ronda::nrbf
