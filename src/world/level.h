#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <osg/PositionAttitudeTransform>
#include <osg/Vec4f>
#include <osg/ref_ptr>

class Enemy;
class Obj;
class Path;
class World;

// One level file's objects and rail, with the level's clock, clear colour and speed cap.
class Level : public osg::PositionAttitudeTransform {
public:
    static constexpr float kDefaultSpeedCap = 4.0f;
    // How far from its level's start a rail may end (the real ones end 3200 to 6600 in); one
    // ending further, or nowhere, counts as length 0, so that it cannot hold the chain for good.
    static constexpr float kMaxRailLength = 100000.0f;
    static const osg::Vec4f kDefaultClearColour;

    explicit Level(World* world);

    // One loading step: open, then up to three records per call, then the trailer. Answers
    // true once, with the call that ends the file (also when the file is missing or damaged:
    // the level then keeps what was read whole).
    bool load(const std::string& file);
    Obj* createObject(const std::string& typeName);
    bool readObject(const std::string& typeName, std::istream& in);
    void parseName(const std::string& file);

    // A boss level is over once its boss is dead, while the fade hides the screen.
    bool isFinished() const;
    // Starts the fade that carries the level chain past the boss level.
    void onBossKilled();
    // Whether the boss is placed where it can arrive: its place is a number and the point it
    // acts on, distance short of it, comes before the end of this level's rail.
    bool canArrive(const Enemy& boss) const;

    void reset();
    void deactivate();
    void update(float dt);
    void updateObjects(float dt);
    void updateSea(float dt);

    // Where the rail's last key lies, relative to the level; the origin for a level without
    // a keyframed rail, or whose rail ends beyond kMaxRailLength or nowhere.
    osg::Vec3f railEnd() const;
    // The player has flown strictly beyond the end of the rail.
    bool isPastRailEnd() const;
    osg::Vec3f getScrollStep(float dt) const;
    float timeToReach(const osg::Vec3f& point) const;

    const std::string& getName() const { return name; }
    const std::vector<Obj*>& getObjects() const { return objects; }
    World* getWorld() const { return world; }
    float getTime() const { return time; }

    bool boss = false;
    bool bossDead = false;
    float speedCap = kDefaultSpeedCap;
    osg::ref_ptr<Path> path;
    osg::Vec4f clearColour = kDefaultClearColour;

private:
    bool endLoad();
    void reportDamage(const std::string& problem);
    bool holdsArrivingBoss() const;

    std::string name;
    std::vector<Obj*> objects;
    World* world;
    int objectCount = 0;
    int objectsRead = 0;
    std::ifstream stream;
    int loadStep = 0;
    float time = 0.0f;
    // False for a loaded boss level none of whose bosses can arrive: it ends past its rail.
    bool arrivingBoss = true;
};
