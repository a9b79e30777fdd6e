/*
 * Builds the multiplayer menu in code: four stacked tabs for connecting, the lobby, creating a
 * room and waiting inside one, along with the row templates their lists use. The widgets are made
 * first and then handed to the components that drive them, so most of the work is filling in
 * pointers. One RoomListingMenu is shared by the lobby, the create form and the in-room player
 * list. The network service objects and the row templates are set up before the panel is looked
 * up, and the tab control is reset only once its lists are complete.
 */
#include "game/scenes/multiplayer_panels.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/net/create_room_control.h"
#include "game/net/multiplayer_control.h"
#include "game/net/photon_chat.h"
#include "game/net/photon_chat_manager.h"
#include "game/net/photon_connection.h"
#include "game/net/photon_room.h"
#include "game/net/player_listing.h"
#include "game/net/player_listing_menu.h"
#include "game/net/room_listing.h"
#include "game/net/room_listing_menu.h"
#include "game/scenes/garage_menu.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/panel_control.h"
#include "game/ui/warning_control.h"

namespace ronda {

namespace {

using M = ItembarMode;

// The colour is set after creation to match button text, since these labels sit on the light row
// pictures. Left alignment is the default, so the columns of a row start at the same x in each
// row.
Text* Plain(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size, int fontSize,
            TextAnchor align = TextAnchor::MiddleLeft) {
  Text* t = UIKit::Label(parent, name, pos, size, "", fontSize);
  t->SetAlignment(align);
  t->SetColor(UIKit::ButtonTextColor());
  return t;
}

// The tabs share one rectangle and so cover each other; MultiplayerControl gets them as a list to
// switch between. The CanvasGroup lets a whole tab be faded or closed to input as one unit.
RectTransform* Tab(RectTransform* panel, const std::string& name) {
  RectTransform* rt = UIKit::Rect(panel, name, {0, -45}, {980, 760});
  rt->gameObject().AddComponent<CanvasGroup>();
  return rt;
}

// A vertical list whose rows stack from the top.
RectTransform* List(RectTransform* parent, const std::string& name, Vector2 pos, Vector2 size) {
  // The area carries the background and the content inside it holds the rows. The picture takes no
  // raycasts, so it does not catch presses itself.
  RectTransform* area = UIKit::Rect(parent, name, pos, size);
  UIKit::Picture(area, "Textures/UI/panel_light", Color(1, 1, 1, 0.35f), true)
      ->SetRaycastTarget(false);
  // Anchored to the top centre and inset by 8 at the sides and 6 at the top and bottom. The 940 by
  // 300 room list therefore gets content of 924 by 288, wide enough for rows of 900.
  RectTransform* content =
      UIKit::Anchored(area, "Content", {0.5f, 1}, {0, -6}, {size.x - 16, size.y - 12});
  auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
  layout->spacing = 6;
  // With child control off the rows keep the size they set themselves, 84 high for rooms and 72
  // for players. Three room rows with their gaps take 264 of the 288 available. Turning control on
  // would let the layout overwrite those sizes.
  layout->childControlHeight = false;
  layout->childControlWidth = false;
  layout->childForceExpandHeight = false;
  layout->childAlignment = TextAnchor::UpperCenter;
  return content;
}

// Makes one room row as a detached object; whoever creates it from the template has to give it a
// parent. The components and the button's handler are wired here, so each row made from the
// template is complete and independent of the others.
GameObject* RoomRow(World&) {
  RectTransform* rt = CreateUIObject("RoomListing");
  rt->SetSizeDelta({900, 84});
  UIKit::Picture(rt, "Textures/UI/panel_light", Color(1, 1, 1, 0.9f), true);
  auto* row = rt->gameObject().AddComponent<RoomListing>();
  row->item = ModeValue(M::MULTIPLAYER_ROOM_CREATE);
  row->roomNoTxt = Plain(rt, "No", {-410, 0}, {60, 70}, 28);
  row->roomNameTxt = Plain(rt, "Name", {-215, 0}, {300, 70}, 30);
  row->roomModeTxt = Plain(rt, "Mode", {20, 0}, {170, 70}, 26);
  row->maxPlayerTxt = Plain(rt, "Players", {140, 0}, {90, 70}, 28);
  // The open and locked icons sit on the same spot, so only one of them is meant to show at a
  // time.
  RectTransform* open = UIKit::Rect(rt, "OpenIcon", {200, 0}, {44, 44});
  UIKit::Picture(open, "Textures/UI/icon_check", Color(0.16f, 0.66f, 0.48f, 1))
      ->SetRaycastTarget(false);
  RectTransform* locked = UIKit::Rect(rt, "LockedIcon", {200, 0}, {44, 44});
  UIKit::Picture(locked, "Textures/UI/icon_lock", Color(0.85f, 0.25f, 0.19f, 1))
      ->SetRaycastTarget(false);
  // The order is the contract with RoomListing: the open icon is 0 and the locked one is 1.
  row->images = {&open->gameObject(), &locked->gameObject()};
  row->inputPassField =
      GarageKit::TextField(rt, "Password", {300, 0}, {150, 64}, "ROOM_PASSWORD", 32);
  // Masks what is typed, as on the create form's password field.
  row->inputPassField->SetContentType(InputField::ContentType::Password);
  // The handler captures this row's component, so each Join button acts on its own room. The
  // component sits on the object that is the button's parent.
  RoomListing* self = row;
  UIKit::MakeButton(rt, "Join", {405, 0}, {80, 64}, Helper::GetLocalizeString("ROOM_JOIN"),
                    [self] { self->OnClickJoinRoom(); });
  return &rt->gameObject();
}

// Has the same factory signature as RoomRow, so both can be registered as templates. The row fills
// in its component's pointers and leaves the texts blank.
GameObject* PlayerRow(World&) {
  RectTransform* rt = CreateUIObject("PlayerListing");
  rt->SetSizeDelta({900, 72});
  UIKit::Picture(rt, "Textures/UI/panel_light", Color(1, 1, 1, 0.9f), true);
  auto* row = rt->gameObject().AddComponent<PlayerListing>();
  RectTransform* team = UIKit::Rect(rt, "TeamColour", {-432, 0}, {24, 60});
  // White leaves the sprite untinted, so a colour set on this picture later shows as it is.
  row->teamImg = UIKit::Picture(team, "Textures/UI/panel_light", Color::White(), true);
  row->nameTxt = Plain(rt, "Name", {-250, 0}, {320, 64}, 30);
  row->teamTxt = Plain(rt, "Team", {20, 0}, {190, 64}, 28);
  row->readyTxt = Plain(rt, "Ready", {200, 0}, {160, 64}, 28);
  row->carNameTxt = Plain(rt, "Car", {370, 0}, {170, 64}, 26);
  return &rt->gameObject();
}

// A "< value >" stepper row with its two buttons.
Text* Stepper(RectTransform* parent, const std::string& name, const std::string& prefix, float y,
              const std::string& key, M prev, M next, std::array<Ref<Button>, 2>& buttons) {
  // name is given to the row and prefix to its buttons, so "ModeRow" holds "ModePrev" and
  // "ModeNext". The button names stay distinct across the steppers even though the value label is
  // called "Value" in each of them.
  RectTransform* row = UIKit::Rect(parent, name, {0, y}, {900, 80});
  GarageKit::Label(row, "Caption", {-260, 0}, {360, 70}, key, 30)
      ->SetAlignment(TextAnchor::MiddleLeft);
  Itembar* p = GarageKit::Button(row, prefix + "Prev", {60, 0}, {80, 70}, "", prev);
  // The arrow is written straight into the caption because it is a plain symbol, not a
  // localisation key.
  GarageKit::CaptionItem(p)->SetText("<");
  Itembar* n = GarageKit::Button(row, prefix + "Next", {380, 0}, {80, 70}, "", next);
  GarageKit::CaptionItem(n)->SetText(">");
  // Returned through the caller's array with the previous button at 0 and the next one at 1. The
  // value label is the return value, so one call fills in both things the menu needs.
  buttons = {p->gameObject().GetComponent<Button>(), n->gameObject().GetComponent<Button>()};
  // Centred between the buttons, (60 + 380) / 2 = 220. It spans 110 to 330, which leaves 10 to the
  // inner edge of each button at 100 and 340.
  Text* value = UIKit::Label(row, "Value", {220, 0}, {220, 70}, "", 32);
  return value;
}

// The chat service's channel the lobby's players talk on.
constexpr const char* kLobbyChatChannel = "lobby";

// Below the room list: a button that joins the lobby's chat, then the chat
// itself (what arrives, the message, an optional private receiver, and the
// public and private send buttons; Return sends too).
void LobbyChat(World& world, RectTransform* lobby) {
  RectTransform* area = UIKit::Rect(lobby, "LobbyChat", {0, -170}, {940, 200});
  // serviced from an object of its own, so the chat stays up while the lobby
  // tab is hidden (in a room, in another menu) until the garage is left
  auto* chat = world.CreateGameObject("LobbyChatService")->AddComponent<PhotonChatManager>();
  PhotonChatManager* self = chat;
  // The connect button and the chat panel take the same area below the room list, so they replace
  // one another instead of sharing the space. The chat manager holds both objects in order to
  // switch them.
  Button* connect = UIKit::MakeButton(area, "ChatConnect", {0, 0}, {420, 84},
                                      Helper::GetLocalizeString("CHAT_CONNECT"),
                                      [self] { self->ConnectRoomChat(kLobbyChatChannel); });
  chat->connectControl = &connect->gameObject();

  RectTransform* panel = UIKit::Rect(area, "ChatPanel", {0, 0}, {940, 200});
  UIKit::Picture(panel, "Textures/UI/panel_light", Color(1, 1, 1, 0.35f), true)
      ->SetRaycastTarget(false);
  chat->chatPanel = &panel->gameObject();
  chat->chatDisplay = UIKit::Label(panel, "ChatDisplay", {0, 38}, {910, 110}, "", 24);
  chat->chatDisplay->SetAlignment(TextAnchor::LowerLeft);
  // Lines are aligned to the bottom and text beyond the box is cut off. Three lines at font size
  // 24 need roughly 72 plus line spacing, so the limit of three set below fits the height of 110.
  chat->chatDisplay->SetVerticalOverflow(Text::VerticalOverflow::Truncate);
  chat->chatDisplay->SetColor(UIKit::ButtonTextColor());
  chat->maxLines = 3;
  chat->chatField =
      GarageKit::TextField(panel, "ChatField", {-250, -58}, {420, 64}, "CHAT_MSG", 120);
  // Passes each edit to the chat manager. The handlers of the send buttons and of Return are given
  // no text, so they work from what the manager already has.
  chat->chatField->onValueChanged.Add(
      self, [self](const std::string& v) { self->TypeChatOnValueChange(v); });
  // Return in the field sends the line, and so does the on-screen keyboard's Done.
  chat->chatField->onSubmit.Add(self, [self](const std::string&) { self->SubmitChatOnReturn(); });
  // Unlike the message field, this one is not stored in the manager here; its text gets there only
  // through the listener below.
  InputField* receiver =
      GarageKit::TextField(panel, "ChatReceiver", {90, -58}, {240, 64}, "CHAT_RECEIVER", 16);
  receiver->onValueChanged.Add(self,
                               [self](const std::string& v) { self->ReceiverOnValueChange(v); });
  UIKit::MakeButton(panel, "ChatPublic", {275, -58}, {110, 64},
                    Helper::GetLocalizeString("CHAT_SEND"),
                    [self] { self->SubmitPublicChatOnClick(); });
  UIKit::MakeButton(panel, "ChatPrivate", {400, -58}, {120, 64},
                    Helper::GetLocalizeString("CHAT_PRIVATE"),
                    [self] { self->SubmitPrivateChatOnClick(); });
  panel->gameObject().SetActive(false);  // shown once subscribed
}

}  // namespace

// Works in a fixed order: templates and service, then the tabs from 0 to 3, then the control that
// switches them, and last the warning handler. The later tabs use the RoomListingMenu created with
// the lobby, so the lobby has to come first.
void BuildMultiplayerPanels(World& world, GarageMenu& menu) {
  // The strings are the names under which the rows are later created, so they must match the ones
  // the list components ask for.
  world.RegisterTemplate("UI/RoomListing", RoomRow);
  world.RegisterTemplate("UI/PlayerListing", PlayerRow);

  // the connection and the room survive into the match scene (first copies stay)
  GameObject* service = world.CreateGameObject("PhotonService");
  service->AddComponent<PhotonConnection>();
  service->AddComponent<PhotonRoom>();

  GameObject* panelGo = Helper::FindChildByName(menu.canvas->transform(), "MultiplayerPanel");
  // The panel is found by name. Without it no tab is built and no warning handler is set, though
  // the templates and the service object above are already in place.
  if (!panelGo) return;
  RectTransform* panel = panelGo->GetComponent<RectTransform>();
  auto* control = panelGo->AddComponent<MultiplayerControl>();

  // 0: connect
  RectTransform* connect = Tab(panel, "ConnectTab");
  GarageKit::Label(connect, "Intro", {0, 150}, {860, 200}, "MULTIPLAYER_INTRO", 32);
  GarageKit::Button(connect, "Connect", {0, -60}, {420, 100}, "MULTIPLAYER_CONNECT",
                    M::MULTIPLAYER_CONNECT);

  // 1: lobby
  RectTransform* lobby = Tab(panel, "LobbyTab");
  // Lives on the lobby tab, but also receives the fields, steppers and titles of the create tab
  // further down, since the choices for a new room are kept there.
  auto* rooms = lobby->gameObject().AddComponent<RoomListingMenu>();
  rooms->lobbyStatusTxt = UIKit::Label(lobby, "LobbyStatus", {0, 330}, {900, 60}, "", 28);
  rooms->content = List(lobby, "RoomList", {0, 140}, {940, 300});
  LobbyChat(world, lobby);
  GarageKit::Button(lobby, "CreateRoom", {-230, -325}, {400, 90}, "CREATE_ROOM",
                    M::MULTIPLAYER_LOBBY_CREATE);
  GarageKit::Button(lobby, "Disconnect", {230, -325}, {400, 90}, "MULTIPLAYER_DISCONNECT",
                    M::MULTIPLAYER_DISCONNECT);

  // 2: create room
  RectTransform* create = Tab(panel, "CreateTab");
  create->gameObject().AddComponent<CreateRoomControl>();
  rooms->roomNameField =
      GarageKit::TextField(create, "RoomName", {0, 320}, {860, 80}, "ROOM_NAME", 20);
  rooms->passField =
      GarageKit::TextField(create, "RoomPassword", {0, 225}, {860, 80}, "ROOM_PASSWORD", 16);
  rooms->passField->SetContentType(InputField::ContentType::Password);
  // The stepper returns the value label and fills modeButtons through its reference parameter, so
  // the menu can update the text and reach both arrows.
  rooms->roomModeTxt =
      Stepper(create, "ModeRow", "Mode", 130, "ROOM_MODE", M::MULTIPLAYER_ROOM_MODE_PREV,
              M::MULTIPLAYER_ROOM_MODE_NEXT, rooms->modeButtons);
  // The time and lap rows share one place on the form, each in a container of its own so that
  // either can be hidden as a whole. The containers carry the offset of 40, which is why the
  // steppers inside them use y = 0.
  RectTransform* timeRow = UIKit::Rect(create, "TimeContainer", {0, 40}, {900, 80});
  rooms->timeContainer = &timeRow->gameObject();
  rooms->roomTimeTxt =
      Stepper(timeRow, "TimeRow", "Time", 0, "ROOM_TIME", M::MULTIPLAYER_ROOM_TIME_PREV,
              M::MULTIPLAYER_ROOM_TIME_NEXT, rooms->timeButtons);
  RectTransform* lapRow = UIKit::Rect(create, "LapContainer", {0, 40}, {900, 80});
  rooms->lapContainer = &lapRow->gameObject();
  rooms->roomLapTxt = Stepper(lapRow, "LapRow", "Lap", 0, "ROOM_LAP", M::MULTIPLAYER_ROOM_LAP_PREV,
                              M::MULTIPLAYER_ROOM_LAP_NEXT, rooms->lapButtons);
  rooms->roomPlayerTxt =
      Stepper(create, "PlayerRow", "Players", -50, "ROOM_MAX_PLAYER",
              M::MULTIPLAYER_ROOM_LIMIT_PREV, M::MULTIPLAYER_ROOM_LIMIT_NEXT, rooms->playerButtons);
  // Title i describes mode i, so the list index must follow the mode numbers. All four share one
  // position and only the one for mode 0 starts active, which keeps them from being drawn over
  // each other.
  for (int mode = 0; mode < 4; ++mode) {
    Text* title = GarageKit::Label(create, "MissionTitle" + std::to_string(mode), {0, -150},
                                   {860, 70}, "ROOM_MODE_INFO_" + std::to_string(mode), 26);
    title->gameObject().SetActive(mode == 0);
    rooms->missionTitles.push_back(&title->gameObject());
  }
  // Has the same caption as the lobby's button but a different mode: that one is
  // MULTIPLAYER_LOBBY_CREATE, this one MULTIPLAYER_ROOM_CREATE.
  GarageKit::Button(create, "CreateOk", {-230, -325}, {400, 90}, "CREATE_ROOM",
                    M::MULTIPLAYER_ROOM_CREATE);
  GarageKit::Button(create, "CreateCancel", {230, -325}, {400, 90}, "BACK",
                    M::MULTIPLAYER_ROOM_CANCEL);

  // 3: in room
  RectTransform* inRoom = Tab(panel, "InRoomTab");
  auto* players = inRoom->gameObject().AddComponent<PlayerListingMenu>();
  // Links the player list to the room menu, so that it can reach the room settings held there.
  players->roomListingMenu = rooms;
  players->roomStatus = UIKit::Label(inRoom, "RoomStatus", {0, 335}, {940, 60}, "", 26);
  players->content = List(inRoom, "PlayerList", {0, 130}, {940, 330});
  GarageKit::Button(inRoom, "Team", {-320, -80}, {290, 84}, "INROOM_TEAM",
                    M::MULTIPLAYER_INROOM_TEAM);
  GarageKit::Button(inRoom, "Ready", {0, -80}, {290, 84}, "INROOM_READY",
                    M::MULTIPLAYER_INROOM_READY);
  GarageKit::Button(inRoom, "Leave", {320, -80}, {290, 84}, "BACK", M::MULTIPLAYER_INROOM_CANCEL);
  // The name field and the kick button are grouped under one object so that they can be shown or
  // hidden together.
  RectTransform* kickRow = UIKit::Rect(inRoom, "MasterKick", {-175, -180}, {600, 84});
  // The field is not stored in any component here, so its object name is the handle other code has
  // for finding it.
  GarageKit::TextField(kickRow, "KickName", {-80, 0}, {420, 76}, "INROOM_KICK_HINT", 32);
  GarageKit::Button(kickRow, "Kick", {220, 0}, {170, 76}, "INROOM_KICK",
                    M::MULTIPLAYER_INROOM_KICK);
  Itembar* start = GarageKit::Button(inRoom, "Start", {320, -180}, {290, 84}, "INROOM_START",
                                     M::MULTIPLAYER_INROOM_START);
  // Holds what belongs to the room's master client: the kick row and the start button. Another
  // control meant only for the master has to be added to this list as well.
  players->masterClientObjs = {&kickRow->gameObject(), &start->gameObject()};
  // the room's chat
  RectTransform* chatArea = UIKit::Rect(inRoom, "Chat", {0, -300}, {940, 140});
  // Sits inside the in-room tab, unlike the lobby chat, whose manager has a world object of its
  // own. It is therefore deactivated along with the tab.
  auto* chat = chatArea->gameObject().AddComponent<PhotonChat>();
  chat->textChat = UIKit::Label(chatArea, "ChatText", {0, 25}, {920, 80}, "", 22);
  chat->textChat->SetAlignment(TextAnchor::LowerLeft);
  chat->textChat->SetVerticalOverflow(Text::VerticalOverflow::Truncate);
  chat->maxLines = 3;
  chat->inputField =
      GarageKit::TextField(chatArea, "ChatInput", {-110, -45}, {700, 56}, "CHAT_MSG", 120);
  // The placeholder may be missing or be another kind of graphic; in either case the chat is given
  // null, so its code has to allow for that.
  chat->placeholder = chat->inputField->placeholder()
                          ? dynamic_cast<Text*>(chat->inputField->placeholder())
                          : nullptr;
  PhotonChat* chatPtr = chat;
  UIKit::MakeButton(chatArea, "ChatSend", {360, -45}, {200, 56},
                    Helper::GetLocalizeString("CHAT_SEND"), [chatPtr] { chatPtr->Sendtext(); });

  // The order gives the tab numbers: 0 connect, 1 lobby, 2 create and 3 in room. Code that selects
  // a tab by number depends on it.
  control->multiplayerPanelList = {&connect->gameObject(), &lobby->gameObject(),
                                   &create->gameObject(), &inRoom->gameObject()};
  control->roomListingMenu = rooms;
  control->playerListingMenu = players;
  // Called after the tab list and both menus are assigned, so the control has its objects when it
  // sets the starting tab.
  control->ResetTab();

  Itembar* warning = menu.warningPanel;
  // The handler is static, so a new build of the menu replaces the previous one. It looks up
  // WarningControl::current when a warning arrives, not now; with no control or no panel the
  // warning is dropped.
  PhotonConnection::onWarning = [warning](WarningMode mode) {
    if (!WarningControl::current || !warning) return;
    // The mode is passed on before the panel opens, so the panel does not appear with the previous
    // message.
    WarningControl::current->ShowWarning(mode);
    warning->ShowPanel();
  };
}

}  // namespace ronda
