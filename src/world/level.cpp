/*
 * Reads a level file in small steps, then runs what it holds: the objects, the rail and, in a boss
 * level, the condition for ending. load has to be called until it answers true; only then are the
 * rail and the boss checked against each other. Objects and rail hang under the level node, so
 * their places count in its frame, and questions about the player first add the level's own
 * position. The player advances toward negative z.
 */
#include "world/level.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "enemies/bosses/doppel.h"
#include "enemies/bosses/hebi.h"
#include "enemies/door/tobira.h"
#include "enemies/kinds/delaster.h"
#include "enemies/kinds/disk.h"
#include "enemies/kinds/evader.h"
#include "enemies/kinds/firecracker.h"
#include "enemies/kinds/fish.h"
#include "enemies/kinds/marower.h"
#include "enemies/kinds/mine.h"
#include "enemies/kinds/resla.h"
#include "enemies/kinds/shinpuu.h"
#include "enemies/snake/snake.h"
#include "enemies/wave.h"
#include "world/collision/collidable.h"
#include "world/effects/fade.h"
#include "world/obj_scribe.h"
#include "world/obstacles/daisu.h"
#include "world/obstacles/fuusha.h"
#include "world/obstacles/ob1.h"
#include "world/obstacles/ob2.h"
#include "world/obstacles/ob_arrow.h"
#include "world/obstacles/ob_tunnel.h"
#include "world/obstacles/obstacle_cube.h"
#include "world/path.h"
#include "world/record_io.h"
#include "world/scenery/ob_loop.h"
#include "world/scenery/sea.h"
#include "world/stars/collectible.h"
#include "world/world.h"

namespace {

constexpr int kRecordsPerStep = 3;

}  // namespace

const osg::Vec4f Level::kDefaultClearColour(125.0f / 255.0f, 112.0f / 255.0f, 132.0f / 255.0f,
                                            1.0f);

Level::Level(World* world) : world(world) {}

// True means that loading is over, not that it went well: problems go to std::cerr and the level
// keeps what was read so far. Each call does one step, so a file of 7 records takes five: the
// header, then 3, 3 and 1 records, then the trailer. The file name is used only in the first.
bool Level::load(const std::string& file)
{
    switch (loadStep) {
    case 0:
        // Set before anything can fail, because reportDamage prints it.
        name = file;
        parseName(file);
        stream.open(file, std::ios::binary);
        if (!stream) {
            reportDamage("cannot be opened");
            return endLoad();
        }
        objectCount = record::readInt32(stream);
        objectsRead = 0;
        if (!stream) {
            reportDamage("holds no object count");
            return endLoad();
        }
        loadStep = 1;
        return false;
    case 1:
        for (int i = 0; i < kRecordsPerStep; ++i) {
            const std::string typeName = record::readName(stream);
            if (stream)
                readObject(typeName, stream);
            // Catches both a name that could not be read and a record that broke off in its body.
            if (!stream) {
                reportDamage("ends early or is damaged in record " +
                             std::to_string(objectsRead + 1));
                return endLoad();
            }
            ++objectsRead;
            if (objectsRead >= objectCount) {
                loadStep = 2;
                break;
            }
        }
        return false;
    default: {
        const std::string trailer = record::readName(stream);
        if (trailer == "clear_color") {
            const osg::Vec4f colour = record::readVec4(stream);
            // Taken only when read in full; otherwise the level keeps the clear colour it had.
            if (stream)
                clearColour = colour;
        }
        if (!stream)
            reportDamage("ends inside its trailer");
        return endLoad();
    }
    }
}

// Every way out of load ends here, failures included, so the checks run on whatever was read. They
// need the complete object list and the rail.
bool Level::endLoad()
{
    osg::Vec3f end;
    if (!path || !path->lastPoint(end))
        reportDamage("has no keyframed rail: its length counts as 0");
    else if (railEnd() != end)
        reportDamage("has a rail ending out of reach: its length counts as 0");
    // Also true for a level without a boss, which keeps update from ending it.
    arrivingBoss = !boss || holdsArrivingBoss();
    if (!arrivingBoss)
        reportDamage("is a boss level without a boss that can arrive: it ends past its rail's end");
    stream.close();
    // Has to follow close, which itself sets the fail flag on a file that never opened. With the
    // flags cleared and the step back at 0, the next call of load starts a new file.
    stream.clear();
    loadStep = 0;
    return true;
}

