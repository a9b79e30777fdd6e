/*
 * Holds the menu's items and the two colours they switch between, and publishes the instance that
 * awoke last through `current`.
 */
#pragma once
// Highlights the chosen main-menu entry ("#00FFFF"; the others "#FFFFFF").
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Itembar;

class MenuControl : public Component {
 public:
  static inline MenuControl* current = nullptr;
  static constexpr const char* kHighlight = "#00FFFF";
  static constexpr const char* kPlain = "#FFFFFF";

  std::vector<Ref<Itembar>> menubarItemList;

  void SetItemColor(Itembar& item);
  void ResetItemColor();

 protected:
  void Awake() override { current = this; }
  void OnDestroy() override {
    // A newer instance may have taken over `current`, and its pointer must survive.
    if (current == this) current = nullptr;
  }
};

}  // namespace ronda
