/*
 * Turns queued input writes from several sources into one steady state per frame and answers reads
 * by key, button, axis, touch and tilt. Setters append key, button and touch changes to queues;
 * BeginFrame drains them through ApplyControls, moves the key-driven axes by the new key state,
 * then publishes mouse motion and runs ApplyTouches. Virtual axis values and tilt skip the queues
 * and are written straight to a slot per source. Reads go through the Muted check, so a modal
 * question makes them return rest values while the writes underneath carry on.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace ronda {
namespace {

// Device is 1, Gamepad 2, Virtual 4 and Script 8, so a control held by Device and Virtual has mask
// 5 and stays held until both bits clear.
uint8_t Bit(InputSource s) { return uint8_t(1u << unsigned(s)); }

// Keeps the sign of the winner: -0.8 against 0.5 gives -0.8. On a tie in size the first argument
// wins.
float MaxAbs(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

bool IsEnded(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

InputManager::InputManager(World& world) : world_(world) {
  BindAxis("Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow});
  BindAxis("Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow});
  // Creating the entries here makes IsAxis true for the mouse axes before the first frame has run.
  analog_["Mouse X"];
  analog_["Mouse Y"];
  analog_["Mouse ScrollWheel"];
  for (auto& a : acceleration_) a = Vector3(0, 0, -1);
}

InputManager::~InputManager() = default;

// --- reads ---------------------------------------------------------------------

const InputManager::Control& InputManager::KeyState(KeyCode key) const {
  // Static, because callers get a reference that must outlive the call.
  static const Control kAtRest{};
  int i = int(key);
  if (Muted() || i <= 0 || i >= kKeyCodeCount) return kAtRest;
  // A menu key reads as at rest here even without a modal question, unless a MenuReads scope is
  // open.
  if (menuKey_[i] && menuReads_ == 0) return kAtRest;
  return keys_[i];
}

// Null means either muted or a name that has not been written yet; the button getters turn both
// into false.
const InputManager::Control* InputManager::FindButton(std::string_view name) const {
  if (Muted()) return nullptr;
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

bool InputManager::GetKey(KeyCode key) const { return KeyState(key).held; }
bool InputManager::GetKeyDown(KeyCode key) const { return KeyState(key).down; }
bool InputManager::GetKeyUp(KeyCode key) const { return KeyState(key).up; }

bool InputManager::GetKey(std::string_view name) const {
  auto k = KeyCodeFromName(name);
  return k && GetKey(*k);
}
bool InputManager::GetKeyDown(std::string_view name) const {
  auto k = KeyCodeFromName(name);
  return k && GetKeyDown(*k);
}
bool InputManager::GetKeyUp(std::string_view name) const {
  auto k = KeyCodeFromName(name);
  return k && GetKeyUp(*k);
}

// Relies on Mouse0 to Mouse2 being consecutive codes; a button outside 0 to 2 becomes
// KeyCode::None.
static KeyCode MouseKey(int button) {
  return button >= 0 && button <= 2 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}
bool InputManager::GetMouseButton(int b) const { return GetKey(MouseKey(b)); }
bool InputManager::GetMouseButtonDown(int b) const { return GetKeyDown(MouseKey(b)); }
bool InputManager::GetMouseButtonUp(int b) const { return GetKeyUp(MouseKey(b)); }

bool InputManager::anyKey() const {
  if (Muted()) return false;
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (keys_[i].held) return true;
  return false;
}

bool InputManager::anyKeyDown() const {
  if (Muted()) return false;
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (keys_[i].down) return true;
  return false;
}

bool InputManager::GetButton(std::string_view name) const {
  const Control* c = FindButton(name);
  return c && c->held;
}
bool InputManager::GetButtonDown(std::string_view name) const {
  const Control* c = FindButton(name);
  return c && c->down;
}
bool InputManager::GetButtonUp(std::string_view name) const {
  const Control* c = FindButton(name);
  return c && c->up;
}

// Sources are compared, not added: a stick at 0.4 and a script at -1 read -1. An unknown name
// reads 0.
float InputManager::Analog(std::string_view name) const {
  if (Muted()) return 0.0f;
  auto it = analog_.find(name);
  if (it == analog_.end()) return 0.0f;
  float v = 0;
  for (float x : it->second.values) v = MaxAbs(v, x);
  return v;
}

float InputManager::GetAxis(std::string_view name) const {
  float v = Analog(name);
  auto it = keyAxes_.find(name);
  // Analog checks Muted for itself; the key part needs its own check because BeginFrame keeps
  // moving these values during a modal question.
  if (it != keyAxes_.end() && !Muted()) v = MaxAbs(it->second.value, v);
  return v;
}

float InputManager::GetAxisRaw(std::string_view name) const {
  float v = Analog(name);
  auto it = keyAxes_.find(name);
  if (it != keyAxes_.end() && !Muted()) v = MaxAbs(it->second.raw, v);
  return v;
}

bool InputManager::IsAxis(std::string_view name) const {
  return keyAxes_.count(name) > 0 || analog_.count(name) > 0;
}

const std::vector<Touch>& InputManager::touches() const {
  static const std::vector<Touch> kNone;
  return Muted() ? kNone : touches_;
}

Touch InputManager::GetTouch(int index) const {
  const std::vector<Touch>& all = touches();
  if (index < 0 || index >= int(all.size())) return Touch{};
  return all[size_t(index)];
}

Vector3 InputManager::acceleration() const {
  if (Muted()) return Vector3(0, 0, -1);
  // Indexes are InputSource values, so going down from 3 gives Script the first say. With no
  // source set, the device reads as lying flat.
  for (int s = 3; s >= 0; --s)
    if (hasAcceleration_[s]) return acceleration_[s];
  return Vector3(0, 0, -1);
}

void InputManager::SetMenuKeys(const std::vector<KeyCode>& keys) {
  // The new list replaces the old one whole, so an empty list gives all keys back to the game once
  // BeginFrame copies it.
  for (bool& k : pendingMenuKey_) k = false;
  for (KeyCode k : keys)
    if (int(k) > 0 && int(k) < kKeyCodeCount) pendingMenuKey_[int(k)] = true;
}

// --- writes --------------------------------------------------------------------

void InputManager::Queue(Control& c, InputSource source, bool held) {
  // Stores a bare pointer to the control. It stays valid because keys_ is a fixed array and map
  // nodes keep their address; erasing from buttons_ while changes are pending would break it.
  pending_.push_back({&c, Bit(source), held});
}

void InputManager::SetKey(KeyCode key, bool held, InputSource source) {
  int i = int(key);
  if (i <= 0 || i >= kKeyCodeCount) return;
  Queue(keys_[i], source, held);
}

void InputManager::SetVirtualButton(std::string_view name, bool held, InputSource source) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Control{}).first;
  Queue(it->second, source, held);
}

// Both changes are queued together, and ApplyControls holds the release back a frame so the press
// is seen. If another source already holds the button, its held state does not change and no edge
// appears.
void InputManager::PressVirtualButton(std::string_view name, InputSource source) {
  SetVirtualButton(name, true, source);
  SetVirtualButton(name, false, source);
}

void InputManager::SetVirtualAxis(std::string_view name, float value, InputSource source) {
  auto it = analog_.find(name);
  if (it == analog_.end()) it = analog_.emplace(std::string(name), AnalogAxis{}).first;
  it->second.values[int(source)] = value;
}

void InputManager::ReleaseAll(InputSource source) {
  uint8_t bit = Bit(source);
  // Judge by the state after what is already queued, so a press still in flight is released too.
  auto releaseIfHeld = [&](Control& c) {
    // Replays the queue on a copy of the mask. A press still waiting counts as held, and a control
    // already due for release gets no second one.
    uint8_t mask = c.mask;
    for (const Pending& p : pending_)
      if (p.control == &c) mask = p.held ? (mask | p.bit) : (mask & ~p.bit);
    if (mask & bit) Queue(c, source, false);
  };
  for (int i = 1; i < kKeyCodeCount; ++i) releaseIfHeld(keys_[i]);
  for (auto& [name, c] : buttons_) releaseIfHeld(c);
  for (auto& [name, a] : analog_) a.values[int(source)] = 0;
  ClearAcceleration(source);
}

void InputManager::SetMousePosition(Vector2 p) { pendingMousePosition_ = p; }
void InputManager::AddMouseDelta(Vector2 d) { pendingMouseDelta_ += d; }

void InputManager::TouchDown(int id, Vector2 p) {
  touchEvents_.push_back({TouchEventKind::Down, id, p});
}
void InputManager::TouchMove(int id, Vector2 p) {
  touchEvents_.push_back({TouchEventKind::Move, id, p});
}
void InputManager::TouchUp(int id, Vector2 p) {
  touchEvents_.push_back({TouchEventKind::Up, id, p});
}
void InputManager::TouchCancel(int id) {
  touchEvents_.push_back({TouchEventKind::Cancel, id, Vector2(0, 0)});
}

void InputManager::SetAcceleration(Vector3 g, InputSource source) {
  acceleration_[int(source)] = g;
  hasAcceleration_[int(source)] = true;
}

// Only the flag drops; the old vector stays but acceleration() no longer looks at it.
void InputManager::ClearAcceleration(InputSource source) { hasAcceleration_[int(source)] = false; }

void InputManager::BindAxis(const std::string& name, std::vector<KeyCode> negative,
                            std::vector<KeyCode> positive, AxisSettings settings) {
  // Rebinding an existing name swaps keys and settings but keeps its current raw and value, so the
  // axis carries on from where it was.
  KeyAxis& a = keyAxes_[name];
  a.negative = std::move(negative);
  a.positive = std::move(positive);
  a.settings = settings;
}

// --- frame ---------------------------------------------------------------------

void InputManager::ApplyControls() {
  // Edges from the last frame must clear before new ones are set, or a down would last longer than
  // one frame.
  for (Control* c : edged_) c->down = c->up = false;
  edged_.clear();

  std::vector<Pending> deferred;
  std::vector<Control*> touched;
  for (const Pending& p : pending_) {
    Control& c = *p.control;
    if (!c.changed && !c.blocked) touched.push_back(&c);
    uint8_t mask = p.held ? (c.mask | p.bit) : (c.mask & ~p.bit);
    // Edges follow the combined mask: a second source pressing a held key changes the mask only,
    // and up comes when the last source lets go.
    bool held = mask != 0;
    // One change per control per frame; what follows a second change waits, in order.
    if (c.blocked || (c.changed && held != c.held)) {
      // Once one change is put off, all later ones for this control are too, which keeps their
      // order. Press, release, press queued together give down, up, down over three frames.
      c.blocked = true;
      deferred.push_back(p);
      continue;
    }
    c.mask = mask;
    if (held != c.held) {
      c.held = held;
      (held ? c.down : c.up) = true;
      c.changed = true;
      edged_.push_back(&c);
    }
  }
  // These flags only serve this pass; left set, they would hold up the control's changes in the
  // next frame.
  for (Control* c : touched) c->changed = c->blocked = false;
  pending_ = std::move(deferred);
}

void InputManager::ApplyTouches(float dt) {
  // An ended or canceled touch stays readable for the frame it ended in and is removed here at the
  // start of the next one.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), IsEnded), touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2(0, 0);
    t.deltaTime = dt;
  }
  auto find = [&](int id) -> Touch* {
    for (Touch& t : touches_)
      if (t.fingerId == id) return &t;
    return nullptr;
  };

  std::vector<TouchEvent> deferred;
  std::vector<int> blocked;  // fingers whose later events wait for the next frame
  for (const TouchEvent& e : touchEvents_) {
    bool isBlocked = std::find(blocked.begin(), blocked.end(), e.fingerId) != blocked.end();
    // Looked up afresh for each event, since adding a touch can reallocate touches_ and leave
    // older pointers dangling.
    Touch* t = find(e.fingerId);
    bool wait = isBlocked;
    if (!wait && t) {
      // A touch that began this frame cannot also end in it, nor can an ended one restart.
      if ((e.kind == TouchEventKind::Up || e.kind == TouchEventKind::Cancel) &&
          t->phase == TouchPhase::Began)
        wait = true;
      if (e.kind == TouchEventKind::Down && IsEnded(*t)) wait = true;
    }
    if (wait) {
      // Blocking the finger keeps its events in order. Down, Up, Down in one gap read as Began,
      // then Ended, then Began in three frames, while other fingers go on unhindered.
      if (!isBlocked) blocked.push_back(e.fingerId);
      deferred.push_back(e);
      continue;
    }
    switch (e.kind) {
      case TouchEventKind::Down:
        if (!t) {
          Touch n;
          n.fingerId = e.fingerId;
          n.position = e.position;
          n.deltaTime = dt;
          n.phase = TouchPhase::Began;
          touches_.push_back(n);
          break;
        }
        [[fallthrough]];  // already down: a move
      case TouchEventKind::Move:
        if (t && !IsEnded(*t)) {
          // Moves within a frame add up: from x 10 to 14 and then 20 gives a delta of 10. A touch
          // that began this frame keeps Began even if it moved.
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case TouchEventKind::Up:
        if (t && !IsEnded(*t)) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        break;
      case TouchEventKind::Cancel:
        // Cancel leaves the position alone; the zero position queued by TouchCancel is not used.
        if (t && !IsEnded(*t)) t->phase = TouchPhase::Canceled;
        break;
    }
  }
  touchEvents_ = std::move(deferred);
}

void InputManager::BeginFrame() {
  ++frame_;
  // Unscaled time, so key axes still respond when the time scale is 0.
  float dt = world_.time().unscaledDeltaTime;
  // Must come before the axis loop, which reads the keys through GetKey and would otherwise lag a
  // frame behind.
  ApplyControls();
  std::copy(std::begin(pendingMenuKey_), std::end(pendingMenuKey_), std::begin(menuKey_));

  MenuReads unmuted(*this);  // the axes follow the keys even behind a question
  for (auto& [name, a] : keyAxes_) {
    auto anyHeld = [&](const std::vector<KeyCode>& keys) {
      return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return GetKey(k); });
    };
    // Opposite keys held together cancel to 0, and the axis then falls back at the gravity rate.
    float target = (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
    a.raw = target;
    const AxisSettings& s = a.settings;
    // With sensitivity 3 and a frame of 1/30 s, a value of -0.6 reversed to the positive side goes
    // to 0 and then reaches 0.1 in the same frame.
    if (s.snap && target != 0 && a.value != 0 && (target > 0) != (a.value > 0)) a.value = 0;
    float rate = target != 0 ? s.sensitivity : s.gravity;
    a.value = Mathf::MoveTowards(a.value, target, rate * dt);
  }

  mousePosition_ = pendingMousePosition_;
  Vector2 d = pendingMouseDelta_ * mouseSensitivity_;
  pendingMouseDelta_ = Vector2(0, 0);
  // Overwritten every frame, so the axis returns to 0 when the mouse stops. At the default
  // sensitivity of 0.1, 20 pixels give 2. Wheel steps are not scaled.
  analog_["Mouse X"].values[int(InputSource::Device)] = d.x;
  analog_["Mouse Y"].values[int(InputSource::Device)] = d.y;
  analog_["Mouse ScrollWheel"].values[int(InputSource::Device)] = pendingScroll_;
  pendingScroll_ = 0;

  ApplyTouches(dt);
}

}  // namespace ronda
