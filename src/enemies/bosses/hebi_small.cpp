/*
 * Builds one segment of the dragon according to partType: its model, its collision box and, for a
 * body segment, a missile launcher. The constructor builds the parts, and reset() readies them
 * again with the boxes off.
 */
#include "enemies/bosses/hebi_small.h"

#include "hero/weapons/emitter.h"
#include "hero/weapons/hebi_missile_launcher.h"

namespace {

const osg::Vec4 kOutlineColour(0.6f, 0.2f, 0.2f, 1.0f);

// Numbers the boxes of every HebiSmall of the run.
int boxCounter = 0;

}  // namespace

HebiSmall::HebiSmall(Enemy* leader, int type, float spacing) : SnakeSmallBase(leader, spacing), partType(type)
{
    createParts();
}

HebiSmall::~HebiSmall()
{
    // The scene graph may hold the launcher too, so dropping this segment's reference would not be
    // enough to take it out of its parent.
    if (launcher && launcher->getNumParents() > 0)
        launcher->getParent(0)->removeChild(launcher.get());
}

void HebiSmall::createParts()
{
    buildLink();
    // The counter keeps rising across segments, so each box gets a name of its own: hebi_part0,
    // hebi_part1 and so on.
    const std::string name = "hebi_part" + std::to_string(boxCounter++);
    switch (partType) {
    case kLeg:
        loadModel("data/a.osga/dragleg2.ive", bankNode.get(), kOutlineColour);
        // A main box carries a response and the full kBoxMask; the contact boxes of the other
        // kinds meet kShipBodyGroup alone.
        box = addMainBox(osg::Vec3f(3.0f, 3.0f, 6.0f), osg::Vec3f(), name);
        break;
    case kTail:
        loadModel("data/a.osga/dragtail.ive", bankNode.get(), kOutlineColour);
        box = addContactBox(osg::Vec3f(2.0f, 2.0f, 4.0f), name);
        break;
    default:
        loadModel("data/a.osga/dragtestbodyothermat.ive", bankNode.get(), kOutlineColour);
        box = addContactBox(osg::Vec3f(2.0f, 2.0f, 4.0f), name);
        launcher = new HebiMissileLauncher(world, bankNode.get());
        launcher->getEmitter()->formationCount_ = 1;
        launcher->getEmitter()->getShooter()->speed_ = kMissileSpeed;
        launcher->power_ = kMissilePower;
        // The inherited gun methods work on missileLauncher, so this is how resetGuns() reaches
        // the launcher.
        missileLauncher = launcher.get();
        break;
    }
}

void HebiSmall::reset()
{
    resetLink(kHitPoints);
    // Hidden until the dragon arrives: nothing may touch or shoot it before.
    disableBoxes();
    resetGuns();
}

std::string HebiSmall::getType()
{
    return "HebiSmall";
}
