#pragma once

#include <osg/PositionAttitudeTransform>

#include "world/obj.h"

class Level;

// Scenery that makes a level look endless without being long: once the player has left it
// far enough behind, its body jumps ahead along the track.
class ObLoop : public Obj {
public:
    ObLoop(Level* level, osg::Matrixd matrix);

    // Back to the record's place.
    void reset() override;
    void update(float dt) override;
    std::string getType() override;
    // The model name is mapped into the archive; a name of length 0 loads no model.
    void readRecord(std::istream& in) override;
    // The model name is loaded as written.
    void readYaml(const YAML::Node& node) override;
    virtual void recycle(float dt);

    Level* level_;
    // Carries the model and moves when the piece jumps.
    osg::PositionAttitudeTransform* body_;

protected:
    // Once the player is more than behind units past the body along -z, moves the body
    // distance world units further along -z, whatever the rotation and scale above it.
    // Skipped for a body without a visible world matrix, or with a degenerate one.
    void leapfrog(float behind, float distance);
};
