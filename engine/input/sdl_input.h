#pragma once
// Feeds SDL events into an InputManager. SDL itself stays out of this header.
//
//   SdlInput sdlInput(world.Get<InputManager>());
//   sdlInput.SetWindowSize(w, h);
//   sdlInput.OpenDevices();
//   while (SDL_PollEvent(&e)) sdlInput.HandleEvent(e);
//   world.Step(dt);
//
// Keyboard keys map by key symbol (so "I" is the key labelled I). The left
// mouse button is Mouse0 and also touch 0; real fingers get the lowest free
// finger ids. A game controller's left stick and triggers drive "Horizontal"
// and "Vertical", its right stick "Mouse X" and "Mouse Y", and its buttons the
// virtual buttons of MapControllerButton. The accelerometer sets acceleration.
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace ronda {

class InputManager;

class SdlInput {
 public:
  explicit SdlInput(InputManager& input);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Opens the controllers and accelerometers present now (SDL must be
  /// initialised with SDL_INIT_GAMECONTROLLER / SDL_INIT_SENSOR for them);
  /// controllers plugged in later open on their device-added event.
  void OpenDevices();
  /// True when the event was an input event and was used.
  bool HandleEvent(const SDL_Event& event);
  /// Window size in the units of mouse events; touches are scaled to it.
  void SetWindowSize(int width, int height);
  /// The virtual buttons a controller button (SDL_GameControllerButton value) drives.
  void MapControllerButton(int sdlButton, std::vector<std::string> buttons);
  /// Stick values below this magnitude read 0; the rest is rescaled to 0..1.
  void SetStickDeadZone(float deadZone);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ronda
