/*
 * Walks the sorted canvases and passes their texts through a chain of filters, from cheap state
 * checks to the comparison of rectangles with the screen. World-space canvases are left out. What
 * remains is listed canvas by canvas.
 */
#include "game/ui/visible_texts.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace ronda {

namespace {

// An empty string counts as blank too, since the search finds nothing in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\n\r") == std::string::npos; }

}  // namespace

std::vector<ShownText> VisibleTexts(World& world) {
  std::vector<ShownText> out;
  UISystem& ui = world.Get<UISystem>();
  // Layouts are brought up to date first, because the rectangles read below depend on them.
  ui.UpdateLayouts();
  const Vector2 screen = ui.screenSize();
  // A text below a nested canvas can be reached from the outer canvas as well; the set keeps its
  // first appearance only.
  std::set<const Text*> seen;
  for (Canvas* canvas : ui.SortedCanvases()) {
    if (canvas->renderMode() == RenderMode::WorldSpace) continue;
    for (Text* t : canvas->gameObject().GetComponentsInChildren<Text>(false)) {
      if (!seen.insert(t).second || !t->isActiveAndEnabled()) continue;
      if (t->finalColor().a < 0.02f) continue;
      std::string shown = t->supportRichText() ? RichText::StripTags(t->text()) : t->text();
      if (Blank(shown)) continue;
      RectTransform* rt = t->rectTransform();
      if (!rt) continue;
      Rect r = rt->GetScreenRect();
      // A rectangle that merely touches a screen edge counts as outside: with x = -50 and a width
      // of 50 the text is dropped.
      if (r.width <= 0 || r.height <= 0 || r.x >= screen.x || r.y >= screen.y ||
          r.x + r.width <= 0 || r.y + r.height <= 0)
        continue;
      out.push_back({t->gameObject().name(), std::move(shown), r, t});
    }
  }
  return out;
}

}  // namespace ronda
