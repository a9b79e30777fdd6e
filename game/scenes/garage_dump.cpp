// What automation scripts see of the garage menu.
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kits/gallery/gallery_picker.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/storage/app_paths.h"
#include "engine/ui/ui.h"
#include "game/core/developer_mode.h"
#include "game/player/camera_zoom_orbit.h"
#include "game/scenes/garage_menu.h"
#include "game/ui/gallery_browser.h"
#include "game/ui/garage_control.h"
#include "game/ui/helper.h"
#include "game/ui/itembar.h"
#include "game/ui/menu_navigator.h"
#include "game/ui/panel_control.h"
#include "game/ui/pop_up.h"
#include "game/ui/setting_control.h"
#include "game/ui/shop_control.h"
#include "game/ui/skin_creation_control.h"
#include "game/ui/sound_manager.h"
#include "game/ui/status_control.h"
#include "game/ui/sticker_creation.h"
#include "game/ui/warning_control.h"

namespace ronda {

namespace {

// The player's own media files, as "<folder>/<file>", sorted: what imports
// (through the browser or a dropped file) and the skin painter wrote.
nlohmann::json ImportedFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const char* folder : {"Audios", "Images", "Textures"}) {
    // Taking errors through the code keeps the filesystem library from throwing: a folder that
    // does not exist yet gives an iterator already at its end, and the search goes on with the
    // next folder.
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(AppPaths::DataDir()) / folder, ec), end;
         !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec))
        names.push_back(std::string(folder) + "/" + it->path().filename().string());
  }
  // Directory order is unspecified, so sorting makes two dumps of the same files equal.
  std::sort(names.begin(), names.end());
  return names;
}

// Reads a text on the item's own object; ButtonState looks at the first child instead, where a
// button has its caption.
std::string TextOf(const Itembar* item) {
  if (!item) return {};
  if (auto* t = item->GetComponent<Text>()) return t->text();
  return {};
}

// A missing item gives null. Otherwise both keys are present: an item without a child text has an
// empty caption, and one without a Button reads as not interactable.
nlohmann::json ButtonState(const Ref<Itembar>& item) {
  nlohmann::json j;
  if (!item) return j;
  std::string caption;
  if (item->transform().childCount() > 0)
    if (auto* t = item->transform().GetChild(0)->gameObject().GetComponent<Text>())
      caption = t->text();
  j["caption"] = caption;
  auto* b = item->GetComponent<Button>();
  j["interactable"] = b && b->interactable();
  return j;
}

