#pragma once

#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Material>
#include <osg/PositionAttitudeTransform>
#include <osg/StateSet>
#include <osg/ref_ptr>

#include "app/interpolator.h"
#include "world/collision/collidable.h"
#include "world/target.h"

class Level;
class WorldLook;

// Base of the level objects that stand in the ship's way: walls that hurt on contact and
// passages that pay for flying through. An obstacle can never be locked on or destroyed.
class Obstacle : public Target, public Collidable {
public:
    // Walls meet the ship and its shots; passages pay the ship's body.
    static constexpr unsigned short kWallGroup = 0x100;
    static constexpr unsigned short kPassageGroup = 0x080;
    // The enemies' group: the ship's body box and shots meet it.
    static constexpr unsigned short kEnemyGroup = 0x008;
    static constexpr unsigned short kShipAndShots = 0x006;
    static constexpr unsigned short kShipOnly = 0x002;

    Obstacle(Level* level, const osg::Matrixd& matrix);
    ~Obstacle() override;

    // Obj
    osg::Node* getBodyNode() override;
    // Shown.
    void reset() override;
    void restore() override;
    void update(float dt) override;
    bool isSelectable() override;
    std::string getType() override = 0;
    void writeRecord(std::ostream& out) override;
    void writeYaml(YAML::Emitter& out) override;
    // The record, then the parts that depend on it.
    void readRecord(std::istream& in) override;
    void readYaml(const YAML::Node& node) override;

    // Target: never a lock, never any damage.
    int locksNeeded(int damage) override;
    bool isLockable() override;
    void addPendingDamage(int damage) override;

    // Collidable: the type name of the level file.
    std::string getType() const override;

    virtual void setState(unsigned short state);
    virtual void hit(int kind, int damage);
    virtual void setVisible(bool visible);
    // The parts that depend on the record's values.
    virtual void buildParts();
    virtual void clearParts();
    // The alpha of material_ by how far ahead of the player the body node lies; fadeOut takes
    // the body node's matrix from a look the caller already has (see WorldLook).
    virtual void fadeInOut();
    virtual void fadeIn();
    virtual void fadeOut(const WorldLook& look);
    virtual void move(float dt);

    // The filled look's material becomes a copy of the model's, so that one obstacle's fade
    // leaves the model the reader's cache shares alone.
    void setupMaterial(osg::Node* model, osg::StateSet* stateSet);
    // true: the waiting look of the passage part; false: it fades away (flown through).
    void fadePassage(bool reset);
    void updatePassageFade(float dt);

    int points_ = 0;
    int num_ = 1;
    int style_ = 0;
    unsigned short state_ = 0;
    unsigned short previousState_ = 0;
    float stateTime_ = 0.0f;
    Level* level_;
    bool movable_ = false;
    osg::ref_ptr<osg::Material> material_;
    // Kinds with a moving part keep their outer transform here.
    osg::ref_ptr<osg::PositionAttitudeTransform> bodyNode_;
    osg::ref_ptr<osg::PositionAttitudeTransform> movingNode_;
    // Carries a material of its own, which the passage fade drives.
    osg::ref_ptr<osg::Node> passageNode_;
    Interpolator<float> passageFade_;

protected:
    // A box of these half extents at offset, its shape owned by the obstacle.
    CollisionBox* addObstacleBox(const osg::Vec3f& halfExtents, const osg::Vec3f& offset,
                                 unsigned short group, unsigned short mask,
                                 const std::string& name = std::string());
    // For a rebuild: every child node goes, and every box leaves the collision world and is
    // freed with its shape.
    void removeAllParts();
    // The model under parent twice: filled, with material_ for the fades, and as the world's
    // shared outline (never changed here). Answers the filled copy's state set.
    osg::StateSet* addFadingLook(const std::string& file, osg::Group* parent, float offsetUnits,
                                 osg::StateSet* outline);
    // The outer transform under the obstacle and the moving part under it.
    void addMovingPart();
    // Outer transform and moving part back at the origin; the attitude is kept.
    void centreMovingPart();
    // Shown, with the boxes on and placed from the obstacle.
    void enterPlay();
    // The reset pose with the boxes off and the moving part, if any, at the origin.
    void restoreAtRest();

private:
    // How far ahead of the player the body node lies, its matrix taken from the look; false
    // without a world matrix.
    bool distanceAhead(const WorldLook& look, float& distance);
    void setAlpha(float alpha);
    // The passage part's own material; null without one.
    osg::Material* passageMaterial() const;
    void setPassageAlpha(float alpha);

    std::vector<std::unique_ptr<btBoxShape>> shapes_;
};
