#pragma once
// Feeds SDL mouse, touch, wheel and text events to the UI's EventSystem as
// pointer events in screen pixels, y up. SDL stays out of this header.
#include <map>
#include <memory>

union SDL_Event;

namespace ronda {

class EventSystem;

class SdlUiInput {
 public:
  explicit SdlUiInput(EventSystem& events) : events_(events) {}
  /// Window size in event units and drawable size in pixels (they differ on high-DPI screens).
  void SetSizes(int windowW, int windowH, int pixelsW, int pixelsH);
  /// True when the event was a pointer, text or key event for the UI.
  bool HandleEvent(const SDL_Event& e);
  /// True for a key press while a text field waits for typing: the key is the
  /// field's, and the game must not read it too. Ask before HandleEvent (Return
  /// ends the edit). Releases are never taken, so no game key stays held.
  bool TakesKey(const SDL_Event& e) const;

 private:
  int FingerId(long long sdlFinger, bool create);
  EventSystem& events_;
  int winW_ = 1280, winH_ = 720, pxW_ = 1280, pxH_ = 720;
  std::map<long long, int> fingers_;
};

}  // namespace ronda