nlohmann::json Garage() {
  // Either control is enough to count as the garage; with neither, the whole section is null.
  if (!ShopControl::current && !PanelControl::current) return nullptr;
  nlohmann::json j;
  // The search includes inactive objects, so the tap counter is reported even while its object is
  // switched off.
  if (auto* d = World::Current().FindObjectOfType<DeveloperMode>(true)) {
    j["developer"]["taps"] = d->counter;
    j["developer"]["asked"] = d->inProcess;
    j["developer"]["shown"] = d->shown();
  }
  // Each block from here on depends on its own control, so a missing control leaves out its keys
  // and the rest of the dump still comes.
  if (ShopControl* s = ShopControl::current) {
    j["shop"]["index"] = s->vehicleIndex;
    j["shop"]["name"] = TextOf(s->vehicleName.get());
    j["shop"]["stats"] = TextOf(s->vehicleStatus.get());
    j["shop"]["buy"] = ButtonState(s->vehicleBuy);
    j["shop"]["use"] = ButtonState(s->vehicleUse);
    GameObject* shown = s->shownVehicle();
    // The name appears only while the vehicle is really visible; one that is loaded but inactive
    // reads as empty.
    j["shop"]["shown"] = shown && shown->activeInHierarchy() ? shown->name() : "";
  }
  if (GarageControl* g = GarageControl::current) {
    j["livery"]["index"] = g->liveryIndex;
    j["livery"]["buy"] = ButtonState(g->liveryBuy);
    j["livery"]["use"] = ButtonState(g->liveryUse);
    j["livery"]["applied"] = g->appliedLivery();
    // The siren chosen in the menu; the sound manager's block below adds the one being heard, and
    // the two may differ.
    j["siren"]["index"] = g->sirenIndex;
  }
  if (SoundManager* sm = SoundManager::Instance) {
    bool playing = sm->sirenAudioSource && sm->sirenAudioSource->isPlaying();
    j["siren"]["playing"] = playing;
    // The stored index is passed on only during playback; -1 marks silence, since 0 is a valid
    // siren.
    j["siren"]["playingIndex"] = playing ? sm->sirenIndex : -1;
    nlohmann::json clips = nlohmann::json::array();
    for (const auto& c : sm->sirensSFX) {
      // An empty slot still gets an entry, with no name and zeros, so positions in this list stay
      // equal to those in sirensSFX.
      nlohmann::json cj;
      cj["name"] = c ? c->name() : "";
      cj["frames"] = c ? c->samples() : 0;
      cj["channels"] = c ? c->channels() : 0;
      cj["rate"] = c ? c->frequency() : 0;
      clips.push_back(cj);
    }
    j["siren"]["clips"] = clips;
  }
  if (WarningControl* w = WarningControl::current)
    j["warning"]["text"] = TextOf(w->warningText.get());
  if (PanelControl* pc = PanelControl::current) {
    nlohmann::json shown = nlohmann::json::array();
    // A panel may belong to several modes. It is added at its first appearance and skipped after
    // that, so a panel shared by two modes is listed once. The comparison is by object name.
    for (const auto& [mode, set] : pc->panelList)
      for (const auto& p : set.panels)
        if (p && p->IsPanelShown() &&
            std::find(shown.begin(), shown.end(), nlohmann::json(p->gameObject().name())) ==
                shown.end())
          shown.push_back(p->gameObject().name());
    j["panels"] = shown;
    j["blur"] = pc->blurOn();
  }
  if (SettingControl* sc = SettingControl::current) {
    j["settings"]["tab"] = sc->shownTab();
    // Changes held in the temporary dictionary, under their setting names; with none waiting,
    // "pending" is absent.
    for (const auto& [k, v] : sc->tempSettingDict)
      j["settings"]["pending"][SettingControl::SettingKey(k)] = v;
  }
  if (StatusControl* st = StatusControl::current) {
    j["status"]["name"] = TextOf(st->statusName.get());
    j["status"]["money"] = TextOf(st->statusMoney.get());
    j["status"]["rank"] = TextOf(st->statusRank.get());
    j["status"]["rankList"] = TextOf(st->statusRankDetail.get());
    // The picked photo is told by its width in pixels, so 0 means none has been picked.
    j["status"]["photo"] = st->pickedImage ? st->pickedImage->width() : 0;
  }
  // The picker's request and the browser's panel are reported separately, as "open" and "shown".
  // The inactive browser is found too, so its folder and page can be read while it is hidden.
  if (GalleryBrowser* gb = World::Current().FindObjectOfType<GalleryBrowser>(true)) {
    j["gallery"]["open"] = World::Current().Get<GalleryPicker>().isOpen();
    j["gallery"]["shown"] = gb->shown();
    j["gallery"]["folder"] = gb->folder;
    j["gallery"]["page"] = gb->page;
    j["gallery"]["pages"] = gb->pageCount();
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& e : gb->entries) entries.push_back(e.name);
    j["gallery"]["entries"] = entries;
    j["gallery"]["notice"] = gb->notice ? gb->notice->text() : "";
  }
  j["uploading"] = Helper::isUploading;
  j["imported"] = ImportedFiles();
  // As in the "ui" section, the focus is a name, or empty without a navigator or a focused object.
  GameObject* focus = MenuNavigator::current ? MenuNavigator::current->focused() : nullptr;
  j["focus"] = focus ? focus->name() : "";
  j["popup"] = PopUp::last ? PopUp::last->message() : "";
  if (SkinCreationControl* scc = SkinCreationControl::current) {
    j["skin"]["painting"] = scc->painting;
    // The painting flag comes from the control, the tool settings from its sticker component, so
    // they are left out when that component is missing.
    if (StickerCreation* s = scc->stickerCreation.get()) {
      j["skin"]["brush"] = s->switchBrush;
      j["skin"]["mirror"] = s->useMirror;
      j["skin"]["lock"] = s->lockView;
      j["skin"]["category"] = s->category;
      j["skin"]["decal"] = s->decalIndex;
      j["skin"]["painted"] = s->paintedTexels;
      // Checks the whole chain of parents, so the button reads as hidden when the panel around it
      // is closed.
      j["skin"]["okShown"] = s->decalPaintOk && s->decalPaintOk->gameObject().activeInHierarchy();
      // Asked for at the moment of the dump, so it matches the brush and view reported beside it.
      Vector2 p = s->StampPoint();
      j["skin"]["stamp"] = {p.x, p.y};
    }
  }
  if (CameraZoomOrbit* o = CameraZoomOrbit::current) {
    j["camera"]["target"] = o->target ? o->target->gameObject().name() : "";
    j["camera"]["orbitX"] = o->orbitX;
    j["camera"]["orbitY"] = o->orbitY;
    j["camera"]["distance"] = o->distance;
    j["camera"]["paintable"] = o->isPaintable;
    j["camera"]["locked"] = o->isLocked;
    // A local position: the camera's sideways shift relative to its parent, apart from the orbit
    // angles and distance above.
    j["camera"]["offsetX"] = o->mainCamera ? o->mainCamera->transform().localPosition().x : 0.0f;
  }
  return j;
}

}  // namespace

void RegisterGarageDumpSection() { Automation::RegisterDumpSection("garage", Garage); }

}  // namespace ronda
