#pragma once

#include <string>

#include <osg/Material>
#include <osg/ref_ptr>

#include "enemies/enemy.h"

class CollisionBox;

// One of the twin-core boss's five weak points. Closed it is dark and has no box; the boss
// opens one at a time, which turns it green and lets it be shot and locked on.
class DoppelCore : public Enemy {
public:
    static constexpr int kHitPoints = 250;
    static constexpr int kCoreCount = 5;

    // index 0 to 4 picks the model and the place on the boss; any other has neither.
    DoppelCore(Level* level, int index);

    osg::Node* getBodyNode() override;
    // Closed, shown, at full hit points.
    void reset() override;
    void restore() override;
    void update(float dt) override;
    std::string getType() override;
    // The armoured colours on materials of the core's own.
    void setupMaterials() override;

    void createMaterials();
    // The colours the shown ones drift to.
    void setBaseMaterial(osg::ref_ptr<osg::Material> material);
    // Green, with its box on.
    void open();

    CollisionBox* coreBox = nullptr;
    osg::ref_ptr<osg::Material> armouredMaterial;
    osg::ref_ptr<osg::Material> vulnerableMaterial;
};
