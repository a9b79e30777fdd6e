/*
 * Formats numbers and times, reads localised text and searches the object tree for the rest of the
 * game. The methods here keep no state of their own. Lookups that find nothing give an empty
 * string, a null pointer or an empty list.
 */
#include "game/ui/helper.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/localization_manager.h"

namespace ronda {
namespace {

// "{0:00}": at least two digits, the sign in front ("-01").
std::string TwoDigits(int v) {
  char buf[16];
  // The width in "%02d" counts the sign, so -1 would come out as "-1"; the sign is therefore part
  // of the format and the number is made positive.
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
  return buf;
}

void StripLineBreaks(std::string& s) {
  std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
}

GameObject* FindInTree(const Transform& t, const std::string& name) {
  for (Transform* c : t.children()) {
    // Tests a child before its own subtree and finishes that subtree before the next sibling. The
    // starting object itself is never tested.
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* found = FindInTree(*c, name)) return found;
  }
  return nullptr;
}

void CollectTagged(const Transform& t, const std::string& tag, std::vector<GameObject*>& out) {
  for (Transform* c : t.children()) {
    if (c->gameObject().CompareTag(tag)) out.push_back(&c->gameObject());
    // Goes on below a match too, so tagged objects inside tagged ones are found, parents first.
    CollectTagged(*c, tag, out);
  }
}

}  // namespace

std::string Helper::DisplayTime(float seconds) {
  int minutes = int(std::floor(seconds / 60.0f));
  // 125.7 seconds give 2 minutes and a remainder of 5.7, shown as "02:05".
  int secs = int(std::floor(std::fmod(seconds, 60.0f)));
  return TwoDigits(minutes) + ":" + TwoDigits(secs);
}

std::string Helper::StringDot(long long value, bool useRp) {
  // Negating as unsigned also works for the lowest long long, whose positive value doesn't fit the
  // signed type.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3 + 6);
  for (size_t i = 0; i < digits.size(); ++i) {
    // Puts a dot wherever the digits left are a multiple of three: "1234567" gets one before the 2
    // and the 5, giving "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  std::string out = useRp ? "Rp. " : "";
  // The sign follows the prefix, as in "Rp. -1.500".
  if (value < 0) out += '-';
  return out + grouped;
}

Color Helper::ConvertHexColor(const std::string& hex) {
  Color c;
  if (Color::TryParseHtml(hex, c)) return c;
  return Color::White();
}

std::string Helper::GetLocalizeString(const std::string& key) {
  LocalizationManager* loc = LocalizationManager::Get();
  if (!loc) return {};
  const std::string* value = loc->GetLocalisedValue(key);
  if (!value) return {};
  // Works on a copy, so the stored text keeps its line breaks.
  std::string text = *value;
  StripLineBreaks(text);
  return text;
}

std::vector<std::string> Helper::GetLocalizeStrings(const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  out.reserve(keys.size());
  // A missing key adds an empty string, so results line up with the keys.
  for (const std::string& k : keys) out.push_back(GetLocalizeString(k));
  return out;
}

GameObject* Helper::FindChildByName(const Transform& parent, const std::string& name) {
  return FindInTree(parent, name);
}

GameObject* Helper::FindObjectByName(const std::string& name) {
  return World::Current().Find(name, true);
}

std::vector<GameObject*> Helper::FindChildrenWithTag(const Transform& parent,
                                                     const std::string& tag) {
  std::vector<GameObject*> out;
  CollectTagged(parent, tag, out);
  return out;
}

}  // namespace ronda
