#pragma once

#include "world/obstacles/obstacle.h"

// A tunnel mouth of four walls: the whole tube for style 0, a contour for any other style.
// It stands still: its boxes stay where its reset placed them.
class ObTunnel : public Obstacle {
public:
    ObTunnel(Level* level, const osg::Matrixd& matrix);

    osg::Node* getBodyNode() override;
    Obj* clone() override;
    void reset() override;
    // At rest, with its boxes on.
    void restore() override;
    std::string getType() override;
    // The model and walls of the record's style.
    void buildParts() override;
    void clearParts() override;
};
