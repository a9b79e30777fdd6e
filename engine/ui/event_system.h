#pragma once
// Pointer input for the UI: hit-tests the canvases (topmost canvas first, later
// siblings over earlier ones), honours raycastTarget, CanvasGroup blocksRaycasts
// and inactive objects, and sends pointer events to handler components.
//
// The app (or a test) feeds pointer events in screen pixels, y up:
//   auto& es = world.Get<EventSystem>();
//   es.PointerDown(0, {100, 200}); es.PointerMove(0, {140, 200}); es.PointerUp(0, {140, 200});
//   es.Tap(*okButton.gameObject());          // press and release at its centre
// Every pointer id is tracked on its own, so two fingers can drag two things.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"

namespace ronda {

class Canvas;
class InputField;

class EventSystem : public WorldSystem {
 public:
  explicit EventSystem(World& world);
  /// The event system of the current world.
  static EventSystem& current();

  // --- feeding input ----------------------------------------------------------
  void PointerDown(int pointerId, const Vector2& screenPos);
  /// Moves a pointer; for a mouse (id < 0) this also tracks hovering without a press.
  void PointerMove(int pointerId, const Vector2& screenPos);
  void PointerUp(int pointerId, const Vector2& screenPos);
  /// The pointer vanished (touch cancelled, window lost focus): up without a click.
  void PointerCancel(int pointerId);
  void Scroll(const Vector2& screenPos, const Vector2& delta);
  /// Typed text (UTF-8) and editing keys go to the selected object.
  void TextInput(const std::string& utf8);
  void KeyDown(UIKey key);
  /// True while a focused text field waits for typing (the app turns on text
  /// entry and keeps typed keys away from the game).
  bool WantsTextInput() const;
  /// Raised after typed text or an editing key reached the selected object: a
  /// real keyboard is in use.
  Event<> onTyped;
  /// Raised when a tap or click (a pad's confirm taps too) lands on a text
  /// field that then has the focus.
  Event<InputField&> onTextFieldPressed;

  /// Presses and releases at the centre of the object's rectangle (what a finger
  /// would do). True when the press landed on the object or one of its children.
  bool Tap(GameObject& go);
  /// Presses and releases at a screen point; returns the object hit (or null).
  GameObject* TapAt(const Vector2& screenPos);
  /// Centre of the object's rectangle in screen pixels; false when it is not on a
  /// screen-space canvas.
  static bool ScreenCenterOf(const GameObject& go, Vector2& out);

  // --- queries ----------------------------------------------------------------
  /// All hits at a screen point, topmost first (only what would receive touches).
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPos);
  /// The topmost hit; invalid when the point hits no UI.
  RaycastResult Raycast(const Vector2& screenPos);
  /// True when the pointer (a current touch or the mouse) is over a UI element.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// Pointer ids currently pressed.
  std::vector<int> ActivePointers() const;
  const PointerEventData* GetPointer(int pointerId) const;

  // --- selection and focus ----------------------------------------------------
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);

  /// Movement in pixels before a press becomes a drag.
  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int px) { dragThreshold_ = px < 0 ? 0 : px; }
  /// Off: pointer events are ignored (all touches go to the game).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }

  /// Finds the component on `go` or its parents implementing handler H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go);

  void OnSceneUnloading(Scene& scene) override;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> enter, press, rawPress, drag;
    bool down = false;
  };
  Pointer& GetOrCreate(int id);
  void UpdateHover(Pointer& p, GameObject* over);
  void ProcessDrag(Pointer& p);
  void Release(Pointer& p, bool click);
  void Sync(Pointer& p);

  World& world_;
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  int dragThreshold_ = 10;
  bool enabled_ = true;
  bool selecting_ = false;
  int tapPointer_ = 1000;  // next id used by a tap, away from real fingers
};

/// Pointer events as bindable lists, for objects whose handlers are wired by a
/// builder rather than written as a component (like press effects on a button).
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  Event<PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onPointerEnter,
      onPointerExit, onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
};

// --- inline ---------------------------------------------------------------------
template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    GameObject& g = t->gameObject();
    for (const auto& c : g.components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &g;
  }
  return nullptr;
}

}  // namespace ronda
