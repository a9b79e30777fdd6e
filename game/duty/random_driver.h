#pragma once
// The raid's stopped driver: a freshly drawn identity card, licence, luggage and
// breath-alcohol reading for every pulled-over car. The true outcomes of the
// three checks go to stored settings, where the mission controller judges the
// player's verdicts against them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class GameRandom;

/// The identity-card text tables and draws; made anew for every driver.
class RandomDriverGenerator {
 public:
  /// Draws through `random`; "today" is the day of `nowLocalSeconds`.
  RandomDriverGenerator(GameRandom& random, int64_t nowLocalSeconds);

  std::string GetFinalContent(int index);
  std::string GetRandomName(int index);
  std::string GetRandomBirth();
  std::string GetRandomGender(int index);
  std::string GetRandomStreet();
  std::string GetRandomJob();
  /// Midnight of the expiry day, local seconds.
  int64_t GetRandomExpiredDate();
  std::string GetRandomLicense(int index) const;
  std::string GetRandomItem(int index) const;
  std::string GetRandomAlcohol(int index);

  static constexpr std::array<std::string_view, 16> firstMaleName = {
      "aldi",  "rudy",  "jack",  "irsat", "joni",   "mamat", "beny", "edwart",
      "fahmi", "ahmad", "bobby", "dodi",  "nurman", "puji",  "roni", "satya"};
  static constexpr std::array<std::string_view, 15> lastMaleName = {
      "hendar", "rasyidi", "suhermat", "yusuf",   "sulistiawan", "tua",   "kribo", "jaja",
      "kuswan", "santoso", "sentosa",  "ismawan", "adha",        "hakim", "haris"};
  static constexpr std::array<std::string_view, 16> firstFemaleName = {
      "arni",  "nina",  "susi",  "elsa", "merlin",  "sherly", "charly", "erna",
      "intan", "kelly", "riesa", "rani", "tatiana", "ummu",   "becky",  "dinda"};
  static constexpr std::array<std::string_view, 15> lastFemaleName = {
      "fahira", "elysia", "mekar", "bobo",     "sulistiawati", "simphony", "suci",   "aulia",
      "mona",   "farisa", "caca",  "ismawati", "kanzia",       "margaret", "shafiqa"};
  static constexpr std::array<std::string_view, 11> birthPlace = {
      "jakarta",   "bandung", "bogor",      "bali",     "yogyakarta", "depok",
      "tangerang", "bekasi",  "kalimantan", "sulawesi", "aceh"};
  static constexpr std::array<std::string_view, 4> blood = {"A", "B", "AB", "O"};
  static constexpr std::array<std::string_view, 11> streetName = {
      "daan mogot", "batu ceper", "pamungkas", "sukadiri",  "sukamulya",  "tigaraksa",
      "teluknaga",  "pagedangan", "pajajaran", "siliwangi", "abdul rahim"};
  static constexpr std::array<std::string_view, 12> rtrwName = {
      "6/12", "4/2", "7/5", "12/9", "4/7", "5/12", "10/11", "7/8", "2/5", "4/2", "6/14", "1/2"};
  static constexpr std::array<std::string_view, 11> propName = {
      "serang", "lebak",   "cilegon",  "cibodas",   "batuceper", "jatiuwung",
      "setu",   "babakan", "karawaci", "tangerang", "banten"};
  static constexpr std::array<std::string_view, 12> jobs = {
      "pelajar",    "swasta",  "pns",       "buruh",  "tidak bekerja", "BUMN",
      "wiraswasta", "seniman", "konsultan", "dokter", "petani",        "perdagangan"};
  static constexpr std::array<std::string_view, 4> licenseType = {"A", "A Umum", "B1", "C"};
  static constexpr std::array<std::string_view, 10> itemName = {
      "Kunci",   "Tas Belanja", "Dompet",  "Narkoba",  "Pistol",
      "Tas Gym", "Celurit",     "Makanan", "Tas Obat", "Kompressor"};

  /// Item numbers that fail the luggage check (narcotics, pistol, sickle).
  static bool IsContraband(int item) { return item == 3 || item == 4 || item == 6; }

 private:
  template <size_t N>
  std::string Pick(const std::array<std::string_view, N>& table);
  GameRandom& random_;
  int64_t today_;  // local midnight
};

class RandomDriver : public Component {
 public:
  int index = 0;
  int alcIndex = 0;
  std::vector<int> itemIndex;
  std::vector<std::string> itemName;
  std::vector<Ref<GameObject>> drivers;
  std::string content;
  std::string expDate;
  std::string license;
  std::string alcohol;
  bool useRandom = false;
  int64_t randDate = 0;  // expiry day, local midnight seconds

  /// Asks for a draw on the next frame.
  void SetRandom() { useRandom = true; }
  /// Blank driver: no model shown, verdicts and the open check cleared.
  void Reset();
  /// The draw itself (what the next frame does after SetRandom).
  void Draw();

 protected:
  void Update() override;
};

}  // namespace ronda
