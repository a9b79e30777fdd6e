/*
 * Turns pointer positions, typed text and keys into calls on handler components. A position is
 * hit-tested against the sorted canvases, and the front hit drives the hover, press and drag state
 * kept per pointer id. PointerDown starts a press, PointerMove feeds ProcessDrag, and Release ends
 * the press for PointerUp, PointerCancel or a second PointerDown. Targets are held as Refs across
 * handler calls, and Sync copies them into the event data that handlers read. Text and keys skip
 * hit-testing and go to the selected object.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

namespace {

// Calls `call` on every active component of `go` implementing H.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
  if (!go) return false;
  // Handlers are collected before the first call, so one that adds a component does not disturb
  // the loop over components().
  std::vector<H*> handlers;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) handlers.push_back(h);
  for (H* h : handlers) call(*h);
  // True means an active handler was there, whatever it did with the event.
  return !handlers.empty();
}

// Sends to the first object from `go` up that handles H; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
  // Only the nearest handling object gets the call; the event does not travel on to its parents. A
  // null `go` gives a null target, which Execute ignores.
  GameObject* target = EventSystem::GetEventHandler<H>(go);
  Execute<H>(target, call);
  return target;
}

// Lists `go` first and its root last; empty for null. UpdateHover relies on this order.
std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    out.push_back(&t->gameObject());
  return out;
}

// Search through one sorted canvas. The point is kept in both units because rectangles are tested
// in canvas units, while masks and filters take pixels.
struct HitSearch {
  const Canvas* root;
  Vector2 screen;       // pixels
  Vector2 canvasPoint;  // canvas units
  std::vector<RaycastResult>& out;

  // Graphics hit under `node`, in draw order (the last one is on top). Walks down
  // carrying each rectangle and the canvas groups' blocking, so a tap costs one
  // visit per object.
  void Visit(const GameObject& node, const Rect* parentRect, const glm::mat3& parentToCanvas,
             bool allowed) {
    if (!node.activeInHierarchy()) return;
    // An object without a RectTransform ends the walk, so its children are not tested either.
    RectTransform* rt = RectTransform::Of(node);
    if (!rt) return;
    // The comparison with `root` keeps a search that starts at a nested canvas from stopping at
    // its own first node.
    const UIParts& parts = rt->parts();
    if (parts.canvas && parts.canvas != root && parts.canvas->enabled() &&
        parts.canvas->overrideSorting())
      return;  // hit-tested as a root of its own
    // With blocking off above, a group that blocks still leaves `allowed` false, unless it also
    // ignores parent groups; then it turns true again. `allowed` is passed by value, so siblings
    // are unaffected.
    if (parts.group && parts.group->enabled())
      allowed = parts.group->ignoreParentGroups() ? parts.group->blocksRaycasts()
                                                  : allowed && parts.group->blocksRaycasts();
    Rect r;
    glm::mat3 m;
    rt->ComputeGeometry(parentRect, parentToCanvas, r, m);
    // Such a matrix cannot be inverted usefully: scaling both axes by 1e-7 gives a determinant of
    // about 1e-14. Children build on the same matrix, so they are skipped too.
    if (std::fabs(glm::determinant(m)) < 1e-12f) return;  // scaled to nothing
    Vector3 local = glm::inverse(m) * Vector3(canvasPoint, 1);
    // Without a mask, a point outside does not end the walk, because children may reach beyond
    // their parent's rectangle.
    bool inside = r.Contains({local.x, local.y});
    if (parts.mask && parts.mask->enabled() && !inside) return;  // nothing below shows here
    // The mask and filter check comes last because it climbs to the top of the hierarchy. That
    // climb also covers masks above a nested root, which this walk does not visit.
    Graphic* g = parts.graphic;
    if (inside && allowed && g && g->enabled() && g->raycastTarget() &&
        g->PassesMasksAndFilters(screen))
      out.push_back({const_cast<GameObject*>(&node), g, const_cast<Canvas*>(root), screen});
    for (Transform* t : node.transform().children()) Visit(t->gameObject(), &r, m, allowed);
  }
};
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem& EventSystem::current() { return World::Current().Get<EventSystem>(); }

// --- raycasting ---------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPos) {
  UISystem& ui = world_.Get<UISystem>();
  // Layouts must be current before any rectangle is read.
  ui.UpdateLayouts();
  std::vector<RaycastResult> all;
  auto canvases = ui.SortedCanvases();
  // Both the canvases and each canvas's hits are taken in reverse to put the topmost first. For
  // canvases A, B with hits a1, a2 and b1, the result is b1, a2, a1.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    // The root canvas's mode decides, so nested canvases of a world-space root are skipped as
    // well.
    if (c->rootCanvas()->renderMode() == RenderMode::WorldSpace) continue;
    std::vector<RaycastResult> hits;
    HitSearch search{c, screenPos, c->ScreenToCanvas(screenPos), hits};
    // A nested root starts with the blocking of the groups above it.
    glm::mat3 parentToCanvas;
    Rect parentRect;
    bool hasRect;
    GameObject* above = c->NestedFrame(parentRect, parentToCanvas, hasRect);
    bool allowed = !above || CanvasGroup::AllowsRaycasts(*above);
    search.Visit(c->gameObject(), hasRect ? &parentRect : nullptr, parentToCanvas, allowed);
    all.insert(all.end(), hits.rbegin(), hits.rend());
  }
  return all;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPos) {
  auto all = RaycastAll(screenPos);
  return all.empty() ? RaycastResult{} : all.front();
}

// --- pointers -----------------------------------------------------------------------

EventSystem::Pointer& EventSystem::GetOrCreate(int id) {
  // An existing entry is reused with its data, so the next delta is taken from the pointer's last
  // position. The button is set once, from the id: -1 and fingers are Left, -2 Right, -3 Middle.
  auto [it, fresh] = pointers_.try_emplace(id);
  if (fresh) {
    it->second.data.pointerId = id;
    it->second.data.button = id == -2   ? PointerEventData::InputButton::Right
                             : id == -3 ? PointerEventData::InputButton::Middle
                                        : PointerEventData::InputButton::Left;
  }
  return it->second;
}

// The Refs are authoritative and the event data holds plain copies. Call this before handlers run,
// since earlier handlers may have changed the targets; whatever a handler writes to these four
// fields is overwritten.
void EventSystem::Sync(Pointer& p) {
  p.data.pointerEnter = p.enter.get();
  p.data.pointerPress = p.press.get();
  p.data.rawPointerPress = p.rawPress.get();
  p.data.pointerDrag = p.drag.get();
}

// Exit is sent to the objects the pointer left, enter to those it reached, up to
// the closest parent they share (which stays entered).
void EventSystem::UpdateHover(Pointer& p, GameObject* over) {
  GameObject* old = p.enter.get();
  if (old == over) return;
  auto oldChain = Chain(old), newChain = Chain(over);
  // The first old object also found in the new chain is the closest shared parent. Moving from
  // Panel/A to Panel/B exits A and enters B, and Panel hears nothing. With no shared parent, both
  // loops run up to the root.
  GameObject* common = nullptr;
  for (GameObject* g : oldChain)
    if (std::find(newChain.begin(), newChain.end(), g) != newChain.end()) {
      common = g;
      break;
    }
  // Stored before any handler runs, so exit handlers already see the new object as pointerEnter.
  p.enter = over;
  Sync(p);
  for (GameObject* g : oldChain) {
    if (g == common) break;
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
  }
  for (GameObject* g : newChain) {
    if (g == common) break;
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
  }
}

void EventSystem::PointerDown(int id, const Vector2& pos) {
  if (!enabled_) return;
  Pointer& p = GetOrCreate(id);
  if (p.down) Release(p, false);  // a press we never saw end
  PointerEventData& d = p.data;
  d.delta = pos - d.position;
  d.position = pos;
  d.pressPosition = pos;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  d.used = false;
  RaycastResult hit = Raycast(pos);
  d.pointerCurrentRaycast = hit;
  d.pointerPressRaycast = hit;
  GameObject* go = hit.gameObject;
  // Hover and deselect handlers run before the target is used again, so it is re-read through a
  // Ref.
  Ref<GameObject> over(go);
  UpdateHover(p, go);

  // Pressing anywhere but on the selected object, empty space included, clears the selection
  // unless something from the hit object upwards keeps it. Selecting the new object is left to
  // handlers.
  if (!GetEventHandler<IKeepSelectionHandler>(over.get()) &&
      GetEventHandler<ISelectHandler>(over.get()) != currentSelectedGameObject())
    SetSelectedGameObject(nullptr);

  Sync(p);
  GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
      over.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles clicks but not presses must still become the press target, or Release
  // would never click it.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over.get());
  float now = float(world_.time().unscaledTime);
  if (pressed && pressed == p.press.get() && now - d.clickTime < 0.3f)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  p.press = pressed;
  p.rawPress = over.get();
  // Looked up from the hit object separately from the press, so a pressed child and a draggable
  // parent can both be tracked.
  p.drag = GetEventHandler<IDragHandler>(over.get());
  p.down = true;
  Sync(p);
  // Sent at press time, before any movement; OnBeginDrag follows only once ProcessDrag accepts a
  // move.
  if (p.drag)
    Execute<IInitializePotentialDragHandler>(
        p.drag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::PointerMove(int id, const Vector2& pos) {
  if (!enabled_) return;
  auto it = pointers_.find(id);
  if (id >= 0 && (it == pointers_.end() || !it->second.down)) return;  // a finger up is nowhere
  Pointer& p = it == pointers_.end() ? GetOrCreate(id) : it->second;
  p.data.delta = pos - p.data.position;
  p.data.position = pos;
  RaycastResult hit = Raycast(pos);
  p.data.pointerCurrentRaycast = hit;
  UpdateHover(p, hit.gameObject);
  // Runs after the hover update, so drag handlers see the current raycast and pointerEnter.
  ProcessDrag(p);
}

void EventSystem::ProcessDrag(Pointer& p) {
  if (!p.down || !p.drag) return;
  PointerEventData& d = p.data;
  if (!d.dragging) {
    float moved = glm::length(d.position - d.pressPosition);
    // With a threshold of 10, moving from (100,200) to (105,205) is about 7.1 pixels and waits,
    // while (106,208) is exactly 10 and starts the drag. With useDragThreshold off, the first move
    // starts it.
    if (d.useDragThreshold && moved < float(dragThreshold_)) return;
    Sync(p);
    Execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // Set after OnBeginDrag, so that handler still sees dragging as false. The same move then goes
    // on to OnDrag.
    d.dragging = true;
  }
  // Clearing the press makes this run once per drag. When the same object is pressed and dragged
  // the press stays, so a release over it can still click.
  if (p.press && p.press.get() != p.drag.get()) {
    // A drag takes the pointer from whatever it pressed: no click there.
    Sync(p);
    Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    p.press.Reset();
    p.rawPress.Reset();
  }
  Sync(p);
  Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(int id, const Vector2& pos) {
  if (!enabled_) return;
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.data.delta = pos - p.data.position;
  p.data.position = pos;
  p.data.pointerCurrentRaycast = Raycast(pos);
  Release(p, true);
  // A finger's entry ends with its press; a mouse entry stays for hovering.
  if (id >= 0) pointers_.erase(id);
}

// Works while the system is disabled too, so a press begun earlier can still be ended. There is no
// new raycast; the last known hit is used.
void EventSystem::PointerCancel(int id) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  if (it->second.down) Release(it->second, false);
  if (id >= 0) pointers_.erase(id);
}

// Order is up, click or drop, end of drag, then hover. `click` false leaves out both click and
// drop, but up and end-drag are still sent.
void EventSystem::Release(Pointer& p, bool click) {
  PointerEventData& d = p.data;
  GameObject* over = d.pointerCurrentRaycast.gameObject;
  Ref<GameObject> overRef(over);
  Sync(p);
  if (p.press)
    Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Searched from the object now under the pointer. Pressing one button and releasing over another
  // gives a different handler, so neither is clicked.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(overRef.get());
  if (click && p.press && p.press.get() == clickHandler && d.eligibleForClick) {
    Sync(p);
    Execute<IPointerClickHandler>(p.press.get(),
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  } else if (click && d.dragging && overRef) {
    ExecuteHierarchy<IDropHandler>(overRef.get(), [&](IDropHandler& h) { h.OnDrop(d); });
  }
  d.eligibleForClick = false;
  p.press.Reset();
  p.rawPress.Reset();
  // `dragging` and the drag target stay set until OnEndDrag has run, while the press is already
  // cleared for it.
  if (p.drag && d.dragging) {
    Sync(p);
    Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.dragging = false;
  p.drag.Reset();
  p.down = false;
  // A lifted finger is over nothing; a mouse stays where it is.
  UpdateHover(p, d.pointerId >= 0 ? nullptr : overRef.get());
  Sync(p);
}

void EventSystem::Scroll(const Vector2& pos, const Vector2& delta) {
  if (!enabled_) return;
  RaycastResult hit = Raycast(pos);
  // Temporary event data, so scrolling leaves the tracked pointers untouched.
  PointerEventData d;
  d.pointerId = -1;
  d.position = pos;
  d.pointerCurrentRaycast = hit;
  ExecuteHierarchy<IScrollHandler>(hit.gameObject,
                                   [&](IScrollHandler& h) { h.OnScroll(d, delta); });
}

void EventSystem::TextInput(const std::string& utf8) {
  if (!enabled_) return;
  // onTyped is raised only when the selected object had an active handler to take the text.
  if (Execute<ITextInputHandler>(selected_.get(),
                                 [&](ITextInputHandler& h) { h.OnTextInput(utf8); }))
    onTyped.Invoke();
}

void EventSystem::KeyDown(UIKey key) {
  if (!enabled_) return;
  if (Execute<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKey(key); }))
    onTyped.Invoke();
}

bool EventSystem::WantsTextInput() const {
  GameObject* go = selected_.get();
  if (!go || !go->activeInHierarchy()) return false;
  // An InputField's own focus decides here, even if other text handlers sit on the same object.
  if (auto* field = go->GetComponent<InputField>()) return field->isFocused();
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled() && dynamic_cast<ITextInputHandler*>(c.get())) return true;
  return false;
}

// --- taps ---------------------------------------------------------------------------

bool EventSystem::ScreenCenterOf(const GameObject& go, Vector2& out) {
  auto* rt = RectTransform::Of(go);
  if (!rt) return false;
  Canvas* root = rt->rootCanvas();
  if (!root || root->renderMode() == RenderMode::WorldSpace) return false;
  auto c = rt->GetWorldCorners();
  // The average of the corners is the centre for a rotated rectangle too.
  out = root->CanvasToScreen((c[0] + c[1] + c[2] + c[3]) * 0.25f);
  return true;
}

GameObject* EventSystem::TapAt(const Vector2& pos) {
  if (!enabled_) return nullptr;
  // A fresh finger per tap, so a click handler that taps again does not end this one.
  int id = tapPointer_;
  // Ids run from 1000 to 99999 and then start again at 1000. Being non-negative, they follow the
  // finger rules in PointerUp and Release.
  tapPointer_ = tapPointer_ >= 99999 ? 1000 : tapPointer_ + 1;
  PointerDown(id, pos);
  // Read between down and up, because PointerUp erases the entry.
  Ref<GameObject> hit(pointers_[id].data.pointerPressRaycast.gameObject);
  PointerUp(id, pos);
  // PointerUp returns early if a handler disabled the system meanwhile; the entry is still removed
  // here.
  pointers_.erase(id);
  return hit.get();
}

bool EventSystem::Tap(GameObject& go) {
  if (!go.activeInHierarchy() || !enabled_) return false;
  world_.Get<UISystem>().UpdateLayouts();  // the centre must be where it is drawn
  Vector2 pos;
  if (!ScreenCenterOf(go, pos)) return false;
  Transform& target = go.transform();
  // If something else covers the centre, it receives the tap and the result is false.
  GameObject* hit = TapAt(pos);
  return hit && hit->transform().IsChildOf(target);
}

// --- queries ------------------------------------------------------------------------

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.enter.get() != nullptr;
}

std::vector<int> EventSystem::ActivePointers() const {
  std::vector<int> out;
  for (const auto& [id, p] : pointers_)
    if (p.down) out.push_back(id);
  return out;
}

// The result points into the map: adding other pointers leaves it valid, but a finger's release or
// cancel ends it.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // Selection changes requested from within OnDeselect or OnSelect are ignored. OnDeselect still
  // sees the old object as selected, OnSelect the new one.
  if (selecting_ || go == selected_.get()) return;
  selecting_ = true;
  GameObject* old = selected_.get();
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  selected_ = go;
  Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

void EventSystem::OnSceneUnloading(Scene& scene) {
  // Presses on objects of the old scene end without clicks or drops.
  for (auto& [id, p] : pointers_) {
    // State is dropped for every pointer without calling handlers, so no up, end-drag or exit is
    // sent.
    p.down = false;
    p.data.dragging = false;
    p.press.Reset();
    p.rawPress.Reset();
    p.drag.Reset();
    p.enter.Reset();
  }
  // Fingers are forgotten, so their later moves and ups find no entry and do nothing. Mouse
  // entries remain.
  for (auto it = pointers_.begin(); it != pointers_.end();)
    it = it->first >= 0 ? pointers_.erase(it) : std::next(it);
  // Unlike the pointers, the selection is cleared only if it belongs to the unloading scene, and
  // without OnDeselect.
  if (GameObject* s = selected_.get(); s && &s->scene() == &scene) selected_.Reset();
}

}  // namespace ronda