bool Level::holdsArrivingBoss() const
{
    for (Obj* obj : objects) {
        const auto* enemy = dynamic_cast<const Enemy*>(obj);
        if (enemy && enemy->isBoss() && canArrive(*enemy))
            return true;
    }
    return false;
}

void Level::reportDamage(const std::string& problem)
{
    std::cerr << "Level::load : " << name << " " << problem << std::endl;
}

// Turns a record's type name into a new object, or null when no object kind goes by it. Names must
// match exactly, case included. The object starts at the identity and gets its data from
// readRecord; nobody owns it until readObject adds it to the scene.
Obj* Level::createObject(const std::string& typeName)
{
    const osg::Matrixd identity;
    if (typeName == "simple")
        return new ObjScribe;
    if (typeName == "Shinpuu")
        return new Shinpuu(this, identity);
    if (typeName == "Resla")
        return new Resla(this, identity);
    if (typeName == "Marower")
        return new Marower(this, identity);
    if (typeName == "Firecracker")
        return new Firecracker(this, identity);
    if (typeName == "Delaster")
        return new Delaster(this, identity);
    if (typeName == "Evader")
        return new Evader(this, identity);
    if (typeName == "Snake")
        return new Snake(this, identity);
    if (typeName == "ObstacleCube")
        return new ObstacleCube(this, identity);
    if (typeName == "Ob1")
        return new Ob1(this, identity);
    if (typeName == "Ob2")
        return new Ob2(this, identity);
    if (typeName == "ObArrow")
        return new ObArrow(this, identity);
    if (typeName == "Mine")
        return new Mine(this, identity);
    if (typeName == "Wave")
        return new Wave(this, identity);
    if (typeName == "Collectible") {
        // Its record's place is in the level's frame: it floats, and hides, with the level.
        // It carries no amount, and its labels say so from the start.
        auto* star = new Collectible(world, identity);
        star->setHome(this);
        star->setValue(0);
        return star;
    }
    if (typeName == "Sea")
        return new Sea(this, identity);
    if (typeName == "Fish")
        return new Fish(this, identity);
    if (typeName == "Disk")
        return new Disk(this, identity);
    if (typeName == "Fuusha")
        return new Fuusha(this, identity);
    if (typeName == "Tobira")
        return new Tobira(this, identity);
    if (typeName == "Daisu")
        return new Daisu(this, identity);
    if (typeName == "Hebi")
        return new Hebi(this, identity);
    if (typeName == "Doppel")
        return new Doppel(this, identity);
    if (typeName == "obloop")
        return new ObLoop(this, identity);
    if (typeName == "ObTunnel")
        return new ObTunnel(this, identity);
    return nullptr;
}

bool Level::readObject(const std::string& typeName, std::istream& in)
{
    if (Obj* obj = createObject(typeName)) {
        obj->readRecord(in);
        addChild(obj);
        // The list holds the object for updates and resets, while the child list keeps it alive.
        objects.push_back(obj);
    } else if (typeName == "camera") {
        std::cout << "TODO level readCamera" << std::endl;
    } else if (typeName == "path") {
        // The rail does not join the objects, so reset treats it separately and updateObjects
        // passes it by.
        path = new Path(osg::Matrixd::identity());
        path->readRecord(in);
        addChild(path);
    }
    return true;
}

void Level::parseName(const std::string& file)
{
    // Looks at the whole path, directories included, and anywhere in it: "17_" counts as "7_" too.
    // If several parts match, the last one tested sets the speed cap; if none does, the cap stays
    // as it was.
    const auto contains = [&file](const char* part) { return file.find(part) != std::string::npos; };
    boss = contains("7_");
    if (boss)
        speedCap = 2.0f;
    if (contains("6_"))
        speedCap = 1.0f;
    if (contains("3_"))
        speedCap = 2.5f;
    if (contains("2_"))
        speedCap = 3.5f;
}

