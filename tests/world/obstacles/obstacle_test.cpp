/*
 * Checks what the obstacle kinds have in common: fading with distance, the fade of the passage
 * part, their answers as targets, their state, and reading and writing as level records and as
 * YAML. The fade tests move the player and update the obstacle, then read the alpha of the
 * obstacle's own material. The passage tests call the collision response directly, so they need no
 * collision pass. The record and YAML tests compare what an obstacle holds after reading with what
 * it writes back, often on an object fresh from createObject so that its defaults can be seen.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <osg/Material>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/material_finder.h"
#include "hero/hero.h"
#include "obstacle_fixture.h"
#include "world/collision/collision_box.h"
#include "world/level_fixture.h"
#include "world/obstacles/ob_arrow.h"
#include "world/obstacles/passage_response.h"
#include "world/record_io.h"

namespace {

const osg::Vec3f kZero(0, 0, 0);

// Reads the front face after checking that the back has the same alpha, so a fade that set just
// one side fails in whichever test calls this.
float alpha(const Obstacle* obstacle)
{
    EXPECT_EQ(obstacle->material_->getDiffuse(osg::Material::FRONT).a(),
              obstacle->material_->getDiffuse(osg::Material::BACK).a());
    return obstacle->material_->getDiffuse(osg::Material::FRONT).a();
}

// Needs a passageNode_ whose state set carries a material; neither pointer is checked. The tests
// here call it with an arrow.
float passageAlpha(const Obstacle* obstacle)
{
    const auto* material = static_cast<const osg::Material*>(
        obstacle->passageNode_->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
    return material->getDiffuse(osg::Material::FRONT).a();
}

// The obstacle's fade with the player d units behind it.
float alphaAt(ObstacleWorld& fixture, Obstacle* obstacle, float d)
{
    // The player's z is d, so the name of the parameter fits an obstacle at z = 0; for one
    // elsewhere the caller adds the obstacle's z. One update is enough, because the alpha follows
    // from the distance and not from elapsed time.
    fixture.movePlayerTo(d);
    obstacle->update(0.01f);
    return alpha(obstacle);
}

// Fading in runs from alpha 0 at 1000 units to 1 at 800: at 900 it is (1000 - 900) / 200 = 0.5.
// Fading out is the distance over a length, 50 for Ob1 and 20 for ObArrow, and never goes below
// 0.2: Ob1 at 25 gives 0.5, and at 5 the quotient of 0.1 is raised to 0.2.
TEST(ObstacleFades, EachKindFadesByHowFarAheadItStands)
{
    const struct {
        const char* type;  // Ob1 fades in and out, Ob2 in, ObArrow out
        float distance;
        float alpha;
    } cases[] = {
        {"Ob1", 1200, 0},     {"Ob1", 1000, 0},     {"Ob1", 900, 0.5f},   {"Ob1", 800, 1},
        {"Ob1", 51, 1},       {"Ob1", 25, 0.5f},    {"Ob1", 5, 0.2f},     {"Ob1", -1, 0.2f},
        {"Ob1", -400, 0.2f},  {"Ob2", 1200, 0},     {"Ob2", 1001, 0},     {"Ob2", 900, 0.5f},
        {"Ob2", 800, 1},      {"Ob2", 100, 1},      {"Ob2", 5, 1},        {"Ob2", -50, 1},
        {"ObArrow", 1200, 1}, {"ObArrow", 21, 1},   {"ObArrow", 10, 0.5f}, {"ObArrow", 2, 0.2f},
        {"ObArrow", 0, 0.2f},
    };
    ObstacleWorld fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.distance);
        Obstacle* obstacle = fixture.place(c.type, {0, 0, -2000});
        // The obstacle is at -2000, so a distance of 900 puts the player at -1100. A negative
        // distance means that the player has passed it.
        EXPECT_NEAR(alphaAt(fixture, obstacle, c.distance - 2000), c.alpha, 1e-6f);
    }
}

// Unlike Ob1, which stays at 0.2 once passed, the arrow is not recalculated behind the player.
// Each case first sets a different alpha in front, and the last one shows that 1 is kept just as
// well as a faded value.
TEST(ObstacleFades, AnArrowBehindThePlayerKeepsItsLastAlpha)
{
    ObstacleWorld fixture;
    Obstacle* arrow = fixture.place("ObArrow", kZero);
    const struct {
        float before, alpha;
    } cases[] = {{10, 0.5f}, {2, 0.2f}, {21, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_NEAR(alphaAt(fixture, arrow, c.before), c.alpha, 1e-6f);
        for (const float behind : {-1.0f, -30.0f, -2000.0f})
            EXPECT_NEAR(alphaAt(fixture, arrow, behind), c.alpha, 1e-6f);
    }
}

TEST(ObstacleFades, ALongBlockAndAHiddenObstacleKeepTheirAlpha)
{
    ObstacleWorld fixture;
    // The scale of 120 along z makes this the long block. The distances tried would give an
    // ordinary Ob1 the alphas 0, 0.5, 0.5 and 0.2.
    Obstacle* wall = fixture.place("Ob1", kZero, {1, 1, 120});
    const float start = alpha(wall);
    for (const float d : {1200.0f, 900.0f, 25.0f, -10.0f})
        EXPECT_EQ(alphaAt(fixture, wall, d), start) << d;

    Obstacle* hidden = fixture.place("Ob1", kZero);
    // Leaves a known half-faded value first. Were the hidden obstacle still updated, 1200 units
    // would bring it to 0.
    EXPECT_NEAR(alphaAt(fixture, hidden, 25), 0.5f, 1e-6f);
    hidden->setVisible(false);
    EXPECT_NEAR(alphaAt(fixture, hidden, 1200), 0.5f, 1e-6f) << "no world matrix: the frame is skipped";
}

// Obstacles of one kind come from the same cached model, so each needs a material of its own. With
// a shared one, fading the first to 0 would make the second vanish too.
TEST(ObstacleFades, OneObstaclesFadeLeavesTheSharedModelAndTheOthersAlone)
{
    ObstacleWorld fixture;
    Obstacle* faded = fixture.place("Ob1", kZero);
    Obstacle* other = fixture.place("Ob1", {0, 0, -2000});
    alphaAt(fixture, faded, 1200);
    ASSERT_EQ(alpha(faded), 0.0f);
    EXPECT_EQ(alpha(other), 1.0f);
    EXPECT_NE(faded->material_, other->material_);

    // The cached model keeps its own material as it was.
    const osg::ref_ptr<osg::Node> model =
        osgDB::readRefNodeFile("data/a.osga/selectcube.ive", osgDB::Registry::instance()->getOptions());
    ASSERT_TRUE(model);
    MaterialFinder finder;
    model->accept(finder);
    ASSERT_TRUE(finder.getMaterial());
    // Different pointers show that the obstacle's material is a copy; the unchanged alpha below
    // shows that the fade did not write through to the model.
    EXPECT_NE(finder.getMaterial(), faded->material_);
    EXPECT_EQ(finder.getMaterial()->getDiffuse(osg::Material::FRONT).a(), 1.0f);
}

// The fade takes more than 0.1 s and at most 0.2 s, starts from the alpha found at the contact,
// and switches itself off at 0. A contact during a fade begins a new one from the alpha reached so
// far, so the part does not jump back to 0.3.
TEST(PassageFade, AContactFadesThePassagePartAndAResetBringsItBack)
{
    ObstacleWorld fixture;
    auto* arrow = dynamic_cast<ObArrow*>(fixture.place("ObArrow", kZero));
    EXPECT_FLOAT_EQ(passageAlpha(arrow), 0.3f);
    EXPECT_FALSE(arrow->passageFade_.active);

    PassageResponse response;
    // The passage box goes first: the response acts on the owner of its first argument.
    response.onCollide(arrow->passageBox_, fixture.world.hero->bodyBox);
    ASSERT_TRUE(arrow->passageFade_.active);
    EXPECT_FLOAT_EQ(arrow->passageFade_.from, 0.3f);
    ObstacleWorld::run(arrow, 0.1f);
    const float halfway = passageAlpha(arrow);
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 0.3f);

    // Another contact fades on from where the fade stands.
    response.onCollide(arrow->passageBox_, fixture.world.hero->bodyBox);
    EXPECT_FLOAT_EQ(arrow->passageFade_.from, halfway);
    ObstacleWorld::run(arrow, 0.2f);
    EXPECT_EQ(passageAlpha(arrow), 0.0f);
    EXPECT_FALSE(arrow->passageFade_.active);

    // The fade has ended at 0 and nothing brings the part back by itself, so the reset has to
    // restore the 0.3.
    arrow->reset();
    EXPECT_FLOAT_EQ(passageAlpha(arrow), 0.3f);
}

// The two boxes are swapped. The first one now belongs to the hero, which has no passage part, and
// the arrow in second place must not be faded instead.
TEST(PassageFade, TheResponseIgnoresABoxOfAnotherOwner)
{
    ObstacleWorld fixture;
    auto* arrow = dynamic_cast<ObArrow*>(fixture.place("ObArrow", kZero));
    PassageResponse response;
    response.onCollide(fixture.world.hero->bodyBox, arrow->passageBox_);
    EXPECT_FALSE(arrow->passageFade_.active);
}

// Obstacles ask for no locks whatever the damage, and neither pending damage nor hits change that,
// hide them or take their boxes out of the collision world.
TEST(ObstacleTargets, NoObstacleCanBeLockedOrHurt)
{
    ObstacleWorld fixture;
    for (const char* type : {"Ob1", "Ob2", "ObArrow", "Fuusha", "ObTunnel", "ObstacleCube", "Daisu"}) {
        SCOPED_TRACE(type);
        Obstacle* obstacle = fixture.place(type, {0, 0, -100});
        // Includes 0 and amounts above any kind's own damage, since the answer must not depend on
        // the number.
        for (const int damage : {0, 1, 10, 1000})
            EXPECT_EQ(obstacle->locksNeeded(damage), 0) << damage;
        EXPECT_FALSE(obstacle->isLockable());
        obstacle->addPendingDamage(1000);
        obstacle->hit(0, 1000);
        obstacle->hit(1, 1000);
        EXPECT_EQ(obstacle->locksNeeded(1), 0);
        EXPECT_FALSE(obstacle->isLockable());
        EXPECT_NE(obstacle->getNodeMask(), 0u);
        for (const CollisionBox* box : obstacle->getBoxes())
            EXPECT_TRUE(box->isInWorld());
        // The lock-on box never meets an obstacle.
        for (const CollisionBox* box : obstacle->getBoxes())
            EXPECT_EQ(box->mask & hero::Hero::kLockGroup, 0);
    }
}

// Two things must hold: the obstacle is visible and so is its level. Each is switched off in turn
// with the other one on.
TEST(ObstacleTargets, TargetableWhileShownInAShownLevel)
{
    ObstacleWorld fixture;
    Obstacle* obstacle = fixture.place("Ob2", kZero);
    EXPECT_TRUE(obstacle->isTargetable());
    obstacle->setVisible(false);
    EXPECT_EQ(obstacle->getNodeMask(), 0u);
    EXPECT_FALSE(obstacle->isTargetable());
    // Shown again first, so that the last check can fail only through the level's node mask.
    obstacle->setVisible(true);
    fixture.level->setNodeMask(0);
    EXPECT_FALSE(obstacle->isTargetable());
}

// The clock is set to 3 and the state to a number other than the starting one, so a call that
// forgot any of the three fields would show.
TEST(ObstacleState, SetStateWritesBothStatesAndRestartsTheClock)
{
    ObstacleWorld fixture;
    Obstacle* obstacle = fixture.place("Ob1", kZero);
    obstacle->stateTime_ = 3.0f;
    obstacle->setState(4);
    EXPECT_EQ(obstacle->state_, 4);
    EXPECT_EQ(obstacle->previousState_, 4);
    EXPECT_EQ(obstacle->stateTime_, 0.0f);
}

// Compares the written bytes exactly, so a change in field order, width or the type name fails
// here.
TEST(ObstacleRecord, EveryKindWritesTheRecordItRead)
{
    const struct {
        const char* type;
        std::uint8_t movable;
        std::int32_t num, style;
        osg::Vec3f position, scale;
    } cases[] = {
        {"Ob1", 0, 1, 0, {1, 2, -300}, {2, 2, 2}},     {"Ob2", 1, 3, 2, {0, 0, -50}, {4, 4, 4}},
        {"ObArrow", 2, 1, 0, {-3, 0, -10}, {1, 1, 1}}, {"Fuusha", 0, 1, 0, {0, 5, -700}, {3, 3, 3}},
        {"ObTunnel", 0, 1, 1, {0, 0, -90}, {1, 1, 1}}, {"ObstacleCube", 0, 4, 0, {10, 0, -20}, {1, 1, 1}},
        {"Daisu", 1, 1, 0, {0, 0, -400}, {0.5f, 0.5f, 0.5f}},
    };
    ObstacleWorld fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Obstacle* obstacle = fixture.place(c.type, c.position, c.scale, c.movable, c.num, c.style);
        EXPECT_EQ(obstacle->movable_, c.movable != 0);
        EXPECT_EQ(obstacle->num_, c.num);
        EXPECT_EQ(obstacle->style_, c.style);
        // The position survives as exact floats, although the matrix stores doubles.
        EXPECT_EQ(osg::Vec3f(obstacle->getMatrix().getTrans()), c.position);
        std::ostringstream out;
        obstacle->writeRecord(out);
        // Any movable byte but 0 reads as movable, and is written back as 1.
        const std::string expected =
            LevelBytes().name(c.type).str() + obstacleRecord(c.movable != 0 ? 1 : 0, c.num, c.style, c.position, c.scale);
        EXPECT_EQ(out.str(), expected);
    }
}

// The movable flag is byte 0, num bytes 1 to 4 and style bytes 5 to 8. After 3 bytes num is cut in
// the middle and keeps its default of 1; after 5 it is 9. At 40 bytes the pose is incomplete and
// is dropped as a whole, so z stays 0 and not -50.
TEST(ObstacleRecord, ARecordThatEndsEarlyKeepsWhatItHeld)
{
    const std::string whole = obstacleRecord(1, 9, 6, {0, 0, -50});
    const struct {
        std::size_t bytes;
        bool movable;
        int num, style;
        double z;
    } cases[] = {
        {0, false, 1, 0, 0}, {1, true, 1, 0, 0}, {3, true, 1, 0, 0},
        {5, true, 9, 0, 0},  {9, true, 9, 6, 0}, {40, true, 9, 6, 0},
    };
    ObstacleWorld fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Not made with place, whose reset is not wanted here: the object shows just its defaults
        // and what the cut record gave it.
        const osg::ref_ptr<Obj> made = fixture.level->createObject("ObTunnel");
        auto* tunnel = dynamic_cast<Obstacle*>(made.get());
        std::istringstream in(whole.substr(0, c.bytes));
        tunnel->readRecord(in);
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(tunnel->movable_, c.movable);
        EXPECT_EQ(tunnel->num_, c.num);
        EXPECT_EQ(tunnel->style_, c.style);
        EXPECT_EQ(tunnel->getMatrix().getTrans().z(), c.z);
        // Its parts follow what it holds.
        EXPECT_EQ(tunnel->getBoxes().size(), 4u);
    }
}

// After movable, num and style come a 1 byte and a count of two keys, each a time, an orientation,
// a position and a scale. The obstacle stands at the first key's position at once, without an
// update.
TEST(ObstacleRecord, KeyframesBecomeAPathThatDoesNotLoop)
{
    ObstacleWorld fixture;
    LevelBytes bytes;
    bytes.byte(0).int32(1).int32(0).byte(1).int32(2);
    bytes.f64(0).quat(0, 0, 0, 1).vec3({5, 0, -100}).vec3({3, 3, 3});
    bytes.f64(4).quat(0, 0, 0, 1).vec3({5, 0, -300}).vec3({3, 3, 3});
    Obstacle* obstacle = fixture.placeRecord("Ob1", bytes.str());
    ASSERT_TRUE(obstacle->getAnimationPath());
    EXPECT_EQ(obstacle->getAnimationPath()->getLoopMode(), osg::AnimationPath::NO_LOOPING);
    EXPECT_EQ(obstacle->getAnimationPath()->getTimeControlPointMap().size(), 2u);
    EXPECT_EQ(osg::Vec3f(obstacle->getMatrix().getTrans()), osg::Vec3f(5, 0, -100));
    // The keys store a scale of 3, but the matrix stays at 1.
    EXPECT_NEAR(obstacle->getMatrix().getScale().x(), 1.0, 1e-9) << "the stored scales have no effect";
}

// The forms leave out different keys to show the defaults: num 1, style 0 and movable false,
// except for Daisu, which is movable when the key is absent.
TEST(ObstacleYaml, TheFormReadsAndWritesBack)
{
    const struct {
        const char* source;
        bool movable;
        int num, style;
    } cases[] = {
        {"{type: Ob2, movable: true, num: 3, style: 2, orientation: [0, 0, 0, 1], position: [1, 2, -300], "
         "scale: [4, 4, 4]}",
         true, 3, 2},
        {"{type: ObstacleCube, num: 7, orientation: [0, 0, 0, 1], position: [0, 0, -20], scale: [1, 1, 1]}",
         false, 7, 0},
        {"{type: ObTunnel, style: 1, orientation: [0, 0, 0, 1], position: [0, 0, -90], scale: [2, 2, 2]}",
         false, 1, 1},
        {"{type: Daisu, orientation: [0, 0, 0, 1], position: [0, 0, -400], scale: [1, 1, 1]}", true, 1, 0},
    };
    ObstacleWorld fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const YAML::Node source = YAML::Load(c.source);
        const osg::ref_ptr<Obj> made = fixture.level->createObject(source["type"].as<std::string>());
        auto* obstacle = dynamic_cast<Obstacle*>(made.get());
        ASSERT_TRUE(obstacle);
        obstacle->readYaml(source);
        EXPECT_EQ(obstacle->movable_, c.movable);
        EXPECT_EQ(obstacle->num_, c.num);
        EXPECT_EQ(obstacle->style_, c.style);

        YAML::Emitter out;
        obstacle->writeYaml(out);
        const YAML::Node written = YAML::Load(out.c_str());
        // Iteration over the parsed map keeps the order of the text, so the first entry is the
        // first key written.
        EXPECT_EQ(written.begin()->first.as<std::string>(), "type") << "type comes first";
        EXPECT_EQ(written["type"].as<std::string>(), source["type"].as<std::string>());
        EXPECT_EQ(written["movable"].as<bool>(), c.movable);
        EXPECT_EQ(written["num"].as<int>(), c.num);
        EXPECT_EQ(written["style"].as<int>(), c.style);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(written["position"][i].as<float>(), source["position"][i].as<float>());
            EXPECT_FLOAT_EQ(written["scale"][i].as<float>(), source["scale"][i].as<float>());
        }

        // What the level compiler writes from it reads back the same.
        std::ostringstream record;
        obstacle->writeRecord(record);
        std::istringstream in(record.str());
        // writeRecord begins with the type name and readRecord expects the bytes after it, so the
        // name has to be consumed in between, as when a level reads its file.
        record::readName(in);
        const osg::ref_ptr<Obj> again = fixture.level->createObject(obstacle->getType());
        auto* copy = dynamic_cast<Obstacle*>(again.get());
        copy->readRecord(in);
        EXPECT_EQ(copy->movable_, c.movable);
        EXPECT_EQ(copy->num_, c.num);
        EXPECT_EQ(copy->style_, c.style);
        EXPECT_EQ(copy->getMatrix(), obstacle->getMatrix());
        // The box count depends on num for ObstacleCube and on the rebuilt parts in general, so
        // equal counts show that reading also built the parts.
        EXPECT_EQ(copy->getBoxes().size(), obstacle->getBoxes().size());
    }
}

// Reads the same object three times. The first form shows the defaults, the second sets the three
// keys, and the third leaves them out again and must not put the defaults back.
TEST(ObstacleYaml, AbsentKeysKeepWhatWasThereAndBadOnesThrow)
{
    ObstacleWorld fixture;
    const osg::ref_ptr<Obj> made = fixture.level->createObject("Ob1");
    auto* obstacle = dynamic_cast<Obstacle*>(made.get());
    const char* pose = "orientation: [0, 0, 0, 1], position: [0, 0, -5], scale: [1, 1, 1]";
    obstacle->readYaml(YAML::Load(std::string("{") + pose + "}"));
    EXPECT_FALSE(obstacle->movable_);
    EXPECT_EQ(obstacle->num_, 1);
    EXPECT_EQ(obstacle->style_, 0);
    obstacle->readYaml(YAML::Load(std::string("{movable: true, num: 4, style: 3, ") + pose + "}"));
    obstacle->readYaml(YAML::Load(std::string("{") + pose + "}"));
    EXPECT_TRUE(obstacle->movable_);
    EXPECT_EQ(obstacle->num_, 4);
    EXPECT_EQ(obstacle->style_, 3);

    // A num that is not a number is an error and is not treated like an absent key.
    EXPECT_THROW(obstacle->readYaml(YAML::Load(std::string("{num: many, ") + pose + "}")), YAML::Exception);
    // The orientation is missing. Unlike movable, num and style, the pose has no fallback when the
    // form has no frames.
    EXPECT_THROW(obstacle->readYaml(YAML::Load("{num: 2, position: [0, 0, 0], scale: [1, 1, 1]}")),
                 YAML::Exception);
}

// The keys of the frames map are the times, here 0 and 2. With frames there is no need for a pose
// of its own: the first frame places the obstacle.
TEST(ObstacleYaml, FramesBecomeAPathThatDoesNotLoop)
{
    ObstacleWorld fixture;
    const osg::ref_ptr<Obj> made = fixture.level->createObject("Ob2");
    auto* obstacle = dynamic_cast<Obstacle*>(made.get());
    obstacle->readYaml(YAML::Load(
        "{type: Ob2, frames: {0: {position: [0, 0, -100], orientation: [0, 0, 0, 1]}, "
        "2: {position: [0, 0, -200], orientation: [0, 0, 0, 1]}}}"));
    ASSERT_TRUE(obstacle->getAnimationPath());
    EXPECT_EQ(obstacle->getAnimationPath()->getLoopMode(), osg::AnimationPath::NO_LOOPING);
    EXPECT_EQ(osg::Vec3f(obstacle->getMatrix().getTrans()), osg::Vec3f(0, 0, -100));

    YAML::Emitter out;
    obstacle->writeYaml(out);
    const YAML::Node written = YAML::Load(out.c_str());
    EXPECT_EQ(written["frames"].size(), 2u);
    // A path is written as frames in place of a fixed pose. Looking up an absent key in a const
    // node gives one that converts to false.
    EXPECT_FALSE(written["position"]);
}

}  // namespace
