/*
 * Gives a released projectile its starting position and attitude, either fixed or taken from a
 * node's world matrix. The variants differ in whether the offset turns with the node and in whose
 * frame the position is given.
 */
#include "hero/weapons/placer.h"

#include <osg/Math>

#include "hero/weapons/proj.h"
#include "world/collision/world_matrix.h"

void Placer::place(Proj* p, const osg::Vec3f& offset)
{
    p->setPosition(position_ + offset);
    p->setAttitude(attitude_);
}

bool PlacerTransform::nodePlacement(osg::Vec3f& translation, osg::Quat& rotation) const
{
    osg::Matrix matrix;
    Placement placement;
    // Fails when the node has no visible world matrix or the matrix cannot be decomposed; the
    // place methods then leave the projectile untouched.
    if (!visibleWorldMatrix(node_, matrix) || !decomposePlacement(matrix, placement))
        return false;
    translation = placement.translation;
    rotation = placement.rotation;
    return true;
}

void PlacerTransform::place(Proj* p, const osg::Vec3f& offset)
{
    osg::Vec3f translation;
    osg::Quat rotation;
    if (!nodePlacement(translation, rotation))
        return;
    p->setPosition(translation + offset_ + offset);
    p->setAttitude(rotation);
}

void PlacerTransformHero::place(Proj* p, const osg::Vec3f& offset)
{
    osg::Vec3f translation;
    osg::Quat rotation;
    if (!nodePlacement(translation, rotation))
        return;
    // The offset turns with the node: (0, 0, -6) on a node turned half round about y lands at z
    // +6.
    p->setPosition(translation + rotation * (offset_ + offset));
    p->setAttitude(rotation);
}

void PlacerTransformPosition::place(Proj* p, const osg::Vec3f& offset)
{
    osg::Matrix reference;
    osg::Vec3f translation;
    osg::Quat rotation;
    if (!visibleWorldMatrix(reference_, reference) || !nodePlacement(translation, rotation))
        return;
    // Only the reference's translation is taken out, so the result fits its frame as long as it is
    // neither turned nor scaled.
    const osg::Vec3f relative = translation - osg::Vec3f(reference.getTrans());
    p->setPosition(relative + rotation * (offset_ + offset));
    // A fixed half turn about y, whatever the node's rotation, so the projectile's -z axis points
    // along +z.
    p->setAttitude(osg::Quat(osg::PIf, osg::Vec3f(0.0f, 1.0f, 0.0f)));
}
