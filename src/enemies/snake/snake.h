#pragma once

#include <cstddef>
#include <vector>

#include <osg/ref_ptr>

#include "enemies/snake/snake_base.h"
#include "enemies/snake/snake_small.h"

// The snake: an invisible weaving head trailing a chain of links. Only the links take hits;
// once every one is destroyed the snake drops one star and the links burst, one a frame.
class Snake : public SnakeBase {
public:
    static constexpr int kDefaultParts = 8;
    static constexpr int kHitPoints = 10;
    // The star drops this far ahead of the head.
    static constexpr float kPrizeAhead = 100.0f;

    Snake(Level* level, osg::Matrixd matrix, int partCount = kDefaultParts);

    Obj* clone() override;
    void reset() override;
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    void removeFromScene() override;
    void setVisible(bool on) override;
    // 8 keeps the arrival; 10 to 12 start weaving where the snake stands, any other flies in.
    void setComing(int type) override;
    // Passed only once the whole chain is behind the player.
    void checkPassed() override;
    // The head there, the links lined up behind it.
    void setPosition(float x, float y, float z) override;
    void removeParts() override;
    void createParts() override;
    void setPartsCollidable(bool on) override;
    virtual void buildModel();

    // Head side first.
    std::vector<osg::ref_ptr<SnakeSmall>> segments;
    // The next link to burst.
    std::size_t deathCursor = 0;
    int deathCount = 0;
    float spacing = 8.0f;

private:
    // One link a frame, every other one with flash and sound.
    void burstNextSegment();
    // Every link destroyed: the prize, and the chain starts bursting.
    void startDying();
};
