// The save file codec against files written by the platform's own serialiser.
#include "game/core/nrbf.h"

#include <gtest/gtest.h>

#include "engine/storage/atomic_file.h"

namespace ronda {
namespace {

// EXPECT is used because the fatal ASSERT form needs a void function. After a failed read the
// caller carries on with whatever bytes it got, so the streamed file name is what points at the
// cause.
std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(
      ReadFile(std::string(RONDA_SOURCE_DIR) + "/tests/game/core/fixtures/save/" + name, bytes))
      << name;
  return bytes;
}

TEST(Nrbf, DefaultFixtureLoadsAsANewPlayer) {
  PlayerData data;
  // A value unlike the default, so that the later match with a new player proves the reader
  // replaced the name.
  data.name = "changed";
  std::string error;
  ASSERT_TRUE(nrbf::ReadPlayerData(Fixture("default.Data.text"), data, &error)) << error;
  EXPECT_EQ(data, PlayerData());
  EXPECT_EQ(data.name, "guest");
  EXPECT_EQ(data.money, 10000);
  // The size is asserted before indexing because a shorter vector would make the reads below
  // undefined behaviour.
  ASSERT_EQ(data.carUnlocks.size(), 30u);
  EXPECT_EQ(data.carUnlocks[0], 1);
  EXPECT_EQ(data.carUnlocks[5], 1);
  ASSERT_EQ(data.liveryUnlocks.size(), 30u);
  EXPECT_EQ(data.liveryUnlocks[29], (std::vector<int>{1, 0, 0, 1}));
}

// Loading the fixture and writing a default player are pinned separately, so a reader and writer
// that share the same mistake cannot hide it from each other.
TEST(Nrbf, DefaultPlayerIsWrittenByteForByteAsTheSerialiserDoes) {
  EXPECT_EQ(nrbf::WritePlayerData(PlayerData()), Fixture("default.Data.text"));
}

TEST(Nrbf, MutatedFixtureLoadsItsValues) {
  PlayerData data;
  std::string error;
  ASSERT_TRUE(nrbf::ReadPlayerData(Fixture("mutated.Data.text"), data, &error)) << error;
  // An empty name and zero money differ from the defaults "guest" and 10000, so a reader that
  // treats empty or zero as absent and keeps the default fails here.
  EXPECT_EQ(data.name, "");
  EXPECT_EQ(data.money, 0);
  EXPECT_EQ(data.rank, 3);
  EXPECT_EQ(data.point, 77);
  ASSERT_EQ(data.liveryUnlocks.size(), 30u);
  for (const auto& [v, liveries] : data.liveryUnlocks) {
    // Vehicles 7 and 12 differ from the usual {1, 0, 0, 1}, which shows that the lists are
    // attached to the right keys and not merely read in number.
    std::vector<int> expected = v == 7    ? std::vector<int>{1, 1, 1, 1}
                                : v == 12 ? std::vector<int>{1, 1, 0, 1}
                                          : std::vector<int>{1, 0, 0, 1};
    EXPECT_EQ(liveries, expected) << "vehicle " << v;
  }
}

// Written back, the mutated player differs from the serialiser's file only in the
// dictionary's Version counter (it counted the remove and re-add; a rebuilt one
// counts 30 adds).
TEST(Nrbf, MutatedPlayerWrittenBackDiffersOnlyInTheDictionaryVersion) {
  const std::string original = Fixture("mutated.Data.text");
  PlayerData data;
  ASSERT_TRUE(nrbf::ReadPlayerData(original, data));
  const std::string written = nrbf::WritePlayerData(data);
  // Equal sizes must be settled first: the loop below indexes both strings by the length of the
  // written one.
  ASSERT_EQ(written.size(), original.size());
  std::vector<size_t> diffs;
  for (size_t i = 0; i < written.size(); ++i)
    if (written[i] != original[i]) diffs.push_back(i);
  // Both counts fit in one byte, so even a counter stored in several bytes shows up as a single
  // difference.
  ASSERT_EQ(diffs.size(), 1u);
  EXPECT_EQ(uint8_t(original[diffs[0]]), 33);
  EXPECT_EQ(uint8_t(written[diffs[0]]), 30);
  PlayerData again;
  ASSERT_TRUE(nrbf::ReadPlayerData(written, again));
  // The counter has no influence on the player that is loaded, so a second pass through the codec
  // loses nothing.
  EXPECT_EQ(again, data);
}

TEST(Nrbf, ASerialisedListIsNotAPlayer) {
  PlayerData data;
  std::string error;
  EXPECT_FALSE(nrbf::ReadPlayerData(Fixture("not-player.Data.text"), data, &error));
  EXPECT_NE(error.find("not a PlayerData"), std::string::npos) << error;
  // A refusal must not leave a half-read player behind: data began as a default player and still
  // has to equal one.
  EXPECT_EQ(data, PlayerData());
}

TEST(Nrbf, RoundTripsUnusualPlayers) {
  // All five start as default players and are changed in a few fields, so the untouched fields are
  // compared as well.
  std::vector<PlayerData> cases(5);
  cases[0].name = "Budi Santoso \xE2\x80\x94 Polantas";  // UTF-8 survives
  cases[0].money = 999999999;
  cases[0].rank = 16;
  cases[0].point = 123456;
  // 300 is 2 * 128 + 44, so with seven bits to a byte the length is stored as 0xAC 0x02; lengths
  // up to 127 need one byte.
  cases[1].name = std::string(300, 'x');  // length prefix over two bytes
  cases[1].carUnlocks.assign(30, 1);
  cases[2].liveryUnlocks.clear();  // a dictionary never added to
  cases[2].carUnlocks.clear();
  // Keys outside 0 to 29 and lists that do not hold four entries must survive. The codec keeps
  // what it is given; bringing a player into the game's shape is left to the load in SaveManager.
  cases[3].liveryUnlocks[100] = {1, 1, 1, 1, 0, 0};
  cases[3].liveryUnlocks[-4] = {};
  cases[4].money = -5;
  // Removing the even keys leaves 15 pairs with gaps between the keys, so neither the count nor
  // the key may be taken from a pair's position.
  for (int v = 0; v < 30; v += 2) cases[4].liveryUnlocks.erase(v);
  for (size_t i = 0; i < cases.size(); ++i) {
    PlayerData back;
    // Without this marker, a reader that skipped the name would still match the cases that keep
    // the default one.
    back.name = "?";
    std::string error;
    ASSERT_TRUE(nrbf::ReadPlayerData(nrbf::WritePlayerData(cases[i]), back, &error))
        << i << ": " << error;
    EXPECT_EQ(back, cases[i]) << i;
  }
}

// The size comes from growing step by step, not from the smallest prime that fits. A full table
// moves to the next prime in the platform's list at or above twice its size: 3 gives 7, 7 gives
// 17, 17 gives 37, 37 gives 89. Eight entries therefore need 17, although 11 would hold them.
TEST(Nrbf, HashSizeFollowsThePlatformsGrowth) {
  struct Case {
    int count, size;
  };
  for (Case c :
       {Case{0, 0}, {1, 3}, {3, 3}, {4, 7}, {8, 17}, {30, 37}, {37, 37}, {38, 89}, {200, 431}})
    EXPECT_EQ(nrbf::DictionaryHashSize(c.count), c.size) << c.count;
}

TEST(Nrbf, TruncatedStreamsAreUnreadable) {
  for (const char* name : {"default.Data.text", "mutated.Data.text"}) {
    const std::string bytes = Fixture(name);
    // Covers every proper prefix, from the empty stream to one lacking just its last byte, the end
    // record. The full length is left out because it must load.
    for (size_t n = 0; n < bytes.size(); ++n) {
      PlayerData data;
      EXPECT_FALSE(nrbf::ReadPlayerData(std::string_view(bytes).substr(0, n), data))
          << name << " cut at " << n;
    }
  }
}

// Every single-byte change either still reads as a player or is refused; none
// may crash or hang. Changes inside the records' structure must be refused.
TEST(Nrbf, DamagedStreamsNeverCrash) {
  const std::string bytes = Fixture("default.Data.text");
  int refused = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and the whole byte, giving near misses, sign
    // or continuation changes and wholly different values.
    for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
      std::string damaged = bytes;
      damaged[i] = char(damaged[i] ^ mask);
      PlayerData data;
      // Either outcome is accepted here, since a changed digit in a value still makes a valid
      // player. The count merely proves that the refusing paths were reached.
      if (!nrbf::ReadPlayerData(damaged, data)) ++refused;
    }
  }
  EXPECT_GT(refused, 0);
  // The record type of the player's class and the end record are structure.
  for (size_t at : {size_t(0x5D), bytes.size() - 1}) {
    std::string damaged = bytes;
    damaged[at] = char(damaged[at] ^ 0x01);
    PlayerData data;
    EXPECT_FALSE(nrbf::ReadPlayerData(damaged, data)) << at;
  }
}

