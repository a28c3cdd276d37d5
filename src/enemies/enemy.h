#pragma once

#include <memory>
#include <string>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <osg/Material>
#include <osg/PositionAttitudeTransform>
#include <osg/StateSet>
#include <osg/ref_ptr>

#include "world/collision/collidable.h"
#include "world/target.h"

class AttackBehavior;
class ComingBehavior;
class EnemyResponse;
class LeavingBehavior;
class Level;
class ProjectileSystem;
class World;
class WorldLook;

// What an enemy is doing; 4 is not used.
enum EnemyState : short {
    kEnemyWaiting = 0,
    kEnemyComing = 1,
    kEnemyAttacking = 2,
    kEnemyLeaving = 3,
    kEnemyDying = 5,
    kEnemyExploded = 6,
    kEnemyPassed = 7,
};

// Base of every hostile level object. It waits until the player is near enough, then runs
// its arrival, its attack and its departure in turn; hits reach it through its boxes'
// EnemyResponse. Positions the behaviours set are those of positionNode, relative to the
// player holder once the arrival has attached the enemy to it.
class Enemy : public Target, public Collidable {
public:
    // Box group and mask of every enemy kind: hit by the ship's body, shots and lock-on box.
    static constexpr unsigned short kBoxGroup = 0x008;
    static constexpr unsigned short kBoxMask = 0x046;
    // The ship's lock-on box.
    static constexpr unsigned short kLockOnGroup = 0x040;
    // The ship's body, alone in the mask of parts that only hurt on contact.
    static constexpr unsigned short kShipBodyGroup = 0x002;
    // How far behind the player an enemy is passed.
    static constexpr float kPassedDistance = 50.0f;

    Enemy(Level* level, const osg::Matrixd& matrix);
    // For parts that belong to another enemy rather than to a level.
    Enemy(World* world, const osg::Matrixd& matrix);
    ~Enemy() override;

    // Obj
    osg::Node* getBodyNode() override;
    void reset() override;
    // The kind's reset, shown.
    void restore() override;
    void update(float dt) override = 0;
    bool isSelectable() override;
    std::string getType() override = 0;
    void writeRecord(std::ostream& out) override;
    void writeYaml(YAML::Emitter& out) override;
    void readRecord(std::istream& in) override;
    void readYaml(const YAML::Node& node) override;
    void loadModel(const std::string& file, osg::Group* parent,
                   const osg::Vec4& outlineColour) override;

    // Target; remaining damage is the hit points less the damage of missiles on their way.
    int locksNeeded(int damagePerLock) override;
    bool isLockable() override;
    void addPendingDamage(int damage) override;
    bool isTargetable() override;

    // Collidable: the same name as the level file's type name.
    std::string getType() const override;

    virtual void removeFromScene();
    virtual void setState(short newState);
    // kind 0 laser, 1 missile.
    virtual void hit(int kind, int damage);
    virtual void setVisible(bool on);
    // Rocks the body about z, one swing per wobblePeriod.
    virtual void wobble(float dt, float amplitudeDegrees);
    virtual float getSpeed();
    // Scales the behaviours' timers with the difficulty.
    virtual float getSpeedFactor();
    virtual void setComing(int type);
    virtual void setLeaving(int type);
    virtual bool shouldAppear();
    // Fresh materials: ends any flash or fade left from the previous pass.
    virtual void setupMaterials();
    // Passed once more than kPassedDistance behind the player, or out of the scene.
    virtual void checkPassed();
    // A boss ends its level when it dies, and also when it gets away.
    virtual bool isBoss() const;
    virtual void explode();
    virtual void setPosition(float x, float y, float z);
    virtual void setPositionOnly(float x, float y, float z);
    virtual osg::Vec3f getPosition();
    virtual void removeParts();
    virtual void createParts();
    virtual osg::PositionAttitudeTransform* getPositionNode();

    World* getWorld() const { return world; }
    Level* getLevel() const { return level; }
    short getState() const { return state; }
    float getTurnSpeed();
    void leaveScene();
    // Rides in the player holder from now on, at the same place in the world.
    void attach();
    // Back under the group it came from; nothing unless it rides in the holder.
    void detach();
    void fadeHitFlash(float dt);
    // Moves the shots already fired; guns of a finished enemy still have shots in flight.
    void updateGuns(float dt);
    // No shot in flight, the missile launcher closed.
    void resetGuns();
    // One shot, or one formation volley, of the laser gun.
    void fireLaser();
    // The laser gun firing by itself from now on.
    void enableLaser();
    // No new laser shot leaves on its own; those in flight fly on.
    void disableLaser();
    // The missile launcher releasing by itself at rate missiles a second, until closed.
    void openMissileLauncher(float rate);
    void closeMissileLauncher();
    void setComingBehavior(ComingBehavior* behavior);
    void setAttackBehavior(AttackBehavior* behavior);
    void setLeavingBehavior(LeavingBehavior* behavior);
    ComingBehavior* getComingBehavior() const { return comingBehavior; }
    AttackBehavior* getAttackBehavior() const { return attackBehavior; }
    LeavingBehavior* getLeavingBehavior() const { return leavingBehavior; }

