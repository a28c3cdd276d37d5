/*
 * Runs the collision world through real Bullet passes and checks what comes out. Bodies are
 * switched into a Collision and placed from their scene nodes; an update then hands each contact
 * to their responses, which write it to a log that the fixture shares among its bodies. The tests
 * read that log together with Bullet's object count, the boxes' own flags and their transforms.
 * They go from contact reporting through switching boxes on and off to placement, and end with the
 * capacity of the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>

#include "world/collision/collidable.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/collision/response.h"

namespace {

// One call of a response, with borrowed pointers. They are good only while the bodies live and
// Bullet keeps the manifold, so a test that has let its bodies go may read the number of entries
// but not follow them.
struct Call {
    CollisionBox* self;
    CollisionBox* other;
    btPersistentManifold* manifold;
};

// Writes down every contact it is handed, then runs what the test asks of it.
class RecordingResponse : public Response {
public:
    explicit RecordingResponse(std::vector<Call>& log) : log_(log) {}

    void collide(CollisionBox* self, CollisionBox* other, btPersistentManifold* manifold) override
    {
        // Logged before the hook runs, so a contact counts even when the hook switches its box
        // off.
        log_.push_back({self, other, manifold});
        if (onContact)
            onContact(self);
    }

    std::function<void(CollisionBox*)> onContact;

private:
    // A reference, so bodies that share a log also show the order of calls between them. The log
    // must outlive every body that writes to it.
    std::vector<Call>& log_;
};

// An object with one cube-shaped box that follows its own transform node.
class Body : public Collidable {
public:
    // The manager may be null, which gives an object whose box has no world to enter. The new box
    // is not in the world yet: the fixture's body() switches it on, and tests that build a Body
    // directly do so themselves.
    Body(Collision* manager, unsigned short group, unsigned short mask, std::vector<Call>& log)
        : shape(btVector3(1, 1, 1)), node(new osg::MatrixTransform), response(log)
    {
        collision = manager;
        box = addBox(&shape, group, mask);
        box->response = &response;
    }

    // Places the box through the node, as an object in the game would be, so the tests also pass
    // through the code that turns a node's world matrix into a Bullet transform.
    void moveTo(double x, double y, double z)
    {
        node->setMatrix(osg::Matrix::translate(x, y, z));
        updateBoxes(node.get());
    }

    btBoxShape shape;
    osg::ref_ptr<osg::MatrixTransform> node;
    RecordingResponse response;
    CollisionBox* box;
};

class CollisionTest : public ::testing::Test {
protected:
    CollisionTest() { collision.init(scene.get()); }

    // Returns a body already switched on and placed. The cubes reach 1 unit from their centre, so
    // two of them at the same depth touch when their x differs by less than 2: at 0 and 1.5 they
    // overlap by 0.5. The caller owns the body and lets it go before the fixture's collision world
    // is destroyed.
    std::unique_ptr<Body> body(unsigned short group, unsigned short mask, double x = 0, double z = -100)
    {
        auto created = std::make_unique<Body>(&collision, group, mask, log);
        EXPECT_TRUE(created->enableBoxes());
        created->moveTo(x, 0, z);
        return created;
    }

    osg::ref_ptr<osg::Group> scene = new osg::Group;
    Collision collision;
    std::vector<Call> log;
};

// Each side's group must share a bit with the other's mask. In the first row 0x002 & 0x046 is
// 0x002 and 0x008 & 0x0B8 is 0x008, so the pair is reported. In the third row 0x002 & 0x006 is
// 0x002, but 0x100 & 0x0B8 is 0, and one side alone is not enough.
TEST_F(CollisionTest, OnlyPairsWhoseGroupsAndMasksMatchBothWaysAreReported)
{
    const struct {
        const char* name;
        unsigned short groupA, maskA, groupB, maskB;
        bool reported;
    } cases[] = {
        {"ship body and enemy", 0x002, 0x0B8, 0x008, 0x046, true},
        {"ship wall box and wall", 0x002, 0x100, 0x100, 0x006, true},
        {"ship body and wall: only the wall wants the ship", 0x002, 0x0B8, 0x100, 0x006, false},
        {"ship laser and cube: only the laser wants the cube", 0x004, 0x018, 0x008, 0x002, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        {
            // The inner scope takes both bodies out of the world before the next row, whose pair
            // must meet alone.
            std::unique_ptr<Body> a = body(c.groupA, c.maskA);
            std::unique_ptr<Body> b = body(c.groupB, c.maskB, 0.5);
            collision.update(0.016f);
        }
        // A reported pair makes two entries, one from each box's response.
        EXPECT_EQ(log.size(), c.reported ? 2u : 0u);
    }
}

// Which box comes first is Bullet's choice and not the order of creation, so the expected order is
// read from the manifold itself.
TEST_F(CollisionTest, ATouchingPairCallsTheFirstBoxThenTheSecondEachWithItselfFirst)
{
    std::unique_ptr<Body> a = body(0x002, 0x008);
    std::unique_ptr<Body> b = body(0x008, 0x002, 1.5);
    collision.update(0.016f);

    ASSERT_EQ(log.size(), 2u);
    btPersistentManifold* manifold = log[0].manifold;
    ASSERT_NE(manifold, nullptr);
    EXPECT_GT(manifold->getNumContacts(), 0);
    EXPECT_EQ(log[0].self, manifold->getBody0());
    EXPECT_EQ(log[0].other, manifold->getBody1());
    EXPECT_EQ(log[1].self, log[0].other);
    EXPECT_EQ(log[1].other, log[0].self);
    EXPECT_EQ(log[1].manifold, manifold);
}

TEST_F(CollisionTest, ABoxWithoutResponseIsSilentWhileTheOtherSideReacts)
{
    std::unique_ptr<Body> a = body(0x002, 0x008);
    std::unique_ptr<Body> b = body(0x008, 0x002, 1.5);
    // Without a response on one side the pair is still dispatched, and the null must not stop the
    // call to the other side.
    b->box->response = nullptr;
    collision.update(0.016f);

    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].self, a->box);
}

TEST_F(CollisionTest, OverlappingBoundsWithoutContactPointsAreNotReported)
{
    // A cube turned by 45 degrees about z: its bounds reach a small box beside its corner,
    // the cube itself does not.
    std::unique_ptr<Body> turned = body(0x002, 0x008);
    // Turned, the cube's corner reaches 1.414 along x and y, while its face towards the small box
    // lies on x + y = 1.414.
    turned->node->setMatrix(osg::Matrix::rotate(osg::PI_4, 0, 0, 1) * osg::Matrix::translate(0, 0, -100));
    turned->updateBoxes(turned->node.get());
    std::unique_ptr<Body> small = body(0x008, 0x002);
    // The scale reaches the shape through the node: the half size shrinks from 1 to 0.2, so the
    // box spans 1.0 to 1.4 on x and y. That is inside the cube's bounds, yet its nearest corner
    // has x + y = 2, beyond the face.
    small->node->setMatrix(osg::Matrix::scale(0.2, 0.2, 0.2) * osg::Matrix::translate(1.2, 1.2, -100));
    small->updateBoxes(small->node.get());
    collision.update(0.016f);

    EXPECT_TRUE(log.empty());
    btDispatcher* dispatcher = collision.getWorld()->getDispatcher();
    // The manifold proves that the pair got past the bounds check. Without it the empty log would
    // also fit two boxes that never came near each other.
    ASSERT_EQ(dispatcher->getNumManifolds(), 1);
    EXPECT_EQ(dispatcher->getManifoldByIndexInternal(0)->getNumContacts(), 0);
}

// Removing a box from Bullet releases its manifolds while the pass may still be walking them.
// Switching off during a pass is therefore only noted on the box, and the removal follows when the
// pass ends.
TEST_F(CollisionTest, BoxesSwitchedOffDuringDispatchLeaveTheWorldAtTheEndOfThePass)
{
    // The shot touches two enemies and switches itself off at its first contact; the right
    // enemy, added last, dies at its contact.
    std::unique_ptr<Body> shot = body(0x004, 0x008);
    std::unique_ptr<Body> left = body(0x008, 0x004, -1.5);
    std::unique_ptr<Body> right = body(0x008, 0x004, 1.5);
    int shotContacts = 0;
    bool inWorldAfterSwitchingOff = false;
    shot->response.onContact = [&](CollisionBox* self) {
        ++shotContacts;
        // True only at the first contact: at the second the box is already marked for removal, so
        // the call changes nothing.
        EXPECT_EQ(self->activate(false), shotContacts == 1);
        inWorldAfterSwitchingOff = collision.contains(self);
    };
    right->response.onContact = [](CollisionBox* self) { EXPECT_TRUE(self->activate(false)); };
    collision.update(0.016f);

    // The second enemy's contact still arrives after the shot has switched itself off, because
    // both pairs belong to the same pass.
    EXPECT_EQ(shotContacts, 2);
    EXPECT_TRUE(inWorldAfterSwitchingOff);
    for (const Body* gone : {shot.get(), right.get()}) {
        EXPECT_FALSE(collision.contains(gone->box));
        EXPECT_FALSE(gone->box->isInWorld());
        // The mark stays set after the removal; switching the box on again clears it, as the end
        // of this test checks.
        EXPECT_TRUE(gone->box->isPendingRemove());
    }
    EXPECT_TRUE(collision.contains(left->box));
    // Three boxes went in and two left, so the left enemy remains.
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 1);

    EXPECT_TRUE(shot->box->activate(true));
    EXPECT_TRUE(collision.contains(shot->box));
    EXPECT_FALSE(shot->box->isPendingRemove());
}

TEST_F(CollisionTest, ABoxSwitchedOffAndOnInOnePassStays)
{
    std::unique_ptr<Body> shot = body(0x004, 0x008);
    std::unique_ptr<Body> enemy = body(0x008, 0x004, 1.5);
    // The second call has to withdraw the mark the first one set, or the box would be removed at
    // the end of the pass although it was switched on last.
    shot->response.onContact = [](CollisionBox* self) {
        EXPECT_TRUE(self->activate(false));
        EXPECT_TRUE(self->activate(true));
    };
    collision.update(0.016f);

    EXPECT_TRUE(collision.contains(shot->box));
    EXPECT_TRUE(shot->box->isInWorld());
    EXPECT_FALSE(shot->box->isPendingRemove());

    // The first pass left its own two entries. The hook is still in place, so the box goes off and
    // on once more in this pass too.
    log.clear();
    collision.update(0.016f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CollisionTest, SwitchingTwiceTheSameWayAnswersFalse)
{
    std::vector<Call> unused;
    // Built directly and not with body(), which would already have switched the box on.
    Body object(&collision, 0x002, 0x008, unused);
    CollisionBox* box = object.box;
    EXPECT_FALSE(box->isInWorld());
    EXPECT_TRUE(box->activate(true));
    EXPECT_FALSE(box->activate(true));
    EXPECT_TRUE(collision.contains(box));
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 1);
    EXPECT_TRUE(box->activate(false));
    EXPECT_FALSE(box->activate(false));
    EXPECT_FALSE(collision.contains(box));
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 0);
    // The box is off already, yet the answer is true: disableBoxes() does not report a change as
    // activate() does.
    EXPECT_TRUE(object.disableBoxes());
}

// Calls add() and remove() directly, past the checks in activate(), so the manager itself has to
// cope with repeats. Bullet's count would show a box entered twice.
TEST_F(CollisionTest, AddingTwiceAndRemovingAnAbsentBoxChangeNothing)
{
    std::vector<Call> unused;
    Body object(&collision, 0x002, 0x008, unused);
    collision.remove(object.box);
    collision.add(object.box);
    collision.add(object.box);
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 1);
    collision.remove(object.box);
    collision.remove(object.box);
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 0);
}

TEST_F(CollisionTest, DestroyingAnObjectTakesItsBoxesOutOfTheWorld)
{
    std::unique_ptr<Body> a = body(0x002, 0x008);
    std::unique_ptr<Body> b = body(0x008, 0x002, 1.5);
    a.reset();
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 1);
    // A pass after the destruction shows that Bullet holds no pair with the dead box, whose
    // response is gone as well.
    collision.update(0.016f);
    EXPECT_TRUE(log.empty());
}

TEST_F(CollisionTest, RemovingTheBoxesTakesThemOutOfTheWorldAndLeavesTheObjectWithout)
{
    std::unique_ptr<Body> a = body(0x002, 0x008);
    std::unique_ptr<Body> b = body(0x008, 0x002, 1.5);
    a->removeBoxes();
    EXPECT_TRUE(a->getBoxes().empty());
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 1);
    collision.update(0.016f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a->enableBoxes()) << "an object without boxes still has its manager";
    a.reset();
    // Destroying an object whose boxes are already gone must take nothing more out; the one left
    // is the other body's.
    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), 1);
}

// Needs no collision world, hence no fixture. The expected line is compared with the whole
// standard output of the call, so the empty ones also demand silence. In the lines of the
// ownerless box the last digit is the state asked for, 1 for on and 0 for off.
TEST(CollisionBoxActivate, WithoutOwnerOrManagerChangesNothingAndOnlyABoxSaysSo)
{
    std::vector<Call> unused;
    Body orphanOwner(nullptr, 0x002, 0x008, unused);
    btBoxShape shape(btVector3(1, 1, 1));
    CollisionBox ownerless(nullptr, &shape, 0x002, 0x008);

    const struct {
        const char* name;
        std::function<bool()> call;
        std::string line;
    } cases[] = {
        {"enableBoxes", [&] { return orphanOwner.enableBoxes(); }, ""},
        {"disableBoxes", [&] { return orphanOwner.disableBoxes(); }, ""},
        {"a box of an object without manager",
         [&] { return orphanOwner.box->activate(true); }, "collisionbox : no collision in the collidable 0\n"},
        {"a box without owner, on", [&] { return ownerless.activate(true); }, "collisionbox : activate,  no collidable 1\n"},
        {"a box without owner, off", [&] { return ownerless.activate(false); }, "collisionbox : activate,  no collidable 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured anew for each call, so that a line printed by one case cannot count for the
        // next.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.call());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    EXPECT_FALSE(orphanOwner.box->isInWorld());
    EXPECT_FALSE(ownerless.isInWorld());
}

btVector3 origin(const CollisionBox* box)
{
    return box->getWorldTransform().getOrigin();
}

TEST_F(CollisionTest, ScaleMovesTheOffsetOnlyWhenAllBoxesArePlaced)
{
    // Scaled by 2 and turned a quarter about y, so the offset along x points along -z.
    const osg::Matrix nodeMatrix =
        osg::Matrix::scale(2, 2, 2) * osg::Matrix::rotate(osg::PI_2, 0, 1, 0) * osg::Matrix::translate(0, 0, -50);
    const struct {
        const char* name;
        bool allBoxes;
        // With updateBoxes the offset of 1 is doubled before it is turned, giving -50 - 2 = -52.
        // With updateTransform it is turned at its own length, giving -50 - 1 = -51.
        float expectedZ;
    } cases[] = {
        {"updateBoxes", true, -52.0f},
        {"updateTransform", false, -51.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, since the scaling stays on the shape and would hide a case
        // that failed to set it.
        std::unique_ptr<Body> object = body(0x002, 0x008);
        object->box->offset = osg::Vec3f(1, 0, 0);
        object->node->setMatrix(nodeMatrix);
        if (c.allBoxes)
            object->updateBoxes(object->node.get());
        else
            object->box->updateTransform(object->node.get());
        EXPECT_NEAR(origin(object->box).x(), 0.0f, 1e-4f);
        EXPECT_NEAR(origin(object->box).z(), c.expectedZ, 1e-4f);
        // Both ways scale the shape itself, so only the place of the box differs between them, not
        // its size.
        const btVector3 scaling = object->shape.getLocalScaling();
        EXPECT_NEAR(scaling.x(), 2.0f, 1e-5f);
        EXPECT_NEAR(scaling.y(), 2.0f, 1e-5f);
        EXPECT_NEAR(scaling.z(), 2.0f, 1e-5f);
    }
}

TEST_F(CollisionTest, TheBoxRotationTurnsInTheNodeFrame)
{
    std::unique_ptr<Body> object = body(0x002, 0x008);
    // The two quarter turns show which comes first. Box turn and then node turn sends z to -y; the
    // other way round z would go to x and stay there.
    object->box->rotation = osg::Quat(osg::PI_2, osg::Vec3d(1, 0, 0));
    object->node->setMatrix(osg::Matrix::rotate(osg::PI_2, 0, 1, 0));
    object->updateBoxes(object->node.get());
    // The box's own z turns to -y about the node's x, which the node's turn about y keeps.
    const btVector3 z = object->box->getWorldTransform().getBasis() * btVector3(0, 0, 1);
    EXPECT_NEAR(z.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(z.y(), -1.0f, 1e-5f);
    EXPECT_NEAR(z.z(), 0.0f, 1e-5f);
}

TEST_F(CollisionTest, AHiddenNodeSwitchesItsBoxesOff)
{
    const struct {
        const char* name;
        bool allBoxes;
    } cases[] = {{"updateBoxes", true}, {"updateTransform", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Body> object = body(0x002, 0x008);
        osg::ref_ptr<osg::Group> level = new osg::Group;
        level->addChild(object->node);
        // The mask is cleared on the parent while the node's own stays as it was, so the check has
        // to look at the whole path above the node.
        level->setNodeMask(0);
        if (c.allBoxes)
            object->updateBoxes(object->node.get());
        else
            object->box->updateTransform(object->node.get());
        // No pass is running here, so the box leaves the world at once.
        EXPECT_FALSE(object->box->isInWorld());
        EXPECT_FALSE(collision.contains(object->box));
    }
}

TEST_F(CollisionTest, BoxesArePlacedAnewExactlyWhenTheirNodeMovedInTheWorld)
{
    std::unique_ptr<Body> object = body(0x002, 0x008);
    osg::ref_ptr<osg::PositionAttitudeTransform> parent = new osg::PositionAttitudeTransform;
    parent->addChild(object->node);
    object->node->setMatrix(osg::Matrix::rotate(0.5, 0, 0, 1) * osg::Matrix::translate(1, 0, -100));
    object->updateBoxes(object->node.get());
    // Bullet raises this number each time a world transform is set. It therefore shows a new
    // placement even where the transform comes out the same.
    const int placed = object->box->getUpdateRevisionInternal();

    object->updateBoxes(object->node.get());
    EXPECT_EQ(object->box->getUpdateRevisionInternal(), placed) << "standing still, the box is left alone";

    const struct {
        const char* name;
        std::function<void()> move;
        // The moves build on one another: the turn in the last row happens at the position the
        // second row left, so that position is repeated here.
        osg::Vec3d parentAt;
    } moves[] = {
        {"the parent moves", [&] { parent->setPosition(osg::Vec3d(0, 0, -30)); }, {0, 0, -30}},
        {"by the least step", [&] { parent->setPosition(osg::Vec3d(0, 0, -30 - 1e-9)); }, {0, 0, -30 - 1e-9}},
        {"the parent turns", [&] { parent->setAttitude(osg::Quat(0.25, osg::Vec3d(0, 1, 0))); }, {0, 0, -30 - 1e-9}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        // Read again for each move, as the number goes on growing from one to the next.
        const int before = object->box->getUpdateRevisionInternal();
        m.move();
        object->updateBoxes(object->node.get());
        EXPECT_NE(object->box->getUpdateRevisionInternal(), before);
        // The parent turns the node's place about its own origin and then shifts it. For the first
        // move that is (1, 0, -100) + (0, 0, -30) = (1, 0, -130). At that depth a float cannot
        // hold a step of 1e-9, so only the revision can tell that the least step was noticed.
        const osg::Vec3d expected = parent->getAttitude() * osg::Vec3d(1, 0, -100) + m.parentAt;
        EXPECT_NEAR(origin(object->box).x(), expected.x(), 1e-4);
        EXPECT_NEAR(origin(object->box).z(), expected.z(), 1e-4);
    }
}

// The node stands still throughout, so skipping the work for an unmoved node must not skip a box
// that has never been placed. The new box is expected at the node's place plus its offset, (10, 0,
// -100) + (0, 3, 0).
TEST_F(CollisionTest, ABoxAddedOrRebuiltAfterAPlacementIsPlacedThoughItsNodeStayed)
{
    std::unique_ptr<Body> object = body(0x002, 0x008, 10, -100);
    btBoxShape second(btVector3(1, 1, 1));
    CollisionBox* added = object->addBox(&second, 0x002, 0x008);
    added->offset = osg::Vec3f(0, 3, 0);
    object->updateBoxes(object->node.get());
    EXPECT_LT((origin(added) - btVector3(10, 3, -100)).length(), 1e-4f);

    // Rebuilding must also forget the earlier placement. The new box has no offset, so it belongs
    // exactly on the node.
    object->removeBoxes();
    CollisionBox* rebuilt = object->addBox(&second, 0x002, 0x008);
    object->updateBoxes(object->node.get());
    EXPECT_LT((origin(rebuilt) - btVector3(10, 0, -100)).length(), 1e-4f);
}

TEST_F(CollisionTest, AMatrixThatWouldGiveNaNLeavesTheBoxWhereItWas)
{
    osg::Matrix withNaN = osg::Matrix::translate(0, 0, -100);
    // Spoils a single element on the diagonal; the translation stays valid, so looking at the
    // position alone would not find it.
    withNaN(1, 1) = std::nan("");
    const struct {
        const char* name;
        osg::Matrix matrix;
        bool allBoxes;
    } cases[] = {
        {"NaN, updateBoxes", withNaN, true},
        {"NaN, updateTransform", withNaN, false},
        {"zero scale, updateBoxes", osg::Matrix::scale(0, 0, 0), true},
        {"zero scale, updateTransform", osg::Matrix::scale(0, 0, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds two entries of its own, and the count at the end is for one case.
        log.clear();
        std::unique_ptr<Body> object = body(0x002, 0x008, 0, -100);
        std::unique_ptr<Body> other = body(0x008, 0x002, 1.5, -100);
        object->node->setMatrix(c.matrix);
        if (c.allBoxes)
            object->updateBoxes(object->node.get());
        else
            object->box->updateTransform(object->node.get());

        EXPECT_TRUE(object->box->isInWorld());
        EXPECT_NEAR(origin(object->box).z(), -100.0f, 1e-5f);
        // The scaling must be left alone too: a matrix refused only after the shape was scaled
        // would leave the box in place with a wrong size.
        EXPECT_EQ(object->shape.getLocalScaling(), btVector3(1, 1, 1));
        // Bullet still finds the contact at the last good place.
        collision.update(0.016f);
        EXPECT_EQ(log.size(), 2u);
    }
}

// As many small boxes as asked for, none of which wants another, strung out across the
// corridor so that Bullet sorts each in one step (and takes the last first out again).
class Crowd : public Collidable {
public:
    // The boxes share one shape and take their transforms directly, with no node behind them. They
    // stay out of the world until enableBoxes() is called.
    Crowd(Collision* manager, int count)
    {
        collision = manager;
        for (int i = 0; i < count; ++i) {
            // Group 0x008 and mask 0x002 have no bit in common, so the boxes ignore each other,
            // while a body with group 0x002 and mask 0x008 meets them.
            CollisionBox* box = addBox(&shape, 0x008, 0x002);
            box->setWorldTransform(btTransform(btQuaternion::getIdentity(), place(i)));
        }
    }
    ~Crowd() override
    {
        for (auto box = getBoxes().rbegin(); box != getBoxes().rend(); ++box)
            (*box)->activate(false);
    }

    static btVector3 place(int i)
    {
        // Each box is 0.02 wide and stands 0.06 further on x and y and 0.6 further on z than the
        // one before, so no two overlap. Box 100 has step 6 and stands at (-493, -493, -9930).
        const float step = static_cast<float>(i) * 0.06f;
        return {-499.0f + step, -499.0f + step, -9990.0f + 10.0f * step};
    }

    // Counts by the boxes' own flags, so that the test can hold them against Bullet's count: a
    // refused box must not believe it is in.
    int inWorld() const
    {
        int count = 0;
        for (const CollisionBox* box : getBoxes())
            count += box->isInWorld() ? 1 : 0;
        return count;
    }

    btBoxShape shape{btVector3(0.01f, 0.01f, 0.01f)};
};

TEST_F(CollisionTest, BoxesPastTheCapacityAreLeftOutWithOneLineAndTheWorldGoesOn)
{
    std::unique_ptr<Body> ship = body(0x002, 0x008);
    Crowd crowd(&collision, Collision::kCapacity + 10);
    testing::internal::CaptureStderr();
    crowd.enableBoxes();
    // The second call tries the refused boxes again; the capture spans both calls, so a message
    // printed per call or per box would show.
    crowd.enableBoxes();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(collision.getWorld()->getNumCollisionObjects(), Collision::kCapacity);
    // The ship holds one place, which leaves 16383 for the crowd's 16394 boxes, and 11 are
    // refused.
    EXPECT_EQ(crowd.inWorld(), Collision::kCapacity - 1);
    EXPECT_EQ(errors, "Collision::add : the collision world holds its 16384 boxes; the boxes "
                      "switched on beyond them are left out\n");
    CollisionBox* refused = crowd.getBoxes().back();
    EXPECT_FALSE(refused->isInWorld());
    EXPECT_FALSE(refused->activate(true)) << "a refused box changes nothing";

    // The ship still meets what is in the world, and room made is taken again.
    const btVector3 where = Crowd::place(100);
    ship->moveTo(where.x(), where.y(), where.z());
    collision.update(0.016f);
    EXPECT_FALSE(log.empty());
    // Index 16382 is the last crowd box that got in, and taking it out frees exactly one place for
    // the refused one.
    crowd.getBoxes()[Collision::kCapacity - 2]->activate(false);
    EXPECT_TRUE(refused->activate(true));
    EXPECT_TRUE(collision.contains(refused));
}

} // namespace
