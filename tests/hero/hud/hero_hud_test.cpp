/*
 * Checks the HUD that travels with the ship: its shield gauge, its missile counts and, beside it,
 * the ghost trail of a dash. Frames advance the animations, and the results are read from texts,
 * gauge vertices and node masks. Two HUDs take part: hud() is the ship's own, while world.hud is
 * the one on the screen, and the shield option decides which of them shows the gauge.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/options.h"
#include "hero/hud/hero_hud.h"
#include "hero/hud/hud.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/ship_fixture.h"
#include "world/effects/trail_model.h"

namespace {

using hero::Hero;

std::string textOf(const osgText::Text* text)
{
    return text->getText().createUTF8EncodedString();
}

// The gauge spans x from -4 to 4, so a shield of p percent ends at -4 + 8p/100.
class ShipHud : public ShipTest {
protected:
    hero::Hud& hud() const { return *ship.getHud(); }
    // Where the gauge's two quads end, from its own vertices: settled, then sliding.
    float settledEnd() const { return (*hud().shieldGauge.gaugeVertices)[2].x(); }
    float slidingEnd() const { return (*hud().shieldGauge.gaugeVertices)[4].x(); }
};

// After a reset the shield is already 100 while the shown value climbs from 0. After 1 s it is 20,
// which ends at -4 + 1.6 = -2.4, and after 2.5 s it is 50, at 0. The sliding part reaches to the
// real shield, hence 4 throughout.
TEST_F(ShipHud, TheGaugeFillsFromEmptyAtTwentyAPointsSecondAfterAReset)
{
    EXPECT_EQ(hud().shieldGauge.shownShield, 0.0f);
    const struct {
        float at;
        const char* text;
        float settled;
    } steps[] = {{1.0f, "20%", -4.0f + 8.0f * 0.2f}, {2.5f, "50%", 0.0f}, {5.0f, "100%", 4.0f}, {6.0f, "100%", 4.0f}};
    float now = 0.0f;
    for (const auto& step : steps) {
        // The clock runs on from one row to the next. The small slack keeps a rounding error from
        // adding an extra frame.
        for (; now < step.at - 1e-4f; now += 0.0625f)
            frame(0.0625f);
        EXPECT_EQ(textOf(hud().shieldGauge.gaugeText), step.text) << step.at << " s";
        EXPECT_NEAR(settledEnd(), step.settled, 1e-4) << step.at << " s";
        EXPECT_NEAR(slidingEnd(), 4.0f, 1e-4) << "the rest slides in";
    }
}

// The first 6.25 s let the gauge fill, which takes 5 s. On a loss the settled part drops to 70 at
// once, while the sliding part and the text have come down by only 20 x 0.25 = 5 points, to 95.
TEST_F(ShipHud, ALostShieldSlidesDownAtTwentyAPointsSecond)
{
    for (int i = 0; i < 100; ++i)
        frame(0.0625f);
    ship.shield = 70;
    frame(0.25f);
    EXPECT_NEAR(settledEnd(), -4.0f + 8.0f * 0.7f, 1e-4);
    EXPECT_NEAR(slidingEnd(), -4.0f + 8.0f * 0.95f, 1e-4);
    EXPECT_EQ(textOf(hud().shieldGauge.gaugeText), "95%");
}

TEST_F(ShipHud, APlacedLockPopsTheCountAndAChangeOfStockOnlyRewritesIt)
{
    frame(0.1f);
    EXPECT_EQ(textOf(hud().countText.get()), "4");
    EXPECT_EQ(textOf(hud().capacityText.get()), "/8");
    for (int i = 0; i < 8; ++i)
        frame(0.1f);
    EXPECT_FLOAT_EQ(hud().countText->getCharacterHeight(), 2.0f) << "back at rest";

    // Locking, with the command held: the launcher leaves its counts alone.
    frame(0.0f, {CMD_MISSILE});
    ship.launcher->locksAvailable_ = 3;
    ship.launcher->capacity_ = 7;
    frame(0.0f, {CMD_MISSILE});
    EXPECT_EQ(textOf(hud().countText.get()), "3");
    EXPECT_EQ(textOf(hud().capacityText.get()), "/7");
    EXPECT_FLOAT_EQ(hud().countText->getCharacterHeight(), 6.0f);
    frame(0.2f, {CMD_MISSILE});
    EXPECT_GT(hud().countText->getCharacterHeight(), 2.0f);
    EXPECT_LT(hud().countText->getCharacterHeight(), 6.0f);
    frame(0.2f, {CMD_MISSILE});
    EXPECT_FLOAT_EQ(hud().countText->getCharacterHeight(), 2.0f);

    // The stock alone: a new text, no pop.
    ship.launcher->capacity_ = 6;
    frame(0.0f, {CMD_MISSILE});
    EXPECT_EQ(textOf(hud().capacityText.get()), "/6");
    EXPECT_FLOAT_EQ(hud().countText->getCharacterHeight(), 2.0f);
}

TEST_F(ShipHud, AShipWithoutALauncherShowsNoCount)
{
    MissileLauncher* launcher = ship.launcher;
    frame(0.1f);
    ship.launcher = nullptr;
    // Updates the HUD alone, so that no other part of the ship runs without a launcher.
    ship.getHud()->update(0.1f);
    EXPECT_EQ(textOf(hud().countText.get()), "4") << "the last count stays";
    // Gives the ship its launcher back before the fixture is torn down.
    ship.launcher = launcher;
}

TEST_F(ShipHud, TheShieldShowsOnTheShipOrOnTheScreenAsTheOptionsSay)
{
    Options options;
    // The sequence 1, 0, 1 switches the gauge in both directions. At each step exactly one of the
    // two gauges is visible.
    for (const uint8_t onScreen : {1, 0, 1}) {
        options.shield = onScreen;
        ship.reset();
        world.hud->reset();
        EXPECT_EQ(hud().gauge->getNodeMask(), onScreen ? 0u : 1u);
        EXPECT_EQ(world.hud->gauge->getNodeMask(), onScreen ? 1u : 0u);
    }
    // The options screen applies a change to both at once.
    options.shield = 0;
    hud().applyShieldOption();
    world.hud->applyShieldOption();
    EXPECT_EQ(hud().gauge->getNodeMask(), 1u);
    EXPECT_EQ(world.hud->gauge->getNodeMask(), 0u);
}

// Dying hides the missile row through its own mask but leaves the gauge's mask set. The gauge
// disappears only when the root above it is hidden, and a reset brings the row back.
TEST_F(ShipHud, DyingHidesTheMissileRowTheGaugeGoesWithTheShip)
{
    Options options;
    options.shield = 0;
    ship.reset();
    ship.hit(osg::Vec3f(), "thing", 100);
    EXPECT_EQ(hud().getNodeMask(), 0u) << "the missile row";
    EXPECT_EQ(hud().gauge->getNodeMask(), 1u);
    EXPECT_NE(ship.root->getNodeMask(), 0u);
    ship.setVisible(false);
    EXPECT_EQ(ship.root->getNodeMask(), 0u) << "the gauge hangs under the ship's root";
    ship.reset();
    EXPECT_EQ(hud().getNodeMask(), 1u);
}

// Hanging directly under the root, and nowhere else, keeps both parts from tilting with the bank,
// pitch and lean nodes.
TEST_F(ShipHud, BothPartsRideTheShipsRootNotItsTurns)
{
    ASSERT_EQ(hud().getNumParents(), 1u);
    EXPECT_EQ(hud().getParent(0), ship.root.get());
    ASSERT_EQ(hud().gauge->getNumParents(), 1u);
    EXPECT_EQ(hud().gauge->getParent(0), ship.root.get());
}

class DashGhosts : public ShipTest {
protected:
    TrailModel& trail() const { return *ship.trail; }
};

TEST_F(DashGhosts, ADashShowsTheGhostsOnTheShipAndTheyHideOnceTheCooldownHasPassed)
{
    EXPECT_EQ(trail().getNodeMask(), 0u) << "hidden after a reset";
    // The trail belongs to the scene, not to the ship; as a child of the ship its copies would
    // move along and could not lag behind.
    ASSERT_EQ(trail().getParent(0), world.sceneGroup.get());
    frame(0.01f, {CMD_DASH_RIGHT});
    ASSERT_EQ(ship.getState(), Hero::kDash);
    EXPECT_EQ(trail().getNodeMask(), 1u);
    // Even the oldest copy starts at the ship, 0.1 ahead in z, so no ghost is left over from an
    // earlier place.
    const osg::Vec3d start = trail().getCopies().back()->getPosition();
    EXPECT_NEAR(start.z(), ship.getPosition().z() - 0.1, 1e-6) << "snapped onto the ship";

    // The dash throws the ship sideways: the older copies stay behind it.
    for (int i = 0; i < 20; ++i)
        frame(0.01f);
    const osg::Vec3d newest = trail().getCopies()[1]->getPosition();
    const osg::Vec3d oldest = trail().getCopies().back()->getPosition();
    // A dash to the right moves toward plus x, so the further back a copy is, the smaller its x.
    EXPECT_LT(oldest.x(), newest.x());
    EXPECT_LT(newest.x(), ship.getPosition().x());

    while (ship.getState() == Hero::kDash)
        frame(0.01f);
    // Runs slightly past the cooldown, as the trail stays visible until then and not just until
    // the dash ends.
    for (float t = 0.0f; t <= ship.properties.dashCooldown + 0.02f; t += 0.01f)
        frame(0.01f);
    EXPECT_EQ(trail().getNodeMask(), 0u);
}

}  // namespace
