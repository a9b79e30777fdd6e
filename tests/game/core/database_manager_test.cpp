// The item database: lookups by exact id and one instance across scenes.
#include "game/core/database_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/testkit/test_world.h"

namespace ronda {
namespace {

TEST(DatabaseManager, FindsItemsByExactId) {
  TestWorld tw;
  auto* db = tw.world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
  tw.world.CreateGameObject("Database 2")->AddComponent<DatabaseManager>();
  tw.Frames(1);
  EXPECT_EQ(DatabaseManager::Instance, db);
  EXPECT_EQ(tw.world.FindObjectsOfType<DatabaseManager>().size(), 1u);

  for (const char* id :
       {"EQ-POLANTAS-HAT", "EQ-POLANTAS-BELT", "EQ-POLANTAS-VEST", "EQ-POLANTAS-HELM"}) {
    const EquipObject* e = db->GetEquipByID(id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_EQ(e->type, ItemType::Equipment);
  }
  const WeaponObject* pistol = db->GetWeaponByID("WP-PISTOL-HS9");
  ASSERT_NE(pistol, nullptr);
  EXPECT_GT(pistol->fireRate, 0);
  EXPECT_EQ(db->GetWeaponByID("EQ-POLANTAS-HAT"), nullptr);  // each list answers for its own kind
  EXPECT_EQ(db->GetEquipByID("eq-polantas-hat"), nullptr);
  EXPECT_EQ(db->GetEquipByID(""), nullptr);
}

}  // namespace
}  // namespace ronda