    void attachModel(const std::string& file, osg::Group* parent, const osg::Vec4f& outlineColour);
    void findMaterials(osg::Node* model, osg::StateSet* stateSet);
    osg::ref_ptr<osg::Material> getMaterial() const { return hitMaterial; }
    osg::ref_ptr<osg::Material> getOutlineMaterial() const { return outlineMaterial; }
    osg::ref_ptr<osg::StateSet> getSolidStateSet() const { return solidStateSet; }
    osg::ref_ptr<osg::StateSet> getOutlineStateSet() const { return outlineStateSet; }

    World* world;
    int hitPoints = 0;
    int scoreValue = 0;
    ProjectileSystem* laserGun = nullptr;
    ProjectileSystem* missileLauncher = nullptr;
    bool aimedAt = false;
    bool killedByMissile = false;
    Level* level = nullptr;
    osg::Group* savedParent = nullptr;
    osg::ref_ptr<osg::PositionAttitudeTransform> bodyNode;
    bool wobbleUp = false;
    float wobbleTimer = 0.0f;
    float wobblePeriod = 0.8f;
    float speed = 60.0f;
    float turnSpeed = 0.7853982f;
    osg::Vec3f formationOffset;
    int coming = 0;
    int leaving = 0;
    int distance = 100;
    int parts = 1;
    osg::Vec3f deathPosition;
    osg::ref_ptr<osg::PositionAttitudeTransform> bankNode;
    osg::ref_ptr<osg::PositionAttitudeTransform> headingNode;
    osg::ref_ptr<osg::PositionAttitudeTransform> pitchNode;
    osg::ref_ptr<osg::PositionAttitudeTransform> positionNode;
    osg::ref_ptr<osg::PositionAttitudeTransform> placementNode;
    osg::ref_ptr<osg::PositionAttitudeTransform> actionNode;
    osg::Quat steerRotation;
    int pendingDamage = 0;

protected:
    // placementNode, positionNode, headingNode, (actionNode,) pitchNode, bankNode, bodyNode,
    // each under the one before.
    void buildFlightNodes(bool withActionNode);
    // Those nodes at rest: placement, position and action node at their origins, every
    // attitude but the position node's level.
    void restFlightNodes();
    // The one box of a kind, answering hits through an EnemyResponse.
    CollisionBox* addMainBox(const osg::Vec3f& halfExtents, const osg::Vec3f& offset, const std::string& name);
    // The same with a shape other than a box.
    CollisionBox* addMainBox(std::unique_ptr<btCollisionShape> shape, const osg::Vec3f& offset,
                             const std::string& name);
    // The one box of a part that only hurts the ship on contact: shots and locks pass it by.
    CollisionBox* addContactBox(const osg::Vec3f& halfExtents, const std::string& name);
    // Every child of the body node shown or hidden; the enemy's own node stays as it is.
    void showBodyModels(bool on);
    // The rule of the kinds that act this long before the player reaches the point distance
    // units in front of their place; the end states always answer true.
    bool appearsWithin(float leadSeconds);
    // A LaserEnemyGun on the followed node firing volleys of the formation.
    void addLaserGun(osg::Node* follow, int poolSize, int formation, int formationCount);
    // A MissileEnemyLauncher on the followed node, silent until an attack opens it.
    void addMissileLauncher(osg::Node* follow, int power);
    // Waiting at the origin of its placement, level, detached and hidden, with fresh hit points.
    void resetFlight(int freshHitPoints);
    // Once the behaviours are done moving the enemy: passed or not, when judged, by
    // Enemy::checkPassed's rule, then, while still in play, flash, wobble and boxes following the
    // body. Only the body turns from there on: one look at its parent serves both.
    void checkPassedAndUpdateBody(float dt, bool judged);
    // Once shouldAppear allows it: arrival, attack and departure in turn.
    void runBehaviours(float dt);
    // Loses the damage, counts the hit and flashes red; false, and nothing changes, once the
    // enemy is out of play.
    bool takeHit(int damage);
    // Steps the flash colours back toward the enemy's own.
    void fadeFlashColours(float dt);
    // The kill scored and the enemy out of play, without blast or sound.
    void killQuietly();
    // Enemy::checkPassed's rule, the body's matrix taken from a look the caller already has
    // (see WorldLook).
    void checkPassedFrom(const WorldLook& look);
    // Passed once its body is more than margin behind the player, or out of the scene; the
    // body's matrix taken from the look, when the caller has one.
    void leaveWhenBehind(float margin);
    void leaveWhenBehind(float margin, const WorldLook& look);
    // Seconds until the player reaches the point `distance` short of the enemy.
    float timeToArrivalPoint();
    // A fresh swing, begun at a random point of its period.
    void restartWobble();
    // The ship's node the attacks aim at; null while the ship has none.
    osg::Node* shipNode() const;

    short state = kEnemyWaiting;
    ComingBehavior* comingBehavior = nullptr;
    AttackBehavior* attackBehavior = nullptr;
    LeavingBehavior* leavingBehavior = nullptr;
    osg::ref_ptr<osg::Material> hitMaterial;
    osg::ref_ptr<osg::Material> baseMaterial;
    osg::ref_ptr<osg::Material> outlineMaterial;
    osg::ref_ptr<osg::Material> baseOutlineMaterial;
    osg::ref_ptr<osg::StateSet> solidStateSet;
    osg::ref_ptr<osg::StateSet> outlineStateSet;

private:
    // Hidden, boxes off, no new missile.
    void takeOutOfPlay();

    std::unique_ptr<btCollisionShape> boxShape;
    std::unique_ptr<EnemyResponse> response;
};
