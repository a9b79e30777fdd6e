#pragma once
// A client of the room service's chat: connects with the profile name,
// subscribes to one channel, sends public lines to it or private ones to a
// named user, and shows what arrives. Serviced from the frame update.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/net/room_client.h"

namespace ronda {

class GameObject;
class InputField;
class Text;

class PhotonChatManager : public Component, public net::RoomClientListener {
 public:
  std::unique_ptr<net::RoomClient> chatClient;
  bool isConnected = false;
  std::string username, channel;
  Ref<GameObject> chatPanel;
  std::string privateReceiver, currentChat;
  Ref<InputField> chatField;
  Ref<Text> chatDisplay;
  int maxLines = 0;  // lines the display shows, newest kept (0: all)
  /// The control that calls ConnectRoomChat: hidden while the chat is up, shown
  /// again once it is lost (nothing reconnects on its own).
  Ref<GameObject> connectControl;

  void ConnectRoomChat(const std::string& chName);
  void SubmitPublicChatOnClick();
  void SubmitPrivateChatOnClick();
  /// What Return in the chat field does (the on-screen keyboard's Done too):
  /// sends the typed line to the named receiver, or to the channel when none is named.
  void SubmitChatOnReturn();
  void TypeChatOnValueChange(const std::string& valueIn) { currentChat = valueIn; }
  void ReceiverOnValueChange(const std::string& valueIn) { privateReceiver = valueIn; }

  void OnConnectedToMaster() override;
  void OnDisconnected(const std::string& cause) override;
  void OnChatSubscribed(const std::string& ch) override;
  void OnChatMessage(const std::string& ch, const std::string& sender, const std::string& text,
                     bool isPrivate) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ClearInput();
};

}  // namespace ronda
