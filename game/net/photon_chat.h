#pragma once
// The in-room chat of a match: a typed line goes to everyone in the room (the
// sender too), with five seconds between one player's lines. Receivers build
// the shown line from the sender the server names, with the typed text shown
// as plain text (tags in it are not markup).
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/net/net_view.h"

namespace ronda {

class InputField;
class Text;

class PhotonChat : public Component, public INetRpcHandler {
 public:
  Ref<Text> textChat, placeholder;
  Ref<InputField> inputField;
  bool cooldown = false;
  std::string chatString;
  int maxLines = 0;  // lines the history box shows, newest kept (0: all)

  void Sendtext();
  Routine DecreaseTimer();
  void SendChat(const std::string& nickname, const std::string& msg);
  /// "\n<color=#FCCB07>" nickname "</color> : <i>" message "</i>", both escaped.
  static std::string FormatLine(const std::string& nickname, const std::string& msg);
  bool OnNetRpc(const std::string& name, const NetArgs& args, int sender) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  NetView* view_ = nullptr;
};

}  // namespace ronda
