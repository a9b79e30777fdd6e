/*
 * Runs a text chat on its own chat-only connection, separate from the match's room client.
 * ConnectRoomChat creates the client and Update services it; once connected it subscribes to the
 * channel, and the confirmed subscription opens the panel. A lost connection hides the panel and
 * brings the connect control back.
 */
#include "game/net/photon_chat_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "game/core/data_manager.h"
#include "game/net/chat_history.h"
#include "game/net/net_link.h"

namespace ronda {

void PhotonChatManager::ConnectRoomChat(const std::string& chName) {
  if (connectControl) connectControl->SetActive(false);
  // Set before the connection is up, because Update services the client only while this is true.
  isConnected = true;
  username = DataManager::PlayerDatas.name;
  channel = chName;
  chatClient = std::make_unique<net::RoomClient>();
  chatClient->AddListener(this);
  net::ClientSettings settings = NetLink::Settings();
  settings.chatOnly = true;
  // The profile name doubles as the user id here, whereas the match connection draws a random one.
  chatClient->Connect(settings, username, username);
  Log::Info("Connecting");
}

void PhotonChatManager::OnDestroy() {
  if (chatClient) chatClient->RemoveListener(this);
}

void PhotonChatManager::Update() {
  if (isConnected && chatClient) chatClient->Service();
  // only while the chat is on screen: Return in another text field is not meant for it
  if (chatField && chatField->gameObject().activeInHierarchy() && Input::GetKey(KeyCode::Return))
    SubmitChatOnReturn();
}

void PhotonChatManager::SubmitChatOnReturn() {
  // An empty field sends nothing, and since a send clears the field, a Return key still held on
  // the next frame does not send again.
  if (!chatField || chatField->text().empty()) return;
  if (privateReceiver.empty())
    SubmitPublicChatOnClick();
  else
    SubmitPrivateChatOnClick();
}

void PhotonChatManager::ClearInput() {
  if (chatField) chatField->SetText("");
  currentChat.clear();
}

void PhotonChatManager::SubmitPublicChatOnClick() {
  // A named receiver blocks this path, so a line meant for one user does not reach the whole
  // channel.
  if (!privateReceiver.empty() || !chatClient) return;
  // The text sent is currentChat, not the field itself, so the field's change event has to feed
  // TypeChatOnValueChange.
  chatClient->ChatPublish(channel, currentChat);
  ClearInput();
}

void PhotonChatManager::SubmitPrivateChatOnClick() {
  if (privateReceiver.empty() || !chatClient) return;
  chatClient->ChatPrivate(privateReceiver, currentChat);
  ClearInput();
}

void PhotonChatManager::OnConnectedToMaster() {
  Log::Info("Connected");
  chatClient->ChatSubscribe(channel);
}

void PhotonChatManager::OnDisconnected(const std::string&) {
  // Update stops servicing the client, but the object stays until the next ConnectRoomChat
  // replaces it.
  isConnected = false;
  if (chatPanel) chatPanel->SetActive(false);
  if (connectControl) connectControl->SetActive(true);
}

void PhotonChatManager::OnChatSubscribed(const std::string&) {
  if (chatPanel) chatPanel->SetActive(true);
}

void PhotonChatManager::OnChatMessage(const std::string&, const std::string& sender,
                                      const std::string& text, bool isPrivate) {
  std::string line =
      isPrivate ? "\n (Private) " + RichText::Escape(sender) + ": " + RichText::Escape(text)
                : "\n" + RichText::Escape(sender) + ": " + RichText::Escape(text);
  if (chatDisplay) chatDisplay->SetText(KeepLastChatLines(chatDisplay->text() + line, maxLines));
  Log::Info(line.substr(line.find_first_not_of("\n ")));
}

}  // namespace ronda
