/*
 * Checks the stars the ship collects, both those a CollectiblePool hands out and those a level
 * file holds. A star goes from free to floating when spawned, to collected when the ship touches
 * it, to fading once its alpha falls below one half, and back to free. While collected or fading
 * it hangs under the ship's node, and otherwise under the scene or its level. The helpers read the
 * drawn state, the collision box, the score and the Hud separately, because each must change at
 * the right step. Contacts are made by touch, which moves the ship's box by hand and runs one
 * collision pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Material>
#include <osg/PolygonMode>

#include "app/bullet_conversions.h"
#include "app/material_finder.h"
#include "app/random.h"
#include "hero/hero.h"
#include "hero/hud/hud.h"
#include "hero/lockon/missile_launcher.h"
#include "hero/weapons/laser_bill_gun.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_matrix.h"
#include "world/level.h"
#include "world/level_fixture.h"
#include "world/score.h"
#include "world/stars/collectible.h"
#include "world/stars/collectible_pool.h"
#include "world/world_fixture.h"

namespace {

using hero::Hero;

// NaN is near no number, so a position check on a hidden node fails instead of passing by chance.
const osg::Vec3f kNowhere(NAN, NAN, NAN);

// Where the node lies in the world; NaN when it has no visible path.
osg::Vec3f worldPoint(const osg::Node* node)
{
    osg::Matrix matrix;
    if (!visibleWorldMatrix(node, matrix))
        return kNowhere;
    return osg::Vec3f(matrix.getTrans());
}

void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// Reads the position from the Bullet box and not from the scene graph, so a star drawn in one
// place and solid in another is noticed.
osg::Vec3f boxOrigin(const Collectible& star)
{
    const btVector3& at = star.getBoxes().front()->getWorldTransform().getOrigin();
    return osg::Vec3f(at.x(), at.y(), at.z());
}

// The material the renderer uses: the star's own, set over its model, wins over the one below.
const osg::Material* materialInEffect(const Collectible& star)
{
    // The sets are listed from the top of the graph down, because an overriding attribute higher
    // up beats the ones beneath it.
    const osg::StateSet* const sets[] = {star.getStateSet(), star.starTransform_->getStateSet()};
    for (const osg::StateSet* set : sets) {
        if (!set)
            continue;
        const osg::StateSet::RefAttributePair* pair = set->getAttributePair(osg::StateAttribute::MATERIAL);
        // Without OVERRIDE a material would give way to the model's own further down, so such a
        // one is passed over.
        if (pair && (pair->second & osg::StateAttribute::OVERRIDE))
            return static_cast<const osg::Material*>(pair->first.get());
    }
    // With neither set overriding there is no answer, and alpha() then returns NaN, which fails
    // every comparison.
    return nullptr;
}

float alpha(const Collectible& star)
{
    const osg::Material* material = materialInEffect(star);
    return material ? material->getDiffuse(osg::Material::FRONT).a() : NAN;
}

// FILL or LINE when both faces agree, else -1.
int polygonMode(const Collectible& star)
{
    const auto* mode = static_cast<const osg::PolygonMode*>(
        star.starTransform_->getStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE));
    // The modes are positive GL constants, so -1 cannot be mistaken for one of them.
    if (!mode || mode->getMode(osg::PolygonMode::FRONT) != mode->getMode(osg::PolygonMode::BACK))
        return -1;
    return mode->getMode(osg::PolygonMode::FRONT);
}

// The signed turn about -y that takes one attitude to the next.
double turnAboutMinusY(const osg::Quat& before, const osg::Quat& after)
{
    // Follows the x axis through both attitudes. The cross product along -y gives the sine of the
    // turn and the dot product its cosine. If x goes to z, the cross product is -y, and the result
    // is a positive quarter turn. The angle comes back between -pi and pi, so a single step must
    // turn by less than pi to be read correctly.
    const osg::Vec3d a = before * osg::Vec3d(1, 0, 0);
    const osg::Vec3d b = after * osg::Vec3d(1, 0, 0);
    return std::atan2((a ^ b) * osg::Vec3d(0, -1, 0), a * b);
}

void expectScale(const Collectible& star, double scale)
{
    const osg::Vec3d actual = star.starTransform_->getScale();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], scale, 1e-6) << axis;
}

std::string label(const Collectible& star, int genre)
{
    return star.labels_[genre]->getText().createUTF8EncodedString();
}

// A box of the ship's group that is not the ship.
class NotTheShip : public Collidable {
public:
    explicit NotTheShip(Collision* manager)
    {
        collision = manager;
        // The group and mask are those of the ship's own body, so the collision world pairs this
        // box with a star just as it would the ship. Only the object behind the box differs.
        box = addBox(&shape, Hero::kShipGroup, Hero::kBodyMask);
        box->activate(true);
    }
    // Takes the box out while the shape it uses still exists, since members are destroyed after
    // this body has run.
    ~NotTheShip() override { disableBoxes(); }

    btBoxShape shape{btVector3(1, 1, 1)};
    CollisionBox* box;
};

// The world of a game with its collision world and ship built over the run folder's data,
// the ship reset and riding the player holder at the origin.
class CollectibleTest : public testing::Test {
protected:
    CollectibleTest()
        : fixture(WorldFixture::Data::runFolder), world(*fixture.world), pool(*world.collectibles), ship(*world.hero)
    {
        // Loading goes in steps until one reports that it is done. What it writes to stderr is
        // captured to keep it out of the test output.
        testing::internal::CaptureStderr();
        while (!world.loadResourcesStep()) {
        }
        testing::internal::GetCapturedStderr();
        ship.reset();
        ship.attachTo(world.holder);
    }

    // The star a spawn took, null when it took none.
    Collectible* spawn(int genre, const osg::Vec3f& position, int value)
    {
        // The star is found by comparison: it is the one that was free before the call and is not
        // free after it. With a full pool no star changes and the result is null.
        std::vector<bool> wasFree;
        for (const auto& star : pool.collectibles_)
            wasFree.push_back(star->state_ == Collectible::kFree);
        pool.spawn(genre, position, value);
        for (std::size_t i = 0; i < wasFree.size(); ++i)
            if (wasFree[i] && pool.collectibles_[i]->state_ != Collectible::kFree)
                return pool.collectibles_[i].get();
        return nullptr;
    }

    // Looks through the pool's own stars only, so a star that belongs to a level is not counted.
    std::vector<Collectible*> inState(int state) const
    {
        std::vector<Collectible*> found;
        for (const auto& star : pool.collectibles_)
            if (star->state_ == state)
                found.push_back(star.get());
        return found;
    }

    osg::Vec3f shipPoint() const { return worldPoint(ship.mainNode.get()); }

    // The ship's body box where its node stands, and one collision pass.
    void touch()
    {
        // The box is placed from the node first, as these tests mostly move the holder without
        // running a world frame. Without this the pass would test the ship where its box stood
        // before.
        ship.bodyBox->updateTransform(ship.mainNode.get());
        world.collision->update(0.0f);
    }

    bool boxOn(const Collectible& star) const { return world.collision->contains(star.getBoxes().front()); }

    // Lists only the lines marked as used, so comparing the whole list also shows that no extra
    // line was written.
    std::vector<std::string> hudLines() const
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < world.hud->bonusLines.size(); ++i)
            if (world.hud->bonusUsed[i])
                lines.push_back(world.hud->bonusLines[i]->getText().createUTF8EncodedString());
        return lines;
    }

    // A fresh start for the next case of a table.
    void startOver()
    {
        // Freeing the stars also takes a collected one off the ship. Points, Hud lines and the
        // holder's place are cleared too, because the cases compare absolute values.
        pool.resetAll();
        ship.reset();
        world.score->reset();
        world.hud->reset();
        world.holder->setPosition(osg::Vec3d());
    }

    // Declared first because the references below point into its world.
    WorldFixture fixture;
    World& world;
    CollectiblePool& pool;
    Hero& ship;
};

using CollectibleSpawn = CollectibleTest;
using CollectibleOdds = CollectibleTest;
using CollectibleCollect = CollectibleTest;
using CollectibleLeftBehind = CollectibleTest;

TEST_F(CollectibleSpawn, APlaceOutsideTheCorridorIsHeldToItsBorder)
{
    // The corridor runs from -20 to 20 in x and from -12 to 12 in y, and z is left as asked. So
    // (35, -30) becomes (20, -12), while a place on the border or within it does not move.
    const struct {
        osg::Vec3f asked, placed;
    } cases[] = {
        {{35, -30, -400}, {20, -12, -400}},
        {{-35, 30, -400}, {-20, 12, -400}},
        {{20, -12, -10}, {20, -12, -10}},
        {{-7.5f, 3.25f, -2500}, {-7.5f, 3.25f, -2500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.x() << " " << c.asked.y() << " " << c.asked.z());
        pool.resetAll();
        Collectible* star = spawn(Collectible::kMissile, c.asked, 4);
        ASSERT_TRUE(star);
        EXPECT_EQ(star->state_, Collectible::kFloating);
        EXPECT_EQ(osg::Vec3f(star->getMatrix().getTrans()), c.placed);
        expectNear(worldPoint(star->starTransform_.get()), c.placed);
        // The box is on, where the star floats.
        EXPECT_TRUE(boxOn(*star));
        expectNear(boxOrigin(*star), c.placed);
        EXPECT_EQ(star->getNumParents(), 1u);
        EXPECT_EQ(star->getParent(0), world.sceneGroup.get());
        EXPECT_EQ(label(*star, Collectible::kMissile), "MISSILE +4");
        EXPECT_EQ(star->genre_, Collectible::kMissile);
        EXPECT_EQ(star->value_, 4);
    }
}

// The plus sign belongs to the label itself: a laser value of 0 leaves it without a number, and -3
// gives "+-3". A score star shows no amount at all.
TEST_F(CollectibleSpawn, EachGenreShowsItsOwnModelColourAndLabel)
{
    // Colour channels 0 red, 1 green, 2 blue: the strongest and the weakest tell the four apart.
    const struct {
        int genre, value;
        const char* label;
        int strongest, weakest;
    } cases[] = {
        {Collectible::kScore, 10000, "SCORE", 2, 1},  // purple
        {Collectible::kLaser, 0, "LASER +", 2, 0},    // blue
        {Collectible::kMissile, 4, "MISSILE +4", 1, 0},  // green
        {Collectible::kShield, 20, "SHIELD +20", 0, 2},  // yellow
        {Collectible::kLaser, -3, "LASER +-3", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        pool.resetAll();
        Collectible* star = spawn(c.genre, {0, 0, -300}, c.value);
        ASSERT_TRUE(star);
        EXPECT_EQ(label(*star, c.genre), c.label);
        ASSERT_EQ(star->starTransform_->getNumChildren(), 1u);
        EXPECT_EQ(star->starTransform_->getChild(0), star->models_[c.genre].get());
        // The billboards all stay on the star, and the node mask picks the one that shows. Exactly
        // the one of the spawned genre may be visible.
        for (int genre = 0; genre < Collectible::kGenreCount; ++genre)
            EXPECT_EQ(star->billboards_[genre]->getNodeMask() != 0, genre == c.genre) << genre;

        const osg::Material* material = materialInEffect(*star);
        ASSERT_TRUE(material);
        const osg::Vec4 colour = material->getDiffuse(osg::Material::FRONT);
        // Starts with red and moves on only for a strictly greater or smaller value, so on a tie
        // the lower channel is kept.
        int strongest = 0, weakest = 0;
        for (int channel = 1; channel < 3; ++channel) {
            if (colour[channel] > colour[strongest])
                strongest = channel;
            if (colour[channel] < colour[weakest])
                weakest = channel;
        }
        EXPECT_EQ(strongest, c.strongest) << colour.r() << " " << colour.g() << " " << colour.b();
        EXPECT_EQ(weakest, c.weakest) << colour.r() << " " << colour.g() << " " << colour.b();
        EXPECT_EQ(colour.a(), 1.0f);
    }
}

TEST_F(CollectibleSpawn, AGenreOutOfBoundsWarnsAndShowsTheScoreStar)
{
    // -1 and 4 lie just outside the valid 0 to 3, and 7 lies further out. The star keeps the genre
    // it was given; only its model, label and billboard fall back to those of the score star.
    for (int genre : {-1, 4, 7}) {
        SCOPED_TRACE(genre);
        pool.resetAll();
        testing::internal::CaptureStdout();
        Collectible* star = spawn(genre, {1, 2, -300}, 5);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(star);
        EXPECT_NE(out.find("warning : collectible  genre_ is out of the bounds\n"), std::string::npos) << out;
        EXPECT_EQ(star->genre_, genre);
        EXPECT_EQ(star->state_, Collectible::kFloating);
        ASSERT_EQ(star->starTransform_->getNumChildren(), 1u);
        EXPECT_EQ(star->starTransform_->getChild(0), star->models_[Collectible::kScore].get());
        EXPECT_EQ(star->shownBillboard_, star->billboards_[Collectible::kScore].get());
        EXPECT_NE(star->shownBillboard_->getNodeMask(), 0u);
        EXPECT_EQ(label(*star, Collectible::kScore), "SCORE");
    }
    // A genre in bounds says nothing.
    pool.resetAll();
    // A second capture, so that the warnings of the cases above cannot be found in it.
    testing::internal::CaptureStdout();
    spawn(Collectible::kShield, {0, 0, -300}, 20);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("warning"), std::string::npos);
}

TEST_F(CollectibleSpawn, WithAllFifteenFloatingASixteenthChangesNothing)
{
    // Each star gets a genre, value and place derived from its index, so that any later change to
    // it can be seen. The loop below relies on the pool filling its slots in order.
    for (int i = 0; i < CollectiblePool::kSize; ++i)
        ASSERT_TRUE(spawn(i % 4, osg::Vec3f(0, 0, -100.0f - 10.0f * i), i)) << i;
    EXPECT_EQ(inState(Collectible::kFloating).size(), 15u);

    // Goes to the pool directly, because nothing is expected to be taken. The place and value
    // match none of the fifteen, so an overwritten star would stand out.
    pool.spawn(Collectible::kShield, {5, 5, -900}, 20);
    for (int i = 0; i < CollectiblePool::kSize; ++i) {
        const Collectible& star = *pool.collectibles_[i];
        EXPECT_EQ(star.state_, Collectible::kFloating) << i;
        EXPECT_EQ(star.genre_, i % 4) << i;
        EXPECT_EQ(star.value_, i) << i;
        EXPECT_EQ(osg::Vec3f(star.getMatrix().getTrans()), osg::Vec3f(0, 0, -100.0f - 10.0f * i)) << i;
    }
    // One freed star takes the next drop.
    pool.collectibles_[6]->restore();
    // Slot 6 held genre 6 % 4 = 2 until it was restored. As the only free star, it must now carry
    // the shield.
    pool.spawn(Collectible::kShield, {5, 5, -900}, 20);
    EXPECT_EQ(osg::Vec3f(pool.collectibles_[6]->getMatrix().getTrans()), osg::Vec3f(5, 5, -900));
    EXPECT_EQ(pool.collectibles_[6]->genre_, Collectible::kShield);
}

TEST_F(CollectibleOdds, TheLowerTheShieldTheLikelierAShieldStar)
{
    // The odds change just above 25 and just above 50, and each limit is tested on both sides.
    const struct {
        int shield;
        double odds;
    } cases[] = {{0, 0.75}, {25, 0.75}, {26, 0.5}, {50, 0.5}, {51, 0.25}, {100, 0.25}};
    const std::map<int, int> values = {{Collectible::kScore, 10000},
                                       {Collectible::kLaser, 0},
                                       {Collectible::kMissile, 4},
                                       {Collectible::kShield, 20}};
    // With 3000 draws a share of one half has a standard deviation of about 0.009, so the
    // tolerance of 0.035 is nearly four of them. The fixed seed gives each run the same draws.
    constexpr int kDraws = 3000;
    seedRandom(20240601);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shield);
        ship.shield = c.shield;
        std::map<int, int> counts;
        for (int draw = 0; draw < kDraws; ++draw) {
            // Every draw starts with an empty pool. Otherwise it would be full after fifteen
            // draws, and later ones would take no star.
            pool.resetAll();
            pool.spawnRandom({30, 0, -700});
            const std::vector<Collectible*> taken = inState(Collectible::kFloating);
            ASSERT_EQ(taken.size(), 1u);
            const Collectible& star = *taken.front();
            ASSERT_EQ(values.count(star.genre_), 1u) << star.genre_;
            ASSERT_EQ(star.value_, values.at(star.genre_)) << star.genre_;
            // The asked x of 30 comes back as 20, so random drops are held to the corridor as
            // well.
            ASSERT_EQ(osg::Vec3f(star.getMatrix().getTrans()), osg::Vec3f(20, 0, -700));
            ++counts[star.genre_];
        }
        // At a shield of 26 this expects one half for the shield star and a sixth for each of the
        // others.
        EXPECT_NEAR(counts[Collectible::kShield] / double(kDraws), c.odds, 0.035);
        // The other three share the rest evenly.
        for (int genre : {Collectible::kScore, Collectible::kLaser, Collectible::kMissile})
            EXPECT_NEAR(counts[genre] / double(kDraws), (1.0 - c.odds) / 3.0, 0.035) << genre;
    }
}

// Follows one star through its whole life, with steps chosen to land on both sides of each change
// of state.
TEST_F(CollectibleCollect, FlownIntoItHangsUnderTheShipSpinsFadesToLinesAndIsFreed)
{
    const osg::Vec3f at = shipPoint();
    ASSERT_TRUE(at.valid());
    Collectible* star = spawn(Collectible::kMissile, at, 4);
    ASSERT_TRUE(star);
    star->update(0.1f);
    // Floating, it turns at 2.5 pi rad/s and its label shows.
    EXPECT_NEAR(turnAboutMinusY(osg::Quat(), star->starTransform_->getAttitude()), 0.25 * osg::PI, 1e-4);
    EXPECT_NE(star->shownBillboard_->getNodeMask(), 0u);

    // The star was spawned on the ship, so this one pass is enough to collect it.
    touch();
    EXPECT_EQ(star->state_, Collectible::kCollected);
    ASSERT_EQ(star->getNumParents(), 1u);
    EXPECT_EQ(star->getParent(0), ship.mainNode.get());
    expectScale(*star, 1.4);
    expectNear(worldPoint(star->starTransform_.get()), shipPoint());
    EXPECT_FALSE(boxOn(*star));
    // The launcher starts with a capacity of 8, and the star's value of 4 raises it to 12.
    EXPECT_EQ(ship.launcher->maxCapacity_, 12);
    EXPECT_EQ(hudLines(), std::vector<std::string>{"missile +4"});

    // Collected: the label goes, the star turns at 8 pi rad/s and loses 1 alpha a second.
    osg::Quat before = star->starTransform_->getAttitude();
    star->update(0.05f);
    EXPECT_EQ(star->shownBillboard_->getNodeMask(), 0u);
    EXPECT_NEAR(turnAboutMinusY(before, star->starTransform_->getAttitude()), 0.4 * osg::PI, 1e-4);
    // The y axis must not move, which shows that the whole turn is about it. The angle check alone
    // follows only the x axis.
    EXPECT_NEAR((star->starTransform_->getAttitude() * osg::Vec3d(0, 1, 0) - osg::Vec3d(0, 1, 0)).length(), 0.0, 1e-6);
    EXPECT_FLOAT_EQ(alpha(*star), 0.95f);
    // The alpha goes from 0.95 to 0.75 and then to exactly 0.5. The change to lines needs less
    // than one half, so the next 0.01 makes the difference.
    star->update(0.2f);
    star->update(0.25f);
    // At exactly one half it is still filled.
    EXPECT_FLOAT_EQ(alpha(*star), 0.5f);
    EXPECT_EQ(polygonMode(*star), osg::PolygonMode::FILL);
    EXPECT_EQ(star->state_, Collectible::kCollected);
    star->update(0.01f);
    EXPECT_NEAR(alpha(*star), 0.49f, 1e-5);
    EXPECT_EQ(polygonMode(*star), osg::PolygonMode::LINE);
    EXPECT_EQ(star->state_, Collectible::kFading);
    // Still riding the ship at its origin, at scale 1.4, while it fades.
    expectNear(worldPoint(star->starTransform_.get()), shipPoint());
    expectScale(*star, 1.4);

    before = star->starTransform_->getAttitude();
    star->update(0.1f);
    // While fading the star turns at 5 pi rad/s, slower than the 8 pi just after it was taken.
    EXPECT_NEAR(turnAboutMinusY(before, star->starTransform_->getAttitude()), 0.5 * osg::PI, 1e-4);
    EXPECT_NEAR(alpha(*star), 0.39f, 1e-5);
    EXPECT_NE(star->getNodeMask(), 0u);
    // The step is longer than the 0.39 of alpha left, so the alpha is held at 0. In the same
    // update the star is hidden and freed.
    star->update(0.5f);
    EXPECT_EQ(alpha(*star), 0.0f);
    EXPECT_EQ(star->getNodeMask(), 0u);
    EXPECT_EQ(star->state_, Collectible::kFree);
    // Paid once over the whole sequence.
    EXPECT_EQ(ship.launcher->maxCapacity_, 12);
    EXPECT_EQ(hudLines(), std::vector<std::string>{"missile +4"});
}

TEST_F(CollectibleCollect, EachGenrePaysItsBonus)
{
    // A laser star worth 0 still adds 7, from 10 to 17. A shield of 95 is held to 100, though the
    // line still names the full 20. With the shield already full, the star pays 1000 points
    // instead and says so.
    const struct {
        const char* title;
        int genre, value, shieldBefore;
        int points, shield, laserPower, missileCapacity;
        const char* line;
    } cases[] = {
        {"score", Collectible::kScore, 10000, 100, 10000, 100, 10, 8, "score +10000"},
        {"laser", Collectible::kLaser, 0, 100, 0, 100, 17, 8, "laser +7"},
        {"missile", Collectible::kMissile, 4, 100, 0, 100, 10, 12, "missile +4"},
        {"shield", Collectible::kShield, 20, 50, 0, 70, 10, 8, "shield +20"},
        {"shield at 95", Collectible::kShield, 20, 95, 0, 100, 10, 8, "shield +20"},
        {"shield when full", Collectible::kShield, 20, 100, 1000, 100, 10, 8, "score +1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        startOver();
        // The expected amounts rest on these starting values. Checking them also shows that the
        // ship's reset undid the upgrades of the case before.
        ASSERT_EQ(ship.laserGun->power_, 10);
        ASSERT_EQ(ship.launcher->maxCapacity_, 8);
        ship.shield = c.shieldBefore;
        Collectible* star = spawn(c.genre, shipPoint(), c.value);
        ASSERT_TRUE(star);
        touch();
        EXPECT_EQ(star->state_, Collectible::kCollected);
        EXPECT_EQ(world.score->points, c.points);
        EXPECT_EQ(ship.shield, c.shield);
        EXPECT_EQ(ship.laserGun->power_, c.laserPower);
        EXPECT_EQ(ship.launcher->maxCapacity_, c.missileCapacity);
        EXPECT_EQ(hudLines(), std::vector<std::string>{c.line});
        // A star is not a hit.
        EXPECT_EQ(ship.getState(), Hero::kNormal);
    }
}

TEST_F(CollectibleCollect, AShipThatTakesNoContactsLeavesTheStarFloatingUntilItDoesAgain)
{
    for (short state : {Hero::kHit, Hero::kOver, Hero::kDying, Hero::kFading}) {
        SCOPED_TRACE(state);
        startOver();
        Collectible* star = spawn(Collectible::kScore, shipPoint(), 10000);
        ASSERT_TRUE(star);
        // Set after startOver, whose ship reset would otherwise undo it.
        ship.setState(state);
        // Two passes, so that neither a first contact nor a lasting one takes the star.
        touch();
        touch();
        EXPECT_EQ(star->state_, Collectible::kFloating);
        EXPECT_TRUE(boxOn(*star));
        EXPECT_EQ(star->getParent(0), world.sceneGroup.get());
        expectScale(*star, 1.0);
        EXPECT_EQ(world.score->points, 0);
        EXPECT_TRUE(hudLines().empty());

        ship.setState(Hero::kNormal);
        // The ship has not moved, so the star is collected from an overlap that already existed.
        // It need not leave and come back.
        touch();
        EXPECT_EQ(star->state_, Collectible::kCollected);
        EXPECT_EQ(world.score->points, 10000);
        EXPECT_EQ(hudLines(), std::vector<std::string>{"score +10000"});
    }
}

// Either box may report the contact first, and one may report it twice. The star leaves its
// floating state with the first report, and that is what keeps the later ones from paying.
TEST_F(CollectibleCollect, TwoContactsInOneFramePayOnceWhicheverSideHearsFirst)
{
    const struct {
        const char* title;
        bool starFirst;
        bool starTwice;
    } cases[] = {
        {"the star's box first", true, false},
        {"the ship's box first", false, false},
        {"the star's box twice", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        startOver();
        Collectible* star = spawn(Collectible::kShield, shipPoint(), 20);
        ASSERT_TRUE(star);
        ship.shield = 40;
        CollisionBox* starBox = star->getBoxes().front();
        // Calls the handlers directly to fix their order, which a collision pass would choose by
        // itself.
        const auto starSide = [&] { starBox->collide(ship.bodyBox, nullptr); };
        const auto shipSide = [&] { ship.bodyBox->collide(starBox, nullptr); };
        if (c.starFirst) {
            starSide();
            shipSide();
        } else {
            shipSide();
            starSide();
        }
        if (c.starTwice)
            starSide();
        // And the pass of the same frame, with both boxes where they were.
        touch();
        EXPECT_EQ(star->state_, Collectible::kCollected);
        // A single payment takes the shield from 40 to 60. A second one would make it 80.
        EXPECT_EQ(ship.shield, 60);
        EXPECT_EQ(hudLines(), std::vector<std::string>{"shield +20"});
        EXPECT_EQ(ship.getState(), Hero::kNormal);
    }
}

TEST_F(CollectibleCollect, OnlyAFloatingStarIsTakenAndTheAnswerSaysSo)
{
    // The first slot is used because a spawn into an empty pool takes it. The check on the spawn
    // below confirms that this is the same star.
    Collectible& star = *pool.collectibles_[0];
    osg::Group* shipNode = ship.mainNode.get();
    EXPECT_FALSE(star.collect(shipNode)) << "never spawned";
    EXPECT_EQ(star.state_, Collectible::kFree);
    EXPECT_EQ(star.getNumParents(), 0u);

    ASSERT_EQ(spawn(Collectible::kScore, {0, 0, -300}, 10000), &star);
    // The answer is true in this one state. It tells the caller that the star was taken by this
    // very call.
    EXPECT_TRUE(star.collect(shipNode));
    EXPECT_EQ(star.state_, Collectible::kCollected);
    EXPECT_FALSE(star.collect(shipNode)) << "collected";
    EXPECT_EQ(star.state_, Collectible::kCollected);
    // Brings the alpha to 0.4, below one half, and so into the fading state.
    star.update(0.6f);
    ASSERT_EQ(star.state_, Collectible::kFading);
    EXPECT_FALSE(star.collect(shipNode)) << "fading";
    EXPECT_EQ(star.state_, Collectible::kFading);
    // Frees the star while it is still fading, so the refusal that follows is tested on a used
    // star and not only on one never spawned.
    pool.resetAll();
    EXPECT_FALSE(star.collect(shipNode)) << "freed";
    EXPECT_EQ(star.state_, Collectible::kFree);
    EXPECT_EQ(star.getNodeMask(), 0u);
    // Nothing of this paid: only a contact pays.
    EXPECT_EQ(world.score->points, 0);
    EXPECT_TRUE(hudLines().empty());
}

// The star lies 600 ahead of the ship, so the other box is the only one that can touch it. That
// box has the ship's group and mask, so a filter on groups alone would let it collect.
TEST_F(CollectibleCollect, OnlyTheShipTakesAStar)
{
    Collectible* star = spawn(Collectible::kScore, {0, 0, -600}, 10000);
    ASSERT_TRUE(star);
    NotTheShip other(world.collision);
    // This object has no node to take a place from, so its box is put on the star directly.
    other.box->setWorldTransform(toBtTransform(osg::Quat(), osg::Vec3f(0, 0, -600)));
    world.collision->update(0.0f);
    EXPECT_EQ(star->state_, Collectible::kFloating);
    EXPECT_TRUE(boxOn(*star));
    EXPECT_EQ(world.score->points, 0);
}

// Both stars show the same genre. Fading must therefore change a material of the star's own, and
// not one it shares with its model or with the other star.
TEST_F(CollectibleCollect, OneStarsFadeLeavesOtherStarsOfItsGenreAndTheModelOpaque)
{
    Collectible* taken = spawn(Collectible::kLaser, shipPoint(), 0);
    Collectible* other = spawn(Collectible::kLaser, {0, 0, -800}, 0);
    ASSERT_TRUE(taken && other);
    // Kept to compare pointers after the respawn below.
    const osg::Material* otherMaterial = materialInEffect(*other);
    touch();
    ASSERT_EQ(taken->state_, Collectible::kCollected);
    pool.updateAll(0.6f);
    EXPECT_NEAR(alpha(*taken), 0.4f, 1e-5);
    EXPECT_EQ(alpha(*other), 1.0f);
    EXPECT_EQ(polygonMode(*other), osg::PolygonMode::FILL);
    // Looks up the material inside the model itself, which must keep its full alpha while the
    // star's own copy fades.
    MaterialFinder finder;
    taken->models_[Collectible::kLaser]->accept(finder);
    ASSERT_TRUE(finder.getMaterial());
    EXPECT_EQ(finder.getMaterial()->getDiffuse(osg::Material::FRONT).a(), 1.0f);
    EXPECT_NE(materialInEffect(*taken), finder.getMaterial().get());

    // A star's copy of its genre's material is made once, not at every spawn.
    pool.resetAll();
    // After resetAll the spawns fill the slots in the same order, so the same two stars come back.
    // An unchanged pointer shows that no new copy was made.
    Collectible* again = spawn(Collectible::kLaser, {0, 0, -800}, 0);
    ASSERT_EQ(again, taken);
    EXPECT_EQ(materialInEffect(*again), materialInEffect(*taken));
    Collectible* secondAgain = spawn(Collectible::kLaser, {0, 0, -820}, 0);
    ASSERT_EQ(secondAgain, other);
    EXPECT_EQ(materialInEffect(*secondAgain), otherMaterial);
}

// The player flies towards -z. For a star at -400 the limit is -450: exactly there it is kept, and
// at -450.5 it is freed with its box turned off.
TEST_F(CollectibleLeftBehind, AFloatingStarMoreThanFiftyBehindThePlayerIsFreed)
{
    const struct {
        float playerZ;
        bool kept;
    } cases[] = {{-300, true}, {-449, true}, {-450, true}, {-450.5f, false}, {-1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playerZ);
        startOver();
        Collectible* star = spawn(Collectible::kScore, {0, 0, -400}, 10000);
        ASSERT_TRUE(star);
        world.holder->setPosition(osg::Vec3d(0, 0, c.playerZ));
        pool.updateAll(0.01f);
        EXPECT_EQ(star->state_, c.kept ? Collectible::kFloating : Collectible::kFree);
        EXPECT_EQ(star->getNodeMask() != 0, c.kept);
        EXPECT_EQ(boxOn(*star), c.kept);
        // Never collected on the way.
        EXPECT_EQ(world.score->points, 0);
    }
}

// A collected star moves with the ship and so can never fall behind it. The distance is measured
// from the point where the star was spawned.
TEST_F(CollectibleLeftBehind, ACollectedStarIsFreedMidFadeOnceThePlayerIsFiftyPastItsPoint)
{
    const osg::Vec3f at = shipPoint();
    Collectible* star = spawn(Collectible::kMissile, at, 4);
    ASSERT_TRUE(star);
    touch();
    ASSERT_EQ(star->state_, Collectible::kCollected);
    pool.updateAll(0.6f);
    ASSERT_EQ(star->state_, Collectible::kFading);

    // The moves are relative to this, as the star's point lies where the ship was, which need not
    // be the holder's origin.
    const osg::Vec3d holderStart = world.holder->getPosition();
    world.holder->setPosition(holderStart + osg::Vec3d(0, 0, -50));
    pool.updateAll(0.01f);
    EXPECT_EQ(star->state_, Collectible::kFading);
    EXPECT_NE(star->getNodeMask(), 0u);

    // At 50 past the point the star stayed, and at 51 it is freed. Its alpha is then still about
    // 0.38, so the distance ended the fade and not the time.
    world.holder->setPosition(holderStart + osg::Vec3d(0, 0, -51));
    pool.updateAll(0.01f);
    EXPECT_EQ(star->state_, Collectible::kFree);
    EXPECT_EQ(star->getNodeMask(), 0u);
    EXPECT_FALSE(boxOn(*star));
    EXPECT_GT(alpha(*star), 0.0f);  // freed before the fade ran out
}

// The respawn uses the same star, so alpha, line drawing, scale, turn and parent left over from
// the fade would all show on the new one.
TEST_F(CollectibleLeftBehind, ResetAllDuringAFadeHidesAtOnceAndTheNextSpawnStartsAfresh)
{
    Collectible* star = spawn(Collectible::kLaser, shipPoint(), 0);
    ASSERT_TRUE(star);
    touch();
    // Takes the alpha to 0.3, well into the fade, so that the star is drawn in lines when the
    // reset comes.
    pool.updateAll(0.7f);
    ASSERT_EQ(star->state_, Collectible::kFading);

    pool.resetAll();
    EXPECT_EQ(star->state_, Collectible::kFree);
    EXPECT_EQ(star->getNodeMask(), 0u);
    EXPECT_FALSE(boxOn(*star));

    // The ship stays where the star was taken: the respawned box must not meet it there.
    Collectible* next = spawn(Collectible::kShield, {10, 5, -300}, 20);
    ASSERT_EQ(next, star);
    EXPECT_EQ(alpha(*star), 1.0f);
    EXPECT_EQ(polygonMode(*star), osg::PolygonMode::FILL);
    expectScale(*star, 1.0);
    EXPECT_EQ(star->starTransform_->getPosition(), osg::Vec3d(0, 0, 0));
    EXPECT_EQ(star->starTransform_->getAttitude(), osg::Quat());
    ASSERT_EQ(star->getNumParents(), 1u);
    EXPECT_EQ(star->getParent(0), world.sceneGroup.get());
    // getChildIndex returns the number of children when the node is not among them, so this says
    // that the star has left the ship.
    EXPECT_EQ(ship.mainNode->getChildIndex(star), ship.mainNode->getNumChildren());
    expectNear(worldPoint(star->starTransform_.get()), {10, 5, -300});
    expectNear(boxOrigin(*star), {10, 5, -300});
    EXPECT_NE(star->billboards_[Collectible::kShield]->getNodeMask(), 0u);
    // An update hides the label of a collected star, so one is run to show that the new star
    // counts as floating.
    star->update(0.01f);
    EXPECT_NE(star->shownBillboard_->getNodeMask(), 0u);

    // Compared after the pass. A box left at the ship would pay the star's 20 here, unless the
    // shield were already full, and the state check covers that.
    const int shield = ship.shield;
    touch();
    EXPECT_EQ(star->state_, Collectible::kFloating);
    EXPECT_EQ(ship.shield, shield);
}

// The world's own flow over the run folder's levels.
class CollectibleWorld : public CollectibleTest {
protected:
    // Loads the levels on top of what the base fixture has prepared. The random numbers are seeded
    // last, so that draws made while loading do not affect the tests.
    CollectibleWorld()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        fixture.loadEverything();
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        seedRandom(11);
    }
};

// Three stars are in use when the start is called, one of them on the ship. Both ways of starting
// must therefore free floating stars as well as a collected one.
TEST_F(CollectibleWorld, AGameAndTheTitleFlightStartWithEveryStarFree)
{
    const struct {
        const char* title;
        void (*start)(World&);
    } cases[] = {{"game", [](World& w) { w.startGame(); }},
                 {"title flight", [](World& w) { w.startMenu(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The start of the case before may have left the ship and the holder elsewhere, so both
        // are put back first.
        ship.reset();
        ship.attachTo(world.holder);
        world.holder->setPosition(osg::Vec3d());
        Collectible* taken = spawn(Collectible::kScore, shipPoint(), 10000);
        ASSERT_TRUE(taken);
        touch();
        ASSERT_EQ(taken->state_, Collectible::kCollected);
        spawn(Collectible::kLaser, {0, 0, -300}, 0);
        spawn(Collectible::kShield, {0, 0, -400}, 20);
        ASSERT_EQ(inState(Collectible::kFree).size(), 12u);

        c.start(world);
        EXPECT_EQ(inState(Collectible::kFree).size(), 15u);
        for (const auto& star : pool.collectibles_) {
            EXPECT_EQ(star->getNodeMask(), 0u);
            EXPECT_FALSE(boxOn(*star));
        }
    }
}

TEST_F(CollectibleWorld, AFrameUpdatesTheStarsAfterItsContacts)
{
    world.startGame();
    Collectible* star = spawn(Collectible::kScore, shipPoint(), 10000);
    ASSERT_TRUE(star);
    // One full frame replaces touch here, because the order of its steps is what is tested. If the
    // stars were updated before the contacts, the label would still show and the alpha would be 1,
    // not 0.99.
    world.update(0.01f);
    // Taken in this frame's pass, and already a collected star's first step.
    EXPECT_EQ(star->state_, Collectible::kCollected);
    EXPECT_EQ(star->shownBillboard_->getNodeMask(), 0u);
    EXPECT_NEAR(alpha(*star), 0.99f, 1e-5);
    EXPECT_EQ(world.score->points, 10000);
}

// Puts a star into a level file and follows it through the level's own load, reset, update and
// deactivate, without the pool. A reset sets the star floating under the level, and each later
// reset must bring it back there even if it is riding the ship. The level hangs at its own z, so a
// place from the file and the same place in the world differ.
class CollectibleLevelFile : public CollectibleTest {
protected:
    // A level of a rail and one star record at `place`, loaded and hung in the scene at z.
    osg::ref_ptr<Level> loadLevel(const osg::Vec3f& place, float z)
    {
        LevelBytes bytes;
        // Two records, the rail and the star. Only the star ends up in getObjects, which is why
        // the tests expect a size of one.
        bytes.int32(2);
        bytes.rail(10, 1000);
        bytes.name("Collectible").name("").fixedPose(place, {1, 1, 1});
        bytes.trailer(0, 0, 0, 1);
        // Not under level/, which is the run folder's own.
        writeWholeFile(fixture.folder.path() / "stars_1.bin", bytes.str());

        osg::ref_ptr<Level> level = new Level(&world);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        // Loading takes several calls. The limit of 100 turns a load that does not finish into a
        // failed test instead of an endless loop.
        bool done = false;
        for (int call = 0; call < 100 && !done; ++call)
            done = level->load("stars_1.bin");
        testing::internal::GetCapturedStdout();
        // The loader names itself in its messages, so a search for that name tells its complaints
        // from other output.
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(done);
        EXPECT_EQ(errors.find("Level::load"), std::string::npos) << errors;
        world.sceneGroup->addChild(level);
        level->setPosition(osg::Vec3d(0, 0, z));
        return level;
    }

    // The level of loadLevel({4, -3, -100}, -1000) reset, then the holder carries the ship
    // onto its one star; null when the level holds no star alone.
    Collectible* flyThroughItsStar(Level& level)
    {
        auto* star = level.getObjects().size() == 1 ? dynamic_cast<Collectible*>(level.getObjects().front()) : nullptr;
        if (!star)
            return nullptr;
        // The reset comes before the flight, since a star read from a file stays free, with
        // nothing to touch, until its level is reset.
        level.reset();
        // The ship may stand off the holder's origin. Taking this offset away puts the ship, and
        // not the holder, on the star.
        const osg::Vec3f offset = shipPoint() - osg::Vec3f(world.holder->getPosition());
        world.holder->setPosition(osg::Vec3d(osg::Vec3f(4, -3, -1100) - offset));
        touch();
        return star;
    }
};

TEST_F(CollectibleLevelFile, AStarRecordFloatsInItsLevelsFrameAndHidesWithIt)
{
    osg::ref_ptr<Level> level = loadLevel({4, -3, -100}, -1000);
    ASSERT_EQ(level->getObjects().size(), 1u);
    auto* star = dynamic_cast<Collectible*>(level->getObjects().front());
    ASSERT_TRUE(star);
    EXPECT_EQ(star->getType(), "Collectible");
    // Reading the record does not start the star; the level's reset does.
    EXPECT_EQ(star->state_, Collectible::kFree);

    level->reset();
    EXPECT_EQ(star->state_, Collectible::kFloating);
    ASSERT_EQ(star->getNumParents(), 1u);
    EXPECT_EQ(star->getParent(0), level.get());
    EXPECT_EQ(osg::Vec3f(star->getMatrix().getTrans()), osg::Vec3f(4, -3, -100));
    // The level's -1000 and the record's -100 add up to -1100 in the world, while the star's own
    // matrix keeps -100.
    expectNear(worldPoint(star->starTransform_.get()), {4, -3, -1100});
    EXPECT_TRUE(boxOn(*star));
    expectNear(boxOrigin(*star), {4, -3, -1100});
    EXPECT_EQ(label(*star, Collectible::kScore), "SCORE");
    EXPECT_EQ(star->starTransform_->getChild(0), star->models_[Collectible::kScore].get());
    // The pool knows nothing of it.
    EXPECT_EQ(inState(Collectible::kFloating).size(), 0u);

    // The level's update keeps it floating while the player is short of 50 past its world point.
    world.holder->setPosition(osg::Vec3d(0, 0, -1049));
    // The player is at -1049, not yet at the star. If the star's local z of -100 were used by
    // mistake, it would seem 949 behind and be freed here.
    level->update(0.01f);
    EXPECT_EQ(star->state_, Collectible::kFloating);
    expectNear(boxOrigin(*star), {4, -3, -1100});

    // Hidden with its level, its box goes off.
    level->setNodeMask(0);
    // A node mask of 0 on the level breaks the visible path, so the point comes back as NaN.
    EXPECT_FALSE(worldPoint(star->starTransform_.get()).valid());
    // The box is turned off by the update and not by the mask itself, so one has to run while the
    // level is hidden.
    level->update(0.01f);
    EXPECT_FALSE(boxOn(*star));
    level->setNodeMask(1);

    level->reset();
    world.holder->setPosition(osg::Vec3d(0, 0, -1151));
    // The player is at -1151, which is 51 past the star and just over the limit.
    level->update(0.01f);
    EXPECT_EQ(star->state_, Collectible::kFree);
    EXPECT_EQ(star->getNodeMask(), 0u);
    EXPECT_FALSE(boxOn(*star));
}

TEST_F(CollectibleLevelFile, TheShipCollectsALevelStarAndTheNextLevelResetBringsItBack)
{
    osg::ref_ptr<Level> level = loadLevel({4, -3, -100}, -1000);
    Collectible* star = flyThroughItsStar(*level);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->state_, Collectible::kCollected);
    EXPECT_EQ(star->getParent(0), ship.mainNode.get());
    expectNear(worldPoint(star->starTransform_.get()), shipPoint());
    // A star read from a file carries no value of its own, so it pays 0 points and still writes
    // its line.
    EXPECT_EQ(hudLines(), std::vector<std::string>{"score +0"});

    // The star is still on the ship at this point. The reset must take it back to the level, to
    // its place from the file and to scale 1 from the 1.4 of a collected star.
    level->reset();
    EXPECT_EQ(star->state_, Collectible::kFloating);
    ASSERT_EQ(star->getNumParents(), 1u);
    EXPECT_EQ(star->getParent(0), level.get());
    expectNear(worldPoint(star->starTransform_.get()), {4, -3, -1100});
    expectScale(*star, 1.0);
}

// Hiding the level does not hide a star that hangs under the ship. Putting the level away must
// therefore fetch the star back, or it would stay in view with its level gone.
TEST_F(CollectibleLevelFile, AStarStillOnTheShipWhenItsLevelIsPutAwayGoesBackHiddenToItsLevel)
{
    osg::ref_ptr<Level> level = loadLevel({4, -3, -100}, -1000);
    Collectible* star = flyThroughItsStar(*level);
    ASSERT_TRUE(star);
    ASSERT_EQ(star->state_, Collectible::kCollected);
    ASSERT_EQ(star->getParent(0), ship.mainNode.get());

    // As "return to title" puts every level away while the star still fades on the ship.
    level->deactivate();
    level->setNodeMask(0);
    ASSERT_EQ(star->getNumParents(), 1u);
    EXPECT_EQ(star->getParent(0), level.get());
    EXPECT_EQ(star->state_, Collectible::kFree);
    EXPECT_EQ(star->getNodeMask(), 0u);
    EXPECT_FALSE(boxOn(*star));
    // Goes through the ship's children as well, so the move is confirmed from both ends of the
    // link.
    for (unsigned i = 0; i < ship.mainNode->getNumChildren(); ++i)
        EXPECT_NE(ship.mainNode->getChild(i), star);

    level->setNodeMask(1);
    // The star came back hidden, so this reset must also restore its own node mask. Showing the
    // level again is not enough.
    level->reset();
    EXPECT_EQ(star->state_, Collectible::kFloating);
    EXPECT_EQ(star->getNodeMask(), 1u);
    expectNear(worldPoint(star->starTransform_.get()), {4, -3, -1100});
}

}  // namespace
