/*
 * Opens one SDL2 window with an OpenGL context and wraps the calls a frame loop makes on it. Open
 * starts SDL video if needed, sets the context attributes, then makes the window and the context;
 * Close undoes this in reverse, and the destructor calls it. The handles are null until Open
 * succeeds, and the calls that use the window check for that first. ReadPixels copies the back
 * buffer, which SaveScreenshot passes on to the PNG writer.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/gl/gl_api.h"
#include "engine/resources/image.h"

namespace ronda {

Window::Window() = default;
Window::~Window() { Close(); }

// Looks at environment variables without connecting to anything; an empty value counts as unset. A
// set SDL_VIDEODRIVER is enough, because SDL drivers such as "dummy" need no display server.
bool Window::DisplayAvailable(std::string* why) {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((x && *x) || (wl && *wl) || (driver && *driver)) return true;
  if (why) *why = "no display server (DISPLAY and WAYLAND_DISPLAY are unset)";
  return false;
}

std::string Window::XvfbHint(const std::string& program) {
  return "xvfb-run -a -s '-screen 0 1280x720x24' " + program;
}

bool Window::Open(const WindowOptions& o, std::string* error) {
  // Video that was already running is not ours, so Close leaves it running.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("cannot start video: ") + SDL_GetError();
      return false;
    }
    ownsVideo_ = true;
  }
  gles_ = o.gles;
  // SDL keeps these attributes globally and reads them when the window and context are made, so
  // values left by an earlier Open are cleared and the new ones must be set before
  // SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  if (o.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // macOS gives out core contexts only when they are forward compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Software rasterisers draw the scene straight into the window, so it needs depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
  if (!w) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    if (error) *error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    return false;
  }
  // The members are set only once both objects exist, so a failed Open on a new Window leaves
  // isOpen false.
  window_ = w;
  context_ = ctx;
  SDL_GL_MakeCurrent(w, ctx);
  SDL_GL_SetSwapInterval(0);  // the loop paces itself
  return true;
}

// The context goes before its window and the video subsystem last. Clearing the members makes a
// second call do nothing.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  context_ = nullptr;
  window_ = nullptr;
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
}

// The queue is drained even after a close request, and the handler sees the closing events too.
// The result covers this call alone, so the caller has to act on a false at once.
bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
    if (handler) handler(e);
  }
  return open;
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

int Window::width() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return h;
}

void Window::WindowSize(int& w, int& h) const {
  w = h = 0;
  if (window_) SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
}

void Window::SetSize(int width, int height) {
  if (window_) SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
}

void Window::SetFullScreen(bool on) {
  if (window_)
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                            on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL's desktop mode includes the SDL_WINDOW_FULLSCREEN bit, so this one test covers both
// full-screen modes.
bool Window::fullScreen() const {
  return window_ &&
         (SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

// Needs the context current, and must run before Swap, after which the back buffer's content is
// undefined. The default framebuffer stays bound for reading afterwards.
bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!window_) return false;
  width = this->width();
  height = this->height();
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rows(size_t(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows must be tightly packed to fit the buffer: with an alignment of 8, a row of 3 pixels (12
  // bytes) would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows start at the bottom; pictures start at the top.
  rgba.resize(rows.size());
  const size_t stride = size_t(width) * 4;
  // With a height of 720, picture row 0 comes from GL row 719 and row 719 from GL row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[size_t(height - 1 - y) * stride], stride, &rgba[size_t(y) * stride]);
  // Blending can leave any alpha in the framebuffer, which would make parts of the picture
  // see-through.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Window::SaveScreenshot(const std::string& path, std::string* error) const {
  ImageData img;
  if (!ReadPixels(img.pixels, img.width, img.height)) {
    if (error) *error = "no window to read";
    return false;
  }
  img.channels = 4;
  return WritePng(path, img, error);
}

}  // namespace ronda
