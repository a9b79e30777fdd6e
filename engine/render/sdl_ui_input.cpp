/*
 * Turns SDL events into pointer, scroll, key and text calls on the EventSystem. Pointer positions
 * are scaled from window units to drawable pixels with the sizes from SetSizes and flipped so that
 * y grows upwards. Mouse buttons use the negative ids -1 to -3, while fingers get small ids from 0
 * that hold from finger down until finger up or loss of focus.
 */
#include "engine/render/sdl_ui_input.h"

#include <SDL.h>

#include "engine/ui/event_system.h"

namespace ronda {

// The floor of 1 keeps HandleEvent from dividing by zero when a window reports no size.
void SdlUiInput::SetSizes(int windowW, int windowH, int pixelsW, int pixelsH) {
  winW_ = std::max(1, windowW);
  winH_ = std::max(1, windowH);
  pxW_ = std::max(1, pixelsW);
  pxH_ = std::max(1, pixelsH);
}

// Looks up the UI's id for an SDL finger. Only a finger down passes create; for an unknown finger
// the others get -1 and drop the event.
int SdlUiInput::FingerId(long long sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest free small id, as touches are numbered.
  int id = 0;
  // With ids 0 and 2 held, the pass for 0 finds it taken and the pass for 1 breaks out before the
  // increment, so the new finger gets 1.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : fingers_)
      if (v == id) taken = true;
    if (!taken) break;
  }
  fingers_[sdlFinger] = id;
  return id;
}

bool SdlUiInput::TakesKey(const SDL_Event& e) const {
  return e.type == SDL_KEYDOWN && events_.WantsTextInput();
}

bool SdlUiInput::HandleEvent(const SDL_Event& e) {
  // A 1280-unit window with 2560x1440 pixels gives a scale of 2, so the mouse at (100, 50) becomes
  // (200, 1340).
  const float sx = float(pxW_) / winW_, sy = float(pxH_) / winH_;
  auto mouse = [&](int x, int y) { return Vector2(x * sx, float(pxH_) - y * sy); };
  // SDL gives touch positions as fractions of the window, so they scale by the pixel size
  // directly.
  auto finger = [&](float x, float y) { return Vector2(x * pxW_, float(pxH_) - y * pxH_); };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
      events_.PointerMove(-1, mouse(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      // The left button shares -1 with mouse motion, which lets a press followed by moves act as
      // one drag. Buttons other than left and right share -3.
      int id = e.button.button == SDL_BUTTON_LEFT    ? -1
               : e.button.button == SDL_BUTTON_RIGHT ? -2
                                                     : -3;
      Vector2 p = mouse(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        events_.PointerDown(id, p);
      else
        events_.PointerUp(id, p);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // The cursor position is asked for separately and is in window units, like motion events.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      events_.Scroll(mouse(x, y), Vector2(float(e.wheel.x), float(e.wheel.y)));
      return true;
    }
    case SDL_FINGERDOWN:
      events_.PointerDown(FingerId(e.tfinger.fingerId, true), finger(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION: {
      // A finger still down after a focus loss is no longer in the map, so its moves are ignored.
      int id = FingerId(e.tfinger.fingerId, false);
      if (id >= 0) events_.PointerMove(id, finger(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id >= 0) events_.PointerUp(id, finger(e.tfinger.x, e.tfinger.y));
      // Erasing after the lookup frees the small id for the next touch.
      fingers_.erase(e.tfinger.fingerId);
      return true;
    }
    case SDL_TEXTINPUT:
      events_.TextInput(e.text.text);
      return true;
    case SDL_KEYDOWN: {
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
          events_.KeyDown(UIKey::Backspace);
          return true;
        case SDLK_DELETE:
          events_.KeyDown(UIKey::Delete);
          return true;
        case SDLK_LEFT:
          events_.KeyDown(UIKey::Left);
          return true;
        case SDLK_RIGHT:
          events_.KeyDown(UIKey::Right);
          return true;
        case SDLK_HOME:
          events_.KeyDown(UIKey::Home);
          return true;
        case SDLK_END:
          events_.KeyDown(UIKey::End);
          return true;
        case SDLK_RETURN:
          events_.KeyDown(UIKey::Return);
          return true;
        case SDLK_KP_ENTER:
          events_.KeyDown(UIKey::KeypadEnter);
          return true;
        case SDLK_ESCAPE:
          events_.KeyDown(UIKey::Escape);
          return true;
        case SDLK_TAB:
          events_.KeyDown(UIKey::Tab);
          return true;
        default:
          return false;
      }
    }
    case SDL_WINDOWEVENT:
      // Releases may go to another window after this, so open presses are cancelled and the finger
      // ids forgotten.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        events_.PointerCancel(-1);
        for (auto& [k, id] : fingers_) events_.PointerCancel(id);
        fingers_.clear();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace ronda
