#pragma once

#include "world/obstacles/obstacle.h"
#include "world/obstacles/passage_response.h"

class CollisionBox;

// An arrow block beside a passage. When movable it waits 1 unit aside and slides into place
// once the player comes near.
class ObArrow : public Obstacle {
public:
    ObArrow(Level* level, const osg::Matrixd& matrix);

    // The arrow transform: the boxes and the fade follow the arrow.
    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // At rest at the origin, with its boxes off.
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    void move(float dt) override;

    virtual void resetMotion();
    // Not movable, or the player has reached the point 200 units before the obstacle.
    bool shouldMove();

    CollisionBox* passageBox_;

private:
    PassageResponse passageResponse_;
};
