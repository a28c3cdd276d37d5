/*
 * Runs a spinning obstacle that takes no damage and uses no behaviour objects: update itself steps
 * the state from waiting to coming to attacking. Waiting plays the idle animation, coming folds
 * the model while a timer runs, and attacking widens the beam up to a limit. The beam node carries
 * both the scale and the position of the collision box, and reset puts all of this back for
 * another pass.
 */
#include "enemies/kinds/disk.h"

#include <memory>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <osg/Math>

#include "app/scene_builders.h"
#include "hero/weapons/emitter.h"

namespace {

constexpr osg::StateAttribute::GLModeValue kOnOverride =
    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
const osg::Vec3d kSpinAxis(0.0, 1.0, 0.0);

// Numbers the boxes of every Disk of the run.
int boxCounter = 0;

}  // namespace

Disk::Disk(Level* level, osg::Matrixd matrix) : Enemy(level, matrix)
{
    buildFlightNodes(true);
    beamNode = new osg::PositionAttitudeTransform;
    bodyNode->addChild(beamNode);

    beamStateSet = new osg::StateSet;
    beamStateSet->setMode(GL_BLEND, osg::StateAttribute::ON);
    beamMaterial = new osg::Material;
    const osg::Vec4 beamRed(0.745f, 0.0f, 0.029f, 0.5f);
    beamMaterial->setAmbient(osg::Material::FRONT_AND_BACK, beamRed);
    beamMaterial->setDiffuse(osg::Material::FRONT_AND_BACK, beamRed);
    beamStateSet->setAttributeAndModes(beamMaterial, kOnOverride);
    beamStateSet->setRenderBinDetails(1, "DepthSortedBin");
    beamNode->setStateSet(beamStateSet);
    loadModelWithOutline("data/a.osga/disk_laser2.ive", beamNode.get(), osg::Vec4f(0.1f, 0.1f, 0.1f, 1.0f));

    // The reader's cache shares one model: closing must fold this disk's petals only.
    ownsModelNodes = true;
    loadModel("data/a.osga/disk.osg", bodyNode.get(), osg::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    // Needs the model just loaded, since the animations are looked up in its nodes.
    animations.setupFromNode(model.get());

    // The cylinder stands along y with radius 5 and half height 2. The counter goes up after each
    // use, so no two disks share a box name.
    beamBox = addMainBox(std::make_unique<btCylinderShape>(btVector3(5.0f, 2.0f, 5.0f)), osg::Vec3f(),
                         "shinpuu_main" + std::to_string(boxCounter++));
    turnSpeed = osg::PIf / 8.0f;
    speed = 30.0f;
    damage = 20;
    scoreValue = 5;
    addLaserGun(bodyNode.get(), 10, Emitter::verticalLine, 3);
}

Obj* Disk::clone()
{
    return new Disk(level, getMatrix());
}

void Disk::reset()
{
    animations.stop("close");
    animations.play("idle");
    setupMaterials();
    restFlightNodes();
    // Zero does no harm here, because hit is empty and nothing is ever subtracted.
    hitPoints = 0;
    state = kEnemyWaiting;
    restartWobble();
    pendingDamage = 0;
    aimedAt = false;
    beamNode->setScale(osg::Vec3d(kWaitingBeam, kWaitingBeam, kWaitingBeam));
    detach();
    setVisible(true);
    resetGuns();
    // Placed before it is switched on: a box enters the collision world where it stands.
    updateBoxes(beamNode.get());
    enableBoxes();
}

void Disk::update(float dt)
{
    // Half a turn a second, so a step of 0.1 s adds 18 degrees. Coming before the shouldAppear
    // test, it also turns a disk that is still waiting.
    headingNode->setAttitude(headingNode->getAttitude() * osg::Quat(osg::PIf * dt, kSpinAxis));
    updateBoxes(beamNode.get());
    if (!shouldAppear()) {
        animate(dt);
        return;
    }
    switch (state) {
    case kEnemyWaiting:
        animations.stop("idle");
        animations.play("close");
        setState(kEnemyComing);
        // reset leaves this timer alone, so each pass clears it here before the closing is timed.
        beamTimer = 0.0f;
        break;
    case kEnemyComing:
        // Scaled by the speed factor: at a factor of 2 the closing takes half as long.
        beamTimer += getSpeedFactor() * dt;
        if (beamTimer > kClosingSeconds) {
            setState(kEnemyAttacking);
            beamNode->setScale(osg::Vec3d(2.0, 1.0, 2.0));
        }
        break;
    case kEnemyAttacking:
        widenBeam(dt);
        break;
    default:
        break;
    }
    // The gun's emitter is manual and the disk never fires it: only shots in flight move.
    updateGuns(dt);
    // checkPassed may change the state, which is why the test after it reads the state again.
    if (state == kEnemyComing || state == kEnemyAttacking)
        checkPassed();
    if (state == kEnemyExploded || state == kEnemyPassed)
        return;
    animate(dt);
    fadeHitFlash(dt);
}

std::string Disk::getType()
{
    return "Disk";
}

// Overrides the base so that shots cost the disk nothing; a missile locked on it is still switched
// off by EnemyResponse.
void Disk::hit(int, int) {}

bool Disk::shouldAppear()
{
    return appearsWithin(kLeadSeconds);
}

void Disk::animate(float dt)
{
    // The manager is given the running total rather than the step, so the total must keep growing
    // from frame to frame.
    animationTime += dt;
    if (osgAnimation::BasicAnimationManager* manager = animations.getManager())
        manager->update(animationTime);
}

void Disk::widenBeam(float dt)
{
    osg::Vec3d scale = beamNode->getScale();
    const double growth = kBeamGrowth * getSpeedFactor() * dt;
    scale.x() += growth;
    scale.z() += growth;
    // x and z start equal at 2 and grow by the same amount, so testing x covers both; y stays at
    // 1.
    if (scale.x() > kWidestBeam)
        scale.set(kWidestBeam, 1.0, kWidestBeam);
    beamNode->setScale(scale);
}
