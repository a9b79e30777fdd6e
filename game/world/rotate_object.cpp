/*
 * Drives a wiper blade with local-rotation tweens that start from or return to one rest angle
 * captured in Awake, so repeated switching leaves no drift.
 */
#include "game/world/rotate_object.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/ui/tween_manager.h"

namespace ronda {

void RotateObject::Awake() { currRotation = transform().localEulerAngles(); }

void RotateObject::RotateWiper() {
  if (!TweenManager::Instance) return;
  TweenSystem& tweens = world().Get<TweenSystem>();
  tweens.Cancel(gameObject());
  // The sweep runs between rest and rest minus 90 degrees, so a blade caught mid-swing is put back
  // to rest first.
  transform().SetLocalEulerAngles(currRotation);
  tweens.RotateLocal(gameObject(), currRotation + Vector3(0, 0, -90), kSweepSeconds)
      .SetEase(EaseCode::easeInQuad)
      .SetLoopPingPong(-1);
}

void RotateObject::StopWiper() {
  if (!TweenManager::Instance) return;
  TweenSystem& tweens = world().Get<TweenSystem>();
  tweens.Cancel(gameObject());
  tweens.RotateLocal(gameObject(), currRotation, kSweepSeconds).SetEase(EaseCode::easeInQuad);
}

}  // namespace ronda
