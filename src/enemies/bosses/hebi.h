#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <osg/Vec3f>
#include <osg/ref_ptr>

#include "enemies/bosses/hebi_small.h"
#include "enemies/snake/snake_base.h"

class CollisionBox;
class HebiLaserAttack;
class HebiMissileAttack;
class SnakeComing;
class SnakeComingNoInit;

// The dragon boss: a weaving head dragging body segments that fire missile volleys, legs
// that are its weak points, and a tail. It alternates a missile run and a laser run, swinging
// out to a side between them, until its legs are shot off and its head has no hit points
// left; then it bursts from the tail forward, and the level learns that its boss is dead.
class Hebi : public SnakeBase {
public:
    static constexpr int kDefaultParts = 8;
    static constexpr int kHitPoints = 750;
    static constexpr int kScoreValue = 4500;
    // Every fifth segment is a leg.
    static constexpr int kLegEvery = 5;
    // Between two attacks the head swings out this far to a side.
    static constexpr float kSwingOut = 100.0f;
    // A volley fires batches of four segments, one batch every kVolleyInterval / speed factor.
    static constexpr float kVolleyInterval = 0.4f;
    static constexpr int kVolleyBatch = 4;
    static constexpr float kVolleyAimStep = 5.0f;
    static constexpr float kVolleyRise = 16.0f;

    Hebi(Level* level, osg::Matrixd matrix, int partCount = kDefaultParts);
    ~Hebi() override;

    // Segment index of a chain of count: the tail last, a leg at every fifth, else body.
    static int segmentType(int index, int count);

    Obj* clone() override;
    void reset() override;
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    bool isBoss() const override;
    void removeFromScene() override;
    // The head never bursts from a hit: it waits at no hit points for its legs to go.
    void hit(int kind, int damage) override;
    // The head's model and every segment; the dragon's own node stays shown.
    void setVisible(bool on) override;
    // The type only: the dragon always flies in first, then swings between its attacks.
    void setComing(int type) override;
    // Passed only once the whole chain is behind the player.
    void checkPassed() override;
    // The head there, the segments lined up behind it.
    void setPosition(float x, float y, float z) override;
    void removeParts() override;
    void createParts() override;
    // The arrival's switch for the segments' boxes.
    void setPartsCollidable(bool on) override;
    virtual void buildModel();

    // Missiles from the body segments, aimed from the side the head is on across the ship.
    void startMissileVolley(bool fromLeft);
    void updateMissileVolley(float dt);

    CollisionBox* headBox = nullptr;
    // Next to the head first, the tail last.
    std::vector<osg::ref_ptr<HebiSmall>> segments;
    // Segments still to burst; the next is the one before this position.
    std::size_t deathCursor = 0;
    float spacing = 8.0f;
    std::unique_ptr<SnakeComing> snakeComing;
    std::unique_ptr<SnakeComingNoInit> snakeComingNoInit;
    std::unique_ptr<HebiMissileAttack> missileAttack;
    std::unique_ptr<HebiLaserAttack> laserAttack;
    bool volleyFromLeft = false;
    bool volleyActive = false;
    float volleyTimer = 0.0f;
    std::uint32_t volleyIndex = 0;
    osg::Vec3f volleyAim;
    std::int32_t volleyRound = 0;

private:
    // The first attack after the first arrival is the missile run, then they alternate.
    void startAttack();
    // Out to the side of the attack just flown, then back in.
    void swingOut();
    void fireVolleyBatch();
    // No new laser shot or missile leaves the dragon; those in flight fly on.
    void ceaseFire();
    // Legs gone and head spent: the chain bursts from the tail.
    void startDying();
    // One segment a frame; the head with the one next to it.
    void dieStep();
    void dropPrizes();
};
