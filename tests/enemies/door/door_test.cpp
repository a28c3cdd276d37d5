/*
 * Builds doors from record bytes read through a level, sets them up, then drives them with
 * collision passes and timed updates. A hit turns the switch on, the door's next update sees that
 * and starts the leaves' slides, and further updates carry the leaves and their boxes to the open
 * places. The tests look at each stage of that chain, and at what the ship, the score, a reset and
 * the record formats make of it. Tests that shoot at or touch several doors in turn deactivate the
 * level between rounds, so that an earlier door's boxes are out of the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <btBulletCollisionCommon.h>
#include <osg/BlendFunc>
#include <osgDB/Registry>

#include "app/bullet_conversions.h"
#include "enemies/door/amado.h"
#include "enemies/door/suicchi.h"
#include "enemies/door/tobira.h"
#include "enemies/enemy_fixture.h"
#include "enemies/enemy_response.h"
#include "hero/hero.h"
#include "hero/lockon/missile_launcher.h"
#include "support/temp_folder.h"
#include "world/box_probe.h"
#include "world/collision/collision.h"
#include "world/collision/world_matrix.h"
#include "world/level_fixture.h"
#include "world/record_io.h"
#include "world/score.h"
#include "world/world.h"

namespace {

// The leaves' places in the door's frame and how far each slides open.
const osg::Vec3f kLeafPlaces[] = {
    {-19.3805f, 9.2215f, 0}, {19.3805f, 9.2215f, 0}, {19.3805f, -9.2215f, 0}, {-19.3805f, -9.2215f, 0}};
// Offsets from the shut place, matched by index with kLeafPlaces: leaf 0 goes from (-19.3805,
// 9.2215) to (-57.3805, 27.2215).
const osg::Vec3f kLeafSlides[] = {{-38, 18, 0}, {38, 18, 0}, {38, -18, 0}, {-38, -18, 0}};
// The switch stands at (-39, 0, 5) in the door's frame and its box sits 0.5 higher, so this is the
// box's centre and not the node's place.
const osg::Vec3f kSwitchBoxPlace(-39, 0.5f, 5);

const osg::Vec4 kRed(0.6f, 0, 0, 0.7f);
const osg::Vec4 kGreen(0.02f, 0.9f, 0.02f, 0.7f);

// The tolerance bounds the length of the difference, so errors on the three axes count together.
void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_LT((actual - expected).length(), tolerance) << "(" << actual.x() << ", " << actual.y() << ", "
                                                       << actual.z() << ")";
}

// Every box of the door, its own and its parts'.
std::vector<const CollisionBox*> doorBoxes(const Tobira* door)
{
    // The door has no box of its own, so a complete door gives five: one for each of four leaves
    // and one for the switch.
    std::vector<const CollisionBox*> boxes(door->getBoxes().begin(), door->getBoxes().end());
    for (const Amado* leaf : door->leaves)
        boxes.insert(boxes.end(), leaf->getBoxes().begin(), leaf->getBoxes().end());
    for (const Suicchi* lightSwitch : door->switches)
        boxes.insert(boxes.end(), lightSwitch->getBoxes().begin(), lightSwitch->getBoxes().end());
    return boxes;
}

// Gives 5 for a door that is set up and 0 for one not yet set up or deactivated; a number between
// means a part was left behind.
int boxesInWorld(const Tobira* door)
{
    int inWorld = 0;
    for (const CollisionBox* box : doorBoxes(door))
        inWorld += box->isInWorld() ? 1 : 0;
    return inWorld;
}

// Diffuse, ambient and emission, front and back, all of one colour.
void expectLight(const Suicchi* lightSwitch, const osg::Vec4& colour)
{
    const osg::Material* material = lightSwitch->lightMaterial.get();
    for (const auto face : {osg::Material::FRONT, osg::Material::BACK}) {
        EXPECT_EQ(material->getDiffuse(face), colour);
        EXPECT_EQ(material->getAmbient(face), colour);
        EXPECT_EQ(material->getEmission(face), colour);
    }
}

// The bytes of an enemy record with a fixed pose.
std::string doorRecord(const osg::Vec3f& position, const osg::Vec3f& scale = {1, 1, 1})
{
    // The type's name is not in these bytes because readObject is given it; a whole level file
    // needs the name put in front.
    return LevelBytes().int32(0).int32(0).int32(100).int32(1).fixedPose(position, scale).str();
}

// googletest makes a new object for each test, so every test starts with its own world, ship,
// level and score.
class DoorTest : public testing::Test {
protected:
    explicit DoorTest(WorldFixture::Data data = WorldFixture::Data::runFolder) : fixture(data) {}

    // A door the level reads from its record as from its file, then set up as the level's
    // set-up does it.
    Tobira* readDoor(const osg::Vec3f& position, const osg::Vec3f& scale = {1, 1, 1})
    {
        std::istringstream in(doorRecord(position, scale));
        fixture.level->readObject("Tobira", in);
        // The object just read is the last in the level's list; a null from the cast means another
        // type was built.
        auto* door = dynamic_cast<Tobira*>(fixture.level->getObjects().back());
        EXPECT_TRUE(door);
        // An ASSERT cannot be used in a function that returns a value, so the failed expectation
        // above lets execution go on and the null has to be guarded here.
        if (door)
            door->reset();
        return door;
    }

    // A ship's shot of this type and damage laid over the box, for one collision pass.
    void shoot(const CollisionBox* target, const std::string& type, int damage)
    {
        // Group 0x004 is one of the bits in the parts' mask 0x046, and the shot's own mask 0x008
        // is their group, so each side accepts the other.
        ShipSideBox shot(world()->collision, type, 0x004, damage);
        shot.enableBoxes();
        shot.box->setWorldTransform(toBtTransform(osg::Quat(), boxOrigin(target)));
        // A pass of zero length finds the overlap without moving time on.
        world()->collision->update(0.0f);
        // The shot is taken out at once, so that a later pass in the same test cannot count it
        // again.
        shot.disableBoxes();
    }

    // The ship's boxes where the ship stands, then one collision pass.
    void touchShip()
    {
        // No ship update runs here, so the boxes are brought to the ship's node by hand before the
        // pass.
        hero::Hero& ship = *world()->hero;
        for (CollisionBox* box : {ship.bodyBox, ship.wallBox, ship.lockBox})
            box->updateTransform(ship.mainNode.get());
        world()->collision->update(0.0f);
    }

    // Taken from the world matrix because the ship hangs on the holder, whose movement the ship's
    // own position does not contain.
    osg::Vec3f shipPosition()
    {
        osg::Matrix matrix;
        EXPECT_TRUE(visibleWorldMatrix(world()->hero->mainNode.get(), matrix));
        return osg::Vec3f(matrix.getTrans());
    }

    static void run(Tobira* door, float seconds, float dt = 0.01f)
    {
        // The step count is rounded up front: a float quotient can fall just below a whole number,
        // and truncating it would drop a step. It also avoids the drift of adding dt again and
        // again.
        const long steps = std::lround(seconds / dt);
        for (long step = 0; step < steps; ++step)
            door->update(dt);
    }

    World* world() const { return fixture.world.world; }
    const Score& score() const { return *world()->score; }

    EnemyFixture fixture;
};

TEST_F(DoorTest, TheFactoryBuildsAFrameWithFourLeavesAndASwitchInPlaceWithTheirBoxes)
{
    const osg::Vec3f at(10, -5, -300);
    Tobira* door = readDoor(at);
    EXPECT_EQ(door->getType(), "Tobira");
    // Type is asked for through the Collidable base as well, since code holding only that base
    // must get the same answer.
    EXPECT_EQ(static_cast<const Collidable*>(door)->getType(), "Tobira");
    EXPECT_EQ(door->getBodyNode(), door);
    EXPECT_TRUE(door->getBoxes().empty());
    EXPECT_EQ(door->damage, 0);
    EXPECT_EQ(door->getState(), Tobira::kClosed);
    EXPECT_FALSE(door->isLockable());
    EXPECT_FALSE(door->isTargetable());
    // The door's matrix can carry a scale, which would stretch the normals too; normalizing keeps
    // the lighting right.
    EXPECT_EQ(door->getStateSet()->getMode(GL_NORMALIZE), osg::StateAttribute::ON);
    EXPECT_TRUE(door->getMaterial()) << "the frame's model";

    // What each part must look like, with its place in the door's frame. Only the switch can be
    // locked on; the leaves have no hit points but hurt on contact.
    struct Part {
        const char* type;
        Enemy* enemy;
        osg::Vec3f place, halfExtents, offset;
        int damage, hitPoints;
        bool lockable;
    };
    std::vector<Part> parts;
    // The loop below indexes four leaves, so a wrong count has to stop the test here.
    ASSERT_EQ(door->leaves.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        parts.push_back({"Amado", door->leaves[i], kLeafPlaces[i], {19, 9, 2}, {0, 0, 0}, 10, 0, false});
    ASSERT_EQ(door->switches.size(), 1u);
    parts.push_back({"Suicchi", door->switches[0], {-39, 0, 5}, {3, 5, 2}, {0, 0.5f, 0}, 0, 1, true});

    for (const Part& part : parts) {
        // The pointer difference is the part's index, giving Amado0 to Amado3 and Suicchi4. It
        // works only because the loop binds by reference; a copy would not lie in the vector.
        SCOPED_TRACE(part.type + std::to_string(&part - parts.data()));
        Enemy* enemy = part.enemy;
        EXPECT_EQ(enemy->getType(), part.type);
        EXPECT_EQ(static_cast<const Collidable*>(enemy)->getType(), part.type);
        EXPECT_EQ(enemy->getBodyNode(), enemy);
        ASSERT_EQ(enemy->getNumParents(), 1u);
        EXPECT_EQ(enemy->getParent(0), door);
        EXPECT_EQ(osg::Vec3f(enemy->getMatrix().getTrans()), part.place);
        EXPECT_EQ(enemy->damage, part.damage);
        EXPECT_EQ(enemy->hitPoints, part.hitPoints);
        EXPECT_EQ(enemy->isLockable(), part.lockable);
        EXPECT_TRUE(enemy->getMaterial()) << "the model is loaded";

        ASSERT_EQ(enemy->getBoxes().size(), 1u);
        const CollisionBox* box = enemy->getBoxes().front();
        EXPECT_EQ(box->group, 0x008);
        // The bits are 0x040, 0x004 and 0x002: the groups whose boxes may meet a part.
        EXPECT_EQ(box->mask, 0x046);
        EXPECT_TRUE(dynamic_cast<EnemyResponse*>(box->response));
        EXPECT_EQ(box->offset, part.offset);
        EXPECT_EQ(halfExtents(box), part.halfExtents);
        EXPECT_TRUE(box->isInWorld());
        // The door's position, the part's place and the box's offset add up: leaf 0's box is
        // expected at (-9.3805, 4.2215, -300).
        expectNear(boxOrigin(box), at + part.place + part.offset);
    }
    for (const Amado* leaf : door->leaves) {
        // The slide moves this child node, so the leaf's own matrix keeps the shut place for good.
        EXPECT_EQ(leaf->positionNode->getParent(0), leaf);
        EXPECT_EQ(leaf->positionNode->getPosition(), osg::Vec3d());
        EXPECT_FALSE(leaf->slideTween.active);
    }
    Suicchi* lightSwitch = door->switches[0];
    EXPECT_FALSE(lightSwitch->on);
    // One hit of 35 more than covers the single hit point, hence one lock; it drops to 0 once the
    // switch is on.
    EXPECT_EQ(lightSwitch->locksNeeded(35), 1);
    expectLight(lightSwitch, kRed);
}

TEST_F(DoorTest, BeforeItsFirstSetUpTheLightIsItsOwnRedAndNoLeafSlides)
{
    // Built directly because readDoor ends in reset(), which recolours the light to kRed and puts
    // the boxes into the collision world.
    osg::ref_ptr<Tobira> door = new Tobira(fixture.level.get(), osg::Matrixd::identity());
    EXPECT_EQ(door->switches[0]->lightMaterial->getDiffuse(osg::Material::BACK), osg::Vec4(0.8f, 0.04f, 0.09f, 0.7f));
    for (const Amado* leaf : door->leaves)
        EXPECT_FALSE(leaf->slideTween.active);
    EXPECT_EQ(boxesInWorld(door.get()), 0);
}

TEST_F(DoorTest, AScaledDoorScalesItsBoxesAndTheirPlaces)
{
    const osg::Vec3f at(0, 0, -300);
    Tobira* door = readDoor(at, {0.5f, 0.5f, 0.5f});
    const CollisionBox* leaf = door->leaves[0]->getBoxes().front();
    expectNear(halfExtents(leaf), osg::Vec3f(9.5f, 4.5f, 1.0f));
    expectNear(boxOrigin(leaf), at + kLeafPlaces[0] * 0.5f);
    const CollisionBox* lightSwitch = door->switches[0]->getBoxes().front();
    expectNear(halfExtents(lightSwitch), osg::Vec3f(1.5f, 2.5f, 1.0f));
    // The box's offset shrinks along with the switch's place: (-39, 0.5, 5) halves to (-19.5,
    // 0.25, 2.5), so the centre is at (-19.5, 0.25, -297.5).
    expectNear(boxOrigin(lightSwitch), at + kSwitchBoxPlace * 0.5f);
}

TEST_F(DoorTest, TheSwitchLightIsDrawnBlendedAfterTheOpaqueScene)
{
    Tobira* door = readDoor({0, 0, -300});
    Suicchi* lightSwitch = door->switches[0];
    // Climbs from the material to its state set, to the group and to the switch. A single parent
    // at each step shows that recolouring this material touches nothing but this switch's light.
    ASSERT_EQ(lightSwitch->lightMaterial->getNumParents(), 1u);
    const osg::StateSet* light = lightSwitch->lightMaterial->getParent(0);
    // The light's own group, a child of the switch, holding the light's model.
    ASSERT_EQ(light->getNumParents(), 1u);
    const osg::Node* group = light->getParent(0);
    ASSERT_EQ(group->getNumParents(), 1u);
    EXPECT_EQ(group->getParent(0), lightSwitch);
    EXPECT_EQ(group->asGroup()->getNumChildren(), 2u) << "filled and outlined";

    const osg::StateSet::RefAttributePair* material = light->getAttributePair(osg::StateAttribute::MATERIAL);
    ASSERT_TRUE(material);
    // Without OVERRIDE a material set deeper down, inside the model, would win over this one.
    EXPECT_TRUE(material->second & osg::StateAttribute::OVERRIDE) << "it colours the whole light";
    // The mode value can hold other flags beside ON, so only that bit is compared.
    EXPECT_EQ(light->getMode(GL_BLEND) & osg::StateAttribute::ON, osg::StateAttribute::ON);
    const auto* blend = dynamic_cast<const osg::BlendFunc*>(light->getAttribute(osg::StateAttribute::BLENDFUNC));
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->getSource(), static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(blend->getDestination(), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    // The transparent bin comes after the opaque one and sorts by depth; with an alpha of 0.7 the
    // light would otherwise blend with whatever happened to be drawn first.
    EXPECT_EQ(light->getRenderingHint(), osg::StateSet::TRANSPARENT_BIN);
    EXPECT_EQ(light->getBinName(), "DepthSortedBin");
    EXPECT_EQ(light->getRenderBinMode(), osg::StateSet::USE_RENDERBIN_DETAILS);
}

TEST_F(DoorTest, ALaserHitOfAnyDamageTurnsTheSwitchGreenWithoutScoring)
{
    // Damage 0 shows that the hit itself turns the switch on, not the loss of its one hit point.
    for (const int damage : {15, 0}) {
        SCOPED_TRACE(damage);
        Tobira* door = readDoor({0, 0, -300});
        Suicchi* lightSwitch = door->switches[0];
        const CollisionBox* box = lightSwitch->getBoxes().front();
        shoot(box, "laser", damage);
        EXPECT_TRUE(lightSwitch->on);
        EXPECT_EQ(lightSwitch->hitPoints, 0);
        EXPECT_FALSE(lightSwitch->isLockable());
        EXPECT_EQ(lightSwitch->locksNeeded(35), 0);
        expectLight(lightSwitch, kGreen);
        // It stays where it is, in play.
        EXPECT_TRUE(box->isInWorld());
        EXPECT_EQ(lightSwitch->getNodeMask(), ~0u);
        EXPECT_EQ(lightSwitch->getState(), kEnemyWaiting);
        // A second hit finds the switch already on with no hit points left; it must neither toggle
        // it back nor score.
        shoot(box, "laser", damage);
        EXPECT_TRUE(lightSwitch->on);
        expectLight(lightSwitch, kGreen);
        EXPECT_EQ(score().points, 0);
        EXPECT_EQ(score().hits, 0);
        EXPECT_EQ(score().kills, 0);
        EXPECT_EQ(door->getState(), Tobira::kClosed) << "it opens at its next update";
        // The next round's door stands in the same place, so this one's boxes must be gone before
        // it is shot at.
        fixture.level->deactivate();
    }
}

TEST_F(DoorTest, ALaserHitOnALeafChangesNothing)
{
    Tobira* door = readDoor({0, 0, -300});
    Amado* leaf = door->leaves[2];
    shoot(leaf->getBoxes().front(), "laser", 15);
    // A leaf has 0 hit points from the start, so the checks here make sure that a hit does not
    // count it as destroyed and remove it.
    EXPECT_EQ(leaf->hitPoints, 0);
    EXPECT_TRUE(leaf->getBoxes().front()->isInWorld());
    EXPECT_EQ(leaf->getNodeMask(), ~0u);
    EXPECT_FALSE(door->switches[0]->on);
    // Opening happens in the door's update, so it gets half a second in which it could wrongly
    // start.
    run(door, 0.5f);
    EXPECT_EQ(door->getState(), Tobira::kClosed);
    EXPECT_FALSE(leaf->slideTween.active);
    EXPECT_EQ(leaf->positionNode->getPosition(), osg::Vec3d());
    EXPECT_EQ(score().hits, 0);
    EXPECT_EQ(score().points, 0);
}

TEST_F(DoorTest, AMissileLockedOnTheSwitchTurnsItOn)
{
    // The switch is at (-39, 0, 5) in the door's frame, so this puts it at the ship's x and y, 145
    // units down negative z.
    Tobira* door = readDoor(shipPosition() + osg::Vec3f(39, 0, -150));
    Suicchi* lightSwitch = door->switches[0];
    Input& input = fixture.world.input;
    hero::Hero& ship = *world()->hero;
    input.commands.fill(0.0f);
    // The command is held while the lock is taken and dropped afterwards; the missile flies during
    // the updates that follow.
    input.commands[CMD_MISSILE] = 1.0f;
    ship.update(0.01f);
    ASSERT_TRUE(ship.launcher->lock(lightSwitch, 1));
    EXPECT_FALSE(lightSwitch->isLockable()) << "one lock covers its one hit point";
    // The result is left unread on purpose: what counts is that the entry still holds one lock.
    ship.launcher->lock(lightSwitch, 1);
    EXPECT_EQ(ship.launcher->entries_[0].count_, 1);
    input.commands.fill(0.0f);
    // Three seconds at most. The ship and the collision world advance by the same step, so the
    // missile is tested along its way.
    for (int frame = 0; frame < 300 && !lightSwitch->on; ++frame) {
        ship.update(0.01f);
        world()->collision->update(0.01f);
    }
    EXPECT_TRUE(lightSwitch->on);
    expectLight(lightSwitch, kGreen);
    EXPECT_EQ(lightSwitch->pendingDamage, 0) << "the missile took back what it promised";
    // The lock chain's time runs out with no kill in it.
    for (int frame = 0; frame < 300; ++frame)
        ship.update(0.01f);
    EXPECT_EQ(score().points, 0);
    EXPECT_EQ(score().kills, 0);
}

TEST_F(DoorTest, OnceTheSwitchIsOnTheLeavesSlideApartSmoothlyInOneSecondOverTheSpeedFactor)
{
    struct Case {
        float difficulty, seconds;
    };
    // A speedFactor of 2.5 must give half a second, so the duration is not simply one second
    // divided by the value set here, which would be 0.4.
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.5f, 0.5f}}) {
        SCOPED_TRACE(c.difficulty);
        fixture.setDifficulty(c.difficulty);
        const osg::Vec3f at(0, 0, -300);
        Tobira* door = readDoor(at);
        door->switches[0]->hit(0, 15);
        // An update of zero length is enough to see the switch and start the slides, leaving them
        // at their beginning.
        door->update(0.0f);
        EXPECT_EQ(door->getState(), Tobira::kOpen);
        for (const Amado* leaf : door->leaves) {
            EXPECT_TRUE(leaf->slideTween.active);
            EXPECT_FLOAT_EQ(leaf->slideTween.duration, c.seconds);
        }
        Amado* first = door->leaves[0];
        // A quarter of the way in time the smooth curve has covered 5/32 of the way.
        run(door, c.seconds / 4, 0.005f);
        // With 3t² - 2t³ at t = 1/4 the share is 3/16 - 1/32 = 5/32, which puts leaf 0 at
        // (-5.9375, 2.8125). The 0.005 step matters: a quarter of half a second is 25 whole steps,
        // where 0.01 would give 12.5.
        expectNear(osg::Vec3f(first->positionNode->getPosition()), kLeafSlides[0] * (5.0f / 32.0f));
        run(door, c.seconds / 4, 0.005f);
        expectNear(osg::Vec3f(first->positionNode->getPosition()), kLeafSlides[0] * 0.5f);
        // Stops 0.02 s short; the next run passes the end by about as much, so the exact
        // comparison after it shows that the slide halts on its target and does not overshoot.
        run(door, c.seconds / 2 - 0.02f, 0.005f);
        EXPECT_NE(osg::Vec3f(first->positionNode->getPosition()), kLeafSlides[0]) << "not there yet";
        run(door, 0.04f, 0.005f);
        for (std::size_t i = 0; i < 4; ++i) {
            const Amado* leaf = door->leaves[i];
            EXPECT_EQ(osg::Vec3f(leaf->positionNode->getPosition()), kLeafSlides[i]) << i;
            expectNear(boxOrigin(leaf->getBoxes().front()), at + kLeafPlaces[i] + kLeafSlides[i]);
        }
        // Open it stays; the slide is not started again.
        run(door, 1.0f);
        EXPECT_EQ(door->getState(), Tobira::kOpen);
        EXPECT_EQ(osg::Vec3f(first->positionNode->getPosition()), osg::Vec3f(-38, 18, 0));
    }
}

TEST_F(DoorTest, FrameByFrameASlidingLeafIsMetWhereItSlidesAndNoLongerWhereItWasShut)
{
    Tobira* door = readDoor({0, 0, -300});
    const Amado* leaf = door->leaves[0];
    const CollisionBox* box = leaf->getBoxes().front();
    BoxProbe probe(world()->collision);
    const osg::Vec3f shut = libraryWorldPoint(leaf->positionNode.get());
    // Proves that the probe can find the box at the shut place, without which the last check of
    // the test would mean nothing.
    ASSERT_TRUE(probe.touches(box, shut));
    door->switches[0]->hit(0, 15);
    // 70 frames are about 1.17 s, so the one-second slide ends inside the loop and the last frames
    // test the leaf at rest.
    for (int frame = 0; frame < 70; ++frame) {
        SCOPED_TRACE(frame);
        door->update(1.0f / 60.0f);
        const osg::Vec3f now = libraryWorldPoint(leaf->positionNode.get());
        // No collision update runs in this loop, so the door's own update must move the box along
        // with the node.
        expectNear(boxOrigin(box), now);
        EXPECT_TRUE(probe.touches(box, now));
    }
    expectNear(libraryWorldPoint(leaf->positionNode.get()), shut + kLeafSlides[0]);
    // The slide of 38 by 18 is the box's full width and height, so the shut centre now lies 19
    // units outside in x and 9 in y.
    EXPECT_FALSE(probe.touches(box, shut));
}

TEST_F(DoorTest, TheShipTouchingALeafTakesTenAndTouchingTheSwitchNothing)
{
    struct Case {
        const char* part;
        osg::Vec3f partPlace;
        int shield;
    };
    // The shield starts at 100: a leaf's damage of 10 leaves 90, while the switch's damage of 0
    // still counts as a contact.
    const Case cases[] = {{"leaf", kLeafPlaces[0], 90}, {"switch", kSwitchBoxPlace, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        hero::Hero& ship = *world()->hero;
        ship.reset();
        // Subtracting the part's place from the ship's position brings that part's box onto the
        // ship.
        Tobira* door = readDoor(shipPosition() - c.partPlace);
        if (c.partPlace == kSwitchBoxPlace)
            for (Amado* leaf : door->leaves)
                leaf->disableBoxes();  // the leaf beside the switch would reach the ship too
        touchShip();
        EXPECT_EQ(ship.getState(), hero::Hero::kHit) << "a contact";
        EXPECT_EQ(ship.shield, c.shield);
        EXPECT_FALSE(door->switches[0]->on);
        fixture.level->deactivate();
    }
}

TEST_F(DoorTest, TheLevelsSetUpClosesTheDoorAgain)
{
    const osg::Vec3f at(0, 0, -300);
    Tobira* door = readDoor(at);
    Suicchi* lightSwitch = door->switches[0];
    lightSwitch->hit(1, 35);
    run(door, 2.0f);
    ASSERT_EQ(door->getState(), Tobira::kOpen);
    // Promised damage left over from before would still cover the restored hit point, and the
    // switch could not be locked on.
    lightSwitch->addPendingDamage(35);

    fixture.level->reset();
    EXPECT_EQ(door->getState(), Tobira::kClosed);
    EXPECT_FALSE(lightSwitch->on);
    EXPECT_EQ(lightSwitch->hitPoints, 1);
    EXPECT_EQ(lightSwitch->pendingDamage, 0);
    EXPECT_TRUE(lightSwitch->isLockable());
    expectLight(lightSwitch, kRed);
    for (std::size_t i = 0; i < 4; ++i) {
        const Amado* leaf = door->leaves[i];
        EXPECT_FALSE(leaf->slideTween.active);
        EXPECT_EQ(leaf->positionNode->getPosition(), osg::Vec3d());
        expectNear(boxOrigin(leaf->getBoxes().front()), at + kLeafPlaces[i]);
    }
    // Gives a switch state or slide that survived the reset time to show itself.
    run(door, 1.0f);
    EXPECT_EQ(door->getState(), Tobira::kClosed);
    EXPECT_EQ(door->leaves[0]->positionNode->getPosition(), osg::Vec3d());

    // A restore is the same set-up.
    lightSwitch->hit(0, 1);
    run(door, 2.0f);
    door->restore();
    EXPECT_EQ(door->getState(), Tobira::kClosed);
    EXPECT_FALSE(lightSwitch->on);
    EXPECT_EQ(door->leaves[0]->positionNode->getPosition(), osg::Vec3d());
}

TEST_F(DoorTest, TakingTheLevelOutOfTheSceneTakesEveryBoxOfTheDoorOutOfTheCollisionWorld)
{
    LevelBytes bytes;
    bytes.int32(2).rail(10, 1000);
    bytes.name("Tobira").chars(doorRecord({0, 0, -500}));
    bytes.trailer(0.5f, 0.5f, 0.5f, 1);
    // Beside the game's level folder, which is the run folder's own.
    writeWholeFile(fixture.world.folder.path() / "door.bin", bytes.str());
    osg::ref_ptr<Level> level = new Level(world());
    world()->sceneGroup->addChild(level);
    testing::internal::CaptureStderr();
    // Loading goes on over several calls; the limit turns a load that never finishes into a
    // failure instead of a hang.
    for (int call = 0; call < 10 && !level->load("door.bin"); ++call) {
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The level lists the door alone, so the boxes of the leaves and the switch can come and go
    // only if the door passes the calls on.
    ASSERT_EQ(level->getObjects().size(), 1u);
    auto* door = dynamic_cast<Tobira*>(level->getObjects().front());
    ASSERT_TRUE(door);

    const btCollisionWorld* bullet = world()->collision->getWorld();
    // Other boxes may be in the world already, so the test compares with this count and not with
    // zero.
    const int before = bullet->getNumCollisionObjects();
    level->reset();
    EXPECT_EQ(boxesInWorld(door), 5);
    EXPECT_EQ(bullet->getNumCollisionObjects(), before + 5);

    level->deactivate();
    EXPECT_EQ(boxesInWorld(door), 0);
    EXPECT_EQ(bullet->getNumCollisionObjects(), before);
    // The next game sets the level up again.
    level->reset();
    EXPECT_EQ(boxesInWorld(door), 5);
    level->deactivate();
}

TEST_F(DoorTest, ARecordAndItsYamlFormReadBackTheSame)
{
    osg::ref_ptr<Tobira> written = new Tobira(fixture.level.get(), osg::Matrixd::translate(4, -3, -900));
    written->distance = 140;
    std::ostringstream out;
    written->writeRecord(out);
    std::istringstream in(out.str());
    // The written record starts with the type's name, which has to be taken off before readObject
    // gets the rest.
    EXPECT_EQ(record::readName(in), "Tobira");
    fixture.level->readObject("Tobira", in);
    EXPECT_TRUE(in);
    // The reader must use up exactly what was written, or the next record in a level file would
    // start at the wrong byte.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
    auto* read = dynamic_cast<Tobira*>(fixture.level->getObjects().back());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->distance, 140);
    EXPECT_EQ(osg::Vec3f(read->getMatrix().getTrans()), osg::Vec3f(4, -3, -900));
    // Still four: reading must not add a second set of parts to those the constructor built.
    EXPECT_EQ(read->leaves.size(), 4u);

    YAML::Emitter yaml;
    written->writeYaml(yaml);
    const YAML::Node node = YAML::Load(yaml.c_str());
    EXPECT_EQ(node["type"].as<std::string>(), "Tobira");
    osg::ref_ptr<Obj> fromYaml = fixture.level->createObject("Tobira");
    ASSERT_TRUE(dynamic_cast<Tobira*>(fromYaml.get()));
    fromYaml->readYaml(node);
    std::ostringstream first, second;
    written->writeRecord(first);
    fromYaml->writeRecord(second);
    // Comparing whole records covers each value the record holds without naming it.
    EXPECT_EQ(first.str(), second.str());

    osg::ref_ptr<Obj> copy = written->clone();
    auto* cloned = dynamic_cast<Tobira*>(copy.get());
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->getMatrix(), written->getMatrix());
    EXPECT_EQ(cloned->leaves.size(), 4u);
    EXPECT_EQ(cloned->switches.size(), 1u);
}

// Without the data set no model loads; the door still works.
class DoorWithoutData : public DoorTest {
protected:
    DoorWithoutData() : DoorTest(WorldFixture::Data::none)
    {
        // An archive opened by an earlier test would still answer.
        osgDB::Registry::instance()->clearArchiveCache();
        // This runs after the base class has built its world and before the test reads a door, so
        // the door's models cannot come from a cache.
        osgDB::Registry::instance()->clearObjectCache();
    }
};

TEST_F(DoorWithoutData, OpensWithNoModelToShow)
{
    // Complaints about missing models are expected here, so they are caught and dropped.
    testing::internal::CaptureStderr();
    Tobira* door = readDoor({0, 0, -300});
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(door->getMaterial());
    EXPECT_FALSE(door->leaves[0]->getMaterial());
    EXPECT_EQ(boxesInWorld(door), 5);
    shoot(door->switches[0]->getBoxes().front(), "laser", 15);
    expectLight(door->switches[0], kGreen);
    // Slightly longer than the one-second slide, so the leaf must have arrived.
    run(door, 1.1f);
    EXPECT_EQ(osg::Vec3f(door->leaves[0]->positionNode->getPosition()), osg::Vec3f(-38, 18, 0));
    fixture.level->deactivate();
    EXPECT_EQ(boxesInWorld(door), 0);
}

}  // namespace
