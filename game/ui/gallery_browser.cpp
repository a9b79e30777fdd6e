/*
 * Follows the gallery picker by polling it each frame: a new request shows the panel and lists a
 * folder, and a closed picker hides it. Each way of moving between folders ends in Open, which
 * refills the entries and goes back to the first page. Refresh then maps the current page onto the
 * fixed rows, and Choose maps a pressed row back to its entry with the same sum.
 */
#include "game/ui/gallery_browser.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/ui/helper.h"

namespace ronda {

namespace {
GalleryPicker& Picker() { return World::Current().Get<GalleryPicker>(); }
}  // namespace

int GalleryBrowser::pageCount() const {
  // Rounds up: 17 entries give (17 + 7) / 8 = 3 pages. An empty listing still counts as one page,
  // so the modulo in NextPage and PrevPage never divides by zero.
  return std::max(1, (int(entries.size()) + kPageSize - 1) / kPageSize);
}

void GalleryBrowser::Show(bool on) {
  shown_ = on;
  if (!group) return;
  group->SetAlpha(on ? 1.0f : 0.0f);
  group->SetInteractable(on);
  group->SetBlocksRaycasts(on);
}

void GalleryBrowser::Update() {
  GalleryPicker& picker = Picker();
  // The request count tells a new request from the one already shown, so an open picker doesn't
  // reset the folder and page every frame.
  if (picker.isOpen() && picker.requestCount() != seenRequests_) {
    seenRequests_ = picker.requestCount();
    MediaKind kind = picker.request().kind;
    if (title)
      title->SetText(Helper::GetLocalizeString(kind == MediaKind::Image ? "GALLERY_PICK_IMAGE"
                                                                        : "GALLERY_PICK_AUDIO"));
    Show(true);
    // A folder browsed before for the same kind is kept; else the user's folder.
    if (folder.empty() || lastKind_ != int(kind))
      Home(kind);
    else
      Open(folder);
    lastKind_ = int(kind);
  } else if (!picker.isOpen() && shown_) {
    // Choose and Cancel only tell the picker; the panel goes away here, once the picker reports
    // itself closed.
    Show(false);
  }
}

void GalleryBrowser::Home(MediaKind kind) { Open(GalleryFolders::For(kind)); }

void GalleryBrowser::Open(const std::string& path) {
  folder = GalleryFolders::Expand(path);
  page = 0;
  std::string error;
  bool ok =
      !folder.empty() && GalleryFolders::List(folder, Picker().request().kind, entries, &error);
  // Drops whatever the listing held, so no row of the folder before can still be chosen.
  if (!ok) entries.clear();
  if (notice)
    notice->SetText(!ok               ? Helper::GetLocalizeString("GALLERY_NO_FOLDER")
                    : entries.empty() ? Helper::GetLocalizeString("GALLERY_EMPTY")
                                      : std::string());
  // The field is for typing another folder; the one shown is in folderText.
  if (pathField) pathField->SetTextWithoutNotify("");
  Refresh();
}

void GalleryBrowser::Up() { Open(GalleryFolders::Parent(folder)); }
void GalleryBrowser::Go() {
  if (pathField) Open(pathField->text());
}

void GalleryBrowser::NextPage() {
  page = (page + 1) % pageCount();
  Refresh();
}

void GalleryBrowser::PrevPage() {
  // Adding the page count first keeps the sum from going negative: page 0 of 3 gives (0 + 3 - 1) %
  // 3 = 2, the last page.
  page = (page + pageCount() - 1) % pageCount();
  Refresh();
}

void GalleryBrowser::Refresh() {
  if (folderText) folderText->SetText(folder);
  if (pageText) pageText->SetText(std::to_string(page + 1) + " / " + std::to_string(pageCount()));
  for (int row = 0; row < kPageSize; ++row) {
    size_t i = size_t(page * kPageSize + row);
    bool used = i < entries.size();
    if (row < int(entryButtons.size()) && entryButtons[size_t(row)])
      entryButtons[size_t(row)]->gameObject().SetActive(used);
    if (!used || row >= int(entryTexts.size()) || !entryTexts[size_t(row)]) continue;
    const GalleryFolders::Entry& e = entries[i];
    // Sizes round up to whole KB, so 1 byte shows as 1 and 1025 bytes as 2.
    std::string size = e.isFolder
                           ? std::string()
                           : "  <size=70%>" +
                                 Helper::StringDot(static_cast<long long>((e.size + 1023) / 1024)) +
                                 " KB</size>";
    entryTexts[size_t(row)]->SetText((e.isFolder ? "[" + e.name + "]" : e.name) + size);
  }
}

void GalleryBrowser::Choose(int row) {
  size_t i = size_t(page * kPageSize + row);
  if (row < 0 || i >= entries.size()) return;
  // A copy, because Open refills the entries while its argument still refers to this path.
  const GalleryFolders::Entry e = entries[i];
  if (e.isFolder)
    Open(e.path);
  else
    Picker().Pick(e.path);
}

void GalleryBrowser::Cancel() { Picker().Cancel(); }

}  // namespace ronda
