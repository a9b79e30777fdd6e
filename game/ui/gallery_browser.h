#pragma once
// The in-game file browser that answers the gallery picker on a desktop: it
// opens by itself when a picture or a sound is asked for, starts in the
// user's Pictures or Music folder, lists sub-folders and fitting files a page
// at a time, goes to any folder typed in, and hands the chosen file back.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/gallery/gallery_folders.h"

namespace ronda {

class CanvasGroup;
class InputField;
class Text;
class Button;

class GalleryBrowser : public Component {
 public:
  static constexpr int kPageSize = 8;

  Ref<CanvasGroup> group;
  Ref<Text> title, folderText, pageText, notice;
  Ref<InputField> pathField;
  std::vector<Ref<Button>> entryButtons;  // kPageSize rows
  std::vector<Ref<Text>> entryTexts;

  std::string folder;
  std::vector<GalleryFolders::Entry> entries;
  int page = 0;

  bool shown() const { return shown_; }
  int pageCount() const;
  /// Lists a folder; a folder that cannot be read keeps the listing empty
  /// and says so.
  void Open(const std::string& path);
  void Up();
  void Go();  // the typed folder
  void Home(MediaKind kind);
  void NextPage();
  void PrevPage();
  void Choose(int row);
  void Cancel();

 protected:
  void Update() override;

 private:
  void Show(bool on);
  void Refresh();
  bool shown_ = false;
  int seenRequests_ = 0;
  int lastKind_ = -1;
};

}  // namespace ronda
