/*
 * Runs tweens: each started tween is a shared record in TweenSystem's list, and the Tween handle
 * given back holds only a weak reference through which settings are chained. Once per frame
 * AfterUpdate calls Advance, which skips finished records, drops those whose target is gone and
 * hands the others to Step. Step counts down the delay, reads the start value, works out the
 * position within the current leg and sends the eased progress through ApplyLeg to Apply, which
 * writes it to the target. Ending a tween only sets its done flag; records leave the list in a
 * sweep that must not happen while Advance is walking it.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

// The kind decides which fields of TweenRecord are in use and which part of the target Init reads
// and Apply writes. A new kind needs a case in both, and one in Alive if it depends on a
// component.
enum class TweenKind {
  Scale,
  Move,
  MoveLocal,
  MoveLocalAxis,
  RotateLocal,
  Rotate,
  RotateAround,
  RotateAroundLocal,
  MoveAnchored,
  AlphaGroup,
  AlphaGraphic,
  Color,
  ValueFloat,
  ValueVector3,
  Delay,
};
// Step only tells PingPong from the rest. Once and Clamp play the same way, and the number of
// plays comes from legsLeft.
enum class LoopKind { Once, Clamp, PingPong };

// The whole state of one tween, shared by the system's list and, weakly, by its handles.
struct TweenRecord {
  TweenId id = 0;
  TweenKind kind = TweenKind::Delay;
  // Tells a tween that never had an owner from one whose target was destroyed, since the reference
  // is null in both cases.
  bool hasTarget = false;
  Ref<GameObject> target;
  Ref<RectTransform> rect;
  Ref<CanvasGroup> group;
  Ref<Graphic> graphic;
  int axis = 0;
  // Single-number kinds use only x, for MoveLocalAxis whatever the axis. The two RotateAround
  // kinds keep their degrees in to.x and don't use from.
  Vector4 from{0}, to{0};
  bool fromSet = false;
  Vector3 spinAxis{0, 1, 0};
  // The rotation at the start of the current leg, from which the RotateAround kinds measure their
  // turn.
  Quaternion base{1, 0, 0, 0};
  // `time` is the length of one leg, `delay` the wait still left, and `passed` the time spent in
  // the current leg.
  float time = 0, delay = 0, passed = 0;
  bool started = false, done = false, backwards = false;
  EaseType ease = EaseType::Linear;
  std::function<float(float)> curve;
  LoopKind loop = LoopKind::Once;
  int legsLeft = 1;  // legs (one way) still to play; -1 forever
  bool ignoreTimeScale = false;
  std::function<void()> onStart, onComplete;
  std::function<void(float)> onUpdate;
  std::function<void(float)> onFloat;
  std::function<void(const Vector3&)> onVector;
};

namespace {

// Storing vectors and colours alike in a Vector4 lets Apply blend all kinds with one expression.
// Vectors leave w at 0, colours keep their alpha there.
Vector4 V4(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
Vector4 V4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vector3 V3(const Vector4& v) { return {v.x, v.y, v.z}; }

// The parts a tween needs still exist.
bool Alive(const TweenRecord& r) {
  // A tween without an owner passes this test and goes on until it ends or is cancelled.
  if (r.hasTarget && !r.target) return false;
  switch (r.kind) {
    case TweenKind::MoveAnchored:
      return bool(r.rect);
    case TweenKind::AlphaGroup:
      return bool(r.group);
    case TweenKind::AlphaGraphic:
    case TweenKind::Color:
      return bool(r.graphic);
    default:
      return true;
  }
}

// Reads the start value when the delay is over.
void Init(TweenRecord& r) {
  GameObject* go = r.target.get();
  // The transform is null without a target, so only the value and delay kinds, which never touch
  // it, may be made with a null object.
  Transform* t = go ? &go->transform() : nullptr;
  switch (r.kind) {
    case TweenKind::Scale:
      if (!r.fromSet) r.from = V4(t->localScale());
      break;
    case TweenKind::Move:
      if (!r.fromSet) r.from = V4(t->position());
      break;
    case TweenKind::MoveLocal:
      if (!r.fromSet) r.from = V4(t->localPosition());
      break;
    case TweenKind::MoveLocalAxis:
      if (!r.fromSet) r.from.x = t->localPosition()[r.axis];
      break;
    case TweenKind::RotateLocal:
    case TweenKind::Rotate: {
      if (!r.fromSet)
        r.from = V4(r.kind == TweenKind::RotateLocal ? t->localEulerAngles() : t->eulerAngles());
      // Rewrites the target angle so that a plain blend takes the short way round. From 350 to 10
      // the difference is 20, so `to` becomes 370 and the angle runs through 360 instead of back
      // through 180.
      for (int i = 0; i < 3; ++i) r.to[i] = r.from[i] + Mathf::DeltaAngle(r.from[i], r.to[i]);
      break;
    }
    case TweenKind::RotateAround:
      r.base = t->rotation();
      break;
    case TweenKind::RotateAroundLocal:
      r.base = t->localRotation();
      break;
    case TweenKind::MoveAnchored:
      if (!r.fromSet) r.from = {r.rect->anchoredPosition().x, r.rect->anchoredPosition().y, 0, 0};
      break;
    case TweenKind::AlphaGroup:
      if (!r.fromSet) r.from.x = r.group->alpha();
      break;
    case TweenKind::AlphaGraphic:
      if (!r.fromSet) r.from.x = r.graphic->color().a;
      break;
    case TweenKind::Color:
      if (!r.fromSet) r.from = V4(r.graphic->color());
      break;
    case TweenKind::ValueFloat:
    case TweenKind::ValueVector3:
    case TweenKind::Delay:
      break;
  }
}

// Puts the target at progress p (0 = start value, 1 = target value; exact at both).
void Apply(TweenRecord& r, float p) {
  // The end points are taken as stored, so rounding in the blend can't leave the target slightly
  // off. Other progress may lie outside 0..1: from 10 to 20, an overshoot of 1.1 gives 21.
  Vector4 v = p == 0 ? r.from : p == 1 ? r.to : r.from + (r.to - r.from) * p;
  GameObject* go = r.target.get();
  Transform* t = go ? &go->transform() : nullptr;
  switch (r.kind) {
    case TweenKind::Scale:
      t->SetLocalScale(V3(v));
      break;
    case TweenKind::Move:
      t->SetPosition(V3(v));
      break;
    case TweenKind::MoveLocal:
      t->SetLocalPosition(V3(v));
      break;
    case TweenKind::MoveLocalAxis: {
      // Reads the position afresh and replaces one component, so tweens on the other axes, or code
      // moving them, can run at the same time.
      Vector3 lp = t->localPosition();
      lp[r.axis] = v.x;
      t->SetLocalPosition(lp);
      break;
    }
    case TweenKind::RotateLocal:
      t->SetLocalEulerAngles(V3(v));
      break;
    case TweenKind::Rotate:
      t->SetEulerAngles(V3(v));
      break;
    case TweenKind::RotateAround:
      // The turn goes on the left of the base for a world axis, and on the right in the local case
      // below for the object's own axis. It is computed from the base each time, not added to the
      // last frame's rotation, so rounding doesn't build up over a leg.
      t->SetRotation(Quat::AngleAxis(r.to.x * p, r.spinAxis) * r.base);
      break;
    case TweenKind::RotateAroundLocal:
      t->SetLocalRotation(r.base * Quat::AngleAxis(r.to.x * p, r.spinAxis));
      break;
    case TweenKind::MoveAnchored:
      r.rect->SetAnchoredPosition({v.x, v.y});
      break;
    case TweenKind::AlphaGroup:
      r.group->SetAlpha(v.x);
      break;
    case TweenKind::AlphaGraphic: {
      // Only the alpha is replaced, so a colour change made meanwhile is kept.
      Color c = r.graphic->color();
      c.a = v.x;
      r.graphic->SetColor(c);
      break;
    }
    case TweenKind::Color:
      r.graphic->SetColor({v.x, v.y, v.z, v.w});
      break;
    case TweenKind::ValueFloat:
      if (r.onFloat) r.onFloat(v.x);
      break;
    case TweenKind::ValueVector3:
      if (r.onVector) r.onVector(V3(v));
      break;
    case TweenKind::Delay:
      break;
  }
}

float Eased(const TweenRecord& r, float t) {
  // A custom curve takes precedence over the ease. It isn't asked at 0, so a leg starts exactly on
  // the start value, but its value at 1 is used, so a curve that ends at 0 brings the target back
  // to the start.
  if (r.curve) return t <= 0 ? 0.0f : t >= 1 ? r.curve(1.0f) : r.curve(t);
  return Ease::Evaluate(r.ease, t);
}

// The tween's value along the current leg at leg time t (0..1).
void ApplyLeg(TweenRecord& r, float t) {
  // The way back reads the same curve from its end: a quarter into a backward leg it is evaluated
  // at 0.75, so the target retraces its outward path.
  float p = r.backwards ? Eased(r, 1 - t) : Eased(r, t);
  Apply(r, p);
  if (r.onUpdate) r.onUpdate(p);
}

// Advances one tween; returns true when it finished this step.
bool Step(TweenRecord& r, float dt) {
  RONDA_ASSERT(r.legsLeft != 0, "a tween with no legs left has finished");
  RONDA_ASSERT(!r.backwards || r.loop == LoopKind::PingPong, "only a ping-pong runs backwards");
  if (!r.started) {
    r.delay -= dt;
    if (r.delay > 0) return false;
    // The overshoot counts towards the first leg: with 0.1 s of delay left and a step of 0.25 s,
    // the tween starts 0.15 s in. Without a delay the whole step counts.
    dt = -r.delay;
    r.delay = 0;
    r.started = true;
    Init(r);
    if (r.onStart) r.onStart();
    // onStart may have cancelled the tween or destroyed its target, so both are checked again
    // before anything is written.
    if (r.done || !Alive(r)) return false;
  }
  // This branch also keeps a zero time away from the loop and the division below.
  if (r.time <= 0) {
    // Nothing to animate: land on where the last leg would end.
    bool endsAtStart = r.loop == LoopKind::PingPong;
    ApplyLeg(r, endsAtStart ? 0.0f : 1.0f);
    return true;
  }
  r.passed += dt;
  // One step may finish several legs. With a time of 0.2, three plays and 0.5 passed, two legs are
  // used up and the third is applied at 0.1 / 0.2, which is halfway.
  for (int guard = 0; r.passed >= r.time; ++guard) {
    if (r.legsLeft < 0 && guard > 1000) {  // a huge step on an endless loop
      // Keeps only the part within a leg, which ends the loop without counting off every remaining
      // leg.
      r.passed = std::fmod(r.passed, r.time);
      break;
    }
    r.passed -= r.time;
    if (r.legsLeft > 0) --r.legsLeft;
    RONDA_ASSERT(r.legsLeft >= -1, "-1 is the one count of an endless loop");
    if (r.legsLeft == 0) {
      // Lands on the leg's exact end whatever time is left over. For a ping-pong the last leg runs
      // backwards, so this is the start value.
      ApplyLeg(r, 1.0f);
      return true;
    }
    if (r.loop == LoopKind::PingPong) {
      r.backwards = !r.backwards;
    } else if (r.kind == TweenKind::RotateAround) {
      r.base = Quat::AngleAxis(r.to.x, r.spinAxis) * r.base;  // keep spinning on
    } else if (r.kind == TweenKind::RotateAroundLocal) {
      r.base = r.base * Quat::AngleAxis(r.to.x, r.spinAxis);
    }
  }
  ApplyLeg(r, r.passed / r.time);
  return false;
}

}  // namespace

// --- Tween handle ----------------------------------------------------------------------

#define TWEEN_SET(body)       \
  if (auto r = rec_.lock()) { \
    body;                     \
  }                           \
  return *this;

// Clears the custom curve, which Eased would otherwise prefer, so the later of SetEase and
// SetEaseCurve wins.
Tween& Tween::SetEase(EaseType ease) { TWEEN_SET(r->ease = ease; r->curve = nullptr) }
Tween& Tween::SetEase(int code) { return SetEase(Ease::FromCode(code)); }
// SetDelay replaces the wait still left and has no effect once the tween has started.
Tween& Tween::SetEaseCurve(std::function<float(float)> curve){
    TWEEN_SET(r->curve = std::move(curve))} Tween& Tween::SetDelay(float s) {
  TWEEN_SET(if (!r->started) r->delay = s)
}
// A cycle is two legs, out and back, so 3 cycles give 6 legs. The even count makes the last leg a
// backward one.
Tween& Tween::SetLoopPingPong(int cycles) {
  TWEEN_SET(r->loop = LoopKind::PingPong; r->legsLeft = cycles <= 0 ? -1 : cycles * 2)
}
Tween& Tween::SetLoopClamp(int plays) {
  TWEEN_SET(r->loop = LoopKind::Clamp; r->legsLeft = plays <= 0 ? -1 : plays)
}
// SetFrom with a float writes x alone, so it suits the kinds that keep a single number: one axis,
// an alpha or a float value.
Tween& Tween::SetIgnoreTimeScale(bool ignore){
    TWEEN_SET(r->ignoreTimeScale = ignore)} Tween& Tween::SetFrom(float v) {
  TWEEN_SET(r->from.x = v; r->fromSet = true)
}
Tween& Tween::SetFrom(const Vector3& v) { TWEEN_SET(r->from = V4(v); r->fromSet = true) }
Tween& Tween::SetFrom(const Color& c) { TWEEN_SET(r->from = V4(c); r->fromSet = true) }
Tween& Tween::OnStart(std::function<void()> fn){
    TWEEN_SET(r->onStart = std::move(fn))} Tween& Tween::OnUpdate(std::function<void(float)> fn){
    TWEEN_SET(r->onUpdate = std::move(fn))} Tween& Tween::OnComplete(std::function<void()> fn) {
  TWEEN_SET(r->onComplete = std::move(fn))
}
#undef TWEEN_SET

// Only marks the record, without calling onComplete. Advance and the queries skip it from then on,
// and the next sweep removes it.
void Tween::Cancel() {
  if (auto r = rec_.lock()) r->done = true;
}

// --- TweenSystem -------------------------------------------------------------------

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::current() { return World::Current().Get<TweenSystem>(); }

// Ids count up from 1, so the 0 of an empty handle matches no tween. The handle's weak reference
// doesn't keep the record alive after the sweep.
Tween TweenSystem::Add(std::shared_ptr<TweenRecord> rec) {
  rec->id = nextId_++;
  rec->legsLeft = 1;
  std::weak_ptr<TweenRecord> weak = rec;
  TweenId id = rec->id;
  tweens_.push_back(std::move(rec));
  return Tween(weak, id);
}

namespace {
std::shared_ptr<TweenRecord> Make(TweenKind kind, GameObject* target, float time) {
  auto r = std::make_shared<TweenRecord>();
  r->kind = kind;
  if (target) {
    r->hasTarget = true;
    r->target = target;
  }
  r->time = time;
  return r;
}
}  // namespace

Tween TweenSystem::Scale(GameObject& go, const Vector3& to, float time) {
  auto r = Make(TweenKind::Scale, &go, time);
  r->to = V4(to);
  return Add(r);
}

Tween TweenSystem::Move(GameObject& go, const Vector3& to, float time) {
  auto r = Make(TweenKind::Move, &go, time);
  r->to = V4(to);
  return Add(r);
}

Tween TweenSystem::MoveLocal(GameObject& go, const Vector3& to, float time) {
  auto r = Make(TweenKind::MoveLocal, &go, time);
  r->to = V4(to);
  return Add(r);
}

namespace {
// The target value goes into x for all three axes; `axis` only picks the component to read and
// write.
std::shared_ptr<TweenRecord> MakeAxis(GameObject& go, int axis, float to, float time) {
  auto r = Make(TweenKind::MoveLocalAxis, &go, time);
  r->axis = axis;
  r->to.x = to;
  return r;
}
}  // namespace

Tween TweenSystem::MoveLocalX(GameObject& go, float to, float time) {
  return Add(MakeAxis(go, 0, to, time));
}
Tween TweenSystem::MoveLocalY(GameObject& go, float to, float time) {
  return Add(MakeAxis(go, 1, to, time));
}
Tween TweenSystem::MoveLocalZ(GameObject& go, float to, float time) {
  return Add(MakeAxis(go, 2, to, time));
}

Tween TweenSystem::RotateLocal(GameObject& go, const Vector3& euler, float time) {
  auto r = Make(TweenKind::RotateLocal, &go, time);
  r->to = V4(euler);
  return Add(r);
}

Tween TweenSystem::Rotate(GameObject& go, const Vector3& euler, float time) {
  auto r = Make(TweenKind::Rotate, &go, time);
  r->to = V4(euler);
  return Add(r);
}

Tween TweenSystem::RotateAround(GameObject& go, const Vector3& axis, float degrees, float time) {
  auto r = Make(TweenKind::RotateAround, &go, time);
  // The axis is normalized once here, as the angle-axis rotations in Apply and Step use it
  // directly.
  r->spinAxis = Vec3::Normalized(axis);
  r->to.x = degrees;
  return Add(r);
}

Tween TweenSystem::RotateAroundLocal(GameObject& go, const Vector3& axis, float degrees,
                                     float time) {
  auto r = Make(TweenKind::RotateAroundLocal, &go, time);
  r->spinAxis = Vec3::Normalized(axis);
  r->to.x = degrees;
  return Add(r);
}

Tween TweenSystem::MoveAnchored(RectTransform& rect, const Vector2& to, float time) {
  // The rect's object is the target, so the tween is also found by Cancel and IsTweening for that
  // object.
  auto r = Make(TweenKind::MoveAnchored, &rect.gameObject(), time);
  r->rect = &rect;
  r->to = {to.x, to.y, 0, 0};
  return Add(r);
}

Tween TweenSystem::Alpha(CanvasGroup& group, float to, float time) {
  auto r = Make(TweenKind::AlphaGroup, &group.gameObject(), time);
  r->group = &group;
  r->to.x = to;
  return Add(r);
}

Tween TweenSystem::Alpha(Graphic& graphic, float to, float time) {
  auto r = Make(TweenKind::AlphaGraphic, &graphic.gameObject(), time);
  r->graphic = &graphic;
  r->to.x = to;
  return Add(r);
}

Tween TweenSystem::Alpha(GameObject& go, float to, float time) {
  if (auto* g = go.GetComponent<CanvasGroup>()) return Alpha(*g, to, time);
  if (auto* g = go.GetComponent<Graphic>()) return Alpha(*g, to, time);
  // With neither component nothing is started. The empty handle still accepts chained settings and
  // ignores them, so an OnComplete set on it is not called.
  return Tween();
}

Tween TweenSystem::ColorTo(Graphic& graphic, const Color& to, float time) {
  auto r = Make(TweenKind::Color, &graphic.gameObject(), time);
  r->graphic = &graphic;
  r->to = V4(to);
  return Add(r);
}

Tween TweenSystem::Value(GameObject* owner, float from, float to, float time,
                         std::function<void(float)> onValue) {
  auto r = Make(TweenKind::ValueFloat, owner, time);
  r->from.x = from;
  r->to.x = to;
  // The start value is given here, so there is nothing to read from a target and the owner may be
  // null.
  r->fromSet = true;
  r->onFloat = std::move(onValue);
  return Add(r);
}

Tween TweenSystem::Value(GameObject* owner, const Vector3& from, const Vector3& to, float time,
                         std::function<void(const Vector3&)> onValue) {
  auto r = Make(TweenKind::ValueVector3, owner, time);
  r->from = V4(from);
  r->to = V4(to);
  r->fromSet = true;
  r->onVector = std::move(onValue);
  return Add(r);
}

Tween TweenSystem::DelayedCall(GameObject* owner, float seconds, std::function<void()> fn) {
  // The wait is the tween's own time, not its delay, so SetDelay adds to it. If the owner is
  // destroyed first, fn isn't called.
  auto r = Make(TweenKind::Delay, owner, seconds);
  r->onComplete = std::move(fn);
  return Add(r);
}

// --- cancelling and queries ----------------------------------------------------------

namespace {
void Finish(TweenRecord& r, bool callOnComplete) {
  if (r.done) return;
  // Marked before the callback, so a callback that cancels the same tween again doesn't run
  // onComplete twice.
  r.done = true;
  if (callOnComplete && r.onComplete) r.onComplete();
}
}  // namespace

int TweenSystem::Cancel(GameObject& go, bool callOnComplete) {
  int n = 0;
  // The copy also keeps the records alive if a callback cancels other tweens and sweeps the list.
  auto list = tweens_;  // callbacks may start tweens
  for (auto& r : list)
    if (!r->done && r->hasTarget && r->target.get() == &go) {
      Finish(*r, callOnComplete);
      ++n;
    }
  // Advance goes through the list by index up to a fixed count, so while it runs the erasing is
  // left to its own sweep.
  if (!advancing_) std::erase_if(tweens_, [](const auto& r) { return r->done; });
  return n;
}

bool TweenSystem::Cancel(TweenId id, bool callOnComplete) {
  for (auto& r : tweens_)
    if (r->id == id && !r->done) {
      // The loop variable refers into the list, which the callback may reallocate or sweep. This
      // copy keeps the record valid, and the return below means the loop never resumes.
      auto keep = r;
      Finish(*keep, callOnComplete);
      if (!advancing_) std::erase_if(tweens_, [](const auto& x) { return x->done; });
      return true;
    }
  return false;
}

void TweenSystem::CancelAll(bool callOnComplete) {
  // Tweens started by the callbacks aren't in this copy, so they survive the call.
  auto list = tweens_;
  for (auto& r : list) Finish(*r, callOnComplete);
  if (!advancing_) std::erase_if(tweens_, [](const auto& r) { return r->done; });
}

bool TweenSystem::IsTweening(const GameObject& go) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& r) {
    return !r->done && r->hasTarget && r->target.get() == &go;
  });
}

bool TweenSystem::IsTweening(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& r) { return r->id == id && !r->done; });
}

size_t TweenSystem::Count() const {
  return size_t(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& r) { return !r->done; }));
}

// --- advancing -------------------------------------------------------------------------

void TweenSystem::Advance(float deltaTime, float unscaledDeltaTime) {
  // A callback may call Advance again. Only the outermost call clears the flag and sweeps, so the
  // list never shrinks under an outer loop.
  bool outer = !advancing_;
  advancing_ = true;
  size_t n = tweens_.size();  // tweens started by callbacks begin next frame
  for (size_t i = 0; i < n; ++i) {
    // Holds its own reference, because a callback that starts a tween may reallocate the list.
    std::shared_ptr<TweenRecord> r = tweens_[i];
    if (r->done) continue;
    if (!Alive(*r)) {
      r->done = true;  // target destroyed: stop without calling back
      continue;
    }
    // A callback inside Step may have cancelled the tween during its last step; the second test
    // then keeps onComplete from being called here.
    if (Step(*r, r->ignoreTimeScale ? unscaledDeltaTime : deltaTime) && !r->done) {
      r->done = true;
      if (r->onComplete) r->onComplete();
    }
  }
  if (outer) {
    advancing_ = false;
    std::erase_if(tweens_, [](const auto& r) { return r->done; });
  }
}

void TweenSystem::AfterUpdate() {
  const TimeState& t = world_.time();
  Advance(t.deltaTime, t.unscaledDeltaTime);
}

}  // namespace ronda
