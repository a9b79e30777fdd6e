#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (GLES 3.0 on request),
// vsync off. SDL stays out of this header.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace ronda {

struct WindowOptions {
  std::string title = "Ronda";
  int width = 1280, height = 720;
  bool fullScreen = false;  // desktop-sized
  bool hidden = false;      // no window on screen (tests, benchmarks)
  bool resizable = true;
  bool gles = false;
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Whether a display server can be reached; `why` says what is missing.
  static bool DisplayAvailable(std::string* why = nullptr);
  /// The command line that runs the game under a virtual display.
  static std::string XvfbHint(const std::string& program);

  bool Open(const WindowOptions& options, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  /// Hands every pending event to `handler`; false once the window was asked to close.
  bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
  void Swap();
  /// Drawable size in pixels.
  int width() const;
  int height() const;
  /// Window size in the units of mouse events (differs from pixels on high-DPI screens).
  void WindowSize(int& w, int& h) const;
  void SetSize(int width, int height);
  void SetFullScreen(bool on);
  bool fullScreen() const;
  void SetTitle(const std::string& title);

  /// The back buffer as top-down RGBA rows.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  bool SaveScreenshot(const std::string& pngPath, std::string* error = nullptr) const;

  void* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  bool gles() const { return gles_; }

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool ownsVideo_ = false;
};

}  // namespace ronda
