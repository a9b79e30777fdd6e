#pragma once
// Tweens: values moved over time with an ease, a delay, loops and callbacks.
//
//   auto& tweens = world.Get<TweenSystem>();
//   tweens.Scale(*button, {1.2f, 1.2f, 1}, 0.15f)
//       .SetEase(EaseType::OutQuad).SetLoopPingPong(1)
//       .OnComplete([img] { img->SetRaycastTarget(true); });
//   tweens.Cancel(*button);               // every tween of that object
//
// Tweens advance once per frame after Update (game time; unscaled time with
// SetIgnoreTimeScale). The start value is read when the delay has passed. A
// tween ends exactly on its target value (a ping-pong loop exactly on its start
// value). Tweens whose target was destroyed stop without calling back.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"

namespace ronda {

class GameObject;
class RectTransform;
class CanvasGroup;
class Graphic;
struct TweenRecord;

using TweenId = uint64_t;

/// A handle to a started tween, for chaining settings. Harmless once the tween ended.
class Tween {
 public:
  Tween() = default;
  TweenId id() const { return id_; }
  /// True while the tween runs (or waits for its delay).
  bool isRunning() const { return !rec_.expired(); }

  Tween& SetEase(EaseType ease);
  /// An ease code of the tweening library (see EaseCode).
  Tween& SetEase(int easeCode);
  Tween& SetEaseCurve(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  /// There and back `cycles` times, ending on the start value; 0 or less loops forever.
  Tween& SetLoopPingPong(int cycles = -1);
  /// Plays `plays` times from the start value; 0 or less loops forever.
  Tween& SetLoopClamp(int plays = -1);
  Tween& SetRepeat(int plays) { return SetLoopClamp(plays); }
  Tween& SetIgnoreTimeScale(bool ignore = true);
  /// Overrides the start value read from the target.
  Tween& SetFrom(float v);
  Tween& SetFrom(const Vector3& v);
  Tween& SetFrom(const Color& c);
  Tween& OnStart(std::function<void()> fn);
  /// Called after each update with the eased progress (value tweens: see Value()).
  Tween& OnUpdate(std::function<void(float)> fn);
  Tween& OnComplete(std::function<void()> fn);
  void Cancel();

 private:
  friend class TweenSystem;
  Tween(std::weak_ptr<TweenRecord> r, TweenId id) : rec_(std::move(r)), id_(id) {}
  std::weak_ptr<TweenRecord> rec_;
  TweenId id_ = 0;
};

class TweenSystem : public WorldSystem {
 public:
  explicit TweenSystem(World& world) : world_(world) {}
  ~TweenSystem() override;
  static TweenSystem& current();

  // Transforms.
  Tween Scale(GameObject& go, const Vector3& to, float time);  // localScale
  Tween Move(GameObject& go, const Vector3& to, float time);   // world position
  Tween MoveLocal(GameObject& go, const Vector3& to, float time);
  Tween MoveLocalX(GameObject& go, float to, float time);
  Tween MoveLocalY(GameObject& go, float to, float time);
  Tween MoveLocalZ(GameObject& go, float to, float time);
  /// Local Euler angles, each axis the short way round.
  Tween RotateLocal(GameObject& go, const Vector3& euler, float time);
  Tween Rotate(GameObject& go, const Vector3& euler, float time);  // world rotation
  /// Turns by `degrees` about a world axis (RotateAroundLocal: the object's own
  /// axis); with loops each play continues from where the last one ended.
  Tween RotateAround(GameObject& go, const Vector3& axis, float degrees, float time);
  Tween RotateAroundLocal(GameObject& go, const Vector3& axis, float degrees, float time);
  // UI.
  Tween MoveAnchored(RectTransform& rect, const Vector2& to, float time);
  Tween Alpha(CanvasGroup& group, float to, float time);
  Tween Alpha(Graphic& graphic, float to, float time);  // colour alpha
  /// The object's CanvasGroup alpha if it has one, else its Graphic's colour alpha.
  Tween Alpha(GameObject& go, float to, float time);
  Tween ColorTo(Graphic& graphic, const Color& to, float time);
  // Plain values; `owner` (may be null) ties the tween to an object for Cancel and destruction.
  Tween Value(GameObject* owner, float from, float to, float time,
              std::function<void(float)> onValue);
  Tween Value(GameObject* owner, const Vector3& from, const Vector3& to, float time,
              std::function<void(const Vector3&)> onValue);
  Tween DelayedCall(GameObject* owner, float seconds, std::function<void()> fn);

  /// Stops every tween of `go` (as target or owner); returns how many.
  int Cancel(GameObject& go, bool callOnComplete = false);
  bool Cancel(TweenId id, bool callOnComplete = false);
  void CancelAll(bool callOnComplete = false);
  bool IsTweening(const GameObject& go) const;
  bool IsTweening(TweenId id) const;
  size_t Count() const;

  /// Advances every tween; the frame hook calls it with the world's frame times.
  void Advance(float deltaTime, float unscaledDeltaTime);
  void AfterUpdate() override;

 private:
  Tween Add(std::shared_ptr<TweenRecord> rec);
  World& world_;
  std::vector<std::shared_ptr<TweenRecord>> tweens_;
  TweenId nextId_ = 1;
  bool advancing_ = false;
};

}  // namespace ronda
