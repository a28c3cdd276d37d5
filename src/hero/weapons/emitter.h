#pragma once

#include <memory>

#include <osg/Node>
#include <osg/Vec3f>

#include "hero/weapons/counter.h"
#include "hero/weapons/placer.h"
#include "hero/weapons/shooter.h"

class Proj;
class ProjectileSystem;
class Target;

// Releases a gun's projectiles: when (its Counter), where from (its Placer) and where to (its
// Shooter). Manual emitters release only on emit calls, paced by the counter over the time
// since the previous call; automatic ones release by themselves in update while enabled.
class Emitter {
public:
    // Rate 1 per second, a placer at the origin, a shooter along +z at 100 units per second.
    explicit Emitter(ProjectileSystem* system);

    void update(float dt);
    // One projectile when the counter allows it and the pool has one free; true when it left.
    // With a formation set, the whole volley instead, answering false.
    bool emit(const osg::Vec3f& aim, osg::Node* targetNode);
    bool emit(osg::Node* targetNode);
    // As emit, the projectile also remembering its lock target (null too). False, and nothing
    // released, with a formation set. Only a true answer is a missile fired.
    [[nodiscard]] bool emitLocked(const osg::Vec3f& aim, Target* lockTarget, osg::Node* targetNode);
    [[nodiscard]] bool emitLocked(Target* lockTarget, osg::Node* targetNode);
    // The formation's volley of formationCount_ projectiles, whatever the counter says.
    void emitFormation(osg::Node* targetNode);
    void resetCounter();

    // The emitter owns the strategies it uses: installing one frees the one it replaces.
    // Answers the installed one, for its settings.
    template <class P>
    P* setPlacer(std::unique_ptr<P> placer)
    {
        P* installed = placer.get();
        placer_ = std::move(placer);
        return installed;
    }
    template <class S>
    S* setShooter(std::unique_ptr<S> shooter)
    {
        S* installed = shooter.get();
        shooter_ = std::move(shooter);
        return installed;
    }
    Placer* getPlacer() const { return placer_.get(); }
    Shooter* getShooter() const { return shooter_.get(); }

    // Volleys: 1 a vertical line, 2 a horizontal line, 5 a circle of radius 5; 0 single shots.
    static constexpr int singleShots = 0;
    static constexpr int verticalLine = 1;
    static constexpr int horizontalLine = 2;
    static constexpr int circle = 5;

    bool manual_ = false;
    bool enabled_ = true;
    int formation_ = singleShots;
    int formationCount_ = 1;
    Counter counter_;

private:
    // The one path by which a projectile leaves the pool.
    void release(Proj* p, const osg::Vec3f& offset, const osg::Vec3f& aim, osg::Node* targetNode);
    // The single-shot rule shared by emit and emitLocked: the projectile released, or null.
    Proj* emitOne(const osg::Vec3f& aim, osg::Node* targetNode);

    // Seconds since the last emit call.
    float time_ = 0.0f;
    std::unique_ptr<Placer> placer_;
    std::unique_ptr<Shooter> shooter_;
    ProjectileSystem* system_;
};
