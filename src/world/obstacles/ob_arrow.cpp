/*
 * Shows an arrow block with a translucent passage at its side and, when movable, slides both into
 * place from one unit away. Block, passage and sign hang under movingNode_, and the boxes are
 * placed from it, so they move as one. reset() sets the start offset, shouldMove() holds the slide
 * back until the player is near, and update() fades, moves and then places the boxes.
 */
#include "world/obstacles/ob_arrow.h"

#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include "app/scene_builders.h"
#include "world/collision/collision_box.h"
#include "world/collision/world_look.h"
#include "world/level.h"
#include "world/world.h"

namespace {

constexpr float kStartOffset = -1.0f;
constexpr float kMoveAhead = 200.0f;

}  // namespace

ObArrow::ObArrow(Level* level, const osg::Matrixd& matrix) : Obstacle(level, matrix)
{
    damage = 5;
    points_ = 75;
    addMovingPart();
    // The arrow sign, as read: it neither fades nor has an outline.
    if (const osg::ref_ptr<osg::Node> sign =
            osgDB::readRefNodeFile("data/a.osga/obarrow_only.ive", osgDB::Registry::instance()->getOptions()))
        movingNode_->addChild(sign);
    osg::StateSet* filled = addFadingLook("data/a.osga/obarrow.ive", movingNode_.get(), 1.0f,
                                          level->getWorld()->outlineStateSet.get());
    // The hint chooses a render bin itself, so the bin is set after it; the other way round, bin 1
    // would be lost.
    filled->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    filled->setRenderBinDetails(1, "DepthSortedBin");

    addObstacleBox(osg::Vec3f(1.0f, 1.0f, 1.0f), osg::Vec3f(), kWallGroup, kShipAndShots, "obarrow_main");
    // The block ends at x = 1 and this box covers x = 1 to 5, so they touch without overlapping.
    // The passage node below repeats the offset and size: change them together.
    passageBox_ = addObstacleBox(osg::Vec3f(2.0f, 1.0f, 1.0f), osg::Vec3f(3.0f, 0.0f, 0.0f), kPassageGroup, kShipOnly);
    passageBox_->response = &passageResponse_;

    osg::ref_ptr<osg::PositionAttitudeTransform> passage = new osg::PositionAttitudeTransform;
    passage->setPosition(osg::Vec3d(3.0, 0.0, 0.0));
    passage->setScale(osg::Vec3d(2.0, 1.0, 1.0));
    osg::StateSet* state = passage->getOrCreateStateSet();
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    osg::ref_ptr<osg::Material> glow = new osg::Material;
    const osg::Vec4 cyan(0.10844f, 0.63338f, 0.7484f, 0.5f);
    glow->setAmbient(osg::Material::FRONT_AND_BACK, cyan);
    glow->setDiffuse(osg::Material::FRONT_AND_BACK, cyan);
    // The alpha changes during play; DYNAMIC keeps a threaded OSG draw from overlapping the next
    // update of it.
    glow->setDataVariance(osg::Object::DYNAMIC);
    state->setAttributeAndModes(glow, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    state->setRenderBinDetails(1, "DepthSortedBin");
    loadModelWithOutline("data/a.osga/obarrow_passage.ive", passage.get(), osg::Vec4f(1.0f, 1.0f, 1.0f, 0.5f));
    movingNode_->addChild(passage);
    passageNode_ = passage;
}

osg::Node* ObArrow::getBodyNode()
{
    return movingNode_.get();
}

Obj* ObArrow::clone()
{
    return new ObArrow(level_, getMatrix());
}

void ObArrow::reset()
{
    state_ = 0;
    centreMovingPart();
    enterPlay();
    fadePassage(true);
    // Last, because centring the moving part would wipe out the start offset.
    if (movable_)
        resetMotion();
}

void ObArrow::restore()
{
    // This ends at the origin although reset() may set the start offset: the node is centred after
    // the reset.
    restoreAtRest();
}

void ObArrow::update(float dt)
{
    // Only the arrow slides, under its outer transform: one look at that serves the fade before
    // the slide and the boxes after it.
    const WorldLook outer(bodyNode_.get());
    fadeOut(outer);
    if (movable_)
        move(dt);
    updatePassageFade(dt);
    updateBoxes(outer, movingNode_.get());
}

std::string ObArrow::getType()
{
    return "ObArrow";
}

void ObArrow::resetMotion()
{
    movingNode_->setPosition(osg::Vec3d(kStartOffset, 0.0, 0.0));
}

bool ObArrow::shouldMove()
{
    if (!movable_)
        return true;
    // The player flies toward -z, so adding 200 gives a point before the obstacle: z = -800 for
    // one at z = -1000.
    const osg::Vec3f point = osg::Vec3f(getMatrix().getTrans()) + osg::Vec3f(0.0f, 0.0f, kMoveAhead);
    return level_->timeToReach(point) <= 0.0f;
}

void ObArrow::move(float dt)
{
    if (!shouldMove())
        return;
    // The speed in units per second is the difficulty: at 2, the slide of one unit takes half a
    // second.
    osg::Vec3d position = movingNode_->getPosition() + osg::Vec3d(1.0, 0.0, 0.0) * (dt * level_->getWorld()->getDifficulty());
    // It stops exactly in place.
    if (position.x() > 0.0)
        position = osg::Vec3d();
    movingNode_->setPosition(position);
}
