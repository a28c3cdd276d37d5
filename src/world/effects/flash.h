#pragma once

#include <cstdint>

#include <osg/Billboard>
#include <osg/Material>
#include <osg/PositionAttitudeTransform>
#include <osg/ref_ptr>

class World;

// One explosion: a growing, fading sprite followed by a growing, fading ring. Hangs under
// the world's player holder, hidden while idle; the pool restarts it where something blows up.
class Flash : public osg::PositionAttitudeTransform {
public:
    enum Phase : int32_t { kIdle = 0, kSprite = 1, kSpriteAndRing = 2, kRing = 3 };

    explicit Flash(World* world);

    // Starts the explosion where the flash stands.
    void reset();
    void animate(float dt);
    // Back to idle and hidden at once.
    void stop();

    int32_t getPhase() const { return phase_; }
    osg::PositionAttitudeTransform* getSpriteTransform() const { return spriteTransform_; }
    osg::PositionAttitudeTransform* getRingTransform() const { return ringTransform_; }

protected:
    ~Flash() override;

private:
    void buildState();
    osg::PositionAttitudeTransform* addPart(const char* image, osg::ref_ptr<osg::Billboard>& part,
                                            osg::ref_ptr<osg::Material>& material);

    World* world_;
    osg::ref_ptr<osg::Billboard> sprite_;
    osg::ref_ptr<osg::Material> spriteMaterial_;
    osg::ref_ptr<osg::Billboard> ring_;
    osg::ref_ptr<osg::Material> ringMaterial_;
    float time_ = 0.0f;
    osg::PositionAttitudeTransform* spriteTransform_ = nullptr;
    osg::PositionAttitudeTransform* ringTransform_ = nullptr;
    int32_t phase_ = kIdle;
};
