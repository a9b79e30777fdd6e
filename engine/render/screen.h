#pragma once
// The screen: size in pixels and the resolution switch. SetResolution takes
// effect at the end of the frame (the app resizes or rescales its window).
#include "engine/render/graphics.h"

namespace ronda {

struct Screen {
  static int width() { return Graphics::Current().screenWidth(); }
  static int height() { return Graphics::Current().screenHeight(); }
  static bool fullScreen() { return Graphics::Current().fullScreen(); }
  static void SetResolution(int width, int height, bool fullScreen) {
    Graphics::Current().RequestResolution(width, height, fullScreen);
  }
  static float dpi() { return 96.0f; }
  enum SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
  static void SetSleepTimeout(int timeout) {
    Graphics::Current().SetScreenMaySleep(timeout != NeverSleep);
  }
  static int sleepTimeout() {
    return Graphics::Current().screenMaySleep() ? SystemSetting : NeverSleep;
  }
};

}  // namespace ronda
