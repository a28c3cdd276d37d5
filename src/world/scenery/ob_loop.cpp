/*
 * Loads a piece of scenery onto an inner transform and moves that transform ahead once the player
 * has passed it. The record's placement goes into the outer matrix and the jumps into body_ alone,
 * so reset only has to zero body_'s position.
 */
#include "world/scenery/ob_loop.h"

#include "world/collision/world_matrix.h"
#include "world/level.h"
#include "world/obj_scribe.h"
#include "world/record_io.h"
#include "world/world.h"

namespace {

constexpr float kLeftBehind = 1100.0f;
constexpr float kJump = 3000.0f;
const osg::Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

ObLoop::ObLoop(Level* level, osg::Matrixd matrix)
    : Obj(matrix), level_(level), body_(new osg::PositionAttitudeTransform)
{
    addChild(body_);
}

void ObLoop::reset()
{
    body_->setPosition(osg::Vec3d());
}

void ObLoop::update(float dt)
{
    recycle(dt);
}

std::string ObLoop::getType()
{
    return "obloop";
}

void ObLoop::readRecord(std::istream& in)
{
    const std::string name = record::readName(in);
    if (!in)
        return;
    if (!name.empty())
        loadModel(ObjScribe::archiveModelName(name), body_, kBlack);
    // The transform follows the name in the stream, so it is read even when there is no model.
    readTransform(in);
}

void ObLoop::readYaml(const YAML::Node& node)
{
    const std::string name = node["model"].as<std::string>();
    if (!name.empty())
        loadModel(name, body_, kBlack);
    readTransformYaml(node);
}

void ObLoop::recycle(float)
{
    leapfrog(kLeftBehind, kJump);
}

void ObLoop::leapfrog(float behind, float distance)
{
    osg::Matrix world;
    Placement placement;
    if (!visibleWorldMatrix(body_, world) || !decomposePlacement(world, placement))
        return;
    // At most one jump per call. With this kind's distances a body at z = -500 stays until the
    // player's z is below -1600, then goes to -3500.
    if (level_->getWorld()->getPlayerPosition().z() >= placement.translation.z() - behind)
        return;
    // The body moves in its parent's frame: undo the rotation, then each axis's scale, so
    // that a rotated piece with an uneven scale still jumps straight along the track.
    const osg::Vec3d along = placement.rotation.inverse() * osg::Vec3d(0.0, 0.0, -distance);
    // Under a z scale of 2, a jump of 3000 world units is 1500 here.
    body_->setPosition(body_->getPosition() + osg::componentDivide(along, osg::Vec3d(placement.scale)));
}
