#pragma once
// Small shared utilities: number and time formatting, colours, localised text
// lookups and component finders.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace ronda {

class Helper {
 public:
  /// "mm:ss" of floor(t / 60) and floor(t mod 60), the remainder taking the sign
  /// of t: -5.5 s gives "-01:-06".
  static std::string DisplayTime(float seconds);
  /// Digits grouped by three with "." ("2.000"), after "Rp. " when `useRp`.
  static std::string StringDot(long long value, bool useRp = false);
  /// An HTML colour ("#3065B5", "#FFF", "#RRGGBBAA", "red"); white when unreadable.
  static Color ConvertHexColor(const std::string& hex);

  /// Localised text with "\r" and "\n" removed; empty for a missing key.
  static std::string GetLocalizeString(const std::string& key);
  static std::vector<std::string> GetLocalizeStrings(const std::vector<std::string>& keys);

  // Component finders.
  /// The first object called `name` among the children of `parent` (depth first,
  /// inactive included), or none.
  static GameObject* FindChildByName(const Transform& parent, const std::string& name);
  /// The first object called `name` in the loaded scenes, inactive included.
  static GameObject* FindObjectByName(const std::string& name);
  /// Every object with `tag` below `parent`, inactive included.
  static std::vector<GameObject*> FindChildrenWithTag(const Transform& parent, const std::string& tag);
  template <class T> static T* FindComponentInChildren(const Transform& parent, bool includeInactive = true) {
    return parent.gameObject().GetComponentInChildren<T>(includeInactive);
  }
  template <class T> static std::vector<T*> FindComponentsInChildren(const Transform& parent,
                                                                     bool includeInactive = true) {
    return parent.gameObject().GetComponentsInChildren<T>(includeInactive);
  }
  /// The first T of the loaded scenes (inactive included), or none.
  template <class T> static T* FindComponentInScene(bool includeInactive = true) {
    return World::Current().FindObjectOfType<T>(includeInactive);
  }
  template <class T> static std::vector<T*> FindComponentsInScene(bool includeInactive = true) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
  }
};

}  // namespace ronda
