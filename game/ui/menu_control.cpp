/*
 * Recolours the listed items plain, then tints the chosen one, so an earlier highlight among them
 * goes.
 */
#include "game/ui/menu_control.h"

#include "game/ui/itembar.h"

namespace ronda {

void MenuControl::SetItemColor(Itembar& item) {
  ResetItemColor();
  item.SetImageColor(kHighlight);
}

void MenuControl::ResetItemColor() {
  for (auto& i : menubarItemList)
    if (i) i->SetImageColor(kPlain);
}

}  // namespace ronda
