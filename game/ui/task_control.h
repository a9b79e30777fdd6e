#pragma once
// The garage menu's one dispatcher: every menu element's press or slider
// change arrives here and is switched on its action.
#include "engine/core/component.h"

namespace ronda {

class Itembar;

class TaskControl : public Component {
 public:
  static inline TaskControl* current = nullptr;

  void DoTask(Itembar& item);

 protected:
  void Awake() override { current = this; }
  void OnDestroy() override {
    if (current == this) current = nullptr;
  }

 private:
  void ResetGaragePreview();
};

}  // namespace ronda
