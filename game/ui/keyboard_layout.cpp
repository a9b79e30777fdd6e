/*
 * Builds the fixed key table once and answers questions about it by index. The constructor lays
 * the keys out row by row, so keys of one row are neighbours in the list and StepAcross can find
 * the row's ends by walking outwards. StepRow instead compares grid positions, because rows hold
 * different numbers of keys.
 */
#include "game/ui/keyboard_layout.h"

#include <cctype>
#include <cmath>

#include "engine/core/assert.h"

namespace ronda {

namespace {

KeyboardKey Char(char c, const char* name) {
  KeyboardKey k;
  k.character = c;
  k.name = name;
  return k;
}

// Serves digits too: toupper leaves them alone, so 'q' gives "Key_Q" and '1' gives "Key_1". The
// cast is needed because toupper is undefined for negative values.
KeyboardKey Letter(char c) {
  std::string name = "Key_";
  name += char(std::toupper((unsigned char)c));
  KeyboardKey k;
  k.character = c;
  k.name = name;
  return k;
}

KeyboardKey Special(KeyboardKey::Kind kind, float width, const char* name, const char* caption) {
  KeyboardKey k;
  k.kind = kind;
  k.width = width;
  k.name = name;
  k.captionKey = caption;
  return k;
}

std::vector<KeyboardKey> Letters(const char* letters) {
  std::vector<KeyboardKey> out;
  for (const char* p = letters; *p; ++p) out.push_back(Letter(*p));
  return out;
}

}  // namespace

// Each row passed to Row fills the 12 units exactly: ten digits plus 2 for Backspace, or 2 for
// Shift, seven letters and 3 for Done.
KeyboardLayout::KeyboardLayout() {
  using K = KeyboardKey::Kind;
  std::vector<KeyboardKey> digits = Letters("1234567890");
  digits.push_back(Special(K::Backspace, 2, "Key_Backspace", "KEYBOARD_BACKSPACE"));
  Row(digits);
  std::vector<KeyboardKey> top = Letters("qwertyuiop");
  top.push_back(Char('@', "Key_At"));
  top.push_back(Char('/', "Key_Slash"));
  Row(top);
  std::vector<KeyboardKey> middle = Letters("asdfghjkl");
  middle.push_back(Char('.', "Key_Dot"));
  middle.push_back(Char('-', "Key_Minus"));
  middle.push_back(Char('_', "Key_Underscore"));
  Row(middle);
  std::vector<KeyboardKey> bottom = {Special(K::Shift, 2, "Key_Shift", "KEYBOARD_SHIFT")};
  for (KeyboardKey& k : Letters("zxcvbnm")) bottom.push_back(k);
  bottom.push_back(Special(K::Done, 3, "Key_Done", "KEYBOARD_DONE"));
  Row(bottom);
  // The space bar sits centred under the letters.
  KeyboardKey space = Special(K::Space, 6, "Key_Space", "KEYBOARD_SPACE");
  // (12 - 6) * 0.5 = 3, so the bar covers 3 to 9. It is added by hand because Row starts at 0.
  space.x = (kWidth - space.width) * 0.5f;
  space.row = rows_++;
  keys_.push_back(space);
}

void KeyboardLayout::Row(const std::vector<KeyboardKey>& keys) {
  float x = 0;
  for (KeyboardKey k : keys) {
    k.row = rows_;
    k.x = x;
    x += k.width;
    keys_.push_back(k);
  }
  RONDA_ASSERT(x <= kWidth, "a keyboard row is wider than the grid");
  ++rows_;
}

int KeyboardLayout::Find(std::string_view name) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].name == name) return int(i);
  return -1;
}

std::string KeyboardLayout::Typed(int index, bool shift) const {
  const KeyboardKey& k = key(index);
  if (k.kind == KeyboardKey::Kind::Space) return " ";
  if (k.kind != KeyboardKey::Kind::Character) return "";
  char c = shift ? char(std::toupper((unsigned char)k.character)) : k.character;
  return std::string(1, c);
}

int KeyboardLayout::StepAcross(int index, int dx) const {
  const int row = key(index).row;
  int first = index, last = index;
  while (first > 0 && keys_[size_t(first - 1)].row == row) --first;
  while (last + 1 < int(keys_.size()) && keys_[size_t(last + 1)].row == row) ++last;
  const int count = last - first + 1;
  const int step = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  // Adding `count` before the second modulo keeps a step left of the first key positive: in the
  // 11-key digit row, from 0 it gives (-1 + 11) % 11 = 10, Backspace.
  return first + ((index - first + step) % count + count) % count;
}

int KeyboardLayout::StepRow(int index, int up, float aimX) const {
  if (up == 0 || rows_ == 0) return index;
  // Row numbers grow downwards, so up subtracts. From row 0 of 5, up gives (-1 + 5) % 5 = 4, the
  // space bar.
  const int row = ((key(index).row - (up > 0 ? 1 : -1)) % rows_ + rows_) % rows_;
  int best = -1;
  float bestDistance = 0;
  for (size_t i = 0; i < keys_.size(); ++i) {
    const KeyboardKey& k = keys_[i];
    if (k.row != row) continue;
    // The right edge is excluded, so a position on the border of two keys belongs to the
    // right-hand one.
    if (aimX >= k.x && aimX < k.x + k.width) return int(i);
    float d = std::fabs(k.centre() - aimX);
    // Reached when no key covers aimX so far, as at 1.5 in the space row. On equal distances the
    // earlier key stays.
    if (best < 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  RONDA_ASSERT(best >= 0, "a keyboard row without keys");
  return best;
}

}  // namespace ronda
