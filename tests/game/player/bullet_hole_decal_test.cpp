/*
 * Tests the bullet-hole quad at two levels. FrameUV is called directly with known atlas cells,
 * then real effects are drawn from the CombatWorld pool to see what reuse does to them. The pool
 * tests depend on time run through the world, since fading and the return to the pool both come
 * from the effect itself.
 */
#include "game/player/bullet_hole_decal.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "tests/game/player/combat_fixture.h"

namespace ronda::officer_test {
namespace {

TEST(BulletHoleDecal, AFourByTwoAtlasMapsEachFrameToItsOwnCell) {
  struct Case {
    int n;
    Vector2 lowCorner;  // texture coordinates of corner (0, 0)
  };
  const Case cases[] = {{0, {0, 0}}, {3, {0.75f, 0}}, {4, {0, 0.5f}}, {7, {0.75f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Frame 7 in a 4 by 2 atlas sits in column 7 % 4 = 3 and row 7 / 4 = 1, so its low corner is
    // (3 * 0.25, 1 * 0.5) = (0.75, 0.5).
    Vector2 lo = BulletHoleDecal::FrameUV({0, 0}, c.n, {4, 2});
    Vector2 hi = BulletHoleDecal::FrameUV({1, 1}, c.n, {4, 2});
    EXPECT_FLOAT_EQ(lo.x, c.lowCorner.x);
    EXPECT_FLOAT_EQ(lo.y, c.lowCorner.y);
    EXPECT_FLOAT_EQ(hi.x, c.lowCorner.x + 0.25f);
    EXPECT_FLOAT_EQ(hi.y, c.lowCorner.y + 0.5f);
  }
}

BulletHoleDecal* DecalOf(GameObject* effect) {
  return effect->GetComponentInChildren<BulletHoleDecal>(true);
}

TEST(BulletHoleDecal, ReusedHolesPickEveryOneOfTheEightFrames) {
  CombatWorld cw(false);
  std::set<int> seen;
  std::set<std::pair<float, float>> corners;
  for (int i = 0; i < 80; ++i) {
    GameObject* fx = cw.pool->GetObjectFromPool(kBulletEffect, true);
    ASSERT_NE(fx, nullptr);
    BulletHoleDecal* d = DecalOf(fx);
    seen.insert(d->frame());
    const MeshVertex& v0 = d->GetComponent<MeshRenderer>()->mesh()->vertices[0];
    corners.insert({v0.uv.x, v0.uv.y});
    // The pool buffers three copies, so without this return the fourth draw would give null and
    // stop the test.
    cw.pool->ReturnObjectToPool(fx);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(corners.size(), 8u);  // the quad's own mesh really moved to each cell
}

TEST(BulletHoleDecal, FadesOverTheLastEightOfItsTenSecondsAndStartsAfreshOnReuse) {
  CombatWorld cw(false);
  GameObject* fx = cw.pool->GetObjectFromPool(kBulletEffect, true);
  BulletHoleDecal* d = DecalOf(fx);
  ASSERT_NE(d->material, nullptr);
  float full = d->orgAlpha;
  EXPECT_FLOAT_EQ(d->fadeout, 8.0f);
  auto alpha = [&] { return d->material->GetColor(Material::kTintColor).a; };
  // After 1 s, 9 s of life remain, more than the 8 s fade, so the alpha has not moved yet.
  cw.Run(1.0f);
  EXPECT_FLOAT_EQ(alpha(), full);
  cw.Run(5.0f);  // 4 s of life left: half faded
  EXPECT_NEAR(alpha(), full * 0.5f, full * 0.03f);
  cw.Run(4.1f);  // gone, just before the effect's smoke ends and it goes back
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  // By 11.1 s in total the effect has put itself back, with no call from the test.
  cw.Run(1.0f);
  EXPECT_FALSE(fx->activeSelf());
  // Another hole from the same pool starts at full strength.
  GameObject* again = cw.pool->GetObjectFromPool(kBulletEffect, true);
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(DecalOf(again)->material->GetColor(Material::kTintColor).a,
                  DecalOf(again)->orgAlpha);
  EXPECT_FLOAT_EQ(DecalOf(again)->life, 10.0f);
}

}  // namespace
}  // namespace ronda::officer_test
