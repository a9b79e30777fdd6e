#pragma once
// An on/off switch, optionally one of a group where at most one is on.
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace ronda {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  /// Raises onValueChanged when the state changed; a group may switch others off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  /// The checkmark shown while on (its renderer alpha follows the state).
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  Event<bool> onValueChanged;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  /// Off: the last toggle that is on cannot be switched off by a click.
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

 protected:
  void OnDestroy() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool sendCallback);
  std::vector<Toggle*> toggles_;
};

}  // namespace ronda
