// One table holds every key the game reads; no key may do two things.
#include "game/core/key_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/input/key_code.h"

namespace ronda {
namespace {

// Walks each binding table with a map from a key to the first action that uses it. A repeated key
// makes emplace fail and keeps the first action, so the message can name both. Each test has its
// own map, so a key shared between the two tables passes.
TEST(KeyBindings, NoKeyIsBoundTwiceInTheMenus) {
  std::map<KeyCode, std::string> seen;
  for (const Keys::Binding& b : Keys::kMenu) {
    EXPECT_NE(b.key, KeyCode::None);
    auto [it, added] = seen.emplace(b.key, b.action);
    EXPECT_TRUE(added) << KeyCodeName(b.key) << " is bound to both " << it->second << " and "
                       << b.action;
  }
}

TEST(KeyBindings, NoKeyIsBoundTwice) {
  std::map<KeyCode, std::string> seen;
  for (const Keys::Binding& b : Keys::kAll) {
    SCOPED_TRACE(b.action);
    EXPECT_NE(b.key, KeyCode::None);
    auto [it, added] = seen.emplace(b.key, b.action);
    EXPECT_TRUE(added) << KeyCodeName(b.key) << " is bound to both " << it->second << " and "
                       << b.action;
  }
}

}  // namespace
}  // namespace ronda
