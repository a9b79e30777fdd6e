#pragma once
// The hidden developer switch: after 20 taps the game asks the maker's web
// server (HTTPS GET of "project/brimora/devmode.txt" under the configured
// base address) and, when the body is the whole number 1, shows the hidden
// button and switches the ads to the test units. Asked at most once per
// component lifetime; the request runs off the main thread and the answer is
// taken up by a routine.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ronda {

class Button;

class DeveloperMode : public Component {
 public:
  Ref<Button> hiddenButton;
  int counter = 0;
  bool inProcess = false;
  /// Base address of the maker's server (RONDA_DEVMODE_URL, else the local room service).
  std::string baseUrl;

  void IncreaseCounter();
  void ShowDeveloperMode(bool show);
  bool shown() const { return shown_; }
  /// The switch for a body: 1 on, another whole number off, anything else unknown.
  static std::optional<bool> ParseBody(const std::string& body);
  /// http(s) only; anything else is refused.
  static bool UrlAllowed(const std::string& url);
  static std::string DefaultBaseUrl();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Fetch();
  struct Request;
  std::shared_ptr<Request> request_;
  bool shown_ = false;
};

}  // namespace ronda
