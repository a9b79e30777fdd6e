#pragma once
// Pointer event data and the handler interfaces UI components implement.
// The event system sends each event to the first object, from the hit object up
// through its parents, that has a component implementing the matching handler.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ronda {

class GameObject;
class Graphic;
class Canvas;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas that was hit
  Vector2 screenPosition{0, 0};
  bool isValid() const { return gameObject != nullptr; }
};

struct PointerEventData {
  enum class InputButton { Left, Right, Middle };

  /// Touch finger id (0, 1, ...) or a mouse button id (-1 left, -2 right, -3 middle).
  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position{0, 0};  // screen pixels, y up
  Vector2 delta{0, 0};     // since the last event of this pointer
  Vector2 pressPosition{0, 0};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  GameObject* pointerEnter = nullptr;     // object the pointer is over
  GameObject* pointerPress = nullptr;     // object that took the press
  GameObject* rawPointerPress = nullptr;  // object under the pointer at the press
  GameObject* pointerDrag = nullptr;      // object that receives drag events
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  /// A handler may mark the event used; senders stop where it matters.
  bool used = false;
  void Use() { used = true; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e, const Vector2& scrollDelta) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

/// A press on an object with this handler, or under one, leaves the selection
/// as it is: an on-screen keyboard types into the text field that has it.
class IKeepSelectionHandler {
 public:
  virtual ~IKeepSelectionHandler() = default;
};

/// Keys the focused text field understands.
enum class UIKey { Backspace, Delete, Left, Right, Home, End, Return, KeypadEnter, Escape, Tab };

/// Receives typed text and editing keys while it is the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(UIKey key) = 0;
};

}  // namespace ronda
