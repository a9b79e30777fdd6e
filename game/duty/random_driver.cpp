/*
 * Draws a driver in one go when the useRandom flag is seen by Update, or when Draw is called
 * directly. Draw clears the previous driver, picks a model, and passes its index to a short-lived
 * generator so that the card's name and gender fit the model. Generator and component share one
 * random source and one clock reading, so the order of the calls decides which value each field
 * gets.
 */
#include "game/duty/random_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/storage/key_value_store.h"
#include "game/core/game_random.h"
#include "game/core/setting_keys.h"
#include "game/ui/helper.h"

namespace ronda {

namespace {
std::string Upper(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

RandomDriverGenerator::RandomDriverGenerator(GameRandom& random, int64_t nowLocalSeconds)
    : random_(random), today_(GameClock::Midnight(nowLocalSeconds)) {}

template <size_t N>
std::string RandomDriverGenerator::Pick(const std::array<std::string_view, N>& table) {
  // Range includes both ends, so the last entry is N - 1.
  return std::string(table[size_t(random_.Range(0, int(N) - 1))]);
}

std::string RandomDriverGenerator::GetFinalContent(int index) {
  // A braced list is evaluated left to right, which fixes the order of the draws.
  std::string parts[5] = {GetRandomName(index), GetRandomBirth(), GetRandomGender(index),
                          GetRandomStreet(), GetRandomJob()};
  std::string out;
  for (int i = 0; i < 5; ++i) {
    if (i) out += "<br>";
    out += Upper(parts[i]);
  }
  return out + "<br>METRO JAYA";
}

std::string RandomDriverGenerator::GetRandomName(int index) {
  // Indexes 0 to 2 are men and 3 upwards women, the same split as in GetRandomGender; change both
  // together, and keep the drivers list in that order.
  if (index > 2) {
    // Drawn in its own statement because the operands of + have no fixed evaluation order.
    std::string first = Pick(firstFemaleName);
    return first + " " + Pick(lastFemaleName);
  }
  std::string first = Pick(firstMaleName);
  return first + " " + Pick(lastMaleName);
}

std::string RandomDriverGenerator::GetRandomBirth() {
  std::string place = Pick(birthPlace);
  // In 365-day years this is 18 years up to one day short of 36.
  int daysBack = random_.Range(6570, 13139);
  return place + ", " +
         GameClock::FormatDate(today_ - int64_t(daysBack) * GameClock::kSecondsPerDay);
}

std::string RandomDriverGenerator::GetRandomGender(int index) {
  return Pick(blood) + ", " + (index < 3 ? "pria" : "wanita");
}

std::string RandomDriverGenerator::GetRandomStreet() {
  std::string street = Pick(streetName);
  std::string rtrw = Pick(rtrwName);
  return "jl. " + street + "<br>RT" + rtrw + "<br>" + Pick(propName);
}

std::string RandomDriverGenerator::GetRandomJob() { return Pick(jobs); }

int64_t RandomDriverGenerator::GetRandomExpiredDate() {
  int a = random_.Range(0, 1824);
  // Five of the ten values give a past date, so about half the licences have expired, by up to
  // 1824 days.
  int sign = random_.Range(0, 9) < 5 ? -1 : 1;
  return today_ + int64_t(sign) * a * GameClock::kSecondsPerDay;
}

std::string RandomDriverGenerator::GetRandomLicense(int index) const {
  if (index < 0 || index >= int(licenseType.size())) return "";
  return std::string(licenseType[size_t(index)]);
}

std::string RandomDriverGenerator::GetRandomItem(int index) const {
  if (index < 0 || index >= int(itemName.size())) return "";
  return std::string(itemName[size_t(index)]);
}

std::string RandomDriverGenerator::GetRandomAlcohol(int index) {
  // Index 1 is the sober driver; otherwise the reading runs from 0.01 to 0.99, so a draw of 7
  // shows as 0.07 in red.
  if (index == 1) return "0.00";
  int r = random_.Range(1, 99);
  char buf[8];
  std::snprintf(buf, sizeof buf, "0.%02d", r);
  return std::string("<color=red>") + buf + "</color>";
}

void RandomDriver::Reset() {
  for (auto& d : drivers)
    if (d) d->SetActive(false);
  Settings::SetInt(SettingKeys::RaidCheckSim, -1);
  Settings::SetInt(SettingKeys::RaidCheckStuff, -1);
  Settings::SetInt(SettingKeys::RaidCheckAlcohol, -1);
  Settings::SetInt(SettingKeys::Qid, -1);
}

void RandomDriver::Update() {
  if (useRandom) Draw();
}

void RandomDriver::Draw() {
  Reset();
  GameRandom& random = GameRandom::Current();
  int64_t now = GameClock::Current().NowLocalSeconds();

  // An empty list still yields index 0: no model is shown, but the card is drawn as a man's.
  index = random.Range(0, std::max(0, int(drivers.size()) - 1));
  if (index < int(drivers.size()) && drivers[size_t(index)])
    drivers[size_t(index)]->SetActive(true);

  RandomDriverGenerator generator(random, now);
  content = generator.GetFinalContent(index);
  randDate = generator.GetRandomExpiredDate();
  expDate = GameClock::FormatDate(randDate);

  int licenseClass = random.Range(0, 3);
  license = generator.GetRandomLicense(licenseClass);

  itemIndex.clear();
  itemName.clear();
  auto taken = [&](int n) {
    return std::find(itemIndex.begin(), itemIndex.end(), n) != itemIndex.end();
  };
  int redraws = 0;
  while (itemIndex.size() < 3) {
    int n = random.Range(0, 9);
    if (taken(n)) {
      // Redraw; a replaced source that keeps answering the same number must not hang the frame.
      if (++redraws < 64) continue;
      while (taken(n)) n = (n + 1) % 10;
    }
    itemIndex.push_back(n);
    itemName.push_back(Helper::GetLocalizeString("RAID_STUFF_" + std::to_string(n)));
  }

  alcIndex = random.Range(0, 1);
  alcohol = generator.GetRandomAlcohol(alcIndex);

  // A single contraband item fails the luggage: 0, 3 and 7 store 0 because of the 3.
  bool stuffClean = std::none_of(itemIndex.begin(), itemIndex.end(),
                                 [](int n) { return RandomDriverGenerator::IsContraband(n); });
  Settings::SetInt(SettingKeys::RaidCheckSimClass, licenseClass);
  // Stores 1 while the midnight that starts the expiry day has not yet passed.
  Settings::SetInt(SettingKeys::RaidCheckSimDate, randDate >= now ? 1 : 0);
  Settings::SetInt(SettingKeys::RaidCheckStuffTruth, stuffClean ? 1 : 0);
  Settings::SetInt(SettingKeys::RaidCheckAlcoholTruth, alcIndex);
  useRandom = false;
}

}  // namespace ronda
