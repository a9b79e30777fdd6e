/*
 * Dresses the officer through button presses and direct calls and reads the result from the
 * children of his equipment, gun and helmet transforms. Changes are given two frames before they
 * are checked. The database is created first because pieces and weapons are looked up there by id.
 */
#include "game/player/player_equipments.h"

#include <gtest/gtest.h>

#include "game/core/database_manager.h"
#include "game/vehicles/vehicle_events.h"
#include "game/vehicles/vehicle_visual_effects.h"
#include "tests/game/player/officer_fixture.h"

namespace ronda::officer_test {
namespace {

struct DressWorld : OfficerWorld {
  explicit DressWorld(bool uniformSet) {
    world.CreateGameObject("Database")->AddComponent<DatabaseManager>();
    // Set before the two frames below, so with the flag on the uniform is already worn when the
    // constructor returns.
    equip().usePolantasSet = uniformSet;
    Frames(2);
  }
  // Lists the names in child order, so comparing with an expected list also catches duplicates and
  // a changed order, not only missing pieces.
  std::vector<std::string> Worn() const {
    std::vector<std::string> out;
    for (Transform* t : equip().equipBase->children()) out.push_back(t->gameObject().name());
    return out;
  }
};

using Names = std::vector<std::string>;
const Names kUniform = {"EQ-POLANTAS-HAT(Clone)", "EQ-POLANTAS-BELT(Clone)",
                        "EQ-POLANTAS-VEST(Clone)"};

TEST(PlayerEquipments, UniformPressPutsTheSetOnThenTakesEveryPieceOff) {
  DressWorld d(false);
  EXPECT_TRUE(d.Worn().empty());
  d.in.Press("EquipPolantas");
  d.Frames(2);
  EXPECT_TRUE(d.equip().EquipPolantas());
  EXPECT_EQ(d.Worn(), kUniform);
  d.in.Press("EquipPolantas");
  d.Frames(2);
  EXPECT_FALSE(d.equip().EquipPolantas());
  EXPECT_TRUE(d.Worn().empty());

  // The uniform set comes back by itself.
  DressWorld always(true);
  EXPECT_EQ(always.Worn(), kUniform);
  // With the flag on, a toggle cannot leave him undressed: two frames later the same three pieces
  // are there, once each.
  always.equip().ToggleUniform();
  always.Frames(2);
  EXPECT_EQ(always.Worn(), kUniform);
  EXPECT_TRUE(always.equip().EquipPolantas());
}

TEST(PlayerEquipments, PistolGoesInAndOutOfTheHand) {
  DressWorld d(false);
  d.in.Press("EquipPistolHS9");
  d.Frames(2);
  EXPECT_TRUE(d.equip().EquipPistolHS9());
  EXPECT_EQ(d.equip().WeaponId(), "WP-PISTOL-HS9");
  ASSERT_EQ(d.equip().gunBase->childCount(), 1);
  EXPECT_EQ(d.equip().gunBase->GetChild(0)->gameObject().name(), "WP-PISTOL-HS9(Clone)");
  d.in.Press("EquipPistolHS9");
  d.Frames(2);
  EXPECT_FALSE(d.equip().EquipPistolHS9());
  EXPECT_EQ(d.equip().gunBase->childCount(), 0);

  // An id the database does not know does nothing.
  d.equip().SetEquipByID("EQ-NONE", true);
  d.equip().SetWeaponByID("WP-NONE", true);
  EXPECT_TRUE(d.Worn().empty());
  EXPECT_EQ(d.equip().gunBase->childCount(), 0);
}

// On a motorbike the helmet replaces the hat; belt and vest stay, once each.
TEST(PlayerEquipments, TheHelmetSwapsInForTheHatOnMotorbikesOnly) {
  DressWorld d(true);
  VehicleEvents* bike = nullptr;
  VehicleEvents* car = nullptr;
  {
    World::BuildScope scope(d.world);
    for (bool motorbike : {true, false}) {
      GameObject* v = d.world.CreateGameObject(motorbike ? "Bike" : "Car");
      auto* vfx = v->AddComponent<VehicleVisualEffects>();
      vfx->isMotorbike = motorbike;
      auto* events = v->AddComponent<VehicleEvents>();
      events->vehicleVisualEffects = vfx;
      (motorbike ? bike : car) = events;
    }
  }
  d.Frames(1);
  // Requires exactly one helmet object as well as a visible one, so a second ride that added
  // another copy would fail.
  auto helmetShown = [&] {
    return d.equip().helmBase->childCount() == 1 &&
           d.equip().helmBase->GetChild(0)->gameObject().activeSelf();
  };
  d.equip().EquipHelmet(car, true);
  d.Frames(2);
  EXPECT_EQ(d.Worn(), kUniform);
  EXPECT_EQ(d.equip().helmBase->childCount(), 0);

  // The second ride starts with a hidden helmet already under helmBase and with the hat in last
  // place, which the first ride did not have.
  for (int ride = 0; ride < 2; ++ride) {
    SCOPED_TRACE(ride);
    d.equip().EquipHelmet(bike, true);
    d.Frames(2);
    EXPECT_TRUE(helmetShown());
    EXPECT_EQ(d.Worn(), (Names{"EQ-POLANTAS-BELT(Clone)", "EQ-POLANTAS-VEST(Clone)"}));
    d.equip().EquipHelmet(bike, false);
    d.Frames(2);
    EXPECT_FALSE(helmetShown());
    EXPECT_EQ(d.equip().helmBase->childCount(), 1);  // kept, hidden
    // The hat is taken off for the ride and added again afterwards, so it now follows the belt and
    // vest instead of leading as in kUniform.
    EXPECT_EQ(d.Worn(), (Names{"EQ-POLANTAS-BELT(Clone)", "EQ-POLANTAS-VEST(Clone)",
                               "EQ-POLANTAS-HAT(Clone)"}));
  }
}

}  // namespace
}  // namespace ronda::officer_test
