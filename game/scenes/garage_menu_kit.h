#pragma once
// Builders for the garage menu's elements: panels, localised buttons and
// labels, sliders and text fields, each tagged with its menu action.
// Positions are canvas units of the 1920 x 1080 reference, from the parent's centre.
#include <string>

#include "engine/core/math.h"
#include "game/ui/itembar_mode.h"
#include "game/ui/sound_manager.h"

namespace ronda {

class RectTransform;
class Itembar;
class Text;
class InputField;

namespace GarageKit {
/// A panel (picture, opacity group) that is also a menu element.
Itembar* Panel(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
               Color tint = Color(1, 1, 1, 0.94f));
/// A text that takes the localised text of `key` (and follows the language).
Text* Label(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
            const std::string& key, int fontSize = 30);
/// A plain text element the controllers fill.
Itembar* TextItem(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                  int fontSize = 30);
/// A button with a localised caption (empty key: a caption the controllers set,
/// as the element's first child).
Itembar* Button(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                const std::string& key, ItembarMode mode, EffectSounds sfx = EffectSounds::CLICK);
/// A round icon button, with an optional localised caption under it.
Itembar* IconButton(RectTransform* parent, const std::string& name, Vector2 pos, float size,
                    const std::string& icon, ItembarMode mode, const std::string& key = "");
Itembar* Slider(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                ItembarMode mode, float minValue, float maxValue);
/// The text of an element made by TextItem (its handle fills in only once awake).
Text* TextOf(Itembar* item);
/// A menu element on a button's caption, for controllers that set the caption.
Itembar* CaptionItem(Itembar* button);
InputField* TextField(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                      const std::string& hintKey, int characterLimit);
}  // namespace GarageKit

}  // namespace ronda
