/*
 * Checks the collision debug drawer by reading back the line geometry it leaves in the scene
 * graph. The fixture gives a Collision an empty group, and its helpers look up the geometry
 * through that group on each call, so the counts follow the latest drawing. Lines come either from
 * a direct drawLine() or from Bullet drawing a Cube. The last test runs a physics step instead and
 * captures Bullet's warning on stderr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <btBulletCollisionCommon.h>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include "world/collision/collidable.h"
#include "world/collision/collision.h"
#include "world/collision/collision_box.h"
#include "world/collision/debug_draw.h"

namespace {

class DebugDrawTest : public ::testing::Test {
protected:
    DebugDrawTest() { collision.init(scene.get()); }

    const osg::Geometry* geometry() const
    {
        return scene->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    }
    unsigned int vertexCount() const { return geometry()->getVertexArray()->getNumElements(); }
    unsigned int colourCount() const { return geometry()->getColorArray()->getNumElements(); }
    unsigned int indexCount() const { return geometry()->getPrimitiveSet(0)->getNumIndices(); }

    // Declared before collision, so the group exists when init() receives it and is destroyed
    // after the manager.
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    Collision collision;
};

// One cube in the collision world for Bullet to draw.
class Cube : public Collidable {
public:
    explicit Cube(Collision* manager, const btVector3& halfExtents = btVector3(1, 1, 1)) : shape(halfExtents)
    {
        collision = manager;
        box = addBox(&shape, 0x002, 0x008);
        box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -100)));
        enableBoxes();
    }

    btBoxShape shape;
    CollisionBox* box;
};

TEST_F(DebugDrawTest, StartsAsOnePointSizedWhiteSegmentUnderTheParent)
{
    ASSERT_EQ(scene->getNumChildren(), 1u);
    const osg::Geometry* lines = geometry();
    ASSERT_NE(lines, nullptr);
    const auto* vertices = dynamic_cast<const osg::Vec3Array*>(lines->getVertexArray());
    const auto* colours = dynamic_cast<const osg::Vec4Array*>(lines->getColorArray());
    ASSERT_TRUE(vertices && colours);
    ASSERT_EQ(vertices->size(), 2u);
    EXPECT_EQ((*vertices)[0], osg::Vec3(1, 1, 1));
    EXPECT_EQ((*vertices)[1], osg::Vec3(1, 1, 1));
    ASSERT_EQ(colours->size(), 2u);
    EXPECT_EQ((*colours)[1], osg::Vec4(1, 1, 1, 1));
    EXPECT_EQ(lines->getColorArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
    const osg::PrimitiveSet* primitives = lines->getPrimitiveSet(0);
    EXPECT_EQ(primitives->getMode(), static_cast<GLenum>(GL_LINES));
    EXPECT_EQ(primitives->index(0), 0u);
    EXPECT_EQ(primitives->index(1), 1u);
    EXPECT_FALSE(lines->getUseDisplayList());
    EXPECT_EQ(lines->getStateSet()->getMode(GL_LIGHTING) & osg::StateAttribute::ON, 0u);
}

TEST_F(DebugDrawTest, AnyModeButZeroIsOne)
{
    DebugDraw* drawer = collision.getDebugDraw();
    EXPECT_EQ(collision.getWorld()->getDebugDrawer(), drawer);
    EXPECT_EQ(drawer->getDebugMode(), 1);
    drawer->setDebugMode(0);
    EXPECT_EQ(drawer->getDebugMode(), 0);
    drawer->setDebugMode(1);
    EXPECT_EQ(drawer->getDebugMode(), 1);
    // Nonzero values are not stored as given: 5 reads back as 1.
    drawer->setDebugMode(5);
    EXPECT_EQ(drawer->getDebugMode(), 1);
}

TEST_F(DebugDrawTest, ModeZeroEmptiesTheGeometryAndBulletDrawsIntoItAgainAfterwards)
{
    Cube cube(&collision);
    // Two vertices of the starting segment plus two for this line make four.
    collision.getDebugDraw()->drawLine(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(1, 0, 0));
    EXPECT_EQ(vertexCount(), 4u);

    collision.getDebugDraw()->setDebugMode(0);
    EXPECT_EQ(vertexCount(), 0u);
    EXPECT_EQ(colourCount(), 0u);
    EXPECT_EQ(indexCount(), 0u);
    // The cube is still in the world, so an empty result comes from the mode and not from having
    // nothing to draw.
    collision.getWorld()->debugDrawWorld();
    EXPECT_EQ(vertexCount(), 0u);

    // The starting segment does not come back: the count below is 24, not 26.
    collision.getDebugDraw()->setDebugMode(1);
    collision.getWorld()->debugDrawWorld();
    // A cube's wireframe: twelve edges, each two vertices, two colours and two indices.
    EXPECT_EQ(vertexCount(), 24u);
    EXPECT_EQ(colourCount(), 24u);
    ASSERT_EQ(indexCount(), 24u);
    const osg::PrimitiveSet* primitives = geometry()->getPrimitiveSet(0);
    for (unsigned int i = 0; i < 24; ++i)
        EXPECT_EQ(primitives->index(i), i);
    const auto* colours = dynamic_cast<const osg::Vec4Array*>(geometry()->getColorArray());
    EXPECT_EQ((*colours)[23].a(), 1.0f);
    const auto* vertices = dynamic_cast<const osg::Vec3Array*>(geometry()->getVertexArray());
    // The cube reaches from -101 to -99 in z, so whichever corner comes first is within 1.1 of
    // -100.
    EXPECT_NEAR((*vertices)[0].z(), -100.0f, 1.1f);
}

TEST_F(DebugDrawTest, BulletWarningsReachTheErrorStream)
{
    // A movable box far too big for the broadphase makes Bullet complain (once per process).
    Cube huge(&collision, btVector3(1e7, 1e7, 1e7));
    // Bullet exempts static objects from its size check, so the flags are cleared to make the box
    // movable. At 2e7 along each axis, its squared diagonal is 1.2e15, over Bullet's limit of
    // 1e12.
    huge.box->setCollisionFlags(0);
    testing::internal::CaptureStderr();
    collision.update(0.016f);
    const std::string errors = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Repeating the test within one process would capture an empty string.
    EXPECT_EQ(errors.rfind("error : Overflow in AABB", 0), 0u) << errors;
}

} // namespace
