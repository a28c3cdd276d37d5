#pragma once

#include <string>

#include <osg/Vec3f>

#include "enemies/enemy.h"

// What tells the flying kinds apart, as their constructors set it.
struct KindValues {
    std::string modelFile;
    osg::Vec3f halfExtents;
    osg::Vec3f boxOffset;
    std::string boxName;
    int hitPoints;
    int scoreValue;
    int damage;
    float speed;
};

// The family of the flying kinds: one node chain, one model with a grey outline, one box,
// and the reset and update they share.
class FlyingEnemy : public Enemy {
public:
    // Kinds that arrive along an action path carry an action node between heading and pitch.
    FlyingEnemy(Level* level, const osg::Matrixd& matrix, const KindValues& values, bool withActionNode = false);

    // Waiting, hidden, detached, level, fresh hit points and materials, guns empty.
    void reset() override;
    // Wait to appear, then arrive, attack and leave; the guns move their shots in every state.
    void update(float dt) override;

    const int freshHitPoints;
};
