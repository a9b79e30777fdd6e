/*
 * Starts the game's scripted animations on the engine's TweenSystem. A call returns at once on a
 * null target, prepares the target's start state where needed and hands over a tween; later steps
 * run in completion callbacks. Those callbacks hold a Ref and test it, because the object may be
 * gone when the tween ends.
 */
#include "game/ui/tween_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ronda {

namespace {

TweenSystem& Tweens() { return World::Current().Get<TweenSystem>(); }

void Loop(Tween& t, bool loop, int loopCount) {
  if (loop) t.SetLoopPingPong(std::max(1, loopCount));
}

}  // namespace

void TweenManager::Awake() {
  // A second instance stops here, before it would be kept across scene loads.
  if (!ClaimInstance()) return;
  DontDestroyOnLoad(&gameObject());
}

void TweenManager::PlayLocalScaleAnimation(RectTransform* rect, Image* image, const Vector3& target,
                                           float time, int ease, bool loop, int loopCount) {
  if (!rect) return;
  GameObject& go = rect->gameObject();
  // Must come before touches are switched off: cancelling runs the old tween's completion, which
  // would otherwise switch them on again during the new pop.
  Tweens().Cancel(go, true);
  if (image) image->SetRaycastTarget(false);
  Ref<Image> img(image);
  Tween t = Tweens().Scale(go, target, time).SetEase(ease);
  Loop(t, loop, loopCount);
  t.OnComplete([img] {
    if (img) img->SetRaycastTarget(true);
  });
}

void TweenManager::PlayLocalMoveAnimation(RectTransform* rect, const Vector3& target, float time,
                                          float delay, int ease, bool loop, int loopCount) {
  if (!rect) return;
  Tweens().Cancel(rect->gameObject(), true);
  // Only x and y are used; target.z has no effect.
  Tween t = Tweens().MoveAnchored(*rect, {target.x, target.y}, time).SetEase(ease).SetDelay(delay);
  Loop(t, loop, loopCount);
}

// The loop arguments are ignored; the pop plays once.
void TweenManager::PlayLocalScaleTextAnimation(RectTransform* rect, Text* text,
                                               const Vector3& target, float time, int ease, bool,
                                               int) {
  if (!rect) return;
  GameObject& go = rect->gameObject();
  // Cancelled before the text turns red, since the old completion sets it to white.
  Tweens().Cancel(go, true);
  go.transform().SetLocalScale({1, 1, 1});
  if (text) text->SetColor(Color::Red());
  Ref<Text> ref(text);
  Tweens().Scale(go, target, time).SetEase(ease).OnComplete([ref] {
    if (ref) ref->SetColor(Color::White());
  });
}

void TweenManager::PlayWindshieldWiperAnimation(GameObject* obj, const Vector3& start,
                                                const Vector3& target, float time, int ease,
                                                bool loop, int loopCount) {
  if (!obj) return;
  Tweens().Cancel(*obj, true);
  // Without a loop the wiper turns from its present angle and `start` is not used.
  if (!loop) {
    Tweens().RotateLocal(*obj, target, time).SetEase(ease);
    return;
  }
  obj->transform().SetLocalEulerAngles(start);
  Tween t = Tweens().RotateLocal(*obj, target, time).SetEase(ease);
  Loop(t, true, loopCount);
}

void TweenManager::PlayBarrierGateAnimation(GameObject* obj, const Vector3& target, float time) {
  if (!obj) return;
  Tweens().RotateLocal(*obj, target, time).SetEase(EaseType::OutQuart);
}

void TweenManager::PlayOpenCloseCarDoorAnimation(GameObject* obj) {
  if (!obj) return;
  Ref<GameObject> door(obj);
  Tweens()
      .RotateLocal(*obj, {0, -55, 0}, 2.0f)
      .SetDelay(1.0f)
      .SetEase(EaseType::OutQuart)
      .OnComplete([door] {
        // Created only once the door is open, so this delay counts from then: opening runs from 1
        // to 3 s, closing from 4 to 6 s.
        if (door)
          Tweens().RotateLocal(*door, {0, 0, 0}, 2.0f).SetDelay(1.0f).SetEase(EaseType::OutQuart);
      });
}

}  // namespace ronda
