#pragma once
// The on-screen keyboard's keys: rows on a grid 12 units wide, what each key
// types, its object name ("Key_A", "Key_Space") and where a pad's highlight
// goes from it. Plain data: no objects and no input.
#include <string>
#include <string_view>
#include <vector>

namespace ronda {

struct KeyboardKey {
  enum class Kind { Character, Shift, Space, Backspace, Done };
  Kind kind = Kind::Character;
  char character = 0;      // lower case for letters; 0 for the other kinds
  int row = 0;             // 0 is the top row
  float x = 0;             // left edge, grid units from the row's start
  float width = 1;         // grid units
  std::string name;        // object name scripts tap
  std::string captionKey;  // localisation key of the caption; empty for characters
  float centre() const { return x + width * 0.5f; }
};

class KeyboardLayout {
 public:
  static constexpr float kWidth = 12;  // grid units of the widest row

  /// Digits, letters, the punctuation names and folders need (. - _ @ /),
  /// Shift, Space, Backspace and Done.
  KeyboardLayout();

  const std::vector<KeyboardKey>& keys() const { return keys_; }
  const KeyboardKey& key(int index) const { return keys_.at(size_t(index)); }
  int rows() const { return rows_; }
  /// The key of that object name, or -1.
  int Find(std::string_view name) const;
  /// What the key types: its character, a letter in upper case while `shift`
  /// is on, a space for Space; empty for Shift, Backspace and Done.
  std::string Typed(int index, bool shift) const;

  /// One step left (-1) or right (+1) along the row, wrapping round at its ends.
  int StepAcross(int index, int dx) const;
  /// One row up (+1) or down (-1), wrapping from the top row to the bottom one
  /// and back: the key of that row under `aimX` (a grid position, the column
  /// the highlight keeps while it goes up and down), or the nearest one.
  int StepRow(int index, int up, float aimX) const;

 private:
  void Row(const std::vector<KeyboardKey>& keys);
  std::vector<KeyboardKey> keys_;
  int rows_ = 0;
};

}  // namespace ronda