// A level without a boss sets no condition of its own. In a boss level the answer turns true about
// 0.5 s after the kill and holds only for the overlay's hold of 0.5 s, so the caller has to ask
// during that time.
bool Level::isFinished() const
{
    if (!boss)
        return true;
    return bossDead && world->fade->isHoldPhase();
}

void Level::onBossKilled()
{
    bossDead = true;
    world->fade->startSequence(0.5f, 0.5f, 0.5f);
}

// Whether the point at which the boss arrives, distance units before its place, lies on the rail.
// A boss at z = -500 with a distance of 100 arrives at -400: fine with a rail ending at -450, but
// not with one ending at -300.
bool Level::canArrive(const Enemy& boss) const
{
    const osg::Vec3d place = boss.getMatrix().getTrans();
    // An infinite z could pass the comparison below, and x and y are not looked at there.
    if (!std::isfinite(place.x()) || !std::isfinite(place.y()) || !std::isfinite(place.z()))
        return false;
    // With a negative distance the point lies beyond the boss, and a dragon waits for it for
    // good; a point beyond the rail's end lies where the level's own track is over.
    return boss.distance >= 0 && place.z() + boss.distance >= railEnd().z();
}

// Puts back what play changes. What load found out, such as the speed cap and whether a boss can
// arrive, stays.
void Level::reset()
{
    for (Obj* obj : objects)
        obj->reset();
    if (path)
        path->reset();
    time = 0.0f;
    bossDead = false;
}

void Level::deactivate()
{
    for (Obj* obj : objects) {
        // Tested apart from the chain below, since an object can have collision boxes and be one
        // of those kinds as well.
        if (auto* collidable = dynamic_cast<Collidable*>(obj))
            collidable->disableBoxes();
        if (auto* wave = dynamic_cast<Wave*>(obj)) {
            wave->removeEnemiesFromScene();
        } else if (auto* enemy = dynamic_cast<Enemy*>(obj)) {
            enemy->removeFromScene();
        } else if (auto* star = dynamic_cast<Collectible*>(obj)) {
            // Taken less than a second ago, it would stay on the ship's node, frozen mid-fade.
            star->restore();
            star->setNodeMask(0);
        }
    }
}

void Level::update(float dt)
{
    time += dt;
    updateObjects(dt);
    // Nothing else would ever end it: the boss level ends as passed, unpaid.
    if (boss && !arrivingBoss && !bossDead && isPastRailEnd())
        onBossKilled();
}

void Level::updateObjects(float dt)
{
    for (Obj* obj : objects)
        obj->update(dt);
}

// Moves the sea alone: neither the level's time nor any other object advances.
void Level::updateSea(float dt)
{
    for (Obj* obj : objects)
        if (obj->getType() == "Sea")
            obj->update(dt);
}

osg::Vec3f Level::railEnd() const
{
    osg::Vec3f end;
    if (!path || !path->lastPoint(end))
        return {};
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(end[axis]) <= kMaxRailLength))
            return {};
    return end;
}

bool Level::isPastRailEnd() const
{
    // With the level at z = -1000 and the rail ending at -500, the player is past the end once
    // below -1500.
    return static_cast<float>(getPosition().z()) + railEnd().z() > world->getPlayerPosition().z();
}

osg::Vec3f Level::getScrollStep(float dt) const
{
    return osg::Vec3f(0.0f, 0.0f, -world->scrollSpeed * dt);
}

// Seconds until the player reaches the point, given in the level's frame, by z alone. With the
// player at -100, the level at -50 and the point at -250, the distance is -100 + 50 + 250 = 200,
// which at a speed of 40 takes 5 s.
float Level::timeToReach(const osg::Vec3f& point) const
{
    const float distance =
        world->getPlayerPosition().z() - static_cast<float>(getPosition().z()) - point.z();
    // Tested before the speed, so a point already reached answers 0 even at a standstill, where
    // one still ahead answers infinity.
    if (distance <= 0.0f)
        return 0.0f;
    const float speed = world->scrollSpeed * world->speedFactor;
    if (speed <= 0.0f)
        return std::numeric_limits<float>::infinity();
    return distance / speed;
}
