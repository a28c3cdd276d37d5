#pragma once

#include <memory>
#include <string>
#include <vector>

#include <osg/Group>
#include <osg/PositionAttitudeTransform>
#include <osg/Quat>
#include <osg/Vec2f>
#include <osg/ref_ptr>

#include "app/interpolator.h"
#include "audio/sound.h"
#include "hero/character.h"
#include "hero/crosshair.h"
#include "hero/hero_properties.h"

class btCollisionShape;
class CollisionBox;
class LaserBillGun;
class MissileLauncher;
class TrailModel;
class World;

namespace hero {

class CrosshairResponse;
class HeroResponse;
class Hud;

// The decaying triangle oscillation of the hit shake: n alternating lobes over the span d,
// positive first, shrinking to 0 at t = d. 0 when a lobe would last under two milliseconds,
// and for spans or times of more than an int's count of milliseconds.
float shakeCurve(float t, float d, int n);

// The angle of a rotation, 2 acos(w), with w held to [-1, 1]: products of rotations drift
// just beyond 1.
float rotationAngle(const osg::Quat& rotation);

// The player's ship: two chains of transforms side by side under the player holder, the
// ship's and the camera's. Its state, shield and nodes are read directly by the world, the
// screens, the enemies and the collectibles.
class Hero : public Character {
public:
    using Node = osg::ref_ptr<osg::PositionAttitudeTransform>;

    // The states; 3 is not used.
    enum : short {
        kNormal = 1,
        kHit = 2,
        kOver = 4,
        kDash = 5,
        kDying = 6,
        kFading = 7,
    };
    // The groups of the boxes the ship meets.
    static constexpr unsigned short kShipGroup = 0x002;
    static constexpr unsigned short kBodyMask = 0x0B8;
    static constexpr unsigned short kLockGroup = 0x040;
    static constexpr unsigned short kLockMask = 0x008;
    static constexpr unsigned short kCollectibleGroup = 0x020;
    static constexpr unsigned short kPassageGroup = 0x080;
    static constexpr unsigned short kWallGroup = 0x100;

    Hero();
    ~Hero() override;

    // Built once during loading: tuning, model, nodes, crosshairs, boxes, sounds.
    void init(World* owner);
    void readProperties();
    void loadModel();
    void buildNodes();
    void createCollision();
    void loadSounds();

    // Back to the start of a game or of the title flight.
    void reset();
    void setVisible(bool visible);
    void attachTo(osg::Group* group);
    // The display beside the ship; the options screen applies the shield option to it.
    osg::ref_ptr<Hud> getHud() const;

    void update(float dt) override;
    void updateState(float dt) override;
    void setState(short newState) override;

    // Flight.
    void move(float dt);
    void bank(float dt, float x);
    void pitch(float dt, float y);
    void lean(float dt);
    void returnToNeutral();
    void updateTweens(float dt);
    void limitAngles();
    void turnCamera(float dt, float x, float y);
    void updateVelocity(float dt, float x, float y);
    void clampPosition();
    void updateCamera();
    void updateWobble(float dt);
    void checkDash(float dt);
    void updateDash(float dt);

    // Combat.
    void handleWeapons(float dt);
    // from: where the box that hit lies; type: its owner's type name (unused).
    void hit(osg::Vec3f from, std::string type, int damage);
    // What a collected star of this genre (Collectible::Genre) pays; any other pays nothing.
    void pickUp(int genre, int value);
    // Seven steps of laser power up or down, within 10..30, each a look level.
    void changeLaserPower(bool up);
    void upgradeLaser();
    void passObstacle(CollisionBox* box, int points);
    void clearPassages();
    void updateHitShake(float dt);
    // Answers whether the contact is taken: not while hit, dying, fading or over.
    bool takesContacts() const;
    // Blue crosshairs while a lock can be placed; only the near one, red, when none can.
    void updateCrosshairColours();

    osg::Vec3f getPosition() const { return osg::Vec3f(root->getPosition()); }

    Node cameraRoot;
    Node cameraRollNode;
    Node cameraNode;
    Node leanNode;
    Node bankNode;
    Node pitchNode;
    Node mainNode;
    Node wobbleNode;
    osg::ref_ptr<osg::Node> wireframe;
    World* world = nullptr;
    osg::Group* parent = nullptr;
    osg::ref_ptr<Crosshair> crosshairNear;
    osg::ref_ptr<Crosshair> crosshairFar;
    bool returning = false;
    bool leanReturning = false;
    bool cameraReturning = false;
    Interpolator<osg::Quat> bankTween;
    Interpolator<osg::Quat> pitchTween;
    Interpolator<osg::Quat> leanTween;
    Interpolator<osg::Quat> cameraYawTween;
    Interpolator<osg::Quat> cameraRollTween;
    bool brakeXPositive = false;
    bool brakeXNegative = false;
    bool brakeYPositive = false;
    bool brakeYNegative = false;
    bool wobblePhase = false;
    float wobbleTimer = -1.0f;
    osg::Vec2f velocity;
    osg::Vec2f knockBack;
    float hitTimer = 0.0f;
    float slowTimer = 0.0f;
    float shakeTimer = 0.0f;
    Sound hitSound;
    Sound passSound;
    Sound deathSound;
    Sound dashSound;
    Sound laserSound;
    HeroProperties properties;
    // Hangs in the world's scene group, which keeps it.
    LaserBillGun* laserGun = nullptr;
    MissileLauncher* launcher = nullptr;
    CollisionBox* bodyBox = nullptr;
    CollisionBox* lockBox = nullptr;
    CollisionBox* wallBox = nullptr;
    float previousX = 0.0f;
    float previousY = 0.0f;
    float speedLimitX = 0.0f;
    float speedLimitY = 0.0f;
    float bankAngle = 0.0f;
    float pitchAngle = 0.0f;
    float leanAngle = 0.0f;
    float dashClock = 100.0f;
    int dashSide = 0;
    bool leanKeyActive = false;
    // Ghost copies shown during a dash; hangs in the world's scene group.
    osg::ref_ptr<TrailModel> trail;
    // 0..100: the ship's life.
    int shield = 100;
    osg::ref_ptr<Hud> hud;
    int passageChain = 0;
    int pendingPassages = 0;
    int pendingPoints = 0;
    std::vector<CollisionBox*> passedBoxes;
    float quietTime = 0.0f;
    float flushTime = 0.0f;
    int hitsTaken = 0;

private:
    // The boxes' shapes and responses; the boxes themselves belong to the Collidable.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<HeroResponse> heroResponse;
    std::unique_ptr<CrosshairResponse> crosshairResponse;

    void startDash(int side);
    void filterSteering(float& value, float& previous) const;
    void moveAxis(float dt, float value, float accel, int maxSpeed, float& speedLimit,
                  float& speed, float push, float& coordinate) const;
    void rewardPassages(float dt);
};

}  // namespace hero