TEST(Nrbf, RefusesGraphsBeyondThePlayer) {
  const std::string good = nrbf::WritePlayerData(PlayerData());
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  // Overwrites as many bytes as it inserts, so the length and all other offsets stay put. The
  // fixed offsets below belong to the default player's stream and must be found again if its
  // layout changes.
  auto patched = [&](size_t at, std::string_view with) {
    std::string b = good;
    b.replace(at, with.size(), with);
    return b;
  };
  // The class name "PlayerData" becomes "PlayerDatb".
  cases.push_back({"other class", patched(0x6C, "b")});
  // The library "Assembly-CSharp" becomes "Assembly-CSharq".
  cases.push_back({"other library", patched(0x24, "q")});
  // The member "money" becomes "monxy".
  cases.push_back({"other member", patched(0x7A, "x")});
  // carUnlocks' reference (id 4) points at the player itself (id 1).
  cases.push_back({"wrong reference", patched(0x1AA, std::string("\x01", 1))});
  // carUnlocks' reference points nowhere.
  cases.push_back({"missing object", patched(0x1AA, std::string("\x63", 1))});
  // Even one byte after the end record makes the stream unacceptable, so a complete player at the
  // front is not enough.
  cases.push_back({"trailing bytes", good + "x"});
  cases.push_back({"empty", ""});
  for (const Case& c : cases) {
    PlayerData data;
    std::string error;
    EXPECT_FALSE(nrbf::ReadPlayerData(c.bytes, data, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Nrbf, DuplicateDictionaryKeysAreUnreadable) {
  std::string bytes = nrbf::WritePlayerData(PlayerData());
  // The second pair's key (1) at its place after "01 f6ffffff f8ffffff" becomes 0.
  size_t at = bytes.find(std::string("\x01\xf6\xff\xff\xff\xf8\xff\xff\xff", 9));
  // Without this check a missing pattern would turn the write below into an index computed from
  // npos.
  ASSERT_NE(at, std::string::npos);
  // Skips the nine matched bytes, a one-byte tag and two four-byte ids, to the low byte of the
  // key. Changing 1 to 0 repeats the first pair's key.
  bytes[at + 9] = 0;
  PlayerData data;
  std::string error;
  EXPECT_FALSE(nrbf::ReadPlayerData(bytes, data, &error));
  EXPECT_NE(error.find("duplicate"), std::string::npos) << error;
}

// Files whose counts, sizes or records disagree are refused, each with its reason.
TEST(Nrbf, InconsistentSavesAreRefusedWithAReason) {
  const std::string dir = std::string(RONDA_SOURCE_DIR) + "/tests/fuzz/reproducers/save/";
  struct Case {
    const char* file;
    // Matched as a part of the error text, so the wording around it may change but the stated
    // cause may not.
    const char* reason;
  } cases[] = {
      {"pairs-cut-to-14.Data.text", "is not part of the save"},
      {"hash-size-0.Data.text", "pairs but no buckets"},
      {"hash-size-below-count.Data.text", "30 pairs in 5 buckets"},
      {"stray-record.Data.text", "record 99 is not part of the save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes;
    ASSERT_TRUE(ReadFile(dir + c.file, bytes));
    PlayerData data;
    // A value that is not the default shows that a refused file leaves the caller's player as it
    // was, rather than resetting it.
    data.money = 5;
    std::string error;
    EXPECT_FALSE(nrbf::ReadPlayerData(bytes, data, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(data.money, 5);
  }
}

TEST(Nrbf, TheWriterRefusesWhatTheReaderWould) {
  PlayerData longName;
  longName.name.assign(70000, 'n');
  PlayerData manyCars;
  manyCars.carUnlocks.assign(70000, 1);
  PlayerData manyLiveries;
  manyLiveries.liveryUnlocks[2].assign(70000, 0);
  struct Case {
    const char* what;
    const PlayerData* data;
    // The two reasons differ because the writer knows which field is too long, while the reader
    // meets just an array or text with a bad length.
    const char* writerReason;
    const char* readerReason;
  } cases[] = {
      {"long name", &longName, "name longer than 65536", "text longer than 65536"},
      {"many cars", &manyCars, "more than 65536 car entries", "bad array length 70000"},
      {"many liveries", &manyLiveries, "liveries for vehicle 2", "bad array length 70000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The output has to stay as it was on refusal, so a caller cannot mistake a partial stream for
    // a save.
    std::string bytes = "untouched", error;
    EXPECT_FALSE(nrbf::EncodePlayerData(*c.data, bytes, &error));
    EXPECT_NE(error.find(c.writerReason), std::string::npos) << error;
    EXPECT_EQ(bytes, "untouched");
    // The raw stream is refused by the reader for what it is, not as "truncated".
    PlayerData back;
    // WritePlayerData applies no limit, unlike EncodePlayerData, which is how an oversized stream
    // can be produced here at all.
    EXPECT_FALSE(nrbf::ReadPlayerData(nrbf::WritePlayerData(*c.data), back, &error));
    EXPECT_NE(error.find(c.readerReason), std::string::npos) << error;
  }
  std::string bytes, error;
  PlayerData fine;
  // The limit is inclusive: 65536 characters pass, and the longer name above is turned down.
  fine.name.assign(65536, 'n');
  EXPECT_TRUE(nrbf::EncodePlayerData(fine, bytes, &error)) << error;
}

}  // namespace
}  // namespace ronda
