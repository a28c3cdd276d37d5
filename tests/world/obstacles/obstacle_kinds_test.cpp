/*
 * Checks the obstacle kinds in detail: their damage, points and collision boxes, how a record's
 * num and style choose their parts, and how the moving ones slide, turn, spin or roll. A typical
 * test places an obstacle in an ObstacleWorld, steps it with run or with whole frames, and
 * compares its nodes and boxes with values worked out by hand. The table kKinds feeds the tests
 * that go through the kinds together. Boxes enter the collision world at a reset and follow their
 * nodes at updates, so a test has to do one of these before it reads where a box stands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Math>

#include "app/random.h"
#include "obstacle_fixture.h"
#include "support/temp_folder.h"
#include "world/box_probe.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_matrix.h"
#include "world/level_fixture.h"
#include "world/obstacles/daisu.h"
#include "world/obstacles/fuusha.h"
#include "world/obstacles/ob_arrow.h"
#include "world/obstacles/obstacle_cube.h"
#include "world/obstacles/passage_response.h"

namespace {

// Compares component by component, so the tolerance bounds each axis and not the distance between
// the points.
void expectNear(const osg::Vec3f& actual, const osg::Vec3f& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// The same rotation: q and -q turn alike.
void expectSameTurn(const osg::Quat& actual, const osg::Quat& expected, double tolerance = 1e-4)
{
    // A rotation is fixed by what it does to the three unit axes. Comparing the turned axes avoids
    // comparing quaternion components, which differ in sign for two quaternions that turn alike.
    for (const osg::Vec3d axis : {osg::Vec3d(1, 0, 0), osg::Vec3d(0, 1, 0), osg::Vec3d(0, 0, 1)}) {
        const osg::Vec3d a = actual * axis;
        const osg::Vec3d b = expected * axis;
        EXPECT_NEAR((a - b).length(), 0.0, tolerance) << axis.x() << " " << axis.y() << " " << axis.z();
    }
}

// The cast is unchecked, so the box's shape must be a btBoxShape. Bullet keeps the margin inside
// the size given at construction, so the extents with margin are that full size. They also include
// the shape's local scaling, which is why the callers place their obstacles at scale 1.
osg::Vec3f halfExtents(const CollisionBox* box)
{
    const btVector3 half = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
    return osg::Vec3f(half.x(), half.y(), half.z());
}

// Gives the node's origin in world space. A node without a visible world matrix yields NaN, and a
// comparison with NaN is false, so the EXPECT_NEAR that follows fails instead of passing on a
// stale point.
osg::Vec3f worldPoint(const osg::Node* node)
{
    osg::Matrix matrix;
    if (!visibleWorldMatrix(node, matrix))
        return osg::Vec3f(NAN, NAN, NAN);
    return osg::Vec3f(matrix.getTrans());
}

// The angle is in radians, counter-clockwise when seen from +z.
osg::Quat aboutZ(double angle)
{
    return osg::Quat(angle, osg::Vec3d(0, 0, 1));
}

// What getBodyNode must return: the obstacle, its movingNode_, or null.
enum class Body { itself, movingNode, none };

// One expected box. The half extents and the offset are those at scale 1, before a record's scale
// multiplies them.
struct BoxCase {
    unsigned short group, mask;
    osg::Vec3f half, offset;
    // Radians about z.
    double turnZ;
    const char* name;
    // Whether the box's response must be a PassageResponse; where this is false the response must
    // be null.
    bool passageResponse;
};

// What one kind must look like right after it is placed at the origin.
struct KindCase {
    const char* type;
    // Goes into the record. It matters for ObstacleCube, which builds one box per num: 3 here, so
    // three boxes below.
    int num;
    int damage, points;
    Body body;
    // The type the clone reports, which for ObstacleCube is not its own type.
    const char* cloneType;
    std::vector<BoxCase> boxes;
};

const osg::Vec3f kZero(0, 0, 0);
// Half the size of a Daisu block. Its x and y are also the coordinates of the corners the blocks
// sit on, so two blocks on opposite corners just touch at the obstacle's origin.
const osg::Vec3f kBlock(19.3805f, 9.2215f, 2);
// A sixth of a full turn, 60 degrees.
const double kSixth = osg::PI / 3.0;

// The boxes stand in the order the obstacle builds them, because the test compares them index by
// index. Fuusha's three blades are centred 9 units from the hub and 120 degrees apart: one along
// -x, the others at plus and minus 60 degrees, which gives 9 * cos 60 = 4.5 and 9 * sin 60 =
// 7.794229. Daisu's boxes have no offset, since each follows the node of its own block.
const KindCase kKinds[] = {
    {"Ob1", 1, 15, 0, Body::itself, "Ob1", {{0x008, 0x006, {1, 1, 1}, kZero, 0, "ob1_main", false}}},
    {"Ob2", 1, 5, 50, Body::itself, "Ob2",
     {{0x100, 0x006, {0.5f, 3, 0.5f}, {-2.5f, 0, 0}, 0, "ob2_main", false},
      {0x100, 0x006, {0.5f, 3, 0.5f}, {2.5f, 0, 0}, 0, "", false},
      {0x100, 0x006, {3, 0.5f, 0.5f}, {0, 2.5f, 0}, 0, "", false},
      {0x100, 0x006, {3, 0.5f, 0.5f}, {0, -2.5f, 0}, 0, "", false},
      {0x080, 0x002, {2, 2, 0.5f}, kZero, 0, "", false}}},
    {"ObArrow", 1, 5, 75, Body::movingNode, "ObArrow",
     {{0x100, 0x006, {1, 1, 1}, kZero, 0, "obarrow_main", false},
      {0x080, 0x002, {2, 1, 1}, {3, 0, 0}, 0, "", true}}},
    {"Fuusha", 1, 5, 0, Body::itself, "Fuusha",
     {{0x100, 0x006, {9, 1, 1}, {-9, 0, 0}, 0, "fuusha_main", false},
      {0x100, 0x006, {9, 1, 1}, {4.5f, 7.794229f, 0}, kSixth, "", false},
      {0x100, 0x006, {9, 1, 1}, {4.5f, -7.794229f, 0}, -kSixth, "", false}}},
    {"ObTunnel", 1, 5, 0, Body::itself, "ObTunnel",
     {{0x100, 0x006, {1, 22, 44}, {-50, 0, -38}, 0, "obtunnel_main", false},
      {0x100, 0x006, {1, 22, 44}, {50, 0, -38}, 0, "", false},
      {0x100, 0x006, {50, 1, 44}, {0, 22, -38}, 0, "", false},
      {0x100, 0x006, {50, 1, 44}, {0, -25, -38}, 0, "", false}}},
    {"ObstacleCube", 3, 10, 0, Body::none, "simple",
     {{0x008, 0x002, {2, 2, 2}, kZero, 0, "ObstacleCube_0", false},
      {0x008, 0x002, {2, 2, 2}, {5, 0, 0}, 0, "ObstacleCube_1", false},
      {0x008, 0x002, {2, 2, 2}, {10, 0, 0}, 0, "ObstacleCube_2", false}}},
    {"Daisu", 1, 15, 0, Body::itself, "Daisu",
     {{0x100, 0x006, kBlock, kZero, 0, "", false}, {0x100, 0x006, kBlock, kZero, 0, "", false}}},
};

TEST(ObstacleKinds, EachKindCarriesItsDamagePointsAndBoxes)
{
    ObstacleWorld fixture;
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        Obstacle* obstacle = fixture.place(kind.type, kZero, {1, 1, 1}, 0, kind.num);
        ASSERT_TRUE(obstacle);
        EXPECT_EQ(obstacle->getType(), kind.type);
        // Asked through its Collidable base, the obstacle must give the same type name.
        EXPECT_EQ(static_cast<const Collidable*>(obstacle)->getType(), kind.type);
        EXPECT_EQ(obstacle->damage, kind.damage);
        EXPECT_EQ(obstacle->points_, kind.points);
        // Stays null for Body::none, which is then what getBodyNode has to return.
        const osg::Node* body = nullptr;
        if (kind.body == Body::itself)
            body = obstacle;
        else if (kind.body == Body::movingNode)
            body = obstacle->movingNode_.get();
        EXPECT_EQ(obstacle->getBodyNode(), body);
        const osg::ref_ptr<Obj> copy = obstacle->clone();
        EXPECT_EQ(copy->getType(), kind.cloneType);

        // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(obstacle->getBoxes().size(), kind.boxes.size());
        for (std::size_t i = 0; i < kind.boxes.size(); ++i) {
            SCOPED_TRACE(i);
            const BoxCase& expected = kind.boxes[i];
            const CollisionBox* box = obstacle->getBoxes()[i];
            EXPECT_EQ(box->group, expected.group);
            EXPECT_EQ(box->mask, expected.mask);
            expectNear(halfExtents(box), expected.half, 1e-5f);
            expectNear(box->offset, expected.offset, 1e-6f);
            expectSameTurn(box->rotation, aboutZ(expected.turnZ), 1e-6);
            EXPECT_EQ(box->name, expected.name);
            // A dynamic_cast of a null response gives null, so this line also holds for the boxes
            // that have no response. The check below then tells a null response from one of
            // another class.
            EXPECT_EQ(dynamic_cast<PassageResponse*>(box->response) != nullptr, expected.passageResponse);
            if (!expected.passageResponse) {
                EXPECT_EQ(box->response, nullptr);
            }
            EXPECT_TRUE(box->isInWorld()) << "switched on by the reset";
        }
    }
}

// Names are matched as a whole: "obstacle" resembles a kind but is none, and the level answers it
// with null.
TEST(ObstacleKinds, TheFactoryKnowsEveryKindAndTheRestStayNull)
{
    ObstacleWorld fixture;
    for (const KindCase& kind : kKinds) {
        const osg::ref_ptr<Obj> obj = fixture.level->createObject(kind.type);
        ASSERT_TRUE(dynamic_cast<Obstacle*>(obj.get())) << kind.type;
    }
    EXPECT_EQ(fixture.level->createObject("obstacle"), nullptr);
}

// The record's scale multiplies a box's offset as well as its size. With scale 3, Ob2's second bar
// goes from 2.5 to 7.5 units aside, and the tunnel's first wall from (-50, 0, -38) to (-150, 0,
// -114), each added to the record's position.
TEST(ObstacleKinds, ResetsPlaceTheBoxesFromTheRecordsPoseAndScale)
{
    ObstacleWorld fixture;
    const osg::Vec3f at(10, 5, -300);
    const struct {
        const char* type;
        std::size_t box;
        osg::Vec3f expected;
    } cases[] = {
        {"Ob2", 1, at + osg::Vec3f(7.5f, 0, 0)},
        {"ObArrow", 1, at + osg::Vec3f(9, 0, 0)},
        {"Fuusha", 0, at + osg::Vec3f(-27, 0, 0)},
        {"ObTunnel", 0, at + osg::Vec3f(-150, 0, -114)},
        {"ObstacleCube", 2, at + osg::Vec3f(30, 0, 0)},
        {"Daisu", 0, at + osg::Vec3f(-19.3805f, 9.2215f, 0) * 3},  // the block's place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The num of 3 gives ObstacleCube a box at index 2, 10 units along the row, so 30 after
        // scaling. Movable is 0, so the arrow stands in place and its passage box is at exactly 3
        // * 3 = 9.
        Obstacle* obstacle = fixture.place(c.type, at, {3, 3, 3}, 0, 3);
        ASSERT_TRUE(obstacle);
        const CollisionBox* box = obstacle->getBoxes()[c.box];
        expectNear(boxOrigin(box), c.expected);
        const btVector3 scaling = box->getCollisionShape()->getLocalScaling();
        EXPECT_FLOAT_EQ(scaling.x(), 3.0f);
    }
}

// A restore shows the obstacle again, with node mask 1, but does not bring its boxes back into the
// collision world. The tunnel is the exception among the kinds listed here, and its walls stay in.
TEST(ObstacleKinds, RestoreLeavesTheBoxesOffButATunnelsOn)
{
    ObstacleWorld fixture;
    for (const char* type : {"Ob1", "Ob2", "ObArrow", "Fuusha", "Daisu", "ObTunnel"}) {
        SCOPED_TRACE(type);
        Obstacle* obstacle = fixture.place(type, kZero);
        obstacle->restore();
        EXPECT_EQ(obstacle->getNodeMask(), 1u);
        const bool on = std::string(type) == "ObTunnel";
        for (const CollisionBox* box : obstacle->getBoxes())
            EXPECT_EQ(box->isInWorld(), on);
    }
}

// Ob1 picks its model from the path of the level file that holds it. The test therefore has to
// write and load a real file under each name; an obstacle placed directly would not show the
// choice.
TEST(Ob1, TheDarkLevelsHaveTheDarkCube)
{
    const struct {
        const char* file;
        bool dark;
    } cases[] = {
        {"levels/2_1.bin", true}, {"levels/3_2.bin", true},         {"levels/0.bin", true},
        {"levels/4_1.bin", false}, {"levels/Level_sea1.bin", true}, {"levels/Level_tunnel.bin", true},
        {"levels/level_outgame.bin", true}, {"levels/1_2.bin", false},
    };
    ObstacleWorld fixture;
    std::filesystem::create_directory(fixture.fixture.folder.path() / "levels");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LevelBytes bytes;
        bytes.int32(1).name("Ob1").chars(obstacleRecord(0, 1, 0, kZero)).trailer(0, 0, 0, 1);
        writeWholeFile(fixture.fixture.folder.path() / c.file, bytes.str());
        osg::ref_ptr<Level> level = new Level(&fixture.world);
        // Loading a level without a rail writes to stderr. The capture keeps that out of the
        // test's output.
        testing::internal::CaptureStderr();  // no rail
        // A single call to load may not finish the level, so it is called until it returns true.
        while (!level->load(c.file)) {
        }
        testing::internal::GetCapturedStderr();
        // The line below reads element 0, so an empty level has to stop the test here.
        ASSERT_EQ(level->getObjects().size(), 1u);
        EXPECT_EQ(level->getObjects()[0]->getModelFile(),
                  c.dark ? "data/a.osga/selectcubedark.ive" : "data/a.osga/selectcube.ive");
    }
}

// Runs the kinds through the whole life of a level: load from a file, reset, one update,
// deactivation. The count of objects in the Bullet world shows that no box is missing while the
// level plays and that none is left afterwards.
TEST(ObstacleKinds, ALevelFileHoldsEveryKindAndItsDeactivationTakesTheirBoxesOut)
{
    ObstacleWorld fixture;
    LevelBytes bytes;
    bytes.int32(static_cast<std::int32_t>(std::size(kKinds)));
    float z = 0;
    // z drops by 100 before each record is written, so the first kind stands at -100 and the
    // seventh at -700. The check after loading relies on this as -100 * (i + 1), which also proves
    // that the file's order is kept.
    for (const KindCase& kind : kKinds)
        bytes.name(kind.type).chars(obstacleRecord(1, kind.num, 0, {0, 0, z -= 100}));
    bytes.trailer(0, 0, 0, 1);
    std::filesystem::create_directory(fixture.fixture.folder.path() / "levels");
    writeWholeFile(fixture.fixture.folder.path() / "levels/5_1.bin", bytes.str());
    // Counted before the second level is built, so that whatever the fixture already has in the
    // collision world cancels out.
    const int before = fixture.objectsInWorld();
    osg::ref_ptr<Level> level = new Level(&fixture.world);
    // The level has to hang in the scene before the reset, because boxes are placed through the
    // world matrices of shown nodes.
    fixture.world.sceneGroup->addChild(level);
    testing::internal::CaptureStderr();  // no rail
    while (!level->load("levels/5_1.bin")) {
    }
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(level->getObjects().size(), std::size(kKinds));
    for (std::size_t i = 0; i < std::size(kKinds); ++i) {
        SCOPED_TRACE(kKinds[i].type);
        auto* obstacle = dynamic_cast<Obstacle*>(level->getObjects()[i]);
        ASSERT_TRUE(obstacle);
        EXPECT_EQ(obstacle->getType(), kKinds[i].type);
        EXPECT_TRUE(obstacle->movable_);
        EXPECT_EQ(obstacle->getMatrix().getTrans().z(), -100.0 * (i + 1));
    }

    level->reset();
    level->update(0.01f);
    // Adds up the table's boxes: 1 + 5 + 2 + 3 + 4 + 3 + 2 = 20 more objects while the level is
    // active.
    std::size_t boxes = 0;
    for (const KindCase& kind : kKinds)
        boxes += kind.boxes.size();
    EXPECT_EQ(fixture.objectsInWorld(), before + static_cast<int>(boxes));
    level->deactivate();
    EXPECT_EQ(fixture.objectsInWorld(), before);
}

// Style 0 gives the tube, and any other value tried here, negative ones too, gives the contour.
// The two differ in their walls as well as in the model. The tube's side walls are 1 unit thick on
// each side of x = 50, so they leave 49 units free, while the contour's are 10 on each side of
// 48.5 and leave 38.5.
TEST(ObTunnel, TheStyleChoosesTheTubeOrTheContour)
{
    struct Wall {
        osg::Vec3f half, offset;
    };
    const std::vector<Wall> tube = {{{1, 22, 44}, {-50, 0, -38}}, {{1, 22, 44}, {50, 0, -38}},
                                    {{50, 1, 44}, {0, 22, -38}}, {{50, 1, 44}, {0, -25, -38}}};
    const std::vector<Wall> contour = {{{10, 30, 2.5f}, {-48.5f, 0, 0}}, {{10, 30, 2.5f}, {48.5f, 0, 0}},
                                       {{60, 5.5f, 2.5f}, {0, 22.5f, 0}}, {{60, 5.5f, 2.5f}, {0, -24.5f, 0}}};
    const struct {
        int style;
        const char* model;
        const std::vector<Wall>& walls;
    } cases[] = {
        {0, "data/a.osga/tunel.ive", tube},
        {1, "data/a.osga/tunel_contour.ive", contour},
        {7, "data/a.osga/tunel_contour.ive", contour},
        {-1, "data/a.osga/tunel_contour.ive", contour},
    };
    ObstacleWorld fixture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Obstacle* tunnel = fixture.place("ObTunnel", kZero, {1, 1, 1}, 0, 1, c.style);
        EXPECT_EQ(tunnel->getModelFile(), c.model);
        EXPECT_EQ(tunnel->getNumChildren(), 2u) << "the filled and the outlined model";
        ASSERT_EQ(tunnel->getBoxes().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const CollisionBox* wall = tunnel->getBoxes()[i];
            expectNear(halfExtents(wall), c.walls[i].half, 1e-5f);
            expectNear(wall->offset, c.walls[i].offset, 1e-6f);
            EXPECT_EQ(wall->group, 0x100);
            EXPECT_EQ(wall->mask, 0x006);
            EXPECT_TRUE(wall->isInWorld());
        }
        EXPECT_EQ(tunnel->getBoxes()[0]->name, "obtunnel_main");
    }
}

// A second record replaces the parts built from the first one instead of adding to them.
TEST(ObTunnel, ReadingAgainKeepsOnlyTheNewStylesWalls)
{
    ObstacleWorld fixture;
    // Taken before the tunnel exists, so a return to this count means that none of its walls is
    // left in the collision world.
    const int before = fixture.objectsInWorld();
    Obstacle* tunnel = fixture.place("ObTunnel", kZero, {1, 1, 1}, 0, 1, 0);
    std::istringstream again(obstacleRecord(0, 1, 1, kZero));
    tunnel->readRecord(again);
    EXPECT_EQ(tunnel->getModelFile(), "data/a.osga/tunel_contour.ive");
    EXPECT_EQ(tunnel->getNumChildren(), 2u);
    ASSERT_EQ(tunnel->getBoxes().size(), 4u);
    // The contour's offset. The tube's first wall would stand at -50.
    EXPECT_FLOAT_EQ(tunnel->getBoxes()[0]->offset.x(), -48.5f);
    // The old walls are gone and the new ones wait for the reset that places them.
    EXPECT_EQ(fixture.objectsInWorld(), before);
    tunnel->reset();
    EXPECT_EQ(fixture.objectsInWorld(), before + 4);
}

// A movable arrow starts 1 unit aside, at x = -1, and slides to 0 at 1 unit a second times the
// difficulty. At difficulty 1 a quarter of a second leaves it at -0.75, at difficulty 2 at -0.5.
// Times past the end of the slide, such as 0.75 s at difficulty 2, must leave it at 0 and not
// beyond.
TEST(ObArrow, AMovableArrowSlidesIntoPlaceOnceThePlayerIsNear)
{
    const struct {
        float difficulty;
        float seconds;
        float x;
    } cases[] = {
        {1, 0.25f, -0.75f}, {1, 0.5f, -0.5f}, {1, 1.5f, 0},
        {2, 0.25f, -0.5f},  {2, 0.75f, 0},    {2, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.seconds);
        // A new world for each case, so neither the difficulty nor the player's place carries over
        // from the case before.
        ObstacleWorld fixture;
        fixture.setDifficulty(c.difficulty);
        auto* arrow = dynamic_cast<ObArrow*>(fixture.place("ObArrow", {0, 0, -500}, {1, 1, 1}, 1));
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d(-1, 0, 0));

        // Not before the player reaches 200 units before the obstacle.
        fixture.movePlayerTo(-299);
        ObstacleWorld::run(arrow, 1.0f);
        EXPECT_FALSE(arrow->shouldMove());
        EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d(-1, 0, 0));

        fixture.movePlayerTo(-300);
        // True before any update has run: the answer comes from where the player is now, not from
        // a flag set by a step.
        EXPECT_TRUE(arrow->shouldMove());
        ObstacleWorld::run(arrow, c.seconds);
        EXPECT_NEAR(arrow->movingNode_->getPosition().x(), c.x, 1e-4);
        // An exact comparison, tighter than the one above: the last step has to be cut off at zero
        // and may leave no rounding remainder.
        if (c.x == 0.0f) {
            EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d()) << "it stops exactly in place";
        }
        // Both boxes ride with the arrow.
        const float x = static_cast<float>(arrow->movingNode_->getPosition().x());
        expectNear(boxOrigin(arrow->getBoxes()[0]), {x, 0, -500});
        expectNear(boxOrigin(arrow->passageBox_), {x + 3, 0, -500});

        // Every reset starts it aside again.
        arrow->reset();
        EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d(-1, 0, 0));
    }
}

// Without the movable flag the arrow is in place from the start. shouldMove is still true with the
// player 500 units away, so the distance limit holds back movable arrows, and a true answer alone
// does not mean that anything slides.
TEST(ObArrow, AnArrowThatIsNotMovableStaysInPlace)
{
    ObstacleWorld fixture;
    auto* arrow = dynamic_cast<ObArrow*>(fixture.place("ObArrow", {0, 0, -500}));
    EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d());
    EXPECT_TRUE(arrow->shouldMove());
    fixture.movePlayerTo(-400);
    ObstacleWorld::run(arrow, 2.0f);
    EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d());
}

// The rotor turns at PI / 4 radians a second. Unlike the arrow's slide, it does not speed up with
// the difficulty, which the last case shows: 2 s at difficulty 3 still give a quarter turn.
TEST(Fuusha, TheRotorTurnsAQuarterEveryTwoSecondsWhateverTheDifficulty)
{
    const struct {
        float difficulty;
        float seconds;
        double angle;
    } cases[] = {{1, 1, osg::PI / 4}, {1, 2, osg::PI / 2}, {1, 4, osg::PI}, {3, 2, osg::PI / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.seconds);
        ObstacleWorld fixture;
        fixture.setDifficulty(c.difficulty);
        auto* windmill = dynamic_cast<Fuusha*>(fixture.place("Fuusha", {0, 0, -100}, {1, 1, 1}, 1));
        ASSERT_TRUE(windmill->movable_);
        ObstacleWorld::run(windmill, c.seconds);
        expectSameTurn(windmill->movingNode_->getAttitude(), aboutZ(c.angle));
        // The blades' boxes turn with the rotor.
        expectNear(boxOrigin(windmill->getBoxes()[0]),
                   osg::Vec3f(aboutZ(c.angle) * osg::Vec3d(-9, 0, 0)) + osg::Vec3f(0, 0, -100));
    }
}

// Being still must not mean that the update is skipped. The boxes have to follow when the
// obstacle's own matrix changes, here by 20 units upwards, and a single update has to be enough.
TEST(StillObstacles, WindmillAndBlocksThatAreNotMovableStandStillButPlaceTheirBoxes)
{
    ObstacleWorld fixture;
    for (const char* type : {"Fuusha", "Daisu"}) {
        SCOPED_TRACE(type);
        Obstacle* obstacle = fixture.place(type, {0, 0, -100});
        ASSERT_FALSE(obstacle->movable_);
        const osg::Vec3f before = boxOrigin(obstacle->getBoxes()[0]);
        ObstacleWorld::run(obstacle, 5.0f);
        expectNear(boxOrigin(obstacle->getBoxes()[0]), before);
        obstacle->setMatrix(osg::Matrixd::translate(0, 20, -100));
        obstacle->update(0.01f);
        expectNear(boxOrigin(obstacle->getBoxes()[0]), before + osg::Vec3f(0, 20, 0));
    }
}

// Frame by frame, a probe in the collision world meets a blade's box where the scene graph
// turns the blade now, and no longer where it stood half a second before.
TEST(MovingObstacleBoxes, TheWindmillsBladesAreMetWhereTheyTurnNotWhereTheyWere)
{
    ObstacleWorld fixture;
    auto* windmill = dynamic_cast<Fuusha*>(fixture.place("Fuusha", {0, 0, -100}, {1, 1, 1}, 1));
    ASSERT_TRUE(windmill);
    BoxProbe probe(fixture.world.collision);
    const CollisionBox* blade = windmill->getBoxes()[0];
    std::vector<osg::Vec3f> centres;
    // Thirty frames of 0.05 s are 1.5 s. Ten frames are half a second, in which the rotor turns
    // 22.5 degrees, so a blade's old centre lies 9 * sin 22.5 = 3.4 units off its new axis, well
    // outside its half thickness of 1.
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        fixture.frame(0.05f);
        // Worked out from the scene graph and not from the box, so the two are independent
        // witnesses of the blade's place.
        centres.push_back(libraryWorldPoint(windmill->movingNode_.get(), {-9, 0, 0}));
        expectNear(boxOrigin(blade), centres.back(), 1e-4f);
        EXPECT_TRUE(probe.touches(blade, centres.back()));
        // Before the tenth frame there is no centre half a second old to compare with.
        if (frame >= 10) {
            EXPECT_FALSE(probe.touches(blade, centres[frame - 10]));
        }
    }
}

TEST(MovingObstacleBoxes, TheSlidingArrowsBoxesRideWithItEveryFrame)
{
    ObstacleWorld fixture;
    auto* arrow = dynamic_cast<ObArrow*>(fixture.place("ObArrow", {0, 0, -500}, {1, 1, 1}, 1));
    ASSERT_TRUE(arrow);
    fixture.movePlayerTo(-300);
    BoxProbe probe(fixture.world.collision);
    // Twenty-five frames of 0.05 s are 1.25 s, longer than the one second that the slide takes at
    // difficulty 1. The loop thus covers the slide, its end and some frames at rest.
    for (int frame = 0; frame < 25; ++frame) {
        SCOPED_TRACE(frame);
        fixture.frame(0.05f);
        const osg::Vec3f sign = libraryWorldPoint(arrow->movingNode_.get());
        expectNear(boxOrigin(arrow->getBoxes()[0]), sign, 1e-4f);
        expectNear(boxOrigin(arrow->passageBox_), libraryWorldPoint(arrow->movingNode_.get(), {3, 0, 0}), 1e-4f);
        EXPECT_TRUE(probe.touches(arrow->getBoxes()[0], sign));
    }
    EXPECT_EQ(arrow->movingNode_->getPosition(), osg::Vec3d()) << "it has slid all the way";
}

// Here the obstacle's own matrix stays the same and its parent moves. Boxes placed from the local
// matrix alone would be left behind.
TEST(MovingObstacleBoxes, AStillWindmillsBoxesFollowItsLevelAsTheLevelMoves)
{
    ObstacleWorld fixture;
    Obstacle* windmill = fixture.place("Fuusha", {0, 0, -100});
    BoxProbe probe(fixture.world.collision);
    const CollisionBox* blade = windmill->getBoxes()[0];
    osg::Vec3f before = libraryWorldPoint(windmill, {-9, 0, 0});
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        // Each frame lifts the level by 5 units. That is more than the blade's half height of 1,
        // so the centre of the frame before must no longer be met.
        fixture.level->setPosition(osg::Vec3d(0, 5.0 * frame, 0));
        fixture.frame(0.05f);
        const osg::Vec3f now = libraryWorldPoint(windmill, {-9, 0, 0});
        expectNear(boxOrigin(blade), now, 1e-4f);
        EXPECT_TRUE(probe.touches(blade, now));
        EXPECT_FALSE(probe.touches(blade, before));
        before = now;
    }
}

TEST(MovingObstacleBoxes, AWindmillInAHiddenLevelTakesItsBoxesOutOfTheWorld)
{
    ObstacleWorld fixture;
    Obstacle* windmill = fixture.place("Fuusha", {0, 0, -100}, {1, 1, 1}, 1);
    BoxProbe probe(fixture.world.collision);
    fixture.frame(0.05f);
    const osg::Vec3f centre = libraryWorldPoint(windmill, {-9, 0, 0});
    // Proves that the probe meets the blade while the level is shown; without this the miss at the
    // end would prove nothing.
    ASSERT_TRUE(probe.touches(windmill->getBoxes()[0], centre));
    fixture.level->setNodeMask(0);
    // Changing the node mask does not touch the boxes by itself. It is the next frame that finds
    // the obstacle hidden and takes them out.
    fixture.frame(0.05f);
    for (const CollisionBox* box : windmill->getBoxes())
        EXPECT_FALSE(box->isInWorld());
    EXPECT_FALSE(probe.touches(windmill->getBoxes()[0], centre));
}

// The row spins although its record says it is not movable. Its axis is drawn at random, so the
// expected turn is built from the cube's own spinAxis_ at PI / 10 radians a second: 18 degrees
// after 1 s, half a turn after 10 s.
TEST(ObstacleCube, TheRowSpinsAboutItsFirstCube)
{
    ObstacleWorld fixture;
    auto* cube = dynamic_cast<ObstacleCube*>(fixture.place("ObstacleCube", {0, 0, -100}, {1, 1, 1}, 0, 3));
    ASSERT_TRUE(cube);
    EXPECT_NEAR(cube->spinAxis_.length(), 1.0f, 1e-6f);
    ASSERT_EQ(cube->ring_->getNumChildren(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        const auto* holder = cube->ring_->getChild(i)->asTransform()->asPositionAttitudeTransform();
        EXPECT_EQ(holder->getPosition(), osg::Vec3d(5.0 * i, 0, 0));
        EXPECT_EQ(holder->getScale(), osg::Vec3d(2, 2, 2));
    }
    for (const float seconds : {1.0f, 5.0f, 10.0f}) {
        SCOPED_TRACE(seconds);
        // Puts the row back to no turn, so each duration is measured from zero and not added to
        // the one before.
        cube->reset();
        ObstacleWorld::run(cube, seconds);
        const osg::Quat expected(osg::PI / 10 * seconds, osg::Vec3d(cube->spinAxis_));
        expectSameTurn(cube->ring_->getAttitude(), expected);
        // The first cube sits at the ring's origin, so no axis can move its centre. The third is
        // 10 units out and shows the turn.
        expectNear(boxOrigin(cube->getBoxes()[0]), {0, 0, -100});
        expectNear(boxOrigin(cube->getBoxes()[2]), osg::Vec3f(expected * osg::Vec3d(10, 0, 0)) + osg::Vec3f(0, 0, -100));
    }
}

// The axis is drawn anew at each build. Several seeds are tried because a vector that was not
// brought to length 1 could pass by luck with one of them.
TEST(ObstacleCube, EveryBuildDrawsAUnitSpinAxis)
{
    ObstacleWorld fixture;
    for (unsigned seed : {1u, 2u, 77u, 12345u}) {
        seedRandom(seed);
        auto* cube = dynamic_cast<ObstacleCube*>(fixture.place("ObstacleCube", kZero));
        EXPECT_NEAR(cube->spinAxis_.length(), 1.0f, 1e-6f) << seed;
    }
}

// Follows one cube through several records, with the number of objects in the collision world as
// the measure of leftover boxes.
TEST(ObstacleCube, ARebuildLeavesExactlyItsOwnBoxes)
{
    ObstacleWorld fixture;
    const int before = fixture.objectsInWorld();
    const osg::ref_ptr<Obj> made = fixture.level->createObject("ObstacleCube");
    auto* cube = dynamic_cast<ObstacleCube*>(made.get());
    ASSERT_TRUE(cube);
    // Added by hand, since this object was not read by the level. The reset needs a shown parent
    // to place the boxes.
    fixture.level->addChild(cube);
    // Before any record is read the constructor has already built five cubes, and each later
    // record replaces that row.
    EXPECT_EQ(cube->getBoxes().size(), 5u) << "the construction's row";
    cube->reset();
    EXPECT_EQ(fixture.objectsInWorld(), before + 5);

    const struct {
        int num;
        std::size_t cubes;
    } cases[] = {{3, 3}, {7, 7}, {0, 0}, {-2, 0}, {64, 64}, {1000, 64}, {2, 2}};
    // The count is kept between 0 and 64: -2 gives an empty row and 1000 gives 64. Sizes go up and
    // down on purpose, so that a shorter row after a longer one would reveal boxes that were not
    // removed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        std::istringstream record(obstacleRecord(0, c.num, 0, kZero));
        cube->readRecord(record);
        EXPECT_EQ(cube->getBoxes().size(), c.cubes);
        EXPECT_EQ(fixture.objectsInWorld(), before) << "the old row's boxes are gone, the new ones still off";
        EXPECT_EQ(cube->getNumChildren(), 1u) << "the ring alone";
        EXPECT_EQ(cube->ring_->getNumChildren(), c.cubes);
        cube->reset();
        EXPECT_EQ(fixture.objectsInWorld(), before + static_cast<int>(c.cubes));
    }
    fixture.level->removeChild(cube);
}

// The cube is shown in a shown level, which is enough to make an Ob2 targetable, yet it answers
// false.
TEST(ObstacleCube, ItHasNoBodyNodeAndIsNeverTargetable)
{
    ObstacleWorld fixture;
    Obstacle* cube = fixture.place("ObstacleCube", kZero);
    EXPECT_EQ(cube->getBodyNode(), nullptr);
    EXPECT_FALSE(cube->isTargetable());
}

// The blocks start on opposite corners and each moves to the next one clockwise: the first from c0
// to c1, the second from c2 to c3, turning half a turn about y in opposite senses. A wait and a
// roll each last 2 s divided by the difficulty. Four of each take 16 s at difficulty 1, so at 17 s
// both blocks are home and in the first wait of the next round.
TEST(Daisu, TheBlocksWaitThenRollClockwiseAndComeHomeAfterFourRolls)
{
    const osg::Vec3f c0(-19.3805f, 9.2215f, 0), c1(19.3805f, 9.2215f, 0), c2(19.3805f, -9.2215f, 0),
        c3(-19.3805f, -9.2215f, 0);
    const osg::Quat upright;
    // These two turn alike; the signs record the sense in which each block rolls, which shows only
    // half way, at plus and minus PI / 2.
    const osg::Quat halfAboutY(osg::PI, osg::Vec3d(0, 1, 0));
    const osg::Quat minusHalfAboutY(-osg::PI, osg::Vec3d(0, 1, 0));
    const struct {
        float difficulty;
        float seconds;
        unsigned short state;
        osg::Vec3f first, second;
        osg::Quat firstTurn, secondTurn;
    } cases[] = {
        // T = 2 s: wait 2, roll 2.
        {1, 1.9f, Daisu::kWaiting, c0, c2, upright, upright},
        {1, 3.01f, Daisu::kRolling, (c0 + c1) * 0.5f, (c2 + c3) * 0.5f, osg::Quat(osg::PI / 2, osg::Vec3d(0, 1, 0)),
         osg::Quat(-osg::PI / 2, osg::Vec3d(0, 1, 0))},
        {1, 4.5f, Daisu::kWaiting, c1, c3, halfAboutY, minusHalfAboutY},
        {1, 5.9f, Daisu::kWaiting, c1, c3, halfAboutY, minusHalfAboutY},
        {1, 17.0f, Daisu::kWaiting, c0, c2, upright, upright},
        // T = 1 s.
        {2, 0.9f, Daisu::kWaiting, c0, c2, upright, upright},
        {2, 1.51f, Daisu::kRolling, (c0 + c1) * 0.5f, (c2 + c3) * 0.5f, osg::Quat(osg::PI / 2, osg::Vec3d(0, 1, 0)),
         osg::Quat(-osg::PI / 2, osg::Vec3d(0, 1, 0))},
        {2, 2.3f, Daisu::kWaiting, c1, c3, halfAboutY, minusHalfAboutY},
        {2, 8.5f, Daisu::kWaiting, c0, c2, upright, upright},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.seconds);
        ObstacleWorld fixture;
        fixture.setDifficulty(c.difficulty);
        auto* daisu = dynamic_cast<Daisu*>(fixture.place("Daisu", {0, 0, -100}, {1, 1, 1}, 1));
        ASSERT_TRUE(daisu);
        ObstacleWorld::run(daisu, c.seconds);
        EXPECT_EQ(daisu->state_, c.state);
        // Half way through a roll, which starts with the first step past the wait.
        const float tolerance = c.state == Daisu::kRolling ? 0.1f : 1e-3f;
        expectNear(osg::Vec3f(daisu->blocks_[0]->getPosition()), c.first, tolerance);
        expectNear(osg::Vec3f(daisu->blocks_[1]->getPosition()), c.second, tolerance);
        expectSameTurn(daisu->blocks_[0]->getAttitude(), c.firstTurn, tolerance * 0.1);
        expectSameTurn(daisu->blocks_[1]->getAttitude(), c.secondTurn, tolerance * 0.1);
        // Each box follows its block.
        for (int i = 0; i < Daisu::kBlocks; ++i)
            expectNear(boxOrigin(daisu->blockBoxes_[i]), worldPoint(daisu->blocks_[i].get()));
    }
}

// Resets in the middle of a roll, when the position, the turn, the state and the corners all have
// something to undo.
TEST(Daisu, AResetPutsTheBlocksBackUprightOnTheirCorners)
{
    ObstacleWorld fixture;
    auto* daisu = dynamic_cast<Daisu*>(fixture.place("Daisu", kZero, {1, 1, 1}, 1));
    ObstacleWorld::run(daisu, 3.0f);
    // Makes sure the blocks have left their corners; a reset of waiting blocks would pass without
    // doing any work.
    ASSERT_EQ(daisu->state_, Daisu::kRolling);
    daisu->reset();
    EXPECT_EQ(daisu->state_, Daisu::kWaiting);
    // Indices into corners_: the two blocks start on opposite corners, two places apart in the
    // round.
    EXPECT_EQ(daisu->corner_[0], 0);
    EXPECT_EQ(daisu->corner_[1], 2);
    // Compared exactly, because a reset sets the corner itself and does not arrive there by steps.
    EXPECT_EQ(osg::Vec3f(daisu->blocks_[0]->getPosition()), daisu->corners_[0]);
    EXPECT_EQ(osg::Vec3f(daisu->blocks_[1]->getPosition()), daisu->corners_[2]);
    EXPECT_EQ(daisu->blocks_[0]->getAttitude(), osg::Quat());
}

}  // namespace
