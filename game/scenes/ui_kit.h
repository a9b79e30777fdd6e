#pragma once
// Small builders for the scenes' interface: canvases, panels, labels, buttons.
// Positions are in canvas units of a 1920 x 1080 reference screen.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace ronda {

class World;
class RectTransform;
class Text;
class Button;
class Image;
class GameObject;
class Transform;

namespace UIKit {
/// A screen-space canvas scaled from 1920 x 1080 so that all of it fits the screen.
RectTransform* Canvas(World& world, const std::string& name, int sortingOrder = 0);
/// A rectangle centred at `pos` (from the parent's centre) of `size`.
RectTransform* Rect(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size);
/// A rectangle covering its parent.
RectTransform* Fill(RectTransform* parent, const std::string& name);
/// A rectangle anchored (and pivoted) at `anchor` of its parent, e.g. {0, 1}
/// for the top-left corner; `pos` is the offset from there.
RectTransform* Anchored(RectTransform* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                        Vector2 size);
/// A panel with the dark panel picture tinted by `background` (nothing drawn
/// when it is fully transparent) and an opacity group.
RectTransform* Panel(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                     Color background = Color(1, 1, 1, 0.94f));
/// A second layer of the panel picture under the panel's contents (its first
/// child), so what lies behind the panel hardly shows through.
void Backing(RectTransform* panel);
/// A picture ("Textures/UI/<name>" style resource) filling `rt`.
Image* Picture(RectTransform* rt, const std::string& sprite, Color tint = Color(1, 1, 1, 1),
               bool sliced = false);
/// Text colour on the light button picture.
Color ButtonTextColor();
Text* Label(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
            const std::string& text = "", int fontSize = 32);
/// Shows the text of localisation `key` on `text` in the chosen language (and
/// again whenever the language changes); returns `text`.
Text* Localize(Text* text, const std::string& key);
/// A button whose click runs `onClick`.
Button* MakeButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                   const std::string& label, std::function<void()> onClick);
/// A round button with an icon ("Textures/UI/icon_<icon>") and a caption under it.
Button* IconButton(RectTransform* parent, const std::string& name, Vector2 pos, float size,
                   const std::string& icon, const std::string& caption,
                   std::function<void()> onClick);
/// A button that presses the virtual input button `inputName` for a frame.
Button* InputButton(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size,
                    const std::string& label, const std::string& inputName);
/// A health bar over a character: a world-space canvas `height` m above
/// `parent`, mirrored to face the camera, a dark back and a horizontal filled
/// bar of `fill` colour, `inset` canvas units inside it. Returns the bar.
Image* WorldHealthBar(Transform* parent, float height, Vector2 size, float inset, Color fill);
}  // namespace UIKit

}  // namespace ronda
