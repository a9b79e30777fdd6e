/*
 * Builds a message box in code and runs its fades and its timer as routines on unscaled time. Show
 * creates the objects and hands over to SetMessage, which starts the fade-in and, for a positive
 * time, the delayed Close. Close starts the fade-out, which ends by destroying the whole object.
 */
#include "game/ui/pop_up.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/ui/helper.h"

namespace ronda {

void PopUp::Awake() {
  group_ = GetComponent<CanvasGroup>();
  if (GameObject* m = Helper::FindChildByName(transform(), "Message"))
    text_ = m->GetComponent<Text>();
  last = this;
}

void PopUp::OnDestroy() {
  // A newer pop-up may have taken over the pointer, so it is cleared only while it still points
  // here.
  if (last == this) last = nullptr;
}

std::string PopUp::message() const { return text_ ? text_->text() : std::string(); }

void PopUp::SetMessage(const std::string& message, RectTransform* parent, float seconds) {
  if (parent) {
    Transform* root = &parent->transform();
    while (root->parent()) root = root->parent();
    transform().SetParent(root, false);
  }
  if (text_) text_->SetText(message);
  StartRoutine(Fade(0, 1, false));
  // The wait runs alongside the fade-in, so 3 seconds include its 0.25; the fade-out then adds
  // another 0.25.
  if (seconds > 0) StartRoutine(CloseAfter(seconds));
}

void PopUp::Close() {
  // The timer and a caller may both close it; the flag lets only the first start a fade-out.
  if (closing_) return;
  closing_ = true;
  StartRoutine(Fade(1, 0, true));
}

void PopUp::Destroy() { ronda::Destroy(&gameObject()); }

Routine PopUp::CloseAfter(float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  Close();
}

Routine PopUp::Fade(float from, float to, bool destroyAfter) {
  const float length = 0.25f;
  for (float t = 0; t < length; t += Time::unscaledDeltaTime()) {
    // Fading from 1 to 0, t = 0.1 gives 1 - 0.1 / 0.25 = 0.6.
    if (group_) group_->SetAlpha(from + (to - from) * (t / length));
    co_await NextFrame{};
  }
  // The loop stops short of the end value, so it is set exactly here.
  if (group_) group_->SetAlpha(to);
  if (destroyAfter) Destroy();
}

PopUp* PopUp::Show(const std::string& message, float seconds) {
  Canvas* top = nullptr;
  for (Canvas* c : World::Current().FindObjectsOfType<Canvas>(false))
    if (c->isRootCanvas() && (!top || c->sortingOrder() > top->sortingOrder())) top = c;
  if (!top) return nullptr;
  RectTransform* parent = top->gameObject().GetComponent<RectTransform>();
  RectTransform* rt = CreateUIObject("PopUp", parent);
  rt->SetAnchors({0.5f, 0}, {0.5f, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({1100, 110});
  rt->SetAnchoredPosition({0, 60});
  auto* bg = rt->gameObject().AddComponent<Image>();
  bg->SetSprite("Textures/UI/panel");
  bg->SetType(Image::Type::Sliced);
  bg->SetColor(Color(0.55f, 0.1f, 0.1f, 0.96f));
  bg->SetRaycastTarget(false);
  auto* group = rt->gameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  group->SetBlocksRaycasts(false);
  RectTransform* mt = CreateUIObject("Message", rt);
  mt->SetAnchors({0, 0}, {1, 1});
  mt->SetSizeDelta({-40, -10});
  auto* t = mt->gameObject().AddComponent<Text>();
  t->SetFontSize(30);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetRaycastTarget(false);
  // Added last, so that the CanvasGroup and the Message child exist when Awake looks them up.
  auto* popup = rt->gameObject().AddComponent<PopUp>();
  popup->SetMessage(message, parent, seconds);
  return popup;
}

}  // namespace ronda
