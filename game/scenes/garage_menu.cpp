// The garage menu's frame: status bar, main menu, the simple panels and the
// warning pop-up, all routed through the menu dispatcher.
#include "game/scenes/garage_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/core/developer_mode.h"
#include "game/scenes/garage_menu_kit.h"
#include "game/scenes/ui_kit.h"
#include "game/ui/itembar.h"
#include "game/ui/menu_control.h"
#include "game/ui/panel_control.h"
#include "game/ui/status_control.h"
#include "game/ui/task_control.h"
#include "game/ui/ui_localization.h"
#include "game/ui/warning_control.h"

namespace ronda {

namespace {

using M = ItembarMode;

void AddSet(PanelControl* pc, M mode, std::vector<Itembar*> panels) {
  PanelItembar set;
  for (Itembar* p : panels) set.panels.push_back(p);
  pc->keys.push_back(mode);
  pc->values.push_back(set);
}

// A panel with a header title and a close button that goes back to the menu.
Itembar* TitledPanel(RectTransform* canvas, const std::string& name, const std::string& titleKey,
                     Vector2 pos, Vector2 size) {
  Itembar* p = GarageKit::Panel(canvas, name, pos, size);
  RectTransform* rt = p->gameObject().GetComponent<RectTransform>();
  RectTransform* header = UIKit::Rect(rt, "Header", {0, size.y * 0.5f - 50}, {size.x - 20, 90});
  UIKit::Picture(header, "Textures/UI/panel_header", Color::White(), true)->SetRaycastTarget(false);
  // Above the header picture's stripe.
  Text* t = GarageKit::Label(header, "Title", {0, 10}, {size.x - 60, 62}, titleKey, 42);
  t->SetFontStyle(Text::FontStyle::Bold);
  return p;
}

RectTransform* Rt(Itembar* i) { return i->gameObject().GetComponent<RectTransform>(); }

}  // namespace

void BuildGarageMenu(World& world, GarageMenu& menu) {
  RectTransform* canvas = UIKit::Canvas(world, "MenuCanvas", 0);
  menu.canvas = canvas;
  GameObject& root = canvas->gameObject();
  root.AddComponent<TaskControl>();
  auto* pc = root.AddComponent<PanelControl>();
  menu.panels = pc;
  auto* mc = root.AddComponent<MenuControl>();

  // Where drags orbit and pinches zoom: the whole screen, taking no touches itself.
  UIKit::Fill(canvas, "Touchpad");

  // Darkens the showroom behind the centred panels.
  Itembar* blur = GarageKit::Panel(canvas, "BlurPanel", {0, 0}, {1920, 1080}, Color(0, 0, 0, 0));
  if (auto* img = blur->gameObject().GetComponent<Image>()) {
    img->SetSprite("Textures/UI/white");
    img->SetColor(Color(0.02f, 0.03f, 0.08f, 0.55f));
    img->SetRaycastTarget(false);
  }
  pc->blurPanel = blur;

  // Status bar along the top.
  Itembar* status = GarageKit::Panel(canvas, "StatusBar", {0, 478}, {1900, 116});
  RectTransform* st = Rt(status);
  auto* sc = root.AddComponent<StatusControl>();
  {
    Itembar* photo =
        GarageKit::IconButton(st, "StatusPhoto", {-880, 0}, 96, "person", M::STATUS_PHOTO);
    // The photo shows over the icon; the icon stays as the frame's fallback.
    RectTransform* pr = UIKit::Rect(Rt(photo), "Photo", {0, 0}, {80, 80});
    pr->gameObject().AddComponent<RawImage>()->SetRaycastTarget(false);
    auto* photoItem = pr->gameObject().AddComponent<Itembar>();
    sc->statusPhoto = photoItem;
    Itembar* name = GarageKit::TextItem(st, "StatusName", {-610, 0}, {400, 80}, 36);
    Text* nameText = GarageKit::TextOf(name);
    nameText->SetAlignment(TextAnchor::MiddleLeft);
    nameText->SetFontStyle(Text::FontStyle::Bold);
    nameText->SetResizeTextForBestFit(true);
    nameText->SetResizeTextMinSize(16);
    nameText->SetResizeTextMaxSize(36);
    sc->statusName = name;
    GarageKit::IconButton(st, "StatusRename", {-370, 0}, 76, "plus", M::STATUS_RENAME);
    Itembar* money = GarageKit::Button(st, "StatusMoney", {-20, 0}, {520, 84}, "", M::STATUS_MONEY);
    sc->statusMoney = GarageKit::CaptionItem(money);
    Itembar* rank = GarageKit::Button(st, "StatusRank", {600, 0}, {620, 84}, "", M::STATUS_RANK);
    sc->statusRank = GarageKit::CaptionItem(rank);
  }

  // Main menu down the left.
  Itembar* menuPanel =
      GarageKit::Panel(canvas, "MainMenu", {-790, -50}, {330, 900}, Color(1, 1, 1, 0.0f));
  struct Entry {
    const char* name;
    const char* key;
    M mode;
  };
  const Entry entries[] = {{"MenuCarrier", "MENU_CARRIER", M::MENU_CARRIER},
                           {"MenuMultiplayer", "MENU_MULTIPLAYER", M::MENU_MULTIPLAYER},
                           {"MenuGarage", "MENU_GARAGE", M::MENU_GARAGE},
                           {"MenuShop", "MENU_SHOP", M::MENU_SHOP},
                           {"MenuSkin", "MENU_SKIN", M::MENU_SKIN},
                           {"MenuSetting", "MENU_SETTING", M::MENU_SETTING},
                           {"MenuCredit", "MENU_CREDIT", M::MENU_CREDIT},
                           {"MenuExit", "MENU_EXIT", M::MENU_EXIT}};
  for (int i = 0; i < 8; ++i)
    mc->menubarItemList.push_back(GarageKit::Button(Rt(menuPanel), entries[i].name,
                                                    {0, 385.0f - 110.0f * i}, {310, 92},
                                                    entries[i].key, entries[i].mode));
  AddSet(pc, M::NONE, {status, menuPanel});

  // Career: one button per mission mode.
  Itembar* career = TitledPanel(canvas, "CareerPanel", "MENU_CARRIER", {420, -40}, {1000, 860});
  const M modes[5] = {M::CARRIER_MODE_0, M::CARRIER_MODE_1, M::CARRIER_MODE_2, M::CARRIER_MODE_3,
                      M::CARRIER_MODE_4};
  const char* icons[5] = {"traffic", "raid", "escort", "chase", "hostage"};
  for (int i = 0; i < 5; ++i) {
    Itembar* b = GarageKit::Button(Rt(career), "CareerMode" + std::to_string(i),
                                   {0, 250.0f - 140.0f * i}, {920, 124}, "", modes[i]);
    Text* caption = b->transform().GetChild(0)->gameObject().GetComponent<Text>();
    caption->rectTransform()->SetSizeDelta({740, 116});
    caption->rectTransform()->SetAnchoredPosition({60, 0});
    caption->SetAlignment(TextAnchor::MiddleLeft);
    caption->SetFontStyle(Text::FontStyle::Normal);
    caption->SetResizeTextMaxSize(28);
    auto* loc = caption->gameObject().AddComponent<UILocalization>();
    loc->key = "MISSION_MODE_" + std::to_string(i + 1);
    loc->textField = caption;
    loc->Refresh();
    UIKit::Picture(UIKit::Rect(Rt(b), "Icon", {-390, 0}, {84, 84}),
                   std::string("Textures/UI/icon_") + icons[i], UIKit::ButtonTextColor())
        ->SetRaycastTarget(false);
  }
  AddSet(pc, M::MENU_CARRIER, {career});

  // Multiplayer: the online panels are placed in here.
  Itembar* multiplayer =
      TitledPanel(canvas, "MultiplayerPanel", "MENU_MULTIPLAYER", {420, -40}, {1000, 860});
  AddSet(pc, M::MENU_MULTIPLAYER, {multiplayer});

  Itembar* credit = TitledPanel(canvas, "CreditPanel", "MENU_CREDIT", {420, -40}, {1000, 600});
  GarageKit::Label(Rt(credit), "CreditText", {0, -10}, {900, 300}, "CREDIT_TEXT", 36);
  GarageKit::Button(Rt(credit), "CreditBack", {0, -230}, {360, 90}, "BACK", M::EXIT_NO);
  // The makers' hidden switch: twenty taps on the credits ask their server,
  // which may reveal the developer button (and the test ads).
  RectTransform* tap = UIKit::Rect(Rt(credit), "CreditTap", {0, -10}, {900, 300});
  UIKit::Picture(tap, "Textures/UI/button", Color(1, 1, 1, 0), true);
  auto* dev = tap->gameObject().AddComponent<DeveloperMode>();
  tap->gameObject().AddComponent<Button>()->onClick.Add(dev, [dev] { dev->IncreaseCounter(); });
  Button* devButton = UIKit::MakeButton(Rt(credit), "DeveloperButton", {340, -230}, {260, 90}, " ",
                                        [dev] { dev->ShowDeveloperMode(false); });
  UIKit::Localize(devButton->gameObject().GetComponentInChildren<Text>(true), "DEVELOPER_MODE");
  dev->hiddenButton = devButton;
  AddSet(pc, M::MENU_CREDIT, {credit});

  Itembar* exitPanel = TitledPanel(canvas, "ExitPanel", "MENU_EXIT", {0, 0}, {900, 460});
  GarageKit::Label(Rt(exitPanel), "ExitText", {0, 20}, {820, 160}, "EXIT_CONFIRM", 36);
  GarageKit::Button(Rt(exitPanel), "ExitYes", {-200, -150}, {320, 90}, "YES", M::EXIT_YES);
  GarageKit::Button(Rt(exitPanel), "ExitNo", {200, -150}, {320, 90}, "NO", M::EXIT_NO);
  AddSet(pc, M::MENU_EXIT, {exitPanel});

  Itembar* rename = TitledPanel(canvas, "RenamePanel", "RENAME", {0, 0}, {900, 460});
  InputField* field =
      GarageKit::TextField(Rt(rename), "RenameInput", {0, 30}, {760, 90}, "RENAME_HINT", 16);
  sc->statusInputName = field->gameObject().GetComponent<Itembar>();
  GarageKit::Button(Rt(rename), "RenameYes", {-200, -150}, {320, 90}, "OK", M::STATUS_RENAME_YES);
  GarageKit::Button(Rt(rename), "RenameNo", {200, -150}, {320, 90}, "BACK", M::STATUS_RENAME_NO);
  AddSet(pc, M::STATUS_RENAME, {rename});

  Itembar* rank = TitledPanel(canvas, "RankPanel", "RANK_LIST", {0, -40}, {900, 900});
  Itembar* list = GarageKit::TextItem(Rt(rank), "RankList", {0, -10}, {780, 680}, 28);
  Text* listText = GarageKit::TextOf(list);
  listText->SetAlignment(TextAnchor::UpperLeft);
  listText->SetResizeTextForBestFit(true);
  listText->SetResizeTextMinSize(14);
  listText->SetResizeTextMaxSize(28);
  sc->statusRankDetail = list;
  GarageKit::Button(Rt(rank), "RankClose", {0, -385}, {320, 84}, "BACK", M::STATUS_RANK_NO);
  AddSet(pc, M::STATUS_RANK, {rank});
}

// The warning pop-up comes last so it lies over every panel.
void BuildGarageWarning(GarageMenu& menu) {
  Itembar* warning =
      GarageKit::Panel(menu.canvas, "WarningPanel", {0, 0}, {900, 380}, Color(1, 1, 1, 0.98f));
  RectTransform* wr = Rt(warning);
  UIKit::Backing(wr);  // the shop's or livery panel's texts must not show through
  Itembar* text = GarageKit::TextItem(wr, "WarningText", {0, 50}, {820, 200}, 38);
  Text* warningText = GarageKit::TextOf(text);
  warningText->SetResizeTextForBestFit(true);
  warningText->SetResizeTextMinSize(16);
  warningText->SetResizeTextMaxSize(38);
  auto* wc = menu.canvas->gameObject().AddComponent<WarningControl>();
  wc->warningText = text;
  GarageKit::Button(wr, "WarningOk", {0, -120}, {300, 86}, "OK", M::POPUP_WARNING);
  menu.warningPanel = warning;
  for (M m : {M::SHOP_STATUS_BUY, M::SHOP_STATUS_USE, M::POPUP_WARNING, M::LIVERY_SKIN_BUY,
              M::LIVERY_SKIN_USE, M::SIREN_RESET, M::SKIN_CREATION_BUY})
    AddSet(menu.panels, m, {warning});
}

}  // namespace ronda
