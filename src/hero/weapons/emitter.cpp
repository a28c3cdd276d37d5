/*
 * Decides when a projectile leaves the pool and starts it off. Automatic emitters ask the counter
 * in update, while manual ones add up time there and spend it at the next emit call. Single shots
 * and volleys both end in release, which places, aims and arms the projectile. An empty pool
 * simply means that nothing leaves.
 */
#include "hero/weapons/emitter.h"

#include <cmath>
#include <iostream>

#include <osg/Math>

#include "hero/weapons/proj.h"
#include "hero/weapons/projectile_system.h"

namespace {

constexpr float kFormationSpacing = 3.0f;
constexpr float kCircleRadius = 5.0f;

} // namespace

Emitter::Emitter(ProjectileSystem* system)
    : placer_(std::make_unique<Placer>()), shooter_(std::make_unique<Shooter>()), system_(system)
{
}

void Emitter::update(float dt)
{
    // Time is added before the early return, because manual emitters need it for their next emit
    // call.
    time_ += dt;
    if (manual_ || !enabled_)
        return;
    // Automatic fire feeds the counter the frame's time, so a long frame can release several
    // projectiles at once; formation_ plays no part here.
    const int count = counter_.numToCreate(dt);
    for (int i = 0; i < count; ++i) {
        if (Proj* p = system_->createProjectile())
            release(p, osg::Vec3f(), osg::Vec3f(), nullptr);
    }
}

bool Emitter::emit(const osg::Vec3f& aim, osg::Node* targetNode)
{
    if (formation_ != singleShots) {
        emitFormation(targetNode);
        return false;
    }
    return emitOne(aim, targetNode) != nullptr;
}

bool Emitter::emit(osg::Node* targetNode)
{
    return emit(osg::Vec3f(), targetNode);
}

bool Emitter::emitLocked(const osg::Vec3f& aim, Target* lockTarget, osg::Node* targetNode)
{
    if (formation_ != singleShots) {
        std::cout << "emitter.cpp don't do this" << std::endl;
        return false;
    }
    Proj* p = emitOne(aim, targetNode);
    if (!p)
        return false;
    p->lockTarget_ = lockTarget;
    return true;
}

bool Emitter::emitLocked(Target* lockTarget, osg::Node* targetNode)
{
    return emitLocked(osg::Vec3f(), lockTarget, targetNode);
}

Proj* Emitter::emitOne(const osg::Vec3f& aim, osg::Node* targetNode)
{
    Proj* released = nullptr;
    // With rate 10 and a call every 0.04 s, the counter reaches 0.12 s on the third call and one
    // shot leaves. After a long pause the count may be far above 1, but still only one projectile
    // is released per call.
    if (counter_.numToCreate(time_) > 0) {
        released = system_->createProjectile();
        if (released)
            release(released, osg::Vec3f(), aim, targetNode);
    }
    // Cleared whether or not anything left: holding the trigger fires at the counter's rate.
    time_ = 0.0f;
    return released;
}

void Emitter::emitFormation(osg::Node* targetNode)
{
    const int count = formationCount_;
    const float angleStep = 2.0f * osg::PIf / static_cast<float>(count);
    osg::Vec3f point;
    osg::Vec3f step;
    if (formation_ == verticalLine) {
        // The line is centred on the muzzle and filled from the top: 3 projectiles stand at y = 3,
        // 0 and -3.
        point.set(0.0f, static_cast<float>(count - 1) * 0.5f * kFormationSpacing, 0.0f);
        step.set(0.0f, -kFormationSpacing, 0.0f);
    } else if (formation_ == horizontalLine) {
        // Filled from the left: 4 projectiles stand at x = -4.5, -1.5, 1.5 and 4.5.
        point.set(static_cast<float>(1 - count) * 0.5f * kFormationSpacing, 0.0f, 0.0f);
        step.set(kFormationSpacing, 0.0f, 0.0f);
    }
    for (int i = 0; i < count; ++i) {
        Proj* p = system_->createProjectile();
        if (!p)
            continue;
        if (formation_ == circle) {
            const float angle = static_cast<float>(i) * angleStep;
            // The circle computes each point afresh from the index, so its step stays zero; 4
            // projectiles stand 90 degrees apart, the first at x = 5.
            point.set(kCircleRadius * std::cos(angle), kCircleRadius * std::sin(angle), 0.0f);
        }
        // The same point serves as place offset and as aim.
        release(p, point, point, targetNode);
        point += step;
    }
    time_ = 0.0f;
}

void Emitter::resetCounter()
{
    counter_.reset();
}

void Emitter::release(Proj* p, const osg::Vec3f& offset, const osg::Vec3f& aim, osg::Node* targetNode)
{
    p->setActive(true);
    placer_->place(p, offset);
    shooter_->shoot(p, aim);
    // Power and level are read at the moment of release, so a later change on the gun reaches only
    // the shots released after it.
    p->damage = system_->power_;
    p->setLevel(system_->getLevel());
    if (targetNode)
        p->targetNode_ = targetNode;
}
