#pragma once
// The few animations the game plays, on the engine's tweens: UI scale and
// slide, the score text pop, the windscreen wiper, the barrier gate and the car
// door. It lives across scene loads; a second instance destroys its own object.
//
// Every operation except the gate and the door first stops the running tweens
// of its target (their completion still runs, so a button whose scale pop is
// cut short takes touches again). Ease codes are those stored in the UI
// elements (see EaseCode); times are seconds.
#include "engine/core/math.h"
#include "engine/core/singleton_component.h"

namespace ronda {

class GameObject;
class Image;
class RectTransform;
class Text;

class TweenManager : public SingletonComponent<TweenManager> {
 public:
  /// The image stops taking touches until the rectangle has scaled to `target`
  /// (there and back `loopCount` times with `loop`; a count below 1 counts as 1,
  /// so a button is never left untouchable by an endless loop).
  void PlayLocalScaleAnimation(RectTransform* rect, Image* image, const Vector3& target, float time,
                               int ease, bool loop, int loopCount);
  /// The anchored position moves to (target.x, target.y) after `delay`.
  void PlayLocalMoveAnimation(RectTransform* rect, const Vector3& target, float time, float delay,
                              int ease, bool loop, int loopCount);
  /// Scale 1 and red text at once, then the scale tweens to `target`; white when done.
  void PlayLocalScaleTextAnimation(RectTransform* rect, Text* text, const Vector3& target,
                                   float time, int ease, bool loop = false, int loopCount = 0);
  /// Without loop: local rotation tweens to `target`. With loop: from `start` to
  /// `target` and back, `loopCount` times.
  void PlayWindshieldWiperAnimation(GameObject* obj, const Vector3& start, const Vector3& target,
                                    float time, int ease, bool loop, int loopCount);
  /// Local rotation tweens to `target` with quartic ease-out.
  void PlayBarrierGateAnimation(GameObject* obj, const Vector3& target, float time);
  /// After 1 s the door opens to (0, -55, 0) over 2 s; 1 s later it closes over 2 s.
  void PlayOpenCloseCarDoorAnimation(GameObject* obj);

 protected:
  void Awake() override;
};

}  // namespace ronda
