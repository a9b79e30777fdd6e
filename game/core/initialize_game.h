#pragma once
// The start scene: frame rate, screen sizes, first-run graphics from the
// device's memory, the language choice and the start button.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace ronda {

class Image;

class InitializeGame : public Component {
 public:
  std::vector<Ref<Image>> langImgs;  // one per language

  /// Start button: the garage menu.
  void StartGame();
  /// Language buttons: highlights image i and stores "Language" = i.
  void ChangeLanguageImage(int i);
  /// Link buttons: hands the address to the system browser (http and https only).
  void GoToUrlLink(const std::string& address);
  /// "4:3", "16:10", "16:9" or empty; the ratio is written with two decimals in
  /// the number format in use and cut to four characters.
  static std::string GetAspectRatio(int width, int height);
  static std::string GetAspectRatio(int width, int height, char decimalSeparator);

  /// Stores the screen sizes (full and reduced).
  static void StoreScreenSizes(int width, int height);
  /// First-run graphics for a device with `memoryMB` of memory. A software
  /// renderer (a CPU rasteriser) gets low quality without shadows, at most
  /// the middle traffic density, the reduced resolution and the automatic
  /// render scale, whatever the memory: its frame rate is bound by pixels.
  static void ApplyFirstRunDefaults(int memoryMB, bool softwareRenderer = false);
  /// Total memory from the operating system, in megabytes (0 when unknown).
  static int DeviceMemoryMB();
  /// Screen size: the display's when the app reported one, else the configured default.
  static void ScreenSize(int& width, int& height);

  /// Opens an address; installed by the app (none: the address is only logged).
  static inline std::function<void(const std::string&)> openUrl;

 protected:
  void Awake() override;
};

}  // namespace ronda
