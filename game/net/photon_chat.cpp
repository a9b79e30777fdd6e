/*
 * Runs the match chat over a network view. Sendtext broadcasts the typed line as a SendChat call,
 * which also runs through OnNetRpc on this client, so everyone builds the shown line the same way.
 * A routine then holds back the next line while counting down in the placeholder.
 */
#include "game/net/photon_chat.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text.h"
#include "game/net/chat_history.h"
#include "game/net/net_link.h"
#include "game/ui/helper.h"

namespace ronda {

void PhotonChat::Awake() {
  view_ = gameObject().GetComponent<NetView>();
  if (!view_) {
    view_ = gameObject().AddComponent<NetView>();
    // A view added here starts with id 0 and needs the fixed chat id to be reachable; one already
    // on the object keeps its own.
    view_->SetViewId(SceneViews::RoomChat);
  }
}

void PhotonChat::OnEnable() {
  if (textChat) textChat->SetText("");
  if (inputField) inputField->SetText("");
  cooldown = false;
}

std::string PhotonChat::FormatLine(const std::string& nickname, const std::string& msg) {
  return "\n<color=#FCCB07>" + RichText::Escape(nickname) + "</color> : <i>" +
         RichText::Escape(msg) + "</i>";
}

void PhotonChat::Sendtext() {
  if (cooldown) return;
  std::string text = inputField ? inputField->text() : std::string();
  // only the message travels; each receiver names the sender the server reports
  view_->RPC("SendChat", net::RpcTarget::All, {wire::Value(text)});
  if (inputField) inputField->SetText("");
  cooldown = true;
  StartRoutine(DecreaseTimer());
}

Routine PhotonChat::DecreaseTimer() {
  int counter = 5;
  if (placeholder) placeholder->SetText(std::to_string(counter));
  // The placeholder shows 5, 4, 3, 2, 1 and then the localized prompt, one second apart.
  while (counter > 0) {
    co_await WaitForSeconds(1.0f);
    counter -= 1;
    if (placeholder)
      placeholder->SetText(counter > 0 ? std::to_string(counter)
                                       : Helper::GetLocalizeString("CHAT_MSG"));
  }
  cooldown = false;
}

void PhotonChat::SendChat(const std::string& nickname, const std::string& msg) {
  if (textChat)
    textChat->SetText(KeepLastChatLines(textChat->text() + FormatLine(nickname, msg), maxLines));
}

bool PhotonChat::OnNetRpc(const std::string& name, const NetArgs& args, int sender) {
  if (name != "SendChat") return false;
  const net::NetPlayer* p = NetLink::Client().FindPlayer(sender);
  // A sender the client cannot find is shown as "?". The text is cut to 256 bytes on arrival
  // because Sendtext sets no limit.
  SendChat(p ? p->nickname : "?", ArgString(args, 0).substr(0, 256));
  return true;
}

}  // namespace ronda
