/*
 * Gives a projectile the direction and speed it flies by. The aiming shooters measure from the
 * projectile's present position, so it has to be placed before it is shot.
 */
#include "hero/weapons/shooter.h"

#include <iostream>

#include "hero/weapons/proj.h"
#include "world/collision/world_matrix.h"

void Shooter::shoot(Proj* p, const osg::Vec3f&)
{
    p->direction_ = direction_;
    p->speed_ = speed_;
}

void Shooter::shootToward(Proj* p, const osg::Vec3f& point) const
{
    osg::Vec3f direction = point - osg::Vec3f(p->getPosition());
    // A zero vector stays zero here: no NaN reaches the shot.
    direction.normalize();
    // Aimed at the very point where it stands, the shot gets no direction and does not move.
    p->direction_ = direction;
    p->speed_ = speed_;
}

void ShooterTarget::shoot(Proj* p, const osg::Vec3f& aim)
{
    if (!target_) {
        std::cout << "ShooterTarget : no transform, shooting with Shooter" << std::endl;
        Shooter::shoot(p, aim);
        return;
    }
    osg::Matrix matrix;
    if (!visibleWorldMatrix(target_, standIn_, matrix))
        return;
    shootToward(p, osg::Vec3f(matrix.getTrans()) + offset_ + aim);
}

void ShooterTargetPath::shoot(Proj* p, const osg::Vec3f& aim)
{
    shootToward(p, aim);
}
