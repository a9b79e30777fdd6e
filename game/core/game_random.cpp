/*
 * Supplies bounded random draws and local calendar arithmetic. Range answers from an installed
 * source when there is one and from the seeded engine otherwise; the clock likewise prefers a
 * pinned time to the system's. Dates travel as local seconds, which Midnight rounds down to a day
 * and FormatDate turns back into a civil date.
 */
#include "game/core/game_random.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace ronda {

namespace {
constexpr uint32_t kDefaultSeed = 20240601u;  // fixed so runs repeat
}

GameRandom::GameRandom(World&) : engine_(kDefaultSeed) {}

int GameRandom::Range(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  if (source_) {
    int v = source_(minInclusive, maxInclusive);
    // A replacement source may stray outside the range; 9 drawn for 1..6 becomes 6.
    return v < minInclusive ? minInclusive : (v > maxInclusive ? maxInclusive : v);
  }
  std::uniform_int_distribution<int> dist(minInclusive, maxInclusive);
  return dist(engine_);
}

int64_t GameClock::NowLocalSeconds() const {
  if (fixed_ >= 0) return fixed_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return int64_t(now) + int64_t(local.tm_gmtoff);
}

int64_t GameClock::FromDate(int year, int month, int day) {
  using namespace std::chrono;
  sys_days d = year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
  return int64_t(d.time_since_epoch().count()) * kSecondsPerDay;
}

int64_t GameClock::Midnight(int64_t localSeconds) {
  int64_t days = localSeconds / kSecondsPerDay;
  // Division cuts toward zero, so times before 1970 need one day less: -1 gives day 0, corrected
  // to -1, and midnight -86400.
  if (localSeconds % kSecondsPerDay < 0) --days;
  return days * kSecondsPerDay;
}

std::string GameClock::FormatDate(int64_t localSeconds) {
  using namespace std::chrono;
  sys_days d{std::chrono::days(Midnight(localSeconds) / kSecondsPerDay)};
  year_month_day ymd{d};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u-%02u-%04d", unsigned(ymd.day()), unsigned(ymd.month()),
                int(ymd.year()));
  return buf;
}

}  // namespace ronda
